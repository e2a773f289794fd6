/*
 * Exercises the registration and change of client and supplier accounts, from the small checks on
 * single fields up to the records written in the chart. registraanagrafica() takes a code from a
 * shared counter, writes the account and copies it into the next year's chart when there is one;
 * variaanagrafica() changes an account that leggianagrafica() loaded earlier. The tests look past
 * the returned outcome and read the chart, the counter and the messages shown. messaggi() drains
 * the messages, so each call sees only those since the previous one.
 */
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/messaggio.h"
#include "common/rec_conti.h"
#include "common/shared.h"
#include "parties/anagrafica.h"
#include "support/azienda.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

class Anagrafiche : public testsupport::AziendaTest {
protected:
    static QStringList messaggi() { return messaggiotest::prendi(); }
    static int32_t contatoreconto() {
        RecPr r;
        // A failed read is recorded as a test failure but doesn't stop the test, and the value
        // returned is then just the one in a fresh record.
        EXPECT_EQ(leggirecord(hpr, 0, vmx::ModeEqual, QStringLiteral("conto"), r), 0);
        return r.valore;
    }
    // The default handle is evaluated at each call, so it is the chart open at that moment. Tests
    // pass their own handle to look into the next year's chart.
    static std::optional<RecPc> conto(const QString& codice, int32_t handle = hpc) {
        RecPc r;
        if (leggirecord(handle, 0, vmx::ModeEqual, codice, r) != 0) return std::nullopt;
        return r;
    }
    // Name and payment are the two fields a registration can't do without, so this is the smallest
    // data that can be saved. Suppliers are built from it as well, since the part is a separate
    // argument.
    static DatiAnagrafica cliente(const QString& nome) {
        DatiAnagrafica d;
        d.nome = nome;
        d.pagamento = QStringLiteral("Rimessa diretta a vista");
        return d;
    }
};

TEST_F(Anagrafiche, ForeignPayeeHasFixedColumns) {
    const QString campo = componipercipiente({"ABC", "", "", "US"});
    // The widths are 16, 30, 30 and 3, which makes 79. "ABC" is padded with 13 blanks, the two
    // empty middle pieces give 60, and "US" gets one more.
    EXPECT_EQ(campo, "ABC" + QString(13, ' ') + QString(60, ' ') + "US ");
    EXPECT_EQ(campo.size(), 79);
    EXPECT_EQ(componipercipiente({}), QString(79, ' '));
    // Trimmed and cut to the width of each piece.
    const QString pieno =
        componipercipiente({" X1234567890123456789 ", QString(35, 'L'), "Main Street 1", "USAX"});
    EXPECT_EQ(pieno.size(), 79);
    // Trimming comes before cutting: the leading blank goes first, and then the first 16
    // characters, X and fifteen digits, are kept. Cutting first would lose the last digit.
    EXPECT_EQ(pieno.mid(0, 16), "X123456789012345");
    EXPECT_EQ(pieno.mid(16, 30), QString(30, 'L'));
    EXPECT_EQ(pieno.mid(76, 3), "USA");
    // Splitting removes the padding again, but what was cut stays lost: USAX comes back as USA.
    const PercipienteEstero indietro = scomponipercipiente(pieno);
    EXPECT_EQ(indietro.codice, "X123456789012345");
    EXPECT_EQ(indietro.via, "Main Street 1");
    EXPECT_EQ(indietro.codstato, "USA");
}

TEST_F(Anagrafiche, DigitFilter) {
    // 8 is the backspace character, which has to pass or typing errors couldn't be erased. The
    // refused '/' and ':' are the characters just before '0' and just after '9', so they test both
    // ends of the range.
    for (int c : {int('0'), int('5'), int('9'), 8})
        EXPECT_TRUE(caratterecifra(c)) << c;
    for (int c : {int('a'), int('Z'), int(' '), int('/'), int('.'), 9, 13, 27, int(':')})
        EXPECT_FALSE(caratterecifra(c)) << c;
}

TEST_F(Anagrafiche, TaxCodeIsUpperCasedAndOnlyWarns) {
    const struct {
        const char* testo;
        const char* dopo;
        const char* messaggio; // "" for none
        int stile;
    } casi[] = {
        {"", "", "", 0},
        {"rssmra80a01h501u", "RSSMRA80A01H501U", "", 0},
        {"rssmra80a01h501x", "RSSMRA80A01H501X", "Il codice fiscale non è corretto", 48},
        {"rssmra80", "RSSMRA80", "Il codice fiscale è errato", 48},
        {"00000000000", "00000000000", "Il codice fiscale non è corretto", 64},
        {"01234567891", "01234567891", "Il codice fiscale non è corretto", 64},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.testo);
        // mostrati() is only looked at and not drained, so the list is cleared for each case.
        // Otherwise the count of one message would include those of earlier cases.
        messaggiotest::pulisci();
        QString testo = QString::fromUtf8(caso.testo);
        // The text is converted to capitals in place even when a warning follows. The third case
        // differs from the valid second one only in its last character, and the fourth is too
        // short, which has a message of its own. The eleven-digit codes share the third case's
        // message but use another style.
        controllacodicefiscalecasella(testo);
        EXPECT_EQ(testo, QString::fromUtf8(caso.dopo));
        const auto& mostrati = messaggiotest::mostrati();
        if (*caso.messaggio == 0) {
            EXPECT_TRUE(mostrati.empty());
            continue;
        }
        ASSERT_EQ(mostrati.size(), 1u);
        EXPECT_EQ(mostrati[0].testo, QString::fromUtf8(caso.messaggio));
        EXPECT_EQ(mostrati[0].stile, caso.stile);
    }
}

TEST_F(Anagrafiche, PaymentTermsInDescriptionOrder) {
    const QStringList termini = terminipagamento();
    ASSERT_FALSE(termini.isEmpty());
    EXPECT_TRUE(termini.contains("Rimessa diretta a vista"));
    QStringList ordinati = termini;
    // The comparison is QString's own, by character code and not by the rules of a language, so
    // the terms must come in exactly that order.
    std::sort(ordinati.begin(), ordinati.end());
    EXPECT_EQ(termini, ordinati);
    QStringList unici = termini;
    // removeDuplicates() returns how many entries it removed, so 0 means that no term was listed
    // twice.
    EXPECT_EQ(unici.removeDuplicates(), 0);
}

TEST_F(Anagrafiche, CodesFromTheSharedCounter) {
    // The codes expected in this file follow from this starting value: the first registration
    // takes 51, written with five digits as 00051.
    ASSERT_EQ(contatoreconto(), 50);
    DatiAnagrafica dati = cliente("  Rossi Mario  ");
    dati.nome2 = "sede";
    dati.cap = "20100";
    dati.note = "<p>nota</p>";
    dati.datanascita = "01/01/1980"; // not a client's field
    const RisultatoRegistrazione primo = registraanagrafica(dati, Parte::Cliente);
    ASSERT_EQ(primo.esito, EsitoAnagrafica::Registrata);
    EXPECT_EQ(primo.codice, "00051");
    const auto c = conto("00051");
    ASSERT_TRUE(c);
    // A registration trims the name. A change doesn't, as the test of changes shows.
    EXPECT_EQ(c->descrizione, "Rossi Mario");
    EXPECT_EQ(c->descrizione2, "sede");
    EXPECT_EQ(c->cap, "20100");
    EXPECT_EQ(c->note, "<p>nota</p>");
    EXPECT_EQ(c->mastro, "00001");
    EXPECT_EQ(c->tipo, "c");
    // The full code is the group followed by the account's code: 00001 and 00051.
    EXPECT_EQ(c->codice_completo, "0000100051");
    EXPECT_EQ(c->pagamento, "Rimessa diretta a vista");
    EXPECT_EQ(c->data_nascita, "");
    // A client's payee field stays empty, whereas a supplier's is composed and 79 characters long.
    EXPECT_EQ(c->percipiente_estero, "");
    EXPECT_EQ(c->persona_fisica, 0);

    // An entry already under the next code is skipped silently.
    RecPc occupato;
    occupato.descrizione = "Altro";
    occupato.tipo = "cc";
    ASSERT_EQ(scrivirecord(hpc, QStringLiteral("00052"), occupato, vmx::PutInsert), 0);
    DatiAnagrafica fornitore = cliente("Bianchi Srl");
    fornitore.sesso = "M";
    fornitore.personafisica = true;
    fornitore.percipiente = {"ABC", "", "", "US"};
    const RisultatoRegistrazione secondo = registraanagrafica(fornitore, Parte::Fornitore);
    ASSERT_EQ(secondo.esito, EsitoAnagrafica::Registrata);
    // The counter stands at 51 and 00052 is taken, so the supplier gets 00053. The counter must
    // end at 53, on the code used, or the next registration would meet the same obstacles again.
    EXPECT_EQ(secondo.codice, "00053");
    EXPECT_EQ(contatoreconto(), 53);
    const auto f = conto("00053");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->mastro, "00002");
    EXPECT_EQ(f->tipo, "f");
    EXPECT_EQ(f->codice_completo, "0000200053");
    EXPECT_EQ(f->sesso, "M");
    EXPECT_EQ(f->persona_fisica, 1);
    EXPECT_EQ(f->percipiente_estero.size(), 79);
    // The entry that was in the way must not be overwritten.
    EXPECT_EQ(conto("00052")->descrizione, "Altro");
    EXPECT_TRUE(messaggi().isEmpty());
}

TEST_F(Anagrafiche, RefusedSavesWriteNothing) {
    // A name made only of blanks counts as missing.
    EXPECT_EQ(registraanagrafica(cliente("   "), Parte::Cliente).esito, EsitoAnagrafica::Rifiutata);
    EXPECT_EQ(messaggi(), QStringList{"Non è stata inserita la ragione sociale"});
    DatiAnagrafica senzatermine = cliente("Rossi");
    senzatermine.pagamento.clear();
    EXPECT_EQ(registraanagrafica(senzatermine, Parte::Fornitore).esito, EsitoAnagrafica::Rifiutata);
    EXPECT_EQ(messaggi(), QStringList{"Non è stata selezionato il pagamento"});
    // Refusal comes before a code is taken, so the counter hasn't moved and the next code is still
    // free.
    EXPECT_EQ(contatoreconto(), 50);
    EXPECT_FALSE(conto("00051"));
}

TEST_F(Anagrafiche, DuplicateNameOnlyWarns) {
    EXPECT_FALSE(nomegiaregistrato(""));
    ASSERT_EQ(registraanagrafica(cliente("Verdi"), Parte::Fornitore).esito,
              EsitoAnagrafica::Registrata);
    EXPECT_TRUE(nomegiaregistrato("Verdi"));
    EXPECT_EQ(messaggi(), QStringList{"Già registrato"});
    // The match is exact: a trailing blank or another case makes a different name. The duplicate
    // itself doesn't block anything, since this function only warns.
    EXPECT_FALSE(nomegiaregistrato("Verdi "));
    EXPECT_FALSE(nomegiaregistrato("verdi"));
    EXPECT_TRUE(messaggi().isEmpty());
}

TEST_F(Anagrafiche, CopiedIntoTheNextYearWhenItExists) {
    const QString prossimo = cartelladati + "2027" + codiceazienda + "pc";
    // This account is registered while there is no next year yet. It must not turn up there
    // afterwards, because only the account being registered is copied.
    ASSERT_EQ(registraanagrafica(cliente("Solo quest'anno"), Parte::Cliente).esito,
              EsitoAnagrafica::Registrata);
    ASSERT_EQ(creaarchivio<RecPc>(prossimo), 0);
    int32_t h = 0;
    ASSERT_EQ(apriarchivio(prossimo, h, passwordarchivio), 0);
    RecPc esistente;
    esistente.descrizione = "Già nel 2027";
    esistente.tipo = "c";
    ASSERT_EQ(scrivirecord(h, QStringLiteral("00099"), esistente, vmx::PutInsert), 0);
    // The test closes its own handle before registering, since registraanagrafica() opens the next
    // year's chart by itself.
    ASSERT_EQ(VmxClose(h), 0);

    ASSERT_EQ(registraanagrafica(cliente("Anche il prossimo"), Parte::Fornitore).codice, "00052");
    // The name already exists next year under 00099. The account is still registered this year as
    // 00053, but not copied, so that the next year doesn't get the same name twice.
    ASSERT_EQ(registraanagrafica(cliente("Già nel 2027"), Parte::Cliente).codice, "00053");

    ASSERT_EQ(apriarchivio(prossimo, h, passwordarchivio), 0);
    EXPECT_FALSE(conto("00051", h));
    const auto copiato = conto("00052", h);
    ASSERT_TRUE(copiato);
    EXPECT_EQ(copiato->descrizione, "Anche il prossimo");
    // The copy keeps the code given this year, with the supplier's group 00002 in front.
    EXPECT_EQ(copiato->codice_completo, "0000200052");
    EXPECT_FALSE(conto("00053", h));
    EXPECT_EQ(VmxClose(h), 0);
    EXPECT_TRUE(conto("00053"));
    EXPECT_TRUE(messaggi().isEmpty());
}

// The copy into the next year is part of the registration's transaction: when it fails the
// account is in neither year and its code is not used up.
TEST_F(Anagrafiche, AFailedNextYearCopyLeavesNeitherYearChanged) {
    const QString prossimo = cartelladati + "2027" + codiceazienda + "pc";
    // A next year whose chart cannot take the record.
    ASSERT_EQ(VmxCreate(prossimo.toStdString(), 5, 0, 0, 0, "x30$"), 0);
    const int32_t prima = contatoreconto();
    EXPECT_EQ(registraanagrafica(cliente("Rossi"), Parte::Cliente).esito,
              EsitoAnagrafica::NonRegistrata);
    EXPECT_EQ(messaggi().size(), 1); // the failure is reported
    EXPECT_EQ(contatoreconto(), prima);
    RecPc letto;
    // Index 1 is searched by description, because a failed registration returns no code to look
    // for.
    EXPECT_NE(leggirecord(hpc, 1, vmx::ModeEqual, QStringLiteral("Rossi"), letto), 0);
    int32_t h = 0;
    ASSERT_EQ(VmxOpen(prossimo.toStdString(), 0, 3, h, ""), 0);
    std::string chiave, primaria;
    vmx::Record record;
    EXPECT_EQ(VmxBOF(h, 0), 0);
    // Moving to the start and asking for the next record finds nothing, so the next year's chart
    // is still empty.
    EXPECT_EQ(VmxGet(h, 0, vmx::ModeNext, "", chiave, primaria, record), vmx::NotFound);
    EXPECT_EQ(VmxClose(h), 0);
    // The counter's lock is given back: the next registration goes through this year alone
    // once the next year is gone.
    ASSERT_EQ(VmxKill(prossimo.toStdString()), 0);
    EXPECT_EQ(registraanagrafica(cliente("Rossi"), Parte::Cliente).esito,
              EsitoAnagrafica::Registrata);
}

// A next year whose chart cannot be opened (its file damaged) is not a year that is missing:
// the account would be missing from it, so it is registered in neither and the failure told.
TEST_F(Anagrafiche, ANextYearThatCannotBeOpenedLeavesNeitherYearChanged) {
    {
        // The inner block closes the file, so all 8192 bytes are on disk before the registration
        // tries to open it.
        QFile guasto(cartelladati + "2027" + codiceazienda + ".db");
        ASSERT_TRUE(guasto.open(QIODevice::WriteOnly));
        ASSERT_EQ(guasto.write(QByteArray(8192, 'x')), 8192);
    }
    const int32_t prima = contatoreconto();
    EXPECT_EQ(registraanagrafica(cliente("Rossi"), Parte::Cliente).esito,
              EsitoAnagrafica::NonRegistrata);
    const QStringList mostrati = messaggi();
    // The messages are joined so that the error is found whichever of them carries it.
    EXPECT_TRUE(mostrati.join(u'|').contains(QStringLiteral("Errore: ")))
        << mostrati.join(u'|').toStdString();
    EXPECT_EQ(contatoreconto(), prima);
    RecPc letto;
    // The result must be exactly NotFound: any other error would mean the chart couldn't be read,
    // which says nothing about the account.
    EXPECT_EQ(leggirecord(hpc, 1, vmx::ModeEqual, QStringLiteral("Rossi"), letto), vmx::NotFound);
}

TEST_F(Anagrafiche, ChangeRereadsAndWritesOnlyItsFields) {
    DatiAnagrafica dati = cliente("Neri");
    dati.datanascita = "02/03/1970";
    dati.cognome = "Neri";
    ASSERT_EQ(registraanagrafica(dati, Parte::Fornitore).codice, "00051");
    ASSERT_EQ(registraanagrafica(cliente("Gialli"), Parte::Cliente).codice, "00052");

    // The name exists, but a load also has to match the part, so a supplier can't be opened on the
    // client form.
    EXPECT_FALSE(leggianagrafica("Neri", Parte::Cliente)); // a supplier
    EXPECT_FALSE(leggianagrafica("Nessuno", Parte::Fornitore));
    auto caricato = leggianagrafica("Gialli", Parte::Cliente);
    ASSERT_TRUE(caricato);
    EXPECT_EQ(caricato->codice, "00052");

    // Another workstation changes the account after the load.
    RecPc altrove = *conto("00052");
    altrove.quadro_re = "RE5";
    altrove.nonusato20 = 7.5;
    altrove.nonusato33 = "x";
    altrove.data_nascita = "09/09/1999";
    altrove.telefono = "111";
    ASSERT_EQ(scrivirecord(hpc, QStringLiteral("00052"), altrove, vmx::PutReplace), 0);

    // The edited data starts from the earlier load and knows nothing of the other workstation's
    // changes. Writing back a record built from that load would undo them.
    DatiAnagrafica nuovi = caricato->dati;
    nuovi.telefono = "222";
    nuovi.nome = "Gialli ";
    nuovi.datanascita = "01/01/2000"; // not on the client form
    // The account is found by its code, and the loaded name goes along so that a rename can be
    // told from an unchanged name. The record is read again, and only the form's fields are
    // replaced.
    EXPECT_EQ(variaanagrafica(caricato->codice, caricato->nome, nuovi, Parte::Cliente),
              EsitoAnagrafica::Registrata);
    const auto dopo = conto("00052");
    EXPECT_EQ(dopo->descrizione, "Gialli "); // as typed
    // The phone was changed on both sides and is on the form, so the last save wins: 222 replaces
    // 111.
    EXPECT_EQ(dopo->telefono, "222");
    EXPECT_EQ(dopo->quadro_re, "RE5");
    EXPECT_EQ(dopo->nonusato20, 7.5);
    EXPECT_EQ(dopo->nonusato33, "x");
    EXPECT_EQ(dopo->data_nascita, "09/09/1999");
    EXPECT_EQ(dopo->mastro, "00001");
    EXPECT_EQ(dopo->codice_completo, "0000100052");
    EXPECT_TRUE(messaggi().isEmpty());

    // Renaming to any existing name, the supplier's included, is refused.
    nuovi.nome = "Neri";
    // The current name is now "Gialli " with its blank, and has to be passed in that form.
    EXPECT_EQ(variaanagrafica("00052", "Gialli ", nuovi, Parte::Cliente),
              EsitoAnagrafica::NomeEsistente);
    EXPECT_EQ(messaggi(), QStringList{"Descrizione già registrata"});
    EXPECT_EQ(conto("00052")->descrizione, "Gialli ");

    // A supplier's change also writes the third page.
    auto fornitore = leggianagrafica("Neri", Parte::Fornitore);
    ASSERT_TRUE(fornitore);
    EXPECT_EQ(fornitore->dati.datanascita, "02/03/1970");
    fornitore->dati.sesso = "F";
    fornitore->dati.percipiente.codstato = "FR";
    EXPECT_EQ(
        variaanagrafica(fornitore->codice, fornitore->nome, fornitore->dati, Parte::Fornitore),
        EsitoAnagrafica::Registrata);
    EXPECT_EQ(conto("00051")->sesso, "F");
    // The state code begins at position 76, after 16+30+30 characters, and is padded to three.
    EXPECT_EQ(conto("00051")->percipiente_estero.mid(76), "FR ");

    // Deleted meanwhile: nothing is written back.
    ASSERT_EQ(cancellarecord(hpc, QStringLiteral("00051")), 0);
    // The data loaded earlier is still complete, but the account is gone, and a change must not
    // create it again.
    EXPECT_EQ(
        variaanagrafica(fornitore->codice, fornitore->nome, fornitore->dati, Parte::Fornitore),
        EsitoAnagrafica::NessunConto);
    EXPECT_FALSE(conto("00051"));
    // An empty code, as when no account was loaded, is answered the same way as a deleted one.
    EXPECT_EQ(variaanagrafica(QString(), "", cliente("Chi"), Parte::Cliente),
              EsitoAnagrafica::NessunConto);
}

} // namespace

// The collection from registers written by the program's own sales and purchase saves.
#include "common/messaggio.h"
#include "elenco.h"
#include "purchasereg/registrazione.h"
#include "salesreg/registrazione.h"
#include "vatlist/raccolta.h"

#include <gtest/gtest.h>

namespace {

using Celle = std::vector<QStringList>;

// Runs the whole path from the sales and purchase saves to the collected lists, so that the
// register rows are those the program writes and not rows made up by the test. SetUp adds to the
// chart the two accounts that the document lines refer to by name. The helpers vendita and
// acquisto build one-line documents, registrafattura and registraacquisto save them, and
// raccoglidocumenti then reads each of the four lists. All saves must succeed before the first
// collection, since every list is compared whole.
class Registrazioni : public Spesometro {
protected:
    void SetUp() override {
        Spesometro::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so without this check
        // the writes below would go on without a usable chart.
        if (HasFatalFailure()) return;
        for (const auto& [codice, nome, segno] :
             {std::tuple{"00030", "Onorari professionali", "r"}, {"00031", "Spese varie", "c"}}) {
            // Insert or replace also succeeds when the sample chart already has an account with
            // this code.
            ASSERT_EQ(scrivirecord(hpc, QString::fromLatin1(codice),
                                   testsupport::vocepiano(QString::fromLatin1(codice),
                                                          QString::fromLatin1(nome), "cc", "00003",
                                                          QString::fromLatin1(segno)),
                                   vmx::PutInsertOrReplace),
                      0);
        }
    }

    static FatturaVendita vendita(const char* data, const char* numero, const char* cliente,
                                  const char* imponibile, const char* iva, const char* totale) {
        FatturaVendita f;
        f.dataregistrazione = QString::fromLatin1(data);
        f.numero = QString::fromLatin1(numero);
        f.datadocumento = f.dataregistrazione;
        f.cliente = QString::fromLatin1(cliente);
        f.totale = QString::fromLatin1(totale);
        f.totaleiva = QString::fromLatin1(iva);
        // The line names its account by description, which must match the text given to account
        // 00030 in SetUp.
        f.righe[0] = {QStringLiteral("Onorari professionali"),
                      QString::fromLatin1(imponibile),
                      QStringLiteral("22"),
                      QString::fromLatin1(iva),
                      "",
                      ""};
        return f;
    }
    static FatturaAcquisto acquisto(TipoAcquisto tipo, const char* data, const char* numero,
                                    const char* protocollo) {
        FatturaAcquisto f;
        f.tipo = tipo;
        f.dataregistrazione = QString::fromLatin1(data);
        f.numero = QString::fromLatin1(numero);
        f.datadocumento = f.dataregistrazione;
        f.fornitore = QStringLiteral("Alfa & Beta Srl");
        f.protocollo = QString::fromLatin1(protocollo);
        // The total has to agree with the line: 100,90 plus 22,20 makes 123,10. The decimals are
        // there to show the lists cutting them to 100 and 22.
        f.totale = QStringLiteral("123,10");
        // A purchase of type SenzaConto leaves the line's account empty; the other type used here
        // names the account added in SetUp.
        f.righe[0] = {tipo == TipoAcquisto::SenzaConto ? QString() : QStringLiteral("Spese varie"),
                      QStringLiteral("100,90"), QStringLiteral("22"), QStringLiteral("22,20")};
        return f;
    }
};

TEST_F(Registrazioni, EachSavedDocumentGivesOneRowOfItsList) {
    ASSERT_EQ(
        registrafattura(vendita("05/02/2015", "5", "Bianchi Srl", "1000", "220,00", "1220,00"))
            .esito,
        EsitoFattura::Registrata);
    // The sales save refuses a credit note under an invoice's number.
    FatturaVendita nota = vendita("20/02/2015", "7", "Bianchi Srl", "200", "44,00", "244,00");
    // The amounts are entered as positive and the credit note mark alone reverses them: 200 and
    // 44,00 are collected as -200 and -44.
    nota.notacredito = true;
    ASSERT_EQ(registrafattura(nota).esito, EsitoFattura::Registrata)
        << messaggiotest::testi().join("|").toStdString();
    FatturaVendita sezionale =
        vendita("10/03/2015", "3", "Rossi Mario", "150,60", "33,13", "183,73");
    // With this mark, number 3 is collected as "20003", which keeps it apart from an ordinary
    // invoice 3.
    sezionale.sezionale = true;
    ASSERT_EQ(registrafattura(sezionale).esito, EsitoFattura::Registrata);
    ASSERT_EQ(registraacquisto(acquisto(TipoAcquisto::SenzaConto, "10/01/2015", "F-12", "1")).esito,
              EsitoAcquisto::Registrata);
    // Also entered with positive amounts, it comes back as -100 and -22. The protocol number "2"
    // appears in the list ahead of the supplier's own number.
    ASSERT_EQ(
        registraacquisto(acquisto(TipoAcquisto::NotaCredito, "12/01/2015", "NC-3", "2")).esito,
        EsitoAcquisto::Registrata);
    // Drops whatever the saves displayed, so that the final check for silence concerns the
    // collection only.
    messaggiotest::pulisci();

    const CodiciIva codici = codiciprova();
    // 150,60 and 33,13 become 150 and 33. The credit note numbered 7 must not appear here, just as
    // the two invoices must not appear in the next list.
    EXPECT_EQ(celle(raccoglidocumenti(Lista::FattureEmesse, codici).righe),
              (Celle{{"Bianchi Srl", "00520800319", "", "05/02/2015", "5", "1000", "220", "", "",
                      "", "", ""},
                     {"Rossi Mario", "", "RSSMRA80A01H501U", "10/03/2015", "20003", "150", "33", "",
                      "", "", "", ""}}));
    EXPECT_EQ(
        celle(raccoglidocumenti(Lista::NoteEmesse, codici).righe),
        (Celle{{"Bianchi Srl", "00520800319", "", "20/02/2015", "7", "-200", "-44", "", ""}}));
    EXPECT_EQ(celle(raccoglidocumenti(Lista::FattureRicevute, codici).righe),
              (Celle{{"Alfa && Beta Srl", "00618280499", "10/01/2015", "100", "22", "", "", "", "1",
                      "F-12", "", ""}}));
    EXPECT_EQ(celle(raccoglidocumenti(Lista::NoteRicevute, codici).righe),
              (Celle{{"Alfa && Beta Srl", "00618280499", "12/01/2015", "-100", "-22", "2", "NC-3",
                      "", ""}}));
    EXPECT_TRUE(messaggiotest::mostrati().empty());
}

} // namespace

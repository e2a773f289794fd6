/*
 * Fills the test company's archives with the payment term, clients, accounts and banks that sales
 * tests start from, and offers helpers that stage particular situations on top of them. Changes to
 * existing records are made by reading the whole record, altering a field and writing it back. The
 * chart of accounts (hpc) and the counters (hpr) are used without being opened here, so they must
 * already be open, while the other archives are opened and closed around each use. The last two
 * helpers replace the message presenter so as to act at the moment a message is shown.
 */
#include "support/vendite.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/contatori.h"
#include "common/messaggio.h"
#include "common/rec_cassa.h"
#include "common/rec_conti.h"
#include "common/rec_documenti.h"
#include "common/rec_installazione.h"
#include "common/rec_iva.h"
#include "common/shared.h"
#include "support/record.h"

namespace testsupport {

void AziendaVendite::SetUp() {
    AziendaTest::SetUp();
    // A fatal assertion leaves only the function it is in, so without this check the set-up would
    // go on after the base class had failed.
    if (HasFatalFailure()) return;

    apricpag();
    RecCpag t = terminepagamento("rb", 3, 1, 30);
    // Rossi's pagamento below holds this same description, not the key 9001, so the two texts must
    // stay equal.
    t.pag_descrizione = termine;
    ASSERT_EQ(scrivirecord(hcpag, QStringLiteral("9001"), t, vmx::PutInsert), 0);
    chiudicpag();

    RecPc r = vocepiano(codicerossi, rossi, QStringLiteral("c"), QStringLiteral("00001"));
    r.codice_fiscale = QStringLiteral("RSSMRA70A01F205X");
    r.pagamento = termine;
    RecPc b = vocepiano(codicebianchi, bianchi, QStringLiteral("c"), QStringLiteral("00001"));
    b.partita_iva = QStringLiteral("01234567890");
    // The array copies r and b, so their extra fields have to be set before this point.
    const std::pair<QString, RecPc> voci[] = {
        {codicerossi, r},
        {codicebianchi, b},
        {codiceonorari, vocepiano(codiceonorari, onorari, QStringLiteral("cc"),
                                  QStringLiteral("00003"), QStringLiteral("r"))},
        {codicerimborsi, vocepiano(codicerimborsi, rimborsi, QStringLiteral("cc"),
                                   QStringLiteral("00003"), QStringLiteral("r"))},
        {codicecassaprev, vocepiano(codicecassaprev, cassaprev, QStringLiteral("cc"),
                                    QStringLiteral("00003"), QStringLiteral("r"))},
        {QStringLiteral("09201"), vocepiano(QStringLiteral("09201"), fornitore, QStringLiteral("f"),
                                            QStringLiteral("00002"))},
    };
    for (const auto& [codice, voce] : voci)
        ASSERT_EQ(scrivirecord(hpc, codice, voce, vmx::PutInsert), 0) << codice.toStdString();

    apricc();
    ASSERT_EQ(statoarchivio, 0);
    // Bank 00002 is written before 00001, so the order of insertion differs from the order of the
    // keys.
    for (const auto& [codice, nome] : {std::pair{codicebancab, bancab}, {codicebancaa, bancaa}}) {
        RecCc c;
        c.descrizione = nome;
        ASSERT_EQ(scrivirecord(hcc, codice, c, vmx::PutInsert), 0);
    }
    chiudicc();
    // Tests start with a zero status, whatever closing the archive left in this global.
    statoarchivio = 0;
}

// Sets the same field of the supplier as rimessaecancelleria(), so if a test calls both, the later
// call decides the term.
void AziendaVendite::terminefornitore() {
    RecPc voce;
    ASSERT_EQ(leggirecord(hpc, 0, vmx::ModeEqual, codicefornitore, voce), 0);
    voce.pagamento = termine;
    ASSERT_EQ(scrivirecord(hpc, codicefornitore, voce, vmx::PutReplace), 0);
}

void AziendaVendite::rimessaecancelleria() {
    apricpag();
    RecCpag t = terminepagamento("rd", 0, 0, 0);
    t.pag_descrizione = rimessa;
    ASSERT_EQ(scrivirecord(hcpag, QStringLiteral("9002"), t, vmx::PutInsert), 0);
    chiudicpag();
    ASSERT_EQ(scrivirecord(hpc, QStringLiteral("09104"),
                           vocepiano("09104", cancelleria, "cc", "00003", "c", "RE19"),
                           vmx::PutInsert),
              0);
    // An empty second value means the record gets the payment term; otherwise it gets that RE box.
    // Bianchi and the supplier take the term, the fees take RE2.
    for (const auto& [codice, quadro] : {std::pair{codicebianchi, QString()},
                                         {codicefornitore, QString()},
                                         {codiceonorari, QStringLiteral("RE2")}}) {
        RecPc voce;
        ASSERT_EQ(leggirecord(hpc, 0, vmx::ModeEqual, codice, voce), 0);
        if (quadro.isEmpty())
            voce.pagamento = rimessa;
        else
            voce.quadro_re = quadro;
        ASSERT_EQ(scrivirecord(hpc, codice, voce, vmx::PutReplace), 0);
    }
}

// Any read that fails gives 0, not only that of a missing counter.
int32_t AziendaVendite::contatore(const char* nome) {
    RecPr r;
    if (leggirecord(hpr, 0, vmx::ModeEqual, QString::fromLatin1(nome), r) != 0) return 0;
    return r.valore;
}

// The key is fixed, so this is meant for one call per test.
void AziendaVendite::vendita(const char* numero) {
    RecIv r;
    r.numero_documento = QString::fromLatin1(numero);
    r.numero_registrazione = QStringLiteral("00000090");
    apriiv();
    EXPECT_EQ(scrivirecord(hiv, QStringLiteral(" 90"), r, vmx::PutInsert), 0);
    chiudiiv();
}

void AziendaVendite::ricorda(const QString& chiave, const QString& conto, const QString& codice,
                             const QString& percentuale) {
    aprinx();
    RecNx r;
    r.conto = conto;
    r.codice_iva = codice;
    r.percentuale = percentuale;
    // Inserts or replaces, so a test may remember the same key again with other values.
    ASSERT_EQ(scrivirecord(hnx, chiave, r, vmx::PutInsertOrReplace), 0);
    chiudinx();
}

QStringList AziendaVendite::mostratisenzaletture(const std::vector<int32_t>& handles,
                                                 const std::function<void()>& azione) {
    QStringList mostrati;
    // The recorder is switched off while this function's own presenter is in place and switched on
    // again at the end.
    messaggiotest::disattiva();
    impostapresentatoremessaggio([&] {
        mostrati << messaggiotesto;
        for (const int32_t h : handles) {
            // Opening a read transaction and rolling it back at once is the probe: it has to
            // succeed on each handle, and the rollback leaves none open behind it.
            EXPECT_EQ(VmxBeginRead(h), 0);
            EXPECT_EQ(VmxRollback(h), 0);
        }
        messaggiorisposta = RispostaOk;
    });
    azione();
    // The presenter refers to local variables of this function, so it must be removed before the
    // return.
    impostapresentatoremessaggio({});
    messaggiotest::attiva();
    return mostrati;
}

QStringList AziendaVendite::numeroregistratoaltrove(const std::function<void()>& salva) {
    int32_t altro = 0;
    QStringList mostrati;
    // A second handle on the same archive plays the other workstation. The checks here are EXPECT
    // because gtest's ASSERT macros cannot be used in a function that returns a value.
    EXPECT_EQ(apriarchivio(nomeannoazienda(QStringLiteral("pr")), altro, passwordarchivio), 0);
    EXPECT_EQ(VmxLock(altro, "iv"), 0);
    // These values hold only while salva runs; 50 and 10000 are set after it.
    impostaattesacontatore(1, 0);
    messaggiotest::disattiva();
    impostapresentatoremessaggio([&] {
        mostrati << messaggiotesto;
        messaggiorisposta = RispostaOk;
        // Other messages are recorded and answered OK, without touching the lock.
        if (!messaggiotesto.startsWith(QStringLiteral("Il contatore \"iv\""))) return;
        // The other workstation's invoice is written before the lock is released, so the save
        // finds number 00012 already registered when it gets the counter.
        apriiv();
        RecIv altrui;
        altrui.numero_documento = QStringLiteral("00012");
        EXPECT_EQ(scrivirecord(hiv, QStringLiteral(" 900"), altrui, vmx::PutInsert), 0);
        chiudiiv();
        VmxUnlock(altro, "iv");
        messaggiorisposta = RispostaSi;
    });
    salva();
    impostapresentatoremessaggio({});
    messaggiotest::attiva();
    impostaattesacontatore(50, 10000);
    VmxClose(altro);
    return mostrati;
}

} // namespace testsupport

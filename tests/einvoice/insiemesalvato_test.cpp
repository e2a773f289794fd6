// The twelve files of a saved invoice are put in place together: a save killed at any step, cut
// by a power failure or meeting a rename that fails leaves the old invoice or the new one,
// whole, and the new one once it was reported saved.
#include "common/insiemefile.h"
#include "einvoice/fatturaesempio.h"
#include "einvoice/salvataggi.h"
#include "support/azienda.h"
#include "support/insiemeucciso.h"
#include "support/modale.h"
#include "support/sistemafile.h"
#include "support/tenuto.h"

#include <QDir>
#include <cerrno>
#include <memory>

namespace {

class FatturaSalvataUccisa : public testsupport::AziendaTest {
protected:
    void SetUp() override {
        AziendaTest::SetUp();
        esempio::preparacartelle();
    }
    static bool salva(const StatoFattura& s) {
        if (!fatturesalvate().value().isEmpty()) messaggiotest::accoda(RispostaSi);
        const bool fatto = salvadatifattura(s);
        messaggiotest::pulisci();
        return fatto;
    }
    // The old invoice and the new one, and the twelve files as "Apri" reads them.
    testsupport::InsiemeUcciso insieme() {
        vecchia = esempio::fattura();
        vecchia.Text201 = QStringLiteral("Vecchia");
        nuova = vecchia;
        nuova.Text201 = QStringLiteral("Nuova");
        nuova.XPLV4.pop_back();
        return {[this] { return salva(vecchia); }, [this] { return salva(nuova); },
                [this] {
                    const QString chiave = chiavefattura(vecchia);
                    StatoFattura letta;
                    EXPECT_EQ(leggidatifattura(letta, chiave), QStringList{})
                        << messaggiotest::testi().join("|").toStdString();
                    messaggiotest::pulisci();
                    EXPECT_TRUE(letta.Text201 == vecchia.Text201 || letta.Text201 == nuova.Text201);
                    QStringList percorsi;
                    for (const QString& n : nomisalvataggio(chiave))
                        percorsi.append(cartellasalvataggi() + QLatin1Char('/') + n);
                    const BloccoInsieme blocco(percorsi);
                    std::vector<QByteArray> b;
                    for (qsizetype i = 0; i < percorsi.size(); ++i)
                        b.push_back(esempio::leggi(blocco.file(i)));
                    return b;
                },
                12};
    }
    StatoFattura vecchia, nuova;
};

TEST_F(FatturaSalvataUccisa, AKillAfterAnyStepLeavesTheOldInvoiceOrTheNewWhole) {
    const int passi = testsupport::uccidiognipasso(cartellasalvataggi(), insieme());
    EXPECT_EQ(passi, 2 * 12 + 3); // each file, the marker, each rename, the marker gone; then none
}

TEST_F(FatturaSalvataUccisa, APowerCutAtAnySyncLeavesTheOldInvoiceOrTheNewAndTheNewOnceAnswered) {
    // The old set, the new one committed (its files and marker synced in), then each rename on
    // the disk ahead of the folder's sync, the last one the new set in place.
    EXPECT_EQ(testsupport::interrompiognisync(cartellasalvataggi(), insieme()), 2 + 12);
}

TEST_F(FatturaSalvataUccisa, ARenameThatFailsAfterTheCommitLeavesTheSaveDone) {
    testsupport::fallisciognirinomina(cartellasalvataggi(), insieme());
}

TEST_F(FatturaSalvataUccisa, ACommitThatCannotBeFinishedIsReadWholeAndStopsTheNextSave) {
    testsupport::finiscedopocommit(cartellasalvataggi(), insieme());
}

TEST_F(FatturaSalvataUccisa, ANewInvoiceKilledAfterItsCommitIsListedWhole) {
    StatoFattura s = esempio::fattura();
    // Finished by the listing, or not (the folder refuses the renames): listed and read whole.
    for (const bool rifiutate : {false, true}) {
        SCOPED_TRACE(rifiutate ? "renames refused" : "renames done");
        s.Text1n = rifiutate ? QStringLiteral("8") : QStringLiteral("9");
        // The marker made, nothing renamed.
        ASSERT_TRUE(testsupport::uccididopo([&] { salvadatifattura(s); }, 12 + 1));
        if (rifiutate)
            sistemafile::guastorinomina(
                [](const std::string&, const std::string&) { return EROFS; });
        EXPECT_TRUE(fatturesalvate().value().contains(chiavefattura(s)));
        StatoFattura letta;
        EXPECT_EQ(leggidatifattura(letta, chiavefattura(s)), QStringList{});
        EXPECT_EQ(letta.Text201, s.Text201);
        EXPECT_EQ(letta.Text1n, s.Text1n);
        sistemafile::guastorinomina(nullptr);
    }
}

// An invoice left committed by a killed save while another holds the twelve's lock: "No" to
// waiting ends "Apri" at once with its message; no chooser, no second question.
TEST_F(FatturaSalvataUccisa, ANoToWaitingEndsTheOpenAtOnce) {
    StatoFattura s = esempio::fattura();
    ASSERT_TRUE(testsupport::uccididopo([&] { salvadatifattura(s); }, 12 + 1));
    const testsupport::Tenuto altro(testsupport::bloccoinsieme(
        cartellasalvataggi() + QLatin1Char('/') + nomisalvataggio(chiavefattura(s))[0]));
    ASSERT_TRUE(altro.tenuto());
    impostaattesainsieme(1, 5);
    const std::shared_ptr<void> ripristina(nullptr, [](void*) { impostaattesainsieme(50, 10000); });
    messaggiotest::pulisci();
    messaggiotest::accoda(RispostaNo);
    StatoFattura caricata;
    std::optional<QStringList> esito = QStringList();
    EXPECT_EQ(testsupport::nomemodale([&] { esito = caricadatifattura(caricata, nullptr); }),
              QString());
    EXPECT_FALSE(esito.has_value());
    const QString inuso = testsupport::inuso(cartellasalvataggi());
    EXPECT_EQ(messaggiotest::testi(),
              (QStringList{inuso + QStringLiteral(".\rContinuare ad attendere?"),
                           QStringLiteral("I dati salvati non possono essere caricati. "
                                          "Operazione annullata: i") +
                               inuso.mid(1)}));
}

} // namespace

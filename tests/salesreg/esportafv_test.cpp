/*
 * Checks the export of sales documents as fixed columns, as CSV and as a printout, first from the
 * functions that build the lines and then through the ESPORTAFV window. The fixture registers
 * three documents, of which two are exported: the one to the client with a VAT number is left out.
 * The window test runs the three outputs in turn and ends with a write that must fail, taking the
 * messages after each file so that the next count starts from none.
 */
#include "common/messaggio.h"
#include "printing/ANTEP.h"
#include "salesreg/esportafv.h"
#include "support/modale.h"
#include "vendite.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>

namespace {

class Esportazione : public Vendite {
protected:
    void SetUp() override {
        Vendite::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so without this
        // check the registrations would run on a half-built fixture.
        if (HasFatalFailure()) return;
        RecPc voce;
        ASSERT_EQ(leggirecord(hpc, 0, vmx::ModeEqual, codicerossi, voce), 0);
        codicefiscale = voce.codice_fiscale;
        // An empty code would leave the expected lines with a blank column, and they would no
        // longer show that the code is exported.
        ASSERT_FALSE(codicefiscale.isEmpty());
        // A fee note of three rows, a credit note, an invoice to a client with a VAT number.
        ASSERT_EQ(registrafattura(esempio()).esito, EsitoFattura::Registrata);
        FatturaVendita n;
        n.notacredito = true;
        n.dataregistrazione = "16/12/2026";
        n.numero = "7";
        n.datadocumento = "15/12/2026";
        n.cliente = rossi;
        n.totale = "122,00";
        n.righe[0] = {onorari, "100", "22", "22,00", "", ""};
        ASSERT_EQ(registrafattura(n).esito, EsitoFattura::Registrata);
        FatturaVendita b = esempio();
        b.numero = "13";
        b.cliente = bianchi;
        ASSERT_EQ(registrafattura(b).esito, EsitoFattura::Registrata);
    }
    // EXPECT is used because ASSERT cannot return from a function with a result; a file that fails
    // to open gives empty bytes. Opened without text mode, the line ends are kept as written.
    static QByteArray leggi(const QString& percorso) {
        QFile f(percorso);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << percorso.toStdString();
        return f.readAll();
    }
    QString codicefiscale;
};

TEST_F(Esportazione, OneLinePerDocumentInItsColumns) {
    const QString heading = intestazioneesportazione();
    EXPECT_EQ(heading.size(), 61);
    EXPECT_EQ(heading.indexOf("Numero"), 11);
    EXPECT_EQ(heading.indexOf("Codice fiscale"), 19);
    // Amounts are right-aligned, so it is the end of the caption that must meet the end of their
    // column, at 49.
    EXPECT_EQ(heading.indexOf("Importo") + 7, 49);
    EXPECT_EQ(heading.indexOf("Nominativo"), 51);

    const QStringList righe = righeesportazione(UscitaEsportazione::Testo);
    // The fee note's three rows make one line.
    ASSERT_EQ(righe.size(), 2);
    // The credit note shows its document date, 15/12, not its registration date, 16/12. It
    // precedes the invoice registered before it, and its total of 122,00 turns negative.
    EXPECT_EQ(righe[0].toStdString(),
              (QString("15/12/2026 7       ") + codicefiscale.leftJustified(16) + "       -122,00" +
               "  " + rossi.leftJustified(30))
                  .toStdString());
    EXPECT_EQ(righe[1].toStdString(),
              (QString("16/12/2026 12      ") + codicefiscale.leftJustified(16) + "       1168,80" +
               "  " + rossi.leftJustified(30))
                  .toStdString());
    // The name starts at 51 and is padded to 30 characters, which gives 81.
    EXPECT_EQ(righe[1].size(), 81);
    EXPECT_EQ(righeesportazione(UscitaEsportazione::Csv),
              (QStringList{"15/12/2026;7;" + codicefiscale + ";-122,00;" + rossi,
                           "16/12/2026;12;" + codicefiscale + ";1168,80;" + rossi}));
}

TEST_F(Esportazione, TheWindowWritesTheFilesWholeOrNotAtAll) {
    ESPORTAFV w;
    EXPECT_TRUE(w.Option1->isChecked());
    // The printout: an empty line, the company, an empty line, the heading, the documents.
    std::vector<QString> pagina;
    testsupport::rispondimodale<ANTEP>([&] { w.command1->click(); },
                                       [&](ANTEP* anteprima) {
                                           // The texts are copied while the preview is open, then
                                           // command3 closes it so that the click on command1 can
                                           // return.
                                           for (const auto& t :
                                                anteprima->superficie().testipagina(1))
                                               pagina.push_back(t.testo);
                                           anteprima->command3->click();
                                       });
    // Empty lines leave no text on the page, so the least is the company, the heading and two
    // documents. The check also guards the indexes below.
    ASSERT_GE(pagina.size(), 4u);
    EXPECT_EQ(pagina[0], letturadataz.ragione_sociale);
    EXPECT_EQ(pagina[1], intestazioneesportazione());
    EXPECT_EQ(pagina.back(), righeesportazione(UscitaEsportazione::Stampa).back());
    w.Option2->setChecked(true);
    w.command1->click();
    const QString testo = cartelladati + "Temp/DatiFattureVendita.txt";
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_EQ(messaggiotest::mostrati()[0].stile, 64);
    EXPECT_TRUE(messaggiotest::prendi()[0].startsWith("Il file è stato registrato in: "));
    const QByteArray dati = leggi(testo);
    EXPECT_TRUE(dati.startsWith(intestazioneesportazione().toLatin1() + "\r\n"));
    // The heading and two documents, the last line ended too.
    EXPECT_EQ(dati.count("\r\n"), 3);

    w.Option3->setChecked(true);
    w.command1->click();
    messaggiotest::prendi();
    EXPECT_TRUE(
        leggi(cartelladati + "Temp/DatiFattureVendita.csv").endsWith(rossi.toLatin1() + "\r\n"));

    // A file that cannot be written (its folder is a file): the system's reason in Italian
    // with the path, titled "Errore", nothing under the name.
    const QString cartella = cartelladati + "Bloccata";
    {
        // Leaving the block closes the file, which stays on disk where the path needs a folder.
        QFile occupa(cartella);
        ASSERT_TRUE(occupa.open(QIODevice::WriteOnly));
    }
    EXPECT_FALSE(scrivifileesportazione(cartella + "/DatiFattureVendita.txt", {"x"}));
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_EQ(messaggiotest::mostrati()[0].titolo, "Errore");
    EXPECT_EQ(messaggiotest::mostrati()[0].stile, 48);
    EXPECT_EQ(messaggiotest::mostrati()[0].testo,
              "Impossibile salvare il file " +
                  QDir::toNativeSeparators(cartella + "/DatiFattureVendita.txt") +
                  ": una parte del percorso non è una cartella");
    EXPECT_FALSE(QFile::exists(cartella + "/DatiFattureVendita.txt"));
}

} // namespace

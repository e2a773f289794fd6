/*
 * Checks the text lines that elencoregistrazioni builds for the sales and purchase registers, and
 * the window that lists them. Records are written first, sales through registrafattura and
 * purchases straight into their archive, and the lines are then read back and compared column by
 * column. The window tests take the same function's output as the expected list content, so the
 * exact layout is pinned only by the tests that call it directly.
 */
#include "common/messaggio.h"
#include "salesreg/rigaregistrazione.h"
#include "salesreg/visreg.h"
#include "vendite.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <memory>

namespace {

class Righe : public Vendite {
protected:
    // Columns counted from 1, as the headings place them.
    static QString colonne(const QString& riga, int da, int a) {
        // Both ends are included: 11 to 18 becomes mid(10, 8), eight characters.
        return riga.mid(da - 1, a - da + 1);
    }

    void acquisto(const QString& chiave, const RecIa& r) {
        // The archive is open only for this one write. A failed open leaves this helper but not
        // its caller, while a failed write still reaches the close.
        apriia();
        ASSERT_EQ(statoarchivio, 0);
        EXPECT_EQ(scrivirecord(hia, chiave, r, vmx::PutInsert), 0);
        chiudiia();
    }
    // A non-deductible VAT posting of 12,50 without supplier, and a purchase from a supplier
    // whose name holds "&".
    void dueacquisti() {
        // The later purchase is stored first, so a listing that gives 40 before 41 cannot owe its
        // order to the order of insertion. data_protocollo joins the date, year first, to the
        // protocol: 05/11/2026 and 00002 give 2026110500002.
        RecPc voce;
        voce.descrizione = QStringLiteral("Rossi & Figli");
        voce.tipo = QStringLiteral("f");
        ASSERT_EQ(scrivirecord(hpc, QStringLiteral("09299"), voce, vmx::PutInsert), 0);
        RecIa a;
        a.protocollo = "00003";
        a.data_registrazione = "10/11/2026";
        a.data_documento = "09/11/2026";
        // With no supplier set, this text is what the description column is expected to show.
        a.causale = "Iva indetraibile";
        a.importo_indetraibile = 12.5;
        a.data_protocollo = "2026111000003";
        a.numero_registrazione = "00000041";
        acquisto(" 41", a);
        RecIa b;
        b.protocollo = "00002";
        b.data_registrazione = "05/11/2026";
        b.fornitore = "09299";
        b.imponibile = 1234.5;
        b.codice_iva = "22";
        b.iva = 271.59;
        b.data_protocollo = "2026110500002";
        b.numero_registrazione = "00000040";
        acquisto(" 40", b);
    }
};

TEST_F(Righe, SalesLinesStandInTheirColumnsInRegistrationOrder) {
    FatturaVendita f = esempio();
    ASSERT_EQ(registrafattura(f).esito, EsitoFattura::Registrata);
    FatturaVendita n;
    n.notacredito = true;
    n.dataregistrazione = "16/12/2026";
    n.numero = "7";
    n.cliente = bianchi;
    n.totale = "122,00";
    n.righe[0] = {onorari, "100", "22", "22,00", "", ""};
    const RisultatoFattura nota = registrafattura(n);
    ASSERT_EQ(nota.esito, EsitoFattura::Registrata);

    // Four lines are one for the credit note and three for the fee note, whose withholding row
    // gets none. Number 12 was registered first and would also come first if the numbers were
    // compared as plain text.
    const QStringList righe = elencoregistrazioni(Registro::Vendite);
    ASSERT_EQ(righe.size(), 4);
    // Number 7 stands before number 12 of the same day.
    const QString& c = righe[0];
    EXPECT_EQ(colonne(c, 1, 10), "16/12/2026");
    EXPECT_EQ(colonne(c, 11, 18), "       7");
    EXPECT_EQ(colonne(c, 20, 29), "16/12/2026");
    EXPECT_EQ(colonne(c, 33, 62), bianchi.leftJustified(30));
    // The credit note's amounts were entered as positive, 100 and 22,00, and are listed with a
    // minus sign.
    EXPECT_EQ(colonne(c, 63, 72), "   -100,00");
    EXPECT_EQ(colonne(c, 77, 79), "22 ");
    EXPECT_EQ(colonne(c, 80, 90), "     -22,00");
    EXPECT_EQ(colonne(c, 91, 107), QString(17, ' '));
    EXPECT_EQ(c.right(8), nota.registrazione);
    EXPECT_EQ(c.size(), 115);
    // Three rows of the fee note, together, the same registration number on each.
    for (int i = 1; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(colonne(righe[i], 11, 18), "      12");
        EXPECT_EQ(colonne(righe[i], 33, 62), rossi.leftJustified(30));
        EXPECT_EQ(righe[i].right(8), righe[1].right(8));
    }
    EXPECT_EQ(colonne(righe[1], 63, 72), "   1000,00");
    EXPECT_EQ(colonne(righe[2], 80, 90), QString(11, ' ')); // exempt: no VAT
    // The welfare fund row lists the contribution, 4 % of 1.000,00, not the base it is computed
    // on.
    EXPECT_EQ(colonne(righe[3], 63, 72), "     40,00");
    // From a date: the rows registered on it or after.
    EXPECT_EQ(elencoregistrazioni(Registro::Vendite, "20261216").size(), 4);
    EXPECT_TRUE(elencoregistrazioni(Registro::Vendite, "20261217").isEmpty());
}

TEST_F(Righe, PurchaseLinesInBothWidthsAndTheDescriptionRule) {
    EXPECT_TRUE(elencoregistrazioni(Registro::Acquisti).isEmpty());
    dueacquisti();
    const QStringList revisione = elencoregistrazioni(Registro::Acquisti);
    ASSERT_EQ(revisione.size(), 2);
    // The "&" doubled after the columns were counted: 116 shown characters, one more stored.
    const QString fornitore = QString(revisione[0]).replace("&&", "&");
    EXPECT_EQ(colonne(fornitore, 11, 18), "       2");
    EXPECT_EQ(colonne(fornitore, 20, 29), QString(10, ' '));
    EXPECT_EQ(colonne(fornitore, 33, 62), QStringLiteral("Rossi & Figli").leftJustified(30));
    EXPECT_EQ(colonne(fornitore, 63, 73), "    1234,50");
    EXPECT_EQ(colonne(fornitore, 78, 80), "22 ");
    EXPECT_EQ(colonne(fornitore, 81, 91), "     271,59");
    EXPECT_EQ(fornitore.right(8), "00000040");
    EXPECT_EQ(fornitore.size(), 116);
    EXPECT_EQ(revisione[0].count("&&"), 1);

    // The last argument narrows the taxable column from 11 characters to 10, so whatever follows
    // moves one place left and the line shrinks from 116 to 115.
    const QStringList browser = elencoregistrazioni(Registro::Acquisti, QString(), 10);
    ASSERT_EQ(browser.size(), 2);
    EXPECT_EQ(colonne(QString(browser[0]).replace("&&", "&"), 63, 72), "   1234,50");
    const QString& indetraibile = browser[1];
    EXPECT_EQ(colonne(indetraibile, 33, 62), QStringLiteral("Iva indetraibile").leftJustified(30));
    // Taxable, VAT code and VAT all stay blank here; the 12,50 appears only in the non-deductible
    // column after them.
    EXPECT_EQ(colonne(indetraibile, 63, 90), QString(28, ' '));
    EXPECT_EQ(colonne(indetraibile, 91, 101), "      12,50");
    EXPECT_EQ(indetraibile.right(8), "00000041");
    EXPECT_EQ(indetraibile.size(), 115);
}

class Browser : public Righe {
protected:
    void TearDown() override {
        // The window must go before the base fixture is torn down; left to the member's own
        // destruction, it would outlive that step.
        w.reset();
        Righe::TearDown();
    }
    QStringList voci() const {
        QStringList l;
        for (int i = 0; i < w->List1->count(); ++i)
            l.append(w->List1->item(i)->text());
        return l;
    }
    std::unique_ptr<VISREG> w;
};

TEST_F(Browser, EachOptionListsItsRegisterUnderItsHeading) {
    ASSERT_EQ(registrafattura(esempio()).esito, EsitoFattura::Registrata);
    dueacquisti();
    w = std::make_unique<VISREG>();
    w->show();
    EXPECT_EQ(w->windowTitle(), "Visualizzazione registrazioni");
    EXPECT_FALSE(w->Option1->isChecked());
    EXPECT_FALSE(w->Option2->isChecked());
    EXPECT_EQ(w->List1->count(), 0);
    EXPECT_EQ(w->Label2->text().size(), 93);
    // indexOf counts from 0 where colonne counts from 1, so index 62 in the later checks is column
    // 63, where the taxable begins.
    EXPECT_EQ(w->Label2->text().indexOf("Imponibile"), 63);

    QTest::mouseClick(w->Option2, Qt::LeftButton);
    EXPECT_EQ(w->Label2->text(), "Data reg.   N.fatt.Data fatt.   Descrizione                   "
                                 "Imponibile  Cod.iva      Iva");
    EXPECT_EQ(voci(), elencoregistrazioni(Registro::Vendite));
    EXPECT_EQ(w->List1->count(), 3);
    // Chosen again: read again, a row registered meanwhile shows.
    FatturaVendita f = esempio();
    f.numero = "13";
    // With these two rows emptied only the fees row yields a line, which takes the list from 3 to
    // 4.
    f.righe[1] = {};
    f.righe[2] = {};
    ASSERT_EQ(registrafattura(f).esito, EsitoFattura::Registrata);
    // Option2 is already checked, so this click changes no state: the rereading has to follow from
    // the click itself, not from a toggle.
    QTest::mouseClick(w->Option2, Qt::LeftButton);
    EXPECT_EQ(w->List1->count(), 4);

    // By keyboard too.
    w->Option1->setFocus();
    QTest::keyClick(w->Option1, Qt::Key_Space);
    QApplication::processEvents();
    EXPECT_TRUE(w->Option1->isChecked());
    EXPECT_EQ(w->Label2->text().indexOf("Imponibile"), 62);
    EXPECT_EQ(w->Label2->text().indexOf("Iva "), 87);
    // The window lists purchases in the 10-character width, which the heading positions checked
    // above go with.
    EXPECT_EQ(voci(), elencoregistrazioni(Registro::Acquisti, QString(), 10));
    EXPECT_TRUE(messaggiotest::mostrati().empty());
}

} // namespace

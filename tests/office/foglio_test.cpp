/*
 * Tests for the spreadsheet window: loading and unloading its single instance, writing cells,
 * living inside a QMdiArea, opening the manual and fitting its tool bar. caricafoglio() creates
 * the window once and later calls return the same pointer, which foglioaperto() reports until
 * scaricafoglio() clears it. The tests share that instance with replaceable hooks, one that places
 * the window in a host and one that stands in for starting a program. Both hooks are global state,
 * so the fixture unloads the window and removes them after each test.
 */
#include "common/archivi.h"
#include "common/guida.h"
#include "common/messaggio.h"
#include "common/rec_param.h"
#include "common/shared.h"
#include "office/Foglio.h"
#include "office/esporta.h"
#include "support/datafolder.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

class FoglioFinestra : public testsupport::DataFolderTest {
protected:
    // The hooks set by the tests capture local variables by reference, and those are gone by now,
    // so both must be cleared before another test loads a sheet. The sheet itself may already have
    // been destroyed with its QMdiArea, so scaricafoglio() has to cope with that too.
    void TearDown() override {
        scaricafoglio();
        impostaospitefoglio(nullptr);
        impostaavviatoreprogramma(nullptr);
        letturaparam = RecParam{};
        DataFolderTest::TearDown();
    }
    messaggiotest::Ambito hook;
};

TEST_F(FoglioFinestra, LoadsOnceWithItsSheetName) {
    EXPECT_EQ(foglioaperto(), nullptr);
    Foglio* f = caricafoglio();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(caricafoglio(), f);
    EXPECT_EQ(foglioaperto(), f);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(f->objectName(), "Foglio");
    EXPECT_EQ(f->windowTitle(), "Foglio elettronico");
    EXPECT_EQ(f->findChild<QTableWidget*>("F1Book1"), f->F1Book1);
    EXPECT_EQ(f->findChild<QLineEdit*>("text1"), f->text1);
    EXPECT_EQ(f->text1->text(), "Foglio1");
    EXPECT_EQ(f->nomefoglio, "Foglio1");
    scaricafoglio();
    EXPECT_EQ(foglioaperto(), nullptr);
}

// Cell (3, 2) is item (2, 1) of the table. The first call brings the sheet to 3 rows, the second
// to 4 columns without taking rows away.
TEST_F(FoglioFinestra, CellsCountFromOneAndGrowTheSheet) {
    Foglio* f = caricafoglio();
    f->testocella(3, 2, "Totale");
    f->numerocella(1, 4, 12.5);
    f->testocella(0, 1, "fuori"); // no row 0
    EXPECT_EQ(f->F1Book1->rowCount(), 3);
    EXPECT_EQ(f->F1Book1->columnCount(), 4);
    EXPECT_EQ(f->F1Book1->item(2, 1)->data(Qt::EditRole), QVariant(QString("Totale")));
    EXPECT_EQ(f->F1Book1->item(2, 1)->data(Qt::EditRole).typeId(), QMetaType::QString);
    EXPECT_EQ(f->F1Book1->item(0, 3)->data(Qt::EditRole).typeId(), QMetaType::Double);
    EXPECT_EQ(f->F1Book1->item(0, 3)->data(Qt::EditRole).toDouble(), 12.5);
    // A cell never written has no item, so the call for row 0 did not land in the first row
    // either.
    EXPECT_EQ(f->F1Book1->item(0, 0), nullptr);
}

TEST_F(FoglioFinestra, HostedWindowIsHiddenShownAndUnloadedWhole) {
    QMdiArea area;
    impostaospitefoglio([&](Foglio* f) { area.addSubWindow(f); });
    cartelladati = QString::fromStdString(folder());
    // A plain file takes the name, so no folder called Temp can be created there.
    QFile temp(cartelladati + "Temp"); // makes the export fail
    ASSERT_TRUE(temp.open(QIODevice::WriteOnly));
    temp.close();

    // Hiding with no sheet loaded loads it first, which is why foglioaperto() is not null
    // afterwards.
    nascondifoglio();
    Foglio* f = foglioaperto();
    ASSERT_NE(f, nullptr);
    // addSubWindow() wraps the sheet in a QMdiSubWindow that becomes its parent; showing and
    // hiding must act on that frame.
    auto* sotto = qobject_cast<QMdiSubWindow*>(f->parentWidget());
    ASSERT_NE(sotto, nullptr);
    EXPECT_EQ(f->cornice(), sotto);
    EXPECT_TRUE(sotto->isHidden());
    EXPECT_TRUE(sotto->windowState() & Qt::WindowMinimized);

    area.show();
    // Even an export that fails brings the frame back, at normal size.
    esportaelencoexcel();
    EXPECT_TRUE(sotto->isVisible());
    EXPECT_FALSE(sotto->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized));

    // The frame has to go with the sheet, or an empty subwindow would stay in the area.
    scaricafoglio();
    EXPECT_EQ(foglioaperto(), nullptr);
    EXPECT_TRUE(area.subWindowList().isEmpty());
}

TEST_F(FoglioFinestra, F1OpensTheManualAtTheSheetPage) {
    cartelladati = QString::fromStdString(folder());
    for (const QString& nome :
         {QString("manualeTarvo9professionisti.pdf"), QString("AcroRd32.exe")}) {
        QFile file(cartelladati + nome);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    letturaparam.pg_percorso_acrobat = cartelladati + "AcroRd32.exe";
    QStringList argomenti;
    impostaavviatoreprogramma([&](const QString&, const QStringList& a) {
        argomenti = a;
        return true;
    });
    Foglio* f = caricafoglio();
    f->show();
    // The key is sent to the grid, not to the window, as when the user is on a cell.
    QTest::keyClick(f->F1Book1, Qt::Key_F1);
    // value(2) is the third argument and gives an empty string if there are fewer, so a short list
    // fails the check without an index error.
    EXPECT_EQ(argomenti.value(2), "page=51=openactions");
}

// The name a screen reader says for the control.
QString nomeaccessibile(QWidget* controllo) {
    // A control with no accessible interface gives an empty name, which the caller's check then
    // rejects.
    QAccessibleInterface* interfaccia = QAccessible::queryAccessibleInterface(controllo);
    return interfaccia ? interfaccia->text(QAccessible::Name) : QString();
}

TEST_F(FoglioFinestra, OpensWithItsToolBarWholeAndEveryButtonNamed) {
    // The main window's area on a 1024 x 768 screen, below its menu and tool bars.
    QMdiArea area;
    area.resize(1000, 600);
    impostaospitefoglio([&](Foglio* f) { area.addSubWindow(f); });
    area.show();
    Foglio* f = caricafoglio();
    f->cornice()->show();
    // Layouts settle while events are processed; sizes read earlier could be provisional.
    QApplication::processEvents();
    const QSize finestra = f->cornice()->size();
    EXPECT_LE(finestra.width(), area.width());
    EXPECT_LE(finestra.height(), area.height());
    // Qt's own extension button appears when some actions do not fit in the bar, so its being
    // hidden means the bar is whole.
    const auto* estensione = f->Toolbar1->findChild<QToolButton*>("qt_toolbar_ext_button");
    ASSERT_NE(estensione, nullptr);
    EXPECT_FALSE(estensione->isVisible()) << finestra.width() << "x" << finestra.height();
    EXPECT_GE(f->Toolbar1->width(), f->Toolbar1->sizeHint().width());
    // Room for the rows a user works on, not a strip of them.
    EXPECT_GE(f->F1Book1->viewport()->height(), 9 * f->F1Book1->rowHeight(0));
    QStringList nomi;
    for (QAction* a : f->Toolbar1->actions()) {
        if (a->isSeparator()) continue;
        QWidget* pulsante = f->Toolbar1->widgetForAction(a);
        ASSERT_NE(pulsante, nullptr);
        EXPECT_TRUE(pulsante->isVisible()) << a->objectName().toStdString();
        nomi << nomeaccessibile(pulsante);
    }
    // The twelve border buttons, bordo0 to bordo11, join the same list, so a name must be unique
    // across the bar and the frame together.
    for (int n = 0; n < 12; ++n)
        nomi << nomeaccessibile(
            f->Frame1->findChild<QToolButton*>(QStringLiteral("bordo%1").arg(n)));
    for (const QString& nome : nomi) {
        EXPECT_FALSE(nome.isEmpty());
        EXPECT_EQ(nomi.count(nome), 1) << nome.toStdString();
        EXPECT_FALSE(nome.front().isDigit()) << nome.toStdString();
    }
    EXPECT_TRUE(nomi.contains("Ordina crescente"));
    EXPECT_TRUE(nomi.contains("Ordina decrescente"));
}

} // namespace

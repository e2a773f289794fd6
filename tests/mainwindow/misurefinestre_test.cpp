#include "common/messaggio.h"
#include "common/rec_conti.h"
#include "mainwindow/MDIForm1.h"
#include "mainwindow/finestre.h"
#include "mainwindow/principale.h"
#include "parties/TROVA.h"
#include "support/modale.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionTitleBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>

namespace {

// The smallest main window the program is used in.
constexpr QSize schermo(1024, 720);

class MisureFinestre : public testsupport::PrincipaleTest {
protected:
    void SetUp() override {
        PrincipaleTest::SetUp();
        principale->resize(schermo);
        QApplication::processEvents();
        // The run with a fixed-pitch font for sans-serif must really draw in one.
        if (qEnvironmentVariableIsSet("TARVO_PASSOFISSO")) {
            ASSERT_TRUE(QFontInfo(QApplication::font()).fixedPitch())
                << QFontInfo(QApplication::font()).family().toStdString();
        }
    }
    QRect spazio() const { return QRect(QPoint(0, 0), principale->area->viewport()->size()); }
};

// Every window opens wholly inside the frame of a main window of the smallest size: a child
// window's frame at a non-negative place within the frame, a modal window within the main
// window. What is larger than the space scrolls.
TEST_F(MisureFinestre, EveryWindowFitsTheSmallestMainWindow) {
    ASSERT_LE(principale->frameGeometry().width(), schermo.width() + 20);
    for (const QString& nome : nomifinestre()) {
        SCOPED_TRACE(nome.toStdString());
        const VoceFinestra* voce = cercafinestra(nome);
        ASSERT_NE(voce, nullptr);
        if (voce->apertura == Apertura::Modale) {
            QSize misura;
            const auto attesa = testsupport::quandomodale<QDialog>([&misura](QDialog* d) {
                misura = d->frameGeometry().size();
                d->done(QDialog::Rejected);
            });
            mostrafinestra(nome, principale->area, principale.get());
            if (misura.isValid()) {
                EXPECT_LE(misura.width(), principale->width());
                EXPECT_LE(misura.height(), principale->height());
            }
            continue;
        }
        ASSERT_EQ(mostrafinestra(nome, principale->area, principale.get()), 0);
        QApplication::processEvents();
        QWidget* w = finestraaperta(nome);
        auto* cornice = w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr;
        if (!cornice || !cornice->isVisible()) continue; // the window ended at once
        EXPECT_TRUE(spazio().contains(cornice->geometry()))
            << "frame " << cornice->geometry().x() << "," << cornice->geometry().y() << " "
            << cornice->width() << "x" << cornice->height() << " in " << spazio().width() << "x"
            << spazio().height();
        // What the window needs is reachable: shown whole or inside a scroll area.
        const QSize voluta = w->minimumSizeHint();
        if (voluta.width() > w->width() || voluta.height() > w->height()) {
            EXPECT_NE(w->findChild<QScrollArea*>(), nullptr);
        }
        chiudifiglie();
    }
    messaggiotest::pulisci();
}

// Whether the control shows whole: inside each of its parents up to the window.
bool intero(const QWidget* c, const QWidget* w) {
    QRect dove(QPoint(0, 0), c->size());
    for (const QWidget* x = c; x != w; x = x->parentWidget()) {
        dove.translate(x->pos());
        if (!x->parentWidget()->rect().contains(dove)) return false;
    }
    return true;
}

// Lists, text panes and, where the window's pages are not scroll areas, every area that
// scrolls: what they hold may scroll.
bool inunalista(const QWidget* c, const QWidget* w, bool pagine) {
    for (const QWidget* p = c->parentWidget(); p && p != w; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QPlainTextEdit*>(p) ||
            qobject_cast<const QTextEdit*>(p) ||
            (!pagine && qobject_cast<const QAbstractScrollArea*>(p)))
            return true;
    return false;
}

// Every caption and button the window shows on its page lies whole inside its frame and
// nothing scrolls but its lists; every tab of its tab strips shows whole, with no arrows.
// pagine: the window's pages are scroll areas, which must not scroll. Answers how many captions
// and buttons it saw.
int controllainteri(QWidget* w, bool pagine) {
    int visti = 0;
    for (QWidget* c : w->findChildren<QWidget*>()) {
        if (!c->isVisible() || inunalista(c, w, pagine)) continue;
        if (auto* area = qobject_cast<QScrollArea*>(c); area && pagine) {
            EXPECT_FALSE(area->horizontalScrollBar()->isVisible()) << "scrolls across";
            EXPECT_FALSE(area->verticalScrollBar()->isVisible()) << "scrolls down";
        }
        if (auto* barra = qobject_cast<QTabBar*>(c)) {
            for (int i = 0; i < barra->count(); ++i)
                EXPECT_TRUE(barra->rect().contains(barra->tabRect(i)))
                    << barra->tabText(i).toStdString();
            continue;
        }
        const auto* etichetta = qobject_cast<QLabel*>(c);
        if (!etichetta && !qobject_cast<QAbstractButton*>(c)) continue;
        if (qobject_cast<QTabBar*>(c->parentWidget())) continue; // the strip's own arrows
        if (etichetta && etichetta->text().isEmpty()) continue;
        ++visti;
        EXPECT_TRUE(intero(c, w)) << c->objectName().toStdString()
                                  << (etichetta ? " label " : " button ")
                                  << (etichetta ? etichetta->text().toStdString() : "");
        if (etichetta && !etichetta->wordWrap()) {
            EXPECT_GE(etichetta->width(), etichetta->minimumSizeHint().width())
                << etichetta->text().toStdString();
        }
    }
    return visti;
}

// The windows with the most controls open at the smallest main window without scrolling: every
// caption and button they show lies whole inside their frame, on every page (the controls of a
// scrolling list inside them aside).
TEST_F(MisureFinestre, TheLargestWindowsShowEveryCaptionAndButtonWithoutScrolling) {
    const std::pair<const char*, bool> finestre[] = {
        {"REGPF", false},     {"EMSERV", false}, {"REVERV", false}, {"REGVISUAL", false},
        {"FATTELETTR", true}, {"CU2016", true},  {"ELENCO", true}};
    for (const auto& [nome, pagine] : finestre) {
        SCOPED_TRACE(nome);
        ASSERT_EQ(mostrafinestra(QString::fromLatin1(nome), principale->area, principale.get()), 0);
        QApplication::processEvents();
        QWidget* w = finestraaperta(QString::fromLatin1(nome));
        ASSERT_NE(w, nullptr);
        auto* cornice = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        ASSERT_NE(cornice, nullptr);
        EXPECT_EQ(w->findChild<QScrollArea*>(QStringLiteral("scorrimento")), nullptr);
        EXPECT_TRUE(spazio().contains(cornice->geometry()));
        int visti = controllainteri(w, pagine);
        for (QTabWidget* schede : w->findChildren<QTabWidget*>()) {
            for (int i = 0; i < schede->count(); ++i) {
                SCOPED_TRACE(schede->tabText(i).toStdString());
                schede->setCurrentIndex(i);
                QApplication::processEvents();
                visti += controllainteri(w, pagine);
            }
        }
        EXPECT_GT(visti, 10);
        chiudifiglie();
    }
    // The modal one through its dialog, with its list's lines whole.
    for (const char* nome : {"ANNMOVCA"}) {
        SCOPED_TRACE(nome);
        bool visto = false;
        const auto attesa = testsupport::quandomodale<QDialog>([&visto](QDialog* d) {
            visto = true;
            QApplication::processEvents();
            EXPECT_EQ(d->findChild<QScrollArea*>(QStringLiteral("scorrimento")), nullptr);
            EXPECT_GT(controllainteri(d, true), 3);
            if (auto* lista = d->findChild<QListWidget*>(QStringLiteral("List1"))) {
                EXPECT_GE(lista->viewport()->width(),
                          lista->fontMetrics().horizontalAdvance(QString(92, u'0')));
            }
            d->done(QDialog::Rejected);
        });
        mostrafinestra(QString::fromLatin1(nome), principale->area, principale.get());
        EXPECT_TRUE(visto);
    }
    messaggiotest::pulisci();
}

// What a box, a drop-down list or a frame's title shows is not cut: a box shows its maximum
// length (up to 40 characters) whole, a short box is no wider than its text, a list shows its
// longest entry, the frame its whole title, on every page of every child window.
void controllacaselle(QWidget* w) {
    for (QLineEdit* e : w->findChildren<QLineEdit*>()) {
        const int n = e->maxLength();
        if (!e->isVisible() || n <= 0 || n > 40 || e->parentWidget()->inherits("QComboBox"))
            continue;
        SCOPED_TRACE(e->objectName().toStdString());
        const QFontMetrics m(e->font());
        const QMargins margini = e->textMargins();
        const int utile = e->contentsRect().width() - margini.left() - margini.right() - 4;
        EXPECT_GE(utile, m.horizontalAdvance(QString(n, QLatin1Char('0'))));
        if (e->objectName() == QLatin1String("Text719")) { // "Cod.stato", three characters
            EXPECT_LE(utile, m.horizontalAdvance(QString(n + 4, QLatin1Char('0'))));
        }
    }
    for (QComboBox* c : w->findChildren<QComboBox*>()) {
        if (!c->isVisible()) continue;
        SCOPED_TRACE(c->objectName().toStdString());
        QStyleOptionComboBox opzione;
        opzione.initFrom(c);
        opzione.editable = c->isEditable();
        const QRect campo = c->style()->subControlRect(QStyle::CC_ComboBox, &opzione,
                                                       QStyle::SC_ComboBoxEditField, c);
        // A long entry may be cut where it is read whole in its tip, as the chosen one is.
        if (!c->toolTip().isEmpty()) {
            EXPECT_EQ(c->toolTip(), c->currentText());
        }
        for (int i = 0; i < c->count(); ++i)
            if (c->itemData(i, Qt::ToolTipRole).toString() != c->itemText(i)) {
                EXPECT_LE(c->fontMetrics().horizontalAdvance(c->itemText(i)), campo.width())
                    << c->itemText(i).toStdString();
            }
    }
}

TEST_F(MisureFinestre, BoxesListsAndTitlesShowTheirLongestTextWhole) {
    for (const QString& nome : nomifinestre()) {
        const VoceFinestra* voce = cercafinestra(nome);
        if (voce->apertura == Apertura::Modale || !voce->fabbrica) continue;
        SCOPED_TRACE(nome.toStdString());
        ASSERT_EQ(mostrafinestra(nome, principale->area, principale.get()), 0);
        QApplication::processEvents();
        QWidget* w = finestraaperta(nome);
        auto* cornice = w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr;
        if (!cornice || !cornice->isVisible()) continue;

        QStyleOptionTitleBar titolo;
        titolo.initFrom(cornice);
        titolo.text = cornice->windowTitle();
        titolo.titleBarFlags = cornice->windowFlags();
        titolo.subControls = QStyle::SC_All;
        titolo.rect =
            QRect(0, 0, cornice->width(),
                  cornice->style()->pixelMetric(QStyle::PM_TitleBarHeight, &titolo, cornice));
        const QRect etichetta = cornice->style()->subControlRect(QStyle::CC_TitleBar, &titolo,
                                                                 QStyle::SC_TitleBarLabel, cornice);
        QFont grassetto = QApplication::font("QMdiSubWindowTitleBar");
        grassetto.setBold(true);
        if (!(cornice->windowFlags() & Qt::FramelessWindowHint)) { // the notes have no title bar
            EXPECT_GE(etichetta.width() - 14,
                      QFontMetrics(grassetto).horizontalAdvance(titolo.text))
                << "title cut";
        }

        controllacaselle(w);
        for (QTabWidget* schede : w->findChildren<QTabWidget*>()) {
            for (int i = 0; i < schede->count(); ++i) {
                SCOPED_TRACE(schede->tabText(i).toStdString());
                schede->setCurrentIndex(i);
                QApplication::processEvents();
                controllacaselle(schede->widget(i));
            }
        }
        if (nome == QLatin1String("TROVA")) {
            auto* lista = w->findChild<QListWidget*>(QStringLiteral("List1"));
            ASSERT_NE(lista, nullptr);
            EXPECT_GE(lista->viewport()->width(),
                      QFontMetrics(lista->font()).horizontalAdvance(rigatrova(RecPc{})));
        }
        chiudifiglie();
    }
    messaggiotest::pulisci();
}

} // namespace

// Tab and Shift+Tab go round a window opened from the menu as in any window: past the last
// control back to the first, before the first to the last, every control on the way in the
// order of the window's chain, round after round, each in sight and none of them an area that
// scrolls the window's controls; a box that refuses what it holds still keeps the focus when Tab
// leaves it.
#include "common/controlli.h"
#include "common/messaggio.h"
#include "common/shared.h"
#include "mainwindow/finestre.h"
#include "mainwindow/principale.h"
#include "support/modale.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

namespace {

class Giro : public testsupport::PrincipaleTest {
protected:
    void SetUp() override {
        PrincipaleTest::SetUp();
        principale->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(principale.get()));
    }
    QWidget* apri(const char* chiave, const char* nome) {
        principale->Menu1->findChild<QAction*>(QString::fromLatin1(chiave))->trigger();
        eventi();
        QWidget* finestra = finestraaperta(QString::fromLatin1(nome));
        EXPECT_NE(finestra, nullptr);
        return finestra;
    }
    static void eventi() {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    static QWidget* tasto(Qt::Key k) {
        QTest::keyClick(QApplication::focusWidget(), k);
        eventi();
        return QApplication::focusWidget();
    }
    // Going round the window as a user filling it: a date box that wants a date gets one.
    static QWidget* compila(QWidget* w) {
        auto* data = qobject_cast<QLineEdit*>(w);
        if (data && data->inputMask().startsWith(QLatin1String("00/00/0000")) &&
            !QDate::fromString(data->text(), QStringLiteral("dd/MM/yyyy")).isValid()) {
            data->selectAll();
            QTest::keyClicks(data, QStringLiteral("0103") + annolavoro);
        }
        return w;
    }
    static QWidget* giro(Qt::Key k) { return compila(tasto(k)); }
    static void girotondo(QWidget* finestra);
};

QString nome(const QWidget* w) {
    if (!w) return QStringLiteral("nothing");
    return w->objectName() + QLatin1Char('(') + QLatin1String(w->metaObject()->className()) +
           QLatin1Char(')');
}

QString nomi(const QList<QWidget*>& controlli) {
    QStringList n;
    for (const QWidget* w : controlli)
        n << nome(w);
    return n.join(QLatin1Char(' '));
}

// The controls a user types into or presses, which Tab must reach: the boxes, lists of choices,
// check boxes and buttons shown and enabled (an option button of a group is reached as its
// group's one).
QList<QWidget*> dovuti(QWidget* finestra) {
    QList<QWidget*> controlli;
    for (QWidget* w : finestra->findChildren<QWidget*>()) {
        const bool tipo = qobject_cast<QLineEdit*>(w) || qobject_cast<QPushButton*>(w) ||
                          qobject_cast<QCheckBox*>(w) || qobject_cast<QComboBox*>(w);
        if (tipo && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
            w->isVisibleTo(finestra) && !w->focusProxy())
            controlli << w;
    }
    return controlli;
}

// A scroll area over controls, or its viewport: what holds the controls, none of them.
bool scorrimento(const QWidget* w) {
    if (qobject_cast<const QScrollArea*>(w)) return true;
    const auto* area = w ? qobject_cast<const QScrollArea*>(w->parentWidget()) : nullptr;
    return area && area->viewport() == w;
}

// Whether the control shows through every scroll area it sits in.
bool invista(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (const auto* area = qobject_cast<const QScrollArea*>(p)) {
            const QRect dove(w->mapTo(area->viewport(), QPoint(0, 0)), w->size());
            if (!area->viewport()->rect().intersects(dove)) return false;
        }
    return true;
}

// From the control the window opens in, Tab goes round and comes back to it; the round visits
// each control once, in the order of the window's chain, with every box and button among them,
// and none an area that scrolls them; three rounds Tab after Tab are the same, and three rounds
// of Shift+Tab are the same one backwards, each control in sight once reached.
void Giro::girotondo(QWidget* finestra) {
    QWidget* inizio = compila(QApplication::focusWidget());
    ASSERT_TRUE(inizio && finestra->isAncestorOf(inizio)) << nome(inizio).toStdString();

    // A round from the control the window opened in back to it, bounded so that a focus stuck or
    // going elsewhere ends it. The first one fills the window, which may then take what it was
    // given (a document's number): the second is the window's round.
    const int limite = finestra->findChildren<QWidget*>().size() + 2;
    QList<QWidget*> visitati;
    for (int volta = 0; volta < 2; ++volta) {
        visitati = {inizio};
        for (QWidget* w = giro(Qt::Key_Tab); w != inizio && visitati.size() <= limite;
             w = giro(Qt::Key_Tab))
            visitati << w;
        ASSERT_EQ(QApplication::focusWidget(), inizio)
            << nomi(visitati).toStdString() << " "
            << messaggiotest::testi().join(QLatin1Char('|')).toStdString();
    }
    for (QWidget* w : visitati) {
        EXPECT_TRUE(finestra->isAncestorOf(w)) << nome(w).toStdString();
        EXPECT_FALSE(scorrimento(w)) << nome(w).toStdString();
    }
    EXPECT_EQ(QSet<QWidget*>(visitati.begin(), visitati.end()).size(), visitati.size())
        << nomi(visitati).toStdString();
    for (QWidget* w : dovuti(finestra))
        EXPECT_TRUE(visitati.contains(w)) << nome(w).toStdString() << " not reached";

    // The order of the window's chain, from the control the window opened in.
    QList<QWidget*> catena{inizio};
    for (QWidget* w = inizio->nextInFocusChain(); w != inizio; w = w->nextInFocusChain())
        if (visitati.contains(w)) catena << w;
    EXPECT_EQ(nomi(visitati), nomi(catena));

    for (int volta = 0; volta < 3; ++volta)
        for (int i = 1; i <= visitati.size(); ++i) {
            ASSERT_EQ(giro(Qt::Key_Tab), visitati[i % visitati.size()])
                << "round " << volta << " step " << i << ": "
                << nome(QApplication::focusWidget()).toStdString();
            EXPECT_TRUE(invista(visitati[i % visitati.size()]))
                << nome(visitati[i % visitati.size()]).toStdString();
        }
    for (int volta = 0; volta < 3; ++volta)
        for (int i = visitati.size() - 1; i >= 0; --i) {
            ASSERT_EQ(giro(Qt::Key_Backtab), visitati[i])
                << "back round " << volta << " step " << i << ": "
                << nome(QApplication::focusWidget()).toStdString();
            EXPECT_TRUE(invista(visitati[i])) << nome(visitati[i]).toStdString();
        }
    EXPECT_TRUE(messaggiotest::prendi().isEmpty());
}

// The registration windows of the day, the cards and the electronic invoice, in a main window
// where they show whole and in a small one where most of them scroll inside their frame: each
// goes round as girotondo says.
TEST_F(Giro, TabAndShiftTabGoRoundEveryWindow) {
    const struct {
        const char* chiave;
        const char* finestra;
    } casi[] = {
        {"b1", "mcfv"},     {"b3", "MCFA"},      {"b6", "mcCV"},     {"b7", "MCCA"},
        {"f5ya", "REGXX"},  {"f5y", "REGPF"},    {"f6y", "PAGINC"},  {"f7y", "PAGMAN"},
        {"o1", "REGMOVCC"}, {"o1a", "REGMVCC2"}, {"f1", "REGSCA"},   {"g2", "RCLIENTE"},
        {"h2", "regforn"},  {"q1", "EMSERV"},    {"kfj1", "REGRAK"}, {"q17y", "FATTELETTR"}};
    for (const QSize misura : {QSize(1600, 1000), QSize(800, 560), QSize(700, 480)}) {
        principale->resize(misura);
        eventi();
        QStringList scorrevoli;
        for (const auto& caso : casi) {
            SCOPED_TRACE(testing::Message() << caso.finestra << " " << misura.width());
            QWidget* finestra = apri(caso.chiave, caso.finestra);
            ASSERT_NE(finestra, nullptr);
            if (finestra->findChild<QScrollArea*>(QStringLiteral("scorrimento")))
                scorrevoli << QString::fromLatin1(caso.finestra);
            ASSERT_NO_FATAL_FAILURE(girotondo(finestra));
            chiudifiglie();
        }
        // The small main window has the windows scroll, the large one none.
        EXPECT_EQ(scorrevoli.isEmpty(), misura.width() > 1024)
            << scorrevoli.join(' ').toStdString();
    }
}

// The modal windows larger than the main window scroll inside themselves, the VAT table's rows
// also inside the window whatever its size: each goes round as girotondo says.
TEST_F(Giro, TabAndShiftTabGoRoundTheModalWindowsThatScroll) {
    const struct {
        const char* chiave;
        const char* finestra;
        QSize misura;
    } casi[] = {{"e1", "rtiva", QSize(1024, 768)},
                {"e1", "rtiva", QSize(700, 480)},
                {"b9", "ANN", QSize(700, 480)},
                {"f8y", "ANNPP", QSize(700, 480)}};
    for (const auto& caso : casi) {
        SCOPED_TRACE(testing::Message() << caso.finestra << " " << caso.misura.width());
        principale->resize(caso.misura);
        eventi();
        bool vista = false;
        const auto attesa = testsupport::quandomodale<QDialog>([&](QDialog* dialogo) {
            eventi();
            vista = dialogo->objectName() == QLatin1String(caso.finestra) &&
                    dialogo->findChild<QScrollArea*>() != nullptr;
            girotondo(dialogo);
            dialogo->done(QDialog::Rejected);
        });
        principale->Menu1->findChild<QAction*>(QString::fromLatin1(caso.chiave))->trigger();
        eventi();
        EXPECT_TRUE(vista);
        principale->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(principale.get()));
    }
}

// A date that is none ("32/13/2026") in a date box, left by Tab or by Shift+Tab (round to the last
// control from the box a sales or purchase window opens in): its message comes once and the box
// keeps the focus; a sound date goes on.
TEST_F(Giro, ARefusedDateKeepsTheFocusWhenTabLeavesIt) {
    const struct {
        const char* chiave;
        const char* finestra;
        const char* casella;
    } casi[] = {{"b1", "mcfv", "text1"},
                {"b3", "MCFA", "text1"},
                {"f6y", "PAGINC", "text3"},
                {"o1", "REGMOVCC", "Text1"}};
    for (const auto& caso : casi)
        for (const Qt::Key verso : {Qt::Key_Tab, Qt::Key_Backtab}) {
            SCOPED_TRACE(testing::Message() << caso.finestra << " " << (verso == Qt::Key_Tab));
            QWidget* finestra = apri(caso.chiave, caso.finestra);
            ASSERT_NE(finestra, nullptr);
            auto* data = finestra->findChild<QLineEdit*>(QString::fromLatin1(caso.casella));
            ASSERT_NE(data, nullptr);
            data->setFocus(Qt::TabFocusReason);
            eventi();
            ASSERT_TRUE(data->hasFocus());
            data->selectAll();
            QTest::keyClicks(data, QStringLiteral("32132026"));
            messaggiotest::pulisci();
            EXPECT_EQ(tasto(verso), data) << nome(QApplication::focusWidget()).toStdString();
            EXPECT_EQ(messaggiotest::prendi(), QStringList{"La data inserita non è valida"});
            data->selectAll();
            QTest::keyClicks(data, QStringLiteral("01032026"));
            QWidget* dopo = tasto(verso);
            EXPECT_NE(dopo, data);
            EXPECT_TRUE(finestra->isAncestorOf(dopo)) << nome(dopo).toStdString();
            EXPECT_EQ(messaggiotest::prendi(), QStringList());
            chiudifiglie();
        }
}

} // namespace

// Amounts typed the Italian way into the amount boxes of the windows that register money: key
// by key at once, the thousands point where the user types it, the keypad's decimal key as the
// comma. Nothing stops the typing; what the box cannot read is said once it is left.
#include "common/messaggio.h"
#include "common/money.h"
#include "mainwindow/finestre.h"
#include "principale.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

using testsupport::PrincipaleTest;

class ImportiBattuti : public PrincipaleTest {};

// One row of the typing table, with the text expected at two moments. inbattitura is what the box
// shows after the last key while it still has the focus; lasciato is what it shows once Tab has
// moved the focus away.
struct Battuto {
    const char* tasti; // "K" is the keypad's decimal key
    const char* inbattitura;
    const char* lasciato;
    std::optional<double> valore; // the amount the window reads; nullopt when it reads none
};

// "1234,5" becomes "1.234,5" while it is typed and "1.234,50" when the box is left. "1.5" and
// "0.123" have a point that does not divide thousands, so they stay as typed and give no amount.
const Battuto battuti[] = {
    {"1.234,56", "1.234,56", "1.234,56", 1234.56}, {"1.234", "1.234", "1.234,00", 1234.0},
    {"2.000", "2.000", "2.000,00", 2000.0},        {"33.333", "33.333", "33.333,00", 33333.0},
    {"1234,5", "1.234,5", "1.234,50", 1234.5},     {"12K5", "12,5", "12,50", 12.5},
    {"1.5", "1.5", "1.5", std::nullopt},           {"0.123", "0.123", "0.123", std::nullopt},
};

TEST_F(ImportiBattuti, TypedAmountsReadAsMeantInEveryRegistrationWindow) {
    const struct {
        const char* finestra;
        const char* casella;
        const char* nome; // as the box's message names it
    } caselle[] = {
        {"mcfv", "imponibile(0)", "Conto ricavi Imponibile"},
        {"MCFA", "imponibile(0)", "Imponibile"},
        {"EMSERV", "Importo(1)", "Importo riga 1"},
        {"REGXX", "text4", "Importo pagato"},
        {"REGPF", "text4", "Importo pagato"},
        {"REGRAK", "Text804", "Ammontare lordo corrisposto"},
        {"REGBENE", "text6", "Importo"},
    };
    // Each window is made straight from its registry factory with no parent, so it is tested on
    // its own and not inside the frame. The whole typing table then runs on one box of it, found
    // by object name.
    for (const auto& c : caselle) {
        SCOPED_TRACE(c.finestra);
        const VoceFinestra* voce = cercafinestra(QString::fromLatin1(c.finestra));
        ASSERT_TRUE(voce && voce->fabbrica);
        std::unique_ptr<QWidget> finestra(voce->fabbrica(nullptr));
        finestra->show();
        finestra->activateWindow();
        // The box can take the keyboard focus only in the active window, so the typing waits for
        // that.
        ASSERT_TRUE(QTest::qWaitForWindowActive(finestra.get()));
        auto* casella = finestra->findChild<QLineEdit*>(QString::fromLatin1(c.casella));
        ASSERT_TRUE(casella);
        // Drops whatever the window said while it loaded; from here on each message comes from the
        // typing.
        messaggiotest::pulisci();
        for (const Battuto& b : battuti) {
            SCOPED_TRACE(b.tasti);
            // The row before left the box with Tab, so the focus has to be brought back each time.
            casella->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            ASSERT_TRUE(casella->hasFocus());
            // Empties the box of the amount left by the row before.
            casella->selectAll();
            QTest::keyClick(casella, Qt::Key_Backspace);
            // Keys go one at a time, so the box reacts to each of them. The K of "12K5" is sent as
            // a period with the keypad modifier and must come out as "12,5".
            for (const char* k = b.tasti; *k; ++k)
                if (*k == 'K')
                    QTest::keyClick(casella, Qt::Key_Period, Qt::KeypadModifier);
                else
                    QTest::keyClicks(casella, QString(QLatin1Char(*k)));
            EXPECT_EQ(casella->text(), QString::fromLatin1(b.inbattitura));
            QApplication::processEvents();
            EXPECT_TRUE(messaggiotest::testi().isEmpty())
                << messaggiotest::testi().join(u'|').toStdString();
            QTest::keyClick(casella, Qt::Key_Tab);
            QApplication::processEvents();
            EXPECT_EQ(casella->text(), QString::fromLatin1(b.lasciato));
            const std::optional<Importo> letto = leggiimporto(casella->text());
            // Stops here when only one side has an amount, because *b.valore is read below
            // whenever letto is set.
            ASSERT_EQ(letto.has_value(), b.valore.has_value());
            if (letto) {
                EXPECT_DOUBLE_EQ(letto->adouble(), *b.valore);
            }
            // Takes the messages off the list as well, so the next row starts its check during
            // typing with none.
            const QStringList detti = messaggiotest::prendi();
            if (b.valore) {
                EXPECT_TRUE(detti.isEmpty()) << detti.join(u'|').toStdString();
            } else {
                // Exactly one message, and a hard stop otherwise, since front() needs an element.
                ASSERT_EQ(detti.size(), 1);
                EXPECT_TRUE(detti.front().startsWith(QStringLiteral("Nel campo \"") +
                                                     QString::fromUtf8(c.nome) +
                                                     QStringLiteral("\" il punto separa")))
                    << detti.front().toStdString();
            }
        }
    }
}

} // namespace

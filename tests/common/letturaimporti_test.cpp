// Amounts typed or pasted the many ways users bring them: each reader takes the text as the
// amount it groups, or refuses it, never reading another amount; the box says why it refuses.
#include "common/controlli.h"
#include "common/messaggio.h"
#include "common/money.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

namespace {

enum class Box { Prende, Punto, Cifre, Carattere };

struct Caso {
    const char* testo;
    std::optional<int64_t> diecimillesimi; // leggiimporto; nullopt refused
    double valore;                         // valorenumero of a box holding the text
    Box incollato;                         // pasted over "7,00" in a box of 7 integer digits
    const char* lasciato;                  // the box's text once left, when it takes the paste
};

const Caso casi[] = {
    {"0.123", std::nullopt, 0.0, Box::Punto, ""},
    {"00.123", std::nullopt, 0.0, Box::Punto, ""},
    {"-0.500", std::nullopt, 0.0, Box::Punto, ""},
    {"0.001,50", std::nullopt, 0.0, Box::Punto, ""},
    {"1.5", std::nullopt, 0.0, Box::Punto, ""},
    {"1.23", std::nullopt, 0.0, Box::Punto, ""},
    {"1.2345", std::nullopt, 0.0, Box::Punto, ""},
    {"1234.567", std::nullopt, 0.0, Box::Punto, ""},
    {"1.500", 15000000, 1500.0, Box::Prende, "1.500,00"},
    {"-1.234,5", -12345000, -1234.5, Box::Prende, "-1.234,50"},
    {"0,5", 5000, 0.5, Box::Prende, "0,50"},
    {"12.345.678,9", 123456789000, 12345678.9, Box::Cifre, ""},
    {"12345678", 123456780000, 12345678.0, Box::Cifre, ""},
    {"1,234", 12340, 1.234, Box::Cifre, ""},
    {"1 234,56", std::nullopt, 0.0, Box::Prende, "1.234,56"},
    {"€ 12,00", std::nullopt, 0.0, Box::Prende, "12,00"},
    {"€1.200", std::nullopt, 0.0, Box::Prende, "1.200,00"},
    {"12a", std::nullopt, 0.0, Box::Carattere, ""},
};

class LetturaImporti : public ::testing::Test {
protected:
    void SetUp() override {
        auto* griglia = new QGridLayout(&finestra);
        importo = creanumero(&finestra, "text1", 7, 2, true);
        installaformatoimporto(importo);
        aggiungiriga(griglia, 0, "Label1", QStringLiteral("Importo &riga:"), importo);
        altra = new QLineEdit(&finestra);
        griglia->addWidget(altra, 1, 1);
        finestra.show();
        finestra.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&finestra));
        importo->setFocus();
        ASSERT_TRUE(importo->hasFocus());
    }
    // The messages the box showed once the key or the paste is over.
    QStringList detti() {
        QCoreApplication::processEvents();
        return messaggiotest::prendi();
    }

    messaggiotest::Ambito ambito;
    QWidget finestra;
    QLineEdit* importo = nullptr;
    QLineEdit* altra = nullptr;
};

TEST_F(LetturaImporti, EachReaderTakesTheGroupedAmountOrRefusesIt) {
    for (const Caso& c : casi) {
        const QString testo = QString::fromUtf8(c.testo);
        SCOPED_TRACE(c.testo);
        const std::optional<Importo> letto = leggiimporto(testo);
        ASSERT_EQ(letto.has_value(), c.diecimillesimi.has_value());
        if (letto) {
            EXPECT_EQ(*letto, Importo::dadiecimillesimi(*c.diecimillesimi));
        }

        QLineEdit libera;
        libera.setText(testo);
        EXPECT_DOUBLE_EQ(valorenumero(&libera), c.valore);

        importo->setText(QStringLiteral("7,00"));
        importo->selectAll();
        QApplication::clipboard()->setText(testo);
        importo->paste();
        const QStringList messaggi = detti();
        if (c.incollato == Box::Prende) {
            EXPECT_TRUE(messaggi.isEmpty()) << messaggi.join(u'|').toStdString();
            altra->setFocus();
            EXPECT_EQ(importo->text(), QString::fromUtf8(c.lasciato));
            importo->setFocus();
            continue;
        }
        EXPECT_EQ(importo->text(), "7,00");
        ASSERT_EQ(messaggi.size(), 1);
        const QString& detto = messaggi.front();
        EXPECT_TRUE(detto.contains("\"Importo riga\"")) << detto.toStdString();
        switch (c.incollato) {
        case Box::Punto:
            EXPECT_TRUE(detto.contains("il punto separa solo le migliaia")) << detto.toStdString();
            break;
        case Box::Cifre:
            EXPECT_EQ(detto, "Il campo \"Importo riga\" accetta al massimo 7 cifre prima della "
                             "virgola e 2 dopo.");
            break;
        default:
            EXPECT_TRUE(detto.contains("accetta solo un importo")) << detto.toStdString();
        }
    }
}

// Typing never stops at a message: a point typed is kept where it stands, the digits regroup
// where the points group thousands, and a text whose points group nothing is told once the box
// is left, the text kept for correction. A digit beyond the box's room is refused aloud.
TEST_F(LetturaImporti, TypedPointsAreKeptAndToldOnlyWhenTheBoxIsLeft) {
    const struct {
        const char* battuto;
        const char* testo;    // in the box, once typed
        int messaggi;         // while typing
        const char* lasciato; // the box once left
        bool punto;           // leaving says the point groups nothing
    } battuti[] = {
        {"1.234,56", "1.234,56", 0, "1.234,56", false},
        {"1.234", "1.234", 0, "1.234,00", false},
        {"33.333", "33.333", 0, "33.333,00", false},
        {"1.234.567,5", "1.234.567,5", 0, "1.234.567,50", false},
        {"1.5", "1.5", 0, "1.5", true},
        {"1.23", "1.23", 0, "1.23", true},
        {"0.123", "0.123", 0, "0.123", true},
        {"1,5.", "1,5.", 0, "1,5.", true},
        {"1.50,5", "1.50,5", 0, "1.50,5", true},
        {"1.2345", "12.345", 0, "12.345,00", false},
        {"12345678,9", "1.234.567,9", 1, "1.234.567,90", false},
        {"1.234.5678", "1.234.567", 1, "1.234.567,00", false},
        {"1234,567", "1.234,56", 1, "1.234,56", false},
        {"-1234567,5", "-1.234.567,5", 0, "-1.234.567,50", false},
        {"0001", "1", 0, "1,00", false},
        {"00012", "12", 0, "12,00", false},
    };
    for (const auto& b : battuti) {
        SCOPED_TRACE(b.battuto);
        importo->clear();
        QTest::keyClicks(importo, QString::fromLatin1(b.battuto));
        EXPECT_EQ(importo->text(), QString::fromLatin1(b.testo));
        EXPECT_EQ(detti().size(), b.messaggi);
        altra->setFocus();
        EXPECT_EQ(importo->text(), QString::fromLatin1(b.lasciato));
        const QStringList lasciando = detti();
        if (b.punto) {
            ASSERT_EQ(lasciando.size(), 1);
            EXPECT_EQ(lasciando.front(), "Nel campo \"Importo riga\" il punto separa solo le "
                                         "migliaia, a gruppi di tre cifre (1.234,56); i decimali "
                                         "vanno dopo la virgola.");
        } else {
            EXPECT_TRUE(lasciando.isEmpty()) << lasciando.join(u'|').toStdString();
        }
        importo->setFocus();
    }
    // The point typed into grouped digits, then the digits that make the grouping whole.
    importo->setText(QStringLiteral("1.234"));
    importo->end(false);
    QTest::keyClicks(importo, QStringLiteral(".5"));
    EXPECT_EQ(importo->text(), "1.234.5");
    QTest::keyClicks(importo, QStringLiteral("67"));
    EXPECT_EQ(importo->text(), "1.234.567");
    // A point the user typed and takes away goes alone.
    importo->setText(QString());
    QTest::keyClicks(importo, QStringLiteral("1.5"));
    QTest::keyClick(importo, Qt::Key_Left);
    QTest::keyClick(importo, Qt::Key_Backspace);
    EXPECT_EQ(importo->text(), "15");
    EXPECT_TRUE(detti().isEmpty());
    // The keypad's decimal key types the comma.
    importo->clear();
    QTest::keyClicks(importo, QStringLiteral("1234"));
    QTest::keyClick(importo, Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClicks(importo, QStringLiteral("5"));
    EXPECT_EQ(importo->text(), "1.234,5");

    // Digits typed or taken away in the middle regroup the rest; Backspace over a point takes
    // the digit before it, Delete the one after it.
    const struct {
        const char* prima;
        int cursore;
        Qt::Key tasto;
        const char* dopo;
    } modifiche[] = {
        {"1.234,5", 1, Qt::Key_9, "19.234,5"},       {"12.345", 2, Qt::Key_Backspace, "1.345"},
        {"1.234", 2, Qt::Key_Backspace, "234"},      {"1.234", 1, Qt::Key_Delete, "134"},
        {"1.234,5", 7, Qt::Key_Backspace, "1.234,"},
    };
    for (const auto& m : modifiche) {
        SCOPED_TRACE(m.prima);
        importo->setText(QString::fromLatin1(m.prima));
        importo->setCursorPosition(m.cursore);
        QTest::keyClick(importo, m.tasto);
        EXPECT_EQ(importo->text(), QString::fromLatin1(m.dopo));
        EXPECT_TRUE(detti().isEmpty());
    }
    // A text the window writes is no input of the user's: nothing to tell.
    altra->setFocus();
    importo->setText(QStringLiteral("1.5"));
    EXPECT_TRUE(detti().isEmpty());
}

} // namespace

// What a save refuses at its boundary, and the text boxes as they are typed: text that is not
// valid Unicode and amounts that are not whole cents within the money range.
#include "common/controlli.h"
#include "common/validita.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace {

const QString surrogato = QString(QChar(0xD800));

TEST(Validita, OnlyWholeCentsWithinTheRangeAndValidTextPass) {
    const struct {
        const char* testo;
        bool valido;
    } importi[] = {
        {"", true},
        {"100,00", true},
        {"228,8000", true}, // zeros after the cents
        {"-1.234,5", true},
        {"9.999.999.999.999,99", true},
        {"100,005", false},
        {"0,001", false},
        {"10.000.000.000.000,00", false},
        {"461.168.601.842.738,79", false},
        {"12a", false},
    };
    for (const auto& c : importi)
        EXPECT_EQ(importovalido(QString::fromUtf8(c.testo)), c.valido) << c.testo;
    EXPECT_TRUE(importovalido(Importo::dacentesimi(10000)));
    EXPECT_FALSE(importovalido(Importo::dadiecimillesimi(1000050)));
    EXPECT_FALSE(importovalido(Importo::dadouble(1e300)));
    EXPECT_TRUE(testovalido(QStringLiteral("Caffè 😀")));
    EXPECT_FALSE(testovalido("Caff" + surrogato));
    EXPECT_FALSE(testovalido(QString(QChar(0xDC00)) + "a"));

    EXPECT_FALSE(campononvalido({{"Descrizione", "Caffè"}, {"Importo", "12,50", true}}));
    const auto testo = campononvalido({{"Importo", "1,5", true}, {"Descrizione", "x" + surrogato}});
    ASSERT_TRUE(testo);
    EXPECT_EQ(testo->indice, 1u);
    EXPECT_EQ(testo->messaggio, "Il campo \"Descrizione\" contiene un carattere non valido");
    // A text box that is not an amount may hold anything valid.
    const auto importo = campononvalido({{"Note", "100,005"}, {"Totale", "100,005", true}});
    ASSERT_TRUE(importo);
    EXPECT_EQ(importo->indice, 1u);
    EXPECT_EQ(importo->messaggio, "Il campo \"Totale\" contiene un importo non valido");
}

// A save of a hundred boxes names the one it refuses, and only that one.
TEST(Validita, OnlyTheRefusedFieldIsNamed) {
    const QString importo = "12,50", frazione = "1,005", testo = "x" + surrogato;
    std::vector<size_t> nominati;
    const auto nome = [&nominati](size_t i) {
        nominati.push_back(i);
        return QStringLiteral("Casella %1").arg(i);
    };
    EXPECT_FALSE(campononvalido({{&importo, true}, {&frazione}}, nome));
    const auto refuso =
        campononvalido({{&importo, true}, {&frazione}, {&frazione, true}, {&testo}}, nome);
    ASSERT_TRUE(refuso);
    EXPECT_EQ(refuso->indice, 2u);
    EXPECT_EQ(refuso->messaggio, "Il campo \"Casella 2\" contiene un importo non valido");
    const auto carattere = campononvalido({{&importo, true}, {&testo, true}}, nome);
    ASSERT_TRUE(carattere);
    EXPECT_EQ(carattere->messaggio, "Il campo \"Casella 1\" contiene un carattere non valido");
    EXPECT_EQ(nominati, (std::vector<size_t>{2, 1}));
}

TEST(Validita, ATextBoxRefusesALoneSurrogateAsItIsTyped) {
    QWidget finestra;
    QLineEdit* casella = creacasella(&finestra, "text1", 30);
    QTest::keyClicks(casella, QStringLiteral("Caffe"));
    casella->insert("x" + surrogato); // pasted
    QKeyEvent tasto(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, surrogato);
    QApplication::sendEvent(casella, &tasto); // typed through an input method
    EXPECT_EQ(casella->text(), "Caffe");
    casella->insert(QStringLiteral(" è 😀"));
    EXPECT_EQ(casella->text(), "Caffe è 😀");
}

} // namespace

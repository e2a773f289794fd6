/*
 * Tests the date checks behind the windows' date boxes and the conversions between the shown,
 * stored and short forms of a date. The checks take the text by reference, return whether it is
 * good, show one message when it is not, and empty it when its leading number is 0. The fixture's
 * esegui wraps each call, so that result, remaining text and message are judged together.
 * controlladataanno also depends on the global annolavoro, which the tests set before calling it.
 * The conversions are plain text functions and are tested without the fixture.
 */
#include "common/controllodata.h"
#include "common/date.h"
#include "common/messaggio.h"
#include "common/shared.h"

#include <QDate>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString kNonValida = QStringLiteral("La data inserita non è valida");

class Date : public ::testing::Test {
protected:
    // annolavoro is a global read by the working-year check, so it gets a known value before each
    // test and is cleared afterwards.
    void SetUp() override { annolavoro = QStringLiteral("2016"); }
    void TearDown() override { annolavoro.clear(); }

    // Runs a check on a copy of the text; the result, the text as left and whether the one
    // message was shown (anything else shown fails the test).
    struct Esito {
        bool valida;
        QString testo;
    };
    Esito esegui(bool (*controllo)(QString&), const QString& testo) {
        // Cleared on every call, since one test makes many and the count below must belong to this
        // one.
        messaggiotest::pulisci();
        QString data = testo;
        const bool valida = controllo(data);
        const auto& mostrati = messaggiotest::mostrati();
        if (valida) {
            EXPECT_TRUE(mostrati.empty()) << testo.toStdString();
        } else {
            // ASSERT_EQ cannot be used in a function that returns a value, so the test goes on
            // after a wrong count and the list must be checked before its first element is read.
            EXPECT_EQ(mostrati.size(), 1u) << testo.toStdString();
            if (!mostrati.empty()) {
                EXPECT_EQ(mostrati[0].testo, kNonValida);
                EXPECT_EQ(mostrati[0].stile, 48);
                EXPECT_TRUE(mostrati[0].titolo.isEmpty());
            }
        }
        return {valida, data};
    }

    messaggiotest::Ambito ambito;
};

struct CasoData {
    const char* testo;
    bool data;    // controlladata
    bool nascita; // controlladatanascita
};

// The two checks differ in their year limits: controlladata takes 1900 to 2099, while a birth date
// may also be 15/03/1899 or 01/01/2100. Both follow the Gregorian leap rule, so 29/02/2000 is good
// and 29/02/1900 is not. The text must have ten characters with digits in the day, month and year
// places: 5/03/2016 fails on its length, 05-03-2016 passes.
const CasoData kCasi[] = {
    {"05/03/2016", true, true},    {"31/12/2016", true, true},
    {"31/01/2016", true, true},    {"31/04/2016", false, false},
    {"31/06/2016", false, false},  {"31/09/2016", false, false},
    {"31/11/2016", false, false},  {"30/04/2016", true, true},
    {"32/01/2016", false, false},  {"01/13/2016", false, false},
    {"01/00/2016", false, false},  {"29/02/2000", true, true},
    {"29/02/2012", true, true},    {"29/02/2020", true, true},
    {"29/02/2024", true, true},    {"29/02/2048", true, true},
    {"29/02/1900", false, false},  {"29/02/2011", false, false},
    {"29/02/2023", false, false},  {"29/02/2100", false, false},
    {"30/02/2012", false, false},  {"31/02/2012", false, false},
    {"28/02/2023", true, true},    {"15/03/1899", false, true},
    {"29/02/1896", false, true},   {"29/02/1800", false, false},
    {"01/01/1900", true, true},    {"31/12/2099", true, true},
    {"01/01/2100", false, true},   {"05-03-2016", true, true},  // separators play no part
    {"05.03.2016", true, true},    {"5/03/2016", false, false}, // 9 characters
    {"05/3/2016", false, false},   {"05/03/16", false, false},
    {"05/03/20166", false, false}, {"05/03/201_", false, false},
    {"05/__/2016", false, false},  {"1a/03/2016", false, false},
    {"05/0b/2016", false, false},  {"05/03/20x6", false, false},
    {"15/03/abcd", false, false}, // a birth date must have a year
};

} // namespace

TEST_F(Date, CalendarDatesAndYearLimits) {
    for (const auto& c : kCasi) {
        const QString testo = QString::fromUtf8(c.testo);
        const auto data = esegui(controlladata, testo);
        EXPECT_EQ(data.valida, c.data) << "controlladata " << c.testo;
        // The text must come back as typed even from a refusal: 31/04/2016 is bad but stays in the
        // box to be corrected.
        EXPECT_EQ(data.testo, testo) << c.testo;
        const auto nascita = esegui(controlladatanascita, testo);
        EXPECT_EQ(nascita.valida, c.nascita) << "controlladatanascita " << c.testo;
        EXPECT_EQ(nascita.testo, testo) << c.testo;
    }
}

// Every day and month number of some years against Qt's Gregorian calendar.
TEST_F(Date, AgreesWithTheGregorianCalendar) {
    // 1900 and 2000 are the two sides of the century rule, and 1900 and 2099 are also the limits
    // of controlladata, so all three checks can be held to the same answer. Day 0 is left out
    // because it empties the text, which has its own test below.
    for (int anno : {1900, 1904, 1999, 2000, 2001, 2016, 2023, 2024, 2099}) {
        for (int mese = 0; mese <= 13; ++mese) {
            for (int giorno = 1; giorno <= 32; ++giorno) {
                const QString testo = QStringLiteral("%1/%2/%3")
                                          .arg(giorno, 2, 10, QLatin1Char('0'))
                                          .arg(mese, 2, 10, QLatin1Char('0'))
                                          .arg(anno);
                // QDate does not roll an impossible day over into the next month: 31/04 is simply
                // invalid, as are months 0 and 13.
                const bool attesa = QDate(anno, mese, giorno).isValid();
                EXPECT_EQ(esegui(controlladata, testo).valida, attesa) << testo.toStdString();
                EXPECT_EQ(esegui(controlladatanascita, testo).valida, attesa)
                    << testo.toStdString();
                // The working year follows the date's own year; otherwise controlladataanno would
                // refuse good dates for their year and the calendar would go untested.
                annolavoro = QString::number(anno);
                EXPECT_EQ(esegui(controlladataanno, testo).valida, attesa) << testo.toStdString();
            }
        }
    }
}

// The empty masks, an untouched date box and a leading number 0 empty the caller's text.
TEST_F(Date, EmptyAndMaskedTextsBecomeEmpty) {
    // Texts with no number at the start, such as abc or /05/2016, count as 0 like 00/05/2016, and
    // leading blanks do not change that. Each is still a failure with its message, besides being
    // emptied.
    const char* const vuote[] = {"",           "__/__/__",     "__/__/____", "__/__/2016",
                                 "00/05/2016", "00/01/2016",   "0",          "   ",
                                 "abc",        "  00/05/2016", "/05/2016"};
    for (auto* c : vuote) {
        for (auto controllo : {controlladata, controlladatanascita, controlladataanno}) {
            const auto esito = esegui(controllo, QString::fromUtf8(c));
            EXPECT_FALSE(esito.valida) << c;
            EXPECT_TRUE(esito.testo.isEmpty()) << c;
        }
    }
    // A text with a leading number other than 0 is left as typed, even when it fails.
    const auto esito = esegui(controlladata, QStringLiteral("1_/05/2016"));
    EXPECT_FALSE(esito.valida);
    EXPECT_EQ(esito.testo, QStringLiteral("1_/05/2016"));
}

TEST_F(Date, WorkingYear) {
    struct Caso {
        const char* anno;
        const char* testo;
        bool valida;
    };
    // The year must equal annolavoro: with 2016, 31/12/2016 passes and 01/01/2017, a day later,
    // does not. The calendar still counts within the right year, so 29/02/2011 fails with 2011 as
    // the working year. Unlike the masks above, none of these refusals empties the text.
    const Caso casi[] = {
        {"2016", "05/03/2016", true},  {"2016", "31/12/2016", true},  {"2016", "15/03/2015", false},
        {"2016", "01/01/2017", false}, {"2012", "29/02/2012", true},  {"2011", "29/02/2011", false},
        {"2012", "30/02/2012", false}, {"2020", "29/02/2020", true},  {"2024", "29/02/2024", true},
        {"2000", "29/02/2000", true},  {"2023", "29/02/2023", false}, {"2050", "29/02/2050", false},
        {"2016", "31/04/2016", false}, {"2016", "31/11/2016", false}, {"2016", "01/00/2016", false},
        {"2016", "32/01/2016", false}, {"2016", "01/13/2016", false}, {"2016", "05/03/16", false},
        {"2016", "5/03/2016", false},  {"2016", "05/03/201_", false}, {"2016", "05-03-2016", true},
    };
    for (const auto& c : casi) {
        annolavoro = QString::fromUtf8(c.anno);
        const QString testo = QString::fromUtf8(c.testo);
        const auto esito = esegui(controlladataanno, testo);
        EXPECT_EQ(esito.valida, c.valida) << c.anno << " " << c.testo;
        EXPECT_EQ(esito.testo, testo) << c.testo;
    }
    // The same date is a good date outside the working-year check.
    annolavoro = QStringLiteral("2016");
    EXPECT_TRUE(esegui(controlladata, QStringLiteral("15/03/2015")).valida);
}

TEST(DateConversions, Pieces) {
    struct Caso {
        QString (*conversione)(const QString&);
        const char* da;
        const char* a;
    };
    // The conversions move characters by position and check nothing, so dashes serve as well as
    // bars. A short year from 90 up belongs to the 1900s and one up to 89 to the 2000s: 05/03/90
    // gives 19900305, 05/03/89 gives 20890305. An empty text does not always stay empty:
    // dataaaaammggbreve returns the bare century 20 and dataconbarre returns two bars, so a caller
    // that wants a blank must test for it first.
    const Caso casi[] = {
        {dataaaaammgg, "05/03/2016", "20160305"},
        {dataaaaammgg, "31/12/1999", "19991231"},
        {dataaaaammgg, "05-03-2016", "20160305"},
        {dataaaaammgg, "", ""},
        {dataaaaammggbreve, "05/03/16", "20160305"},
        {dataaaaammggbreve, "05/03/89", "20890305"},
        {dataaaaammggbreve, "05/03/90", "19900305"},
        {dataaaaammggbreve, "31/12/99", "19991231"},
        {dataaaaammggbreve, "01/01/00", "20000101"},
        {dataaaaammggbreve, "", "20"},
        {dataggmmaaaa, "20160305", "05032016"},
        {dataggmmaaaa, "19991231", "31121999"},
        {dataggmmaaaa, "", ""},
        {dataconbarre, "05032016", "05/03/2016"},
        {dataconbarre, "", "//"},
    };
    for (const auto& c : casi) {
        const QString da = QString::fromUtf8(c.da);
        QString ingresso = da;
        EXPECT_EQ(c.conversione(ingresso), QString::fromUtf8(c.a)) << c.da;
        EXPECT_EQ(ingresso, da);
    }
}

// Shown form to stored form and back, for every day of a few years around the pivots.
TEST(DateConversions, RoundTrip) {
    // The range crosses both the short-year pivot, from 1989 to 1990, and the turn of the century.
    for (QDate giorno(1989, 1, 1); giorno <= QDate(2001, 12, 31); giorno = giorno.addDays(1)) {
        const QString mostrata = giorno.toString(QStringLiteral("dd/MM/yyyy"));
        const QString memorizzata = dataaaaammgg(mostrata);
        EXPECT_EQ(memorizzata, giorno.toString(QStringLiteral("yyyyMMdd")));
        // The way back takes two steps: 19900305 becomes 05031990, then 05/03/1990.
        EXPECT_EQ(dataconbarre(dataggmmaaaa(memorizzata)), mostrata);
        const QString breve = giorno.toString(QStringLiteral("dd/MM/yy"));
        // Two digits can only give back a year from 1990 to 2089. A day of 1989 therefore returns
        // a century later: 05/03/89 is expected as 1989 + 100 followed by the month and day 0305,
        // that is 20890305.
        const QString attesa =
            giorno.year() >= 1990 && giorno.year() <= 2089
                ? memorizzata
                : QString::number(giorno.year() < 1990 ? giorno.year() + 100 : giorno.year()) +
                      memorizzata.mid(4);
        EXPECT_EQ(dataaaaammggbreve(breve), attesa) << breve.toStdString();
    }
}

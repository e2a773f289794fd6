#include "common/codicefiscale.h"
#include "common/messaggio.h"
#include "support/datafolder.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>
#include <optional>

namespace {

const QString kErrato = QStringLiteral("Il codice fiscale è errato");
const QString kNonCorretto = QStringLiteral("Il codice fiscale non è corretto");

struct Atteso {
    QString testo; // empty: no message
    int16_t stile = 0;
};
const Atteso kNessuno{};
const Atteso kErrato48{kErrato, 48};
const Atteso kNonCorretto48{kNonCorretto, 48};
const Atteso kNonCorretto64{kNonCorretto, 64};

// What one call showed: nothing, or exactly one message with the program title.
std::optional<Atteso> mostrato() {
    const auto& m = messaggiotest::mostrati();
    EXPECT_LE(m.size(), 1u);
    if (m.empty()) return Atteso{};
    EXPECT_TRUE(m[0].titolo.isEmpty());
    return Atteso{m[0].testo, m[0].stile};
}

void verifica(const std::optional<Atteso>& ottenuto, const Atteso& atteso, const QString& codice) {
    ASSERT_TRUE(ottenuto);
    EXPECT_EQ(ottenuto->testo, atteso.testo) << '"' << codice.toStdString() << '"';
    EXPECT_EQ(ottenuto->stile, atteso.stile) << '"' << codice.toStdString() << '"';
}

// The callers' choice: eleven characters are a VAT number, anything else a tax code.
std::optional<Atteso> controlla(QString& codice) {
    messaggiotest::pulisci();
    if (codice.size() == 11)
        controllapartitaiva(codice);
    else
        controllacodicefiscale(codice);
    return mostrato();
}

struct Vettore {
    QString numero;
    bool valido;
    QString nota;
};

std::vector<Vettore> leggivettori(const char* file) {
    QFile f(QString::fromStdString((testsupport::oraclesDir() / "checkdigits" / file).string()));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << file;
    std::vector<Vettore> vettori;
    f.readLine(); // heading
    while (!f.atEnd()) {
        const QStringList campi = QString::fromUtf8(f.readLine()).chopped(1).split(u'\t');
        if (campi.size() < 2) continue;
        vettori.push_back({campi[0], campi[1] == QLatin1String("valid"),
                           campi.size() > 3 ? campi[3] : QString()});
    }
    EXPECT_GT(vettori.size(), 20u) << file;
    return vettori;
}

// The message an invalid vector must give, by the length the callers route on.
Atteso perinvalido(const QString& numero, bool soloiva) {
    if (soloiva || numero.size() == 11) return kNonCorretto64;
    return numero.size() == 16 ? kNonCorretto48 : kErrato48;
}

Atteso atteso(const Vettore& v, bool soloiva) {
    return v.valido ? kNessuno : perinvalido(v.numero, soloiva);
}

class CodiceFiscale : public ::testing::Test {
protected:
    messaggiotest::Ambito ambito;
};

} // namespace

TEST_F(CodiceFiscale, TaxCodeVectors) {
    size_t omocodici = 0;
    for (const auto& v : leggivettori("codice_fiscale_vectors.tsv")) {
        QString codice = v.numero;
        verifica(controlla(codice), atteso(v, false), v.numero);
        EXPECT_EQ(codice, v.numero);
        if (v.nota == QLatin1String("omocode")) ++omocodici;

        // Typed in lower case: the same verdict, and the caller's text upper-cased.
        if (v.numero.size() == 16) {
            QString minuscolo = v.numero.toLower();
            verifica(controlla(minuscolo), atteso(v, false), v.numero);
            EXPECT_EQ(minuscolo, v.numero);
        }
    }
    EXPECT_GT(omocodici, 5u);
}

TEST_F(CodiceFiscale, VatNumberVectors) {
    for (const auto& v : leggivettori("partita_iva_vectors.tsv")) {
        messaggiotest::pulisci();
        controllapartitaiva(v.numero);
        verifica(mostrato(), atteso(v, true), v.numero);
    }
}

TEST_F(CodiceFiscale, TaxCodeEdgeCases) {
    struct Caso {
        QString codice;
        Atteso atteso;
        QString dopo; // the caller's text afterwards
    };
    const Caso casi[] = {
        {"", kNessuno, ""},
        {"                ", kNessuno, "                "}, // 16 blanks
        {"   ", kNessuno, "   "},
        {"RSSMRA80A01H501U", kNessuno, "RSSMRA80A01H501U"},
        {"rssmra80a01h501u", kNessuno, "RSSMRA80A01H501U"},
        {"RssMra80a01H501u", kNessuno, "RSSMRA80A01H501U"},
        {"rssmra80a01h501v", kNonCorretto48, "RSSMRA80A01H501V"},
        {"rssmra80a01h501", kErrato48, "rssmra80a01h501"},
        {"RSSMRA80A01H501UX", kErrato48, "RSSMRA80A01H501UX"},
        {" RSSMRA80A01H501U", kErrato48, " RSSMRA80A01H501U"}, // blanks count
        {"RSSMRA80A01H501V", kNonCorretto48, "RSSMRA80A01H501V"},
        {"RSSMRA80A01H502U", kNonCorretto48, "RSSMRA80A01H502U"},
        {"RSSMRA 0A01H501U", kNonCorretto48, "RSSMRA 0A01H501U"},
        {"RSSMRA8.A01H501U", kNonCorretto48, "RSSMRA8.A01H501U"},
        {QStringLiteral("RSSMRÀ80A01H501U"), kNonCorretto48, QStringLiteral("RSSMRÀ80A01H501U")},
        {QStringLiteral("rssmrà80a01h501u"), kNonCorretto48, QStringLiteral("RSSMRÀ80A01H501U")},
        // Upper-casing keeps the length even where a letter would become two.
        {QStringLiteral("rssmrß80a01h501u"), kNonCorretto48, QStringLiteral("RSSMRß80A01H501U")},
    };
    for (const auto& c : casi) {
        QString codice = c.codice;
        messaggiotest::pulisci();
        controllacodicefiscale(codice);
        verifica(mostrato(), c.atteso, c.codice);
        EXPECT_EQ(codice, c.dopo);
    }
}

// Each code below carries the check letter its first fifteen characters give, so only the
// layout can refuse it. A digit and the letter of the same rank (0 and A ... 9 and J) count
// alike in the check letter: only the layout tells them apart.
TEST_F(CodiceFiscale, TaxCodeLayout) {
    const struct {
        const char* codice;
        bool valido;
        const char* perche;
    } casi[] = {
        {"RSSMRA80A01H501U", true, "the base code"},
        {"RSSMRA8AA01H501U", false, "A for 0 in the year: not an omocodia letter"},
        {"RSSMR080A01H501U", false, "a digit in the name"},
        {"RSSMRA80001H501U", false, "a digit for the month"},
        {"RSSMRA80A017501U", false, "a digit for the town letter"},
        {"RSSMRA80A01H5O1I", false, "O in the town number: not an omocodia letter"},
        {"RSSMRA80A01HW01D", false, "W in the town number: not an omocodia letter"},
        {"RSSMRA80A01H50BU", false, "B in the town number's last place: not an omocodia letter"},
        {"RSSMRA80A01H50MM", true, "M in the town number's last place: an omocodia letter"},
        {"RSSMRA80F01H501G", false, "F is no month"},
        {"RSSMRA80A00H501V", false, "day 0"},
        {"RSSMRA80A31H501X", true, "day 31"},
        {"CNTCHR83T32D969H", false, "day 32"},
        {"RSSMRA80A40H501Z", false, "day 40"},
        {"RSSMRA80A41H501Y", true, "day 41, a woman's first"},
        {"RSSMRA80A71H501B", true, "day 71"},
        {"RSSMRA80A72H501G", false, "day 72"},
        {"RSSMRA80A3NH501R", false, "day 3N, that is 32"},
        {"RSSMRA80AQLH501O", false, "day QL, that is 40"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.perche);
        QString codice = QString::fromLatin1(c.codice);
        messaggiotest::pulisci();
        controllacodicefiscale(codice);
        verifica(mostrato(), c.valido ? kNessuno : kNonCorretto48, codice);
    }
}

TEST_F(CodiceFiscale, VatNumberEdgeCases) {
    struct Caso {
        QString codice;
        Atteso atteso;
    };
    const Caso casi[] = {
        {"", kNessuno},
        {"00000000000", kNonCorretto64}, // its check digit would fit
        {"12345670785", kNessuno},
        {"12345670786", kNonCorretto64},
        {"1234567078", kNonCorretto64},   // 10 characters
        {"123456707851", kNonCorretto64}, // 12 characters
        {"           ", kNonCorretto64},  // blanks are not empty here
        {"10000000108", kNessuno},        // sum 2: check digit 8
        {"10000000100", kNonCorretto64},
        {"01000000107", kNessuno},       // twice 1 in an even position counts 2, sum 3: check 7
        {"10000000075", kNonCorretto64}, // twice 7 = 14 counts 1 + 4 (adding 14 would give 5)
        {"10000000074", kNessuno},       // so the check digit is 4
        {"90100000190", kNessuno},       // 9 + 1 + 1 + (2*9 = 18 -> 9) = 20: check digit 0
        {"9010000019X", kNonCorretto64},
        // A letter is refused, not counted as 0 (the check digit would fit every one).
        {"A9100000190", kNonCorretto64},
        {"091X0000190", kNonCorretto64},
        {"09100Z00190", kNonCorretto64},
        {"ABCDEFGHIJ0", kNonCorretto64},
        {QStringLiteral("0910\u0660000190"), kNonCorretto64}, // an Arabic-Indic zero
        {"0910000019 ", kNonCorretto64},
    };
    for (const auto& c : casi) {
        messaggiotest::pulisci();
        const QString codice = c.codice;
        controllapartitaiva(codice);
        verifica(mostrato(), c.atteso, c.codice);
    }
}

// Numbers the agency never issues, each with the check digit its first ten digits give: the
// first seven all zero, or an office code (the eighth to tenth digits) outside 001-100, 120,
// 121, 888 and 999.
TEST_F(CodiceFiscale, VatNumbersOfNoIssuingOffice) {
    const struct {
        const char* codice;
        bool valido;
    } casi[] = {
        {"00000000018", false}, {"00000010017", true}, // the first seven digits
        {"01234560009", false}, {"01234560017", true},  {"01234561007", true},
        {"01234561015", false}, {"01234561197", false}, {"01234561205", true},
        {"01234561213", true},  {"01234561221", false}, {"01234561502", false},
        {"01234568879", false}, {"01234568887", true},  {"01234568895", false},
        {"01234569984", false}, {"01234569992", true},
    };
    for (const auto& c : casi) {
        const QString codice = QString::fromLatin1(c.codice);
        EXPECT_EQ(partitaivacorretta(codice), c.valido) << c.codice;
        messaggiotest::pulisci();
        controllapartitaiva(codice);
        verifica(mostrato(), c.valido ? kNessuno : kNonCorretto64, codice);
    }
}

#include "common/codicefiscale.h"
#include "common/messaggio.h"
#include "support/datafolder.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>
#include <map>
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

// Vectors the public suites reject for rules other than the check character (office code,
// birth day, leading zeros): the check character fits, so no message is expected.
const std::map<QString, const char*> kSoloCarattereDiControllo = {
    {"CNTCHR83T32D969H", "day 32"},       {"12345678903", "office code 890"},
    {"12345671783", "office code 178"},   {"00000000133", "first seven digits zero"},
    {"00007016322", "office code 632"},   {"00015206543", "office code 654"},
    {"00224546291", "office code 629"},   {"00322088352", "office code 835"},
    {"38388669632", "office code 963"},   {"62394317077", "office code 707"},
    {"95317556041", "office code 604"},   {"A0007016322", "a letter counts 0"},
    {"000A7016322", "a letter counts 0"},
};

// The message an invalid vector must give, by the length the callers route on.
Atteso perinvalido(const QString& numero, bool soloiva) {
    if (soloiva || numero.size() == 11) return kNonCorretto64;
    return numero.size() == 16 ? kNonCorretto48 : kErrato48;
}

Atteso atteso(const Vettore& v, bool soloiva) {
    if (v.valido || kSoloCarattereDiControllo.count(v.numero)) return kNessuno;
    return perinvalido(v.numero, soloiva);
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

// Every exception above is a vector of the files, so none of them hides a stale entry.
TEST_F(CodiceFiscale, ExceptionsAreOracleVectors) {
    auto tutti = leggivettori("codice_fiscale_vectors.tsv");
    const auto iva = leggivettori("partita_iva_vectors.tsv");
    tutti.insert(tutti.end(), iva.begin(), iva.end());
    for (const auto& [numero, motivo] : kSoloCarattereDiControllo) {
        const bool presente = std::any_of(tutti.begin(), tutti.end(), [&](const Vettore& v) {
            return v.numero == numero && !v.valido;
        });
        EXPECT_TRUE(presente) << numero.toStdString() << " (" << motivo << ")";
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

TEST_F(CodiceFiscale, VatNumberEdgeCases) {
    struct Caso {
        QString codice;
        Atteso atteso;
    };
    const Caso casi[] = {
        {"", kNessuno},
        {"00000000000", kNonCorretto64}, // its check digit would fit
        {"12345678903", kNessuno},
        {"12345678901", kNonCorretto64},
        {"1234567890", kNonCorretto64},   // 10 characters
        {"123456789031", kNonCorretto64}, // 12 characters
        {"           ", kNonCorretto64},  // blanks are not empty here
        {"10000000009", kNessuno},        // sum 1: check digit 9
        {"10000000000", kNonCorretto64},
        {"01000000008", kNessuno},       // twice 1 in an even position: 2, check digit 8
        {"00000007006", kNonCorretto64}, // twice 7 = 14 counts 1 + 4 (adding 14 would give 6)
        {"00000007005", kNessuno},       // so the check digit is 5
        {"00000000190", kNessuno},       // 1 + (2*9 = 18 -> 9) = 10: check digit 0
        {"0000000019X", kNonCorretto64},
        {"X2345678903", kNonCorretto64}, // X counts 0, the sum changes
        {"0X000000190", kNessuno},       // X in an even position counts 0
        {"1234567890 ", kNonCorretto64},
    };
    for (const auto& c : casi) {
        messaggiotest::pulisci();
        const QString codice = c.codice;
        controllapartitaiva(codice);
        verifica(mostrato(), c.atteso, c.codice);
    }
}

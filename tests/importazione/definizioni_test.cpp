// Access table definitions that no table of Access has, made byte by byte: column names that
// repeat, refused naming the table; and index definitions up to the thousand the reader takes,
// read, one past them refused.
#include "importazione/basejet4.h"
#include "importazione/sorgente.h"
#include "support/datafolder.h"

#include <QFile>
#include <functional>
#include <variant>
#include <vector>

namespace {

using namespace basejet4;

const auto testo = [](const char* t) { return std::optional<QString>(QString::fromUtf8(t)); };

class DefinizioniAccess : public testsupport::DataFolderTest {
protected:
    QString scritto(const QByteArray& dati) {
        const QString file = QString::fromStdString(path("definizioni.mdb"));
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_EQ(f.write(dati), dati.size());
        return file;
    }
    // The table read, or the refusal's text.
    std::variant<TabellaSorgente, QString> leggi(const QByteArray& dati, const QString& tabella) {
        const auto sorgente = aprisorgente(false, scritto(dati));
        try {
            return sorgente->leggi(tabella);
        } catch (const ErroreSorgente& e) {
            return e.testo();
        }
    }
    static QString rifiuto(const QString& tabella) {
        return QStringLiteral("Impossibile leggere la tabella %1: la sua definizione è in una "
                              "parte del file danneggiata.")
            .arg(tabella);
    }
};

// Two columns of a table under one name, also in another case, which Access never makes: a
// heading of the import would stand for either.
TEST_F(DefinizioniAccess, ColumnNamesThatRepeatAreRefused) {
    for (const char* altro : {"Nome", "NOME"}) {
        SCOPED_TRACE(altro);
        const std::vector<Tabella> tabelle = {
            {QStringLiteral("Clienti"),
             {{QStringLiteral("Codice"), Lungo},
              {QStringLiteral("Nome"), Testo},
              {QString::fromUtf8(altro), Testo}},
             {{testo("1"), testo("Rossi"), testo("Mario")}},
             0},
            {QStringLiteral("Altri"),
             {{QStringLiteral("Codice"), Lungo}, {QStringLiteral("Nome"), Testo}},
             {{testo("2"), testo("Bianchi")}},
             0},
        };
        const QByteArray dati = database(tabelle);
        const auto clienti = leggi(dati, QStringLiteral("Clienti"));
        ASSERT_TRUE(std::holds_alternative<QString>(clienti));
        EXPECT_EQ(std::get<QString>(clienti), rifiuto(QStringLiteral("Clienti")));
        const auto altri = leggi(dati, QStringLiteral("Altri"));
        ASSERT_TRUE(std::holds_alternative<TabellaSorgente>(altri))
            << std::get<QString>(altri).toStdString();
        EXPECT_EQ(std::get<TabellaSorgente>(altri).righe, (QList<QStringList>{{"2", "Bianchi"}}));
    }
}

// The database with the definition of its first table (columns colonne, its primary key the
// one index it has) rewritten to hold quanti index definitions: the primary key and, after it,
// quanti - 1 more that refer to it (as a relationship's do), their names after them, the
// definition going on over pages of its own at the end of the file, as a long one does.
QByteArray conindici(QByteArray dati, const Posto& posto, const std::vector<Colonna>& colonne,
                     int quanti) {
    using namespace dettaglio;
    // The header, the primary key's place, the columns and their names, the key's columns.
    qsizetype inizio = 63 + 12 + 25 * static_cast<qsizetype>(colonne.size()) + 52;
    for (const Colonna& c : colonne)
        inizio += nome(c.nome).size();
    const QByteArray primo = dati.mid(posto.definizione, pagina);
    const QByteArray logico = primo.mid(inizio, 28);
    QByteArray definizione = primo.left(inizio), nomi;
    for (int i = 0; i < quanti; ++i) {
        QByteArray l = logico;
        metti32(l, 4, static_cast<quint32>(i));
        if (i > 0) l[23] = 0x02;
        definizione += l;
        nomi += nome(i == 0 ? QStringLiteral("PrimaryKey") : QStringLiteral("Rif%1").arg(i));
    }
    definizione += nomi + n16(0xFFFF);
    metti32(definizione, 47, static_cast<quint32>(quanti));
    // The first page as it was placed, the rest after the file's end, 8 bytes of header each.
    qsizetype fatto = pagina;
    auto prossima = static_cast<quint32>(dati.size() / pagina);
    QByteArray prima = definizione.left(pagina);
    prima.resize(pagina, '\0');
    std::vector<QByteArray> pagine;
    while (fatto < definizione.size()) {
        metti32(pagine.empty() ? prima : pagine.back(), 4, prossima++);
        QByteArray p =
            QByteArray("\x02\x01", 2) + QByteArray(6, '\0') + definizione.mid(fatto, pagina - 8);
        p.resize(pagina, '\0');
        fatto += pagina - 8;
        pagine.push_back(p);
    }
    dati.replace(posto.definizione, pagina, prima);
    for (const QByteArray& p : pagine)
        dati += p;
    return dati;
}

// A thousand index definitions, far more than Access keeps for a table and its relationships,
// are read, over the pages they take; one more is the damage of a count no table has.
TEST_F(DefinizioniAccess, IndexDefinitionsAreReadUpToAThousand) {
    const std::vector<Colonna> colonne = {{QStringLiteral("Codice"), Lungo},
                                          {QStringLiteral("Nome"), Testo}};
    const std::vector<Tabella> tabelle = {
        {QStringLiteral("Clienti"), colonne, {{testo("1"), testo("Rossi")}}, 0}};
    std::vector<Posto> posti;
    const QByteArray sano = database(tabelle, &posti);
    for (const int quanti : {1, 999, 1000, 1001}) {
        SCOPED_TRACE(quanti);
        const auto letta =
            leggi(conindici(sano, posti[0], colonne, quanti), QStringLiteral("Clienti"));
        if (quanti <= 1000) {
            ASSERT_TRUE(std::holds_alternative<TabellaSorgente>(letta))
                << std::get<QString>(letta).toStdString();
            EXPECT_EQ(std::get<TabellaSorgente>(letta).righe, (QList<QStringList>{{"1", "Rossi"}}));
        } else {
            ASSERT_TRUE(std::holds_alternative<QString>(letta));
            EXPECT_EQ(std::get<QString>(letta), rifiuto(QStringLiteral("Clienti")));
        }
    }
}

} // namespace

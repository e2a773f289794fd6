// The checker of the exchange system's rules, on altered copies of the worked file that the
// schema still takes.
#include "einvoice/fatturaesempio.h"
#include "support/datafolder.h"
#include "support/regolescambio.h"

#include <QTemporaryDir>

namespace {

// One textual edit: each place where prima stands gives way to dopo. Both are matched byte for
// byte, so the \r\n between elements and the digits of the amounts must be as the worked file has
// them.
struct Modifica {
    const char* prima;
    const char* dopo;
};

// Works on its own copy of the file and hands that back, so the caller's base stays whole for the
// next case. The edits run in list order, each on the result of the one before.
QByteArray altera(QByteArray file, std::initializer_list<Modifica> modifiche) {
    for (const Modifica& m : modifiche) {
        // Without this check an edit whose text is no longer in the worked file would change
        // nothing, and a case that expects no broken rule would still pass.
        EXPECT_TRUE(file.contains(m.prima)) << m.prima;
        // QByteArray::replace changes every occurrence, so prima has to be long enough to single
        // out the place meant.
        file.replace(m.prima, m.dopo);
    }
    return file;
}

// The rate is included with the amounts so that the whole start of the first summary row can be
// swapped. The tax fits the base: 938.00 at 22% is 206.36.
const char* riga1 =
    "<AliquotaIVA>22.00</AliquotaIVA>\r\n<ImponibileImporto>938.00</ImponibileImporto>"
    "\r\n<Imposta>206.36</Imposta>";
// The 50.00 total picks out one line among those at 22.00. It ends after Ritenuta, which is where
// the cases add Natura.
const char* linea2 = "<PrezzoTotale>50.00</PrezzoTotale>\r\n<AliquotaIVA>22.00</AliquotaIVA>\r\n"
                     "<Ritenuta>SI</Ritenuta>\r\n";
// The second summary row, told from the first by its SpeseAccessorie. Its EsigibilitaIVA of S
// matters: the N6.3 case keeps it to break the split payment rule, the N2 and N2.2 cases drop it.
const char* riga2 = "<AliquotaIVA>22.00</AliquotaIVA>\r\n<SpeseAccessorie>50.00</SpeseAccessorie>"
                    "\r\n<ImponibileImporto>50.00</ImponibileImporto>\r\n<Imposta>11.00</Imposta>"
                    "\r\n<EsigibilitaIVA>S</EsigibilitaIVA>";

TEST(RegoleScambio, AlteredCopiesOfTheWorkedFile) {
    const QByteArray base = esempio::fileatteso();
    // The cases stand on both sides of each tolerance. Against a tax of 206.36, 206.37 passes and
    // 206.38 does not; a base 1.00 short of 938.00 passes and 1.01 short does not. Where the base
    // changes the tax follows it, so that the tax rule stays quiet: 937.00 at 22% is 206.14, and
    // 933.00, which is 938.00 less the rounding of 5.00, gives 205.26.
    const struct {
        const char* nome;
        QByteArray file;
        const char* regola; // "" when it passes
    } casi[] = {
        {"the worked file", base, ""},
        {"the summary without the contribution",
         altera(base, {{"<ImponibileImporto>938.00", "<ImponibileImporto>900.00"},
                       {"<Imposta>206.36", "<Imposta>198.00"}}),
         "imponibile"},
        {"tax 206.38", altera(base, {{"<Imposta>206.36", "<Imposta>206.38"}}), "imposta"},
        {"total 901.00", altera(base, {{"<PrezzoTotale>900.00", "<PrezzoTotale>901.00"}}),
         "prezzo totale"},
        {"every rate 0.22", QByteArray(base).replace("<AliquotaIVA>22.00", "<AliquotaIVA>0.22"),
         "aliquota"},
        {"the fund at 10",
         altera(base, {{"<ImponibileCassa>950.00</ImponibileCassa>\r\n<AliquotaIVA>22.00",
                        "<ImponibileCassa>950.00</ImponibileCassa>\r\n<AliquotaIVA>10.00"}}),
         "riepilogo mancante"},
        {"no withholding",
         altera(base, {{"<DatiRitenuta>\r\n<TipoRitenuta>RT01</TipoRitenuta>\r\n<ImportoRitenuta>"
                        "190.00</ImportoRitenuta>\r\n<AliquotaRitenuta>20.00</AliquotaRitenuta>\r\n"
                        "<CausalePagamento>A</CausalePagamento>\r\n</DatiRitenuta>\r\n",
                        ""}}),
         "ritenuta"},
        {"a line at 22 with N4",
         altera(base,
                {{linea2, "<PrezzoTotale>50.00</PrezzoTotale>\r\n<AliquotaIVA>22.00</"
                          "AliquotaIVA>\r\n<Ritenuta>SI</Ritenuta>\r\n<Natura>N4</Natura>\r\n"}}),
         "natura"},
        {"the fund at 0 without natura",
         altera(base, {{"<ImponibileCassa>950.00</ImponibileCassa>\r\n<AliquotaIVA>22.00",
                        "<ImponibileCassa>950.00</ImponibileCassa>\r\n<AliquotaIVA>0.00"}}),
         "natura"},
        {"a line and a row N2",
         altera(base,
                {{linea2, "<PrezzoTotale>50.00</PrezzoTotale>\r\n<AliquotaIVA>0.00</"
                          "AliquotaIVA>\r\n<Ritenuta>SI</Ritenuta>\r\n<Natura>N2</Natura>\r\n"},
                 {riga2, "<AliquotaIVA>0.00</AliquotaIVA>\r\n<Natura>N2</Natura>\r\n"
                         "<ImponibileImporto>50.00</ImponibileImporto>\r\n<Imposta>0.00</"
                         "Imposta>"}}),
         "natura generica"},
        {"a row N6.3 with split payment",
         altera(base,
                {{linea2, "<PrezzoTotale>50.00</PrezzoTotale>\r\n<AliquotaIVA>0.00</"
                          "AliquotaIVA>\r\n<Ritenuta>SI</Ritenuta>\r\n<Natura>N6.3</Natura>\r\n"},
                 {riga2, "<AliquotaIVA>0.00</AliquotaIVA>\r\n<Natura>N6.3</Natura>\r\n"
                         "<ImponibileImporto>50.00</ImponibileImporto>\r\n<Imposta>0.00</"
                         "Imposta>\r\n<EsigibilitaIVA>S</EsigibilitaIVA>"}}),
         "split payment"},
        {"the first row 1,01 short",
         altera(base, {{riga1, "<AliquotaIVA>22.00</AliquotaIVA>\r\n<ImponibileImporto>936.99</"
                               "ImponibileImporto>\r\n<Imposta>206.14</Imposta>"}}),
         "imponibile"},
        {"tax 206.37", altera(base, {{"<Imposta>206.36", "<Imposta>206.37"}}), ""},
        {"the first row 1,00 short",
         altera(base, {{riga1, "<AliquotaIVA>22.00</AliquotaIVA>\r\n<ImponibileImporto>937.00</"
                               "ImponibileImporto>\r\n<Imposta>206.14</Imposta>"}}),
         ""},
        {"total 900.01", altera(base, {{"<PrezzoTotale>900.00", "<PrezzoTotale>900.01"}}), ""},
        {"a line and a row N2.2",
         altera(base,
                {{linea2, "<PrezzoTotale>50.00</PrezzoTotale>\r\n<AliquotaIVA>0.00</"
                          "AliquotaIVA>\r\n<Ritenuta>SI</Ritenuta>\r\n<Natura>N2.2</Natura>\r\n"},
                 {riga2, "<AliquotaIVA>0.00</AliquotaIVA>\r\n<Natura>N2.2</Natura>\r\n"
                         "<ImponibileImporto>50.00</ImponibileImporto>\r\n<Imposta>0.00</"
                         "Imposta>"}}),
         ""},
        {"a rounding of -5,00",
         altera(base, {{riga1, "<AliquotaIVA>22.00</AliquotaIVA>\r\n<Arrotondamento>-5.00</"
                               "Arrotondamento>\r\n<ImponibileImporto>933.00</ImponibileImporto>"
                               "\r\n<Imposta>205.26</Imposta>"}}),
         ""},
    };
    QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // The same name serves every case, so opening it must empty it: a shorter copy, such as
        // the one without withholding, would otherwise keep the tail of the longer one before it.
        const QString percorso = cartella.filePath(QStringLiteral("copia.xml"));
        QFile f(percorso);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.file);
        // Closing flushes the buffered bytes; the schema check opens the file by its path and
        // would otherwise see it incomplete.
        f.close();
        // An empty answer means the schema takes the copy, so what is refused below is refused by
        // the exchange rules alone.
        EXPECT_EQ(testsupport::validaschema(percorso), QString());
        const QStringList rotte = testsupport::regolescambio(c.file);
        // A passing case must break no rule whatever, while a failing one only has to break the
        // rule it names and may break others too.
        if (*c.regola == '\0') {
            EXPECT_EQ(rotte, QStringList());
        } else {
            // The colon closes the rule's name: without it "natura" would also be satisfied by a
            // message of the rule "natura generica".
            const QString regola = QString::fromLatin1(c.regola) + QLatin1Char(':');
            EXPECT_TRUE(std::any_of(rotte.begin(), rotte.end(), [&](const QString& r) {
                return r.startsWith(regola);
            })) << rotte.join(QStringLiteral(" | ")).toStdString();
        }
    }
}

} // namespace

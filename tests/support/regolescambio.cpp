/*
 * Checks an electronic invoice in two independent ways. The computation rules first turn the XML
 * into one Corpo per invoice body, holding its lines, fund contributions and VAT summary rows, and
 * then recompute prices, taxes and totals from them. Each body is judged by itself, but all bodies
 * add to one list of broken rules. The schema check reads nothing of this: it hands a file path to
 * xmllint and returns what that prints.
 */
#include "support/regolescambio.h"

#include "support/datafolder.h"

#include <QProcess>
#include <QXmlStreamReader>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace testsupport {

namespace {

// conpercentuale records that a percentage was read, even one of 0; it then takes precedence over
// importo.
struct Sconto {
    QString tipo;
    double percentuale = 0;
    double importo = 0;
    bool conpercentuale = false;
};

// The elements directly inside a line, fund or summary block, as name and text. numero gives 0 for
// a missing or unreadable value, so ha is needed where absence means something else.
struct Blocco {
    QString nome;
    std::map<QString, QString> valori;
    std::vector<Sconto> sconti;
    double numero(const char* n) const {
        const auto i = valori.find(QString::fromLatin1(n));
        return i == valori.end() ? 0.0 : i->second.toDouble();
    }
    bool ha(const char* n) const { return valori.contains(QString::fromLatin1(n)); }
    QString testo(const char* n) const {
        const auto i = valori.find(QString::fromLatin1(n));
        return i == valori.end() ? QString() : i->second;
    }
};

struct Corpo {
    std::vector<Blocco> linee, casse, righe;
    bool ritenuta = false;
};

// Rounds to cents, halves upwards. The 1e-9 rescues halves that binary fractions leave just short:
// 1.005 * 100 gives 100.49999999999999, which would otherwise round to 1.00 instead of 1.01.
double centesimi(double v) {
    return std::floor(v * 100.0 + 0.5 + 1e-9) / 100.0;
}

// The group an amount is summed under. Formatting the number makes "22" and "22.00" both "22.00";
// at rate 0 the natura separates the groups, as in "N:N4".
QString chiave(const Blocco& b) {
    const double aliquota = b.numero("AliquotaIVA");
    return aliquota == 0.0 ? QStringLiteral("N:") + b.testo("Natura")
                           : QString::number(aliquota, 'f', 2);
}

// One pass over the XML, with blocco and sconto pointing at the innermost open block and discount.
// Malformed XML ends the loop, and the bodies read so far are returned without an error.
std::vector<Corpo> leggi(const QByteArray& fattura) {
    std::vector<Corpo> corpi;
    QXmlStreamReader x(fattura);
    Blocco* blocco = nullptr;
    Sconto* sconto = nullptr;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isEndElement()) {
            if (x.name() == QLatin1String("ScontoMaggiorazione")) sconto = nullptr;
            if (x.name() == QLatin1String("DettaglioLinee") ||
                x.name() == QLatin1String("DatiCassaPrevidenziale") ||
                x.name() == QLatin1String("DatiRiepilogo"))
                blocco = nullptr;
            continue;
        }
        if (!x.isStartElement()) continue;
        const QString n = x.name().toString();
        if (n == QLatin1String("FatturaElettronicaBody")) {
            corpi.emplace_back();
        } else if (corpi.empty()) {
            // Everything before the first body, such as the header, is skipped.
            continue;
        } else if (n == QLatin1String("DettaglioLinee")) {
            blocco = &corpi.back().linee.emplace_back();
        } else if (n == QLatin1String("DatiCassaPrevidenziale")) {
            blocco = &corpi.back().casse.emplace_back();
        } else if (n == QLatin1String("DatiRiepilogo")) {
            blocco = &corpi.back().righe.emplace_back();
        } else if (n == QLatin1String("DatiRitenuta")) {
            corpi.back().ritenuta = true;
        } else if (n == QLatin1String("ScontoMaggiorazione") && blocco) {
            sconto = &blocco->sconti.emplace_back();
        } else if (sconto) {
            // Reading the text also consumes the end tag. This branch must come before the
            // block's, or a discount's fields would land among the line's values.
            const QString v = x.readElementText();
            if (n == QLatin1String("Tipo")) sconto->tipo = v;
            if (n == QLatin1String("Percentuale")) {
                sconto->percentuale = v.toDouble();
                sconto->conpercentuale = true;
            }
            if (n == QLatin1String("Importo")) sconto->importo = v.toDouble();
        } else if (blocco) {
            // Skipping children keeps nested fields from being stored as the block's own. A
            // repeated name keeps its last text.
            blocco->valori[n] = x.readElementText(QXmlStreamReader::SkipChildElements);
        }
    }
    return corpi;
}

} // namespace

QStringList regolescambio(const QByteArray& fattura) {
    QStringList rotte;
    // The colon in the comparison keeps "natura" from being taken as already reported when only
    // "natura generica" is.
    const auto rompe = [&rotte](const QString& regola, const QString& dove) {
        for (const QString& r : rotte)
            if (r.startsWith(regola + QLatin1Char(':'))) return;
        rotte.append(regola + QStringLiteral(": ") + dove);
    };
    for (const Corpo& c : leggi(fattura)) {
        std::vector<std::pair<QString, const Blocco*>> tutti;
        for (size_t i = 0; i < c.linee.size(); ++i)
            tutti.emplace_back(QStringLiteral("linea %1").arg(i + 1), &c.linee[i]);
        for (size_t i = 0; i < c.casse.size(); ++i)
            tutti.emplace_back(QStringLiteral("cassa %1").arg(i + 1), &c.casse[i]);
        for (size_t i = 0; i < c.righe.size(); ++i)
            tutti.emplace_back(QStringLiteral("riepilogo %1").arg(i + 1), &c.righe[i]);
        for (const auto& [dove, b] : tutti) {
            const double aliquota = b->numero("AliquotaIVA");
            const QString natura = b->testo("Natura");
            if (aliquota > 0 && aliquota < 1) rompe(QStringLiteral("aliquota"), dove);
            // Broken when both sides agree: rate 0 without a natura, or another rate with one.
            if ((aliquota == 0) == natura.isEmpty()) rompe(QStringLiteral("natura"), dove);
            if (natura == QLatin1String("N2") || natura == QLatin1String("N3") ||
                natura == QLatin1String("N6"))
                rompe(QStringLiteral("natura generica"), dove);
        }
        for (size_t i = 0; i < c.linee.size(); ++i) {
            const Blocco& l = c.linee[i];
            double prezzo = l.numero("PrezzoUnitario");
            // Discounts apply in file order, each percentage to the price already changed: 100
            // less 10% and then 5% is 90, then 85.50.
            for (const Sconto& s : c.linee[i].sconti) {
                const double segno = s.tipo == QLatin1String("SC") ? -1.0 : 1.0;
                prezzo +=
                    s.conpercentuale ? segno * prezzo * s.percentuale / 100.0 : segno * s.importo;
            }
            const double quantita = l.ha("Quantita") ? l.numero("Quantita") : 1.0;
            if (std::abs(l.numero("PrezzoTotale") - prezzo * quantita) > 0.01 + 1e-9)
                rompe(QStringLiteral("prezzo totale"), QStringLiteral("linea %1").arg(i + 1));
        }
        std::map<QString, double> imponibili, attesi;
        for (size_t i = 0; i < c.righe.size(); ++i) {
            const Blocco& r = c.righe[i];
            const double imposta =
                centesimi(r.numero("ImponibileImporto") * r.numero("AliquotaIVA") / 100.0);
            if (std::abs(r.numero("Imposta") - imposta) > 0.01 + 1e-9)
                rompe(QStringLiteral("imposta"), QStringLiteral("riepilogo %1").arg(i + 1));
            imponibili[chiave(r)] += r.numero("ImponibileImporto");
            // The declared rounding counts towards the expected total. This also gives every
            // summary key an entry in attesi, so only lines and funds can raise "riepilogo
            // mancante".
            attesi[chiave(r)] += r.numero("Arrotondamento");
            if (r.testo("EsigibilitaIVA") == QLatin1String("S") &&
                r.testo("Natura").startsWith(QLatin1String("N6")))
                rompe(QStringLiteral("split payment"), QStringLiteral("riepilogo %1").arg(i + 1));
        }
        for (const Blocco& l : c.linee)
            attesi[chiave(l)] += l.numero("PrezzoTotale");
        for (const Blocco& k : c.casse)
            attesi[chiave(k)] += k.numero("ImportoContributoCassa");
        for (const auto& [k, v] : attesi)
            if (!imponibili.contains(k)) rompe(QStringLiteral("riepilogo mancante"), k);
        // Compared per key, summed over all its summary rows, with one unit of tolerance: 104.00
        // declared against 104.40 expected passes.
        for (const auto& [k, v] : imponibili)
            if (std::abs(v - attesi[k]) > 1.0 + 1e-9) rompe(QStringLiteral("imponibile"), k);
        bool soggetta = false;
        for (const auto* l : {&c.linee, &c.casse})
            for (const Blocco& b : *l)
                soggetta = soggetta || b.testo("Ritenuta") == QLatin1String("SI");
        if (soggetta && !c.ritenuta) rompe(QStringLiteral("ritenuta"), QString());
    }
    return rotte;
}

QString validaschema(const QString& percorso) {
    const QString schema = QString::fromStdString(
        (oraclesDir() / "fatturapa" / "Schema_del_file_xml_FatturaPA_v1.2.2.local.xsd").string());
    QProcess p;
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--nonet"),
                                        QStringLiteral("--schema"), schema, percorso});
    if (!p.waitForStarted() || !p.waitForFinished(60000)) {
        ADD_FAILURE() << "xmllint cannot be run (package libxml2-utils)";
        return QStringLiteral("xmllint mancante");
    }
    // The exit code decides, since xmllint writes to standard error even for a valid file.
    if (p.exitCode() == 0) return {};
    return QString::fromUtf8(p.readAllStandardError());
}

} // namespace testsupport

#include "tables/stampapc.h"

#include "common/archivi.h"
#include "common/copiarecord.h"
#include "common/errori.h"
#include "common/money.h"
#include "common/rec_param.h"
#include "common/shared.h"
#include "engine/vmx.h"
#include "printing/ANTEP.h"
#include "printing/superficie.h"

#include <QApplication>
#include <optional>
#include <string>
#include <vector>

namespace {

const QString blanchi(int quanti) {
    return QString(quanti, QLatin1Char(' '));
}

// What the printout shows of an entry; the other fields of "pc" are not decoded.
struct VocePiano {
    QString codice;
    QString descrizione;
    QString mastro;
    QString tipo;
    QString costi_ricavi;
    QString quadro_re;
};

int16_t leggivocepiano(int16_t chiave, int16_t modo, const QString& valore, VocePiano& voce) {
    static const std::vector<int16_t> campi{1, 10, 11, 12, 32};
    std::string trovata, primaria;
    vmx::Record letti;
    const int16_t stato =
        VmxGetFields(hpc, chiave, modo, valore.toStdString(), campi, trovata, primaria, letti);
    if (stato != 0) return stato;
    const auto testo = [&](size_t i) {
        return QString::fromStdString(std::get<std::string>(letti[i]));
    };
    voce.codice = QString::fromStdString(primaria);
    voce.descrizione = testo(0);
    voce.mastro = testo(1);
    voce.tipo = testo(2);
    voce.costi_ricavi = testo(3);
    voce.quadro_re = testo(4);
    return stato;
}

// Where the printout's reads are told when they fail: the chart's walk, an account's total.
enum : int16_t { PosizionePiano = 2651, PosizioneTotale };

// The account's total; sommaimporticonto reads the registers only, so the chart's cursor
// stays where it was.
QString importoconto(const QString& codice, EsitoLettura& esito) {
    chiavetrovata = codice;
    totaleconto = 0.0;
    sommaimporticonto(esito, PosizioneTotale);
    return formattaimporto(Importo::dadouble(totaleconto)).rightJustified(20);
}

// The chart's walk on the key from where valore stands, to its end or to a read that fails,
// kept in esito.
template <typename F>
void scorripiano(int16_t chiave, const QString& valore, EsitoLettura& esito, F&& voce) {
    const auto letta = [&](int16_t stato) { return esito.letto(stato, 1, PosizionePiano); };
    VocePiano v;
    if (!letta(VmxBOF(hpc, chiave))) return;
    letta(leggivocepiano(chiave, vmx::ModeEqual, valore, v));
    while (!esito.fallita() && letta(leggivocepiano(chiave, vmx::ModeNext, QString(), v)))
        voce(v);
}

void ordinealfabetico(GruppiRapporto& stampa, EsitoLettura& esito) {
    scorripiano(1, QString(), esito, [&](const VocePiano& voce) {
        chiavetrovata = voce.codice;
        if (voce.tipo == QLatin1String("cc")) {
            const QString importo = importoconto(voce.codice, esito);
            stampa.scrivi(QLatin1Char(' ') + voce.descrizione.leftJustified(30) + importo +
                          blanchi(28) + voce.quadro_re);
        } else if (voce.tipo == QLatin1String("m")) {
            stampa.scrivi(QLatin1Char('*') + voce.descrizione.leftJustified(32) + blanchi(46) +
                          voce.quadro_re);
        }
        stampa.salto();
    });
}

void permastro(GruppiRapporto& stampa, const QString& segno, EsitoLettura& esito) {
    QString mastrocorrente;
    bool primo = true;
    scorripiano(13, QStringLiteral("0"), esito, [&](const VocePiano& voce) {
        if (voce.costi_ricavi != segno) return;
        if (voce.tipo != QLatin1String("m") && voce.tipo != QLatin1String("cc")) return;
        if (primo || voce.mastro != mastrocorrente) stampa.scrivi(QString());
        primo = false;
        mastrocorrente = voce.mastro;
        if (voce.tipo == QLatin1String("m")) {
            stampa.scrivi(voce.descrizione.leftJustified(32) + blanchi(48) + voce.quadro_re);
        } else {
            const QString importo = importoconto(voce.codice, esito);
            stampa.scrivi(
                (QLatin1Char(' ') + voce.descrizione + QLatin1Char(' ')).leftJustified(32) +
                importo + blanchi(28) + voce.quadro_re);
        }
        stampa.salto();
    });
}

} // namespace

SchemaRapporto schemastampapc() {
    SchemaRapporto schema;
    schema.titolo = QStringLiteral("PIANO DEI CONTI");
    schema.lunghezzariga = 95;
    schema.spaziprimatitolo = 26;
    schema.spazidopotitolo = 31;
    schema.numeropagina = NumeroPagina::ConSpazio;
    schema.colonne = QStringLiteral("Descrizione").leftJustified(36) +
                     QStringLiteral("Totale importi registrati (iva)").leftJustified(37) +
                     QStringLiteral("Rif. quadro RE");
    return schema;
}

namespace {

// Each entry's lines a group, after which the page may break; none when a read failed (told
// once).
std::optional<GruppiRapporto> vocipiano(bool alfabetico) {
    // The registers stay open for the whole report, so that each account's total only counts
    // one more opener of them.
    struct RegistriAperti {
        RegistriAperti() {
            apriia();
            apriiv();
            apriic();
        }
        ~RegistriAperti() {
            chiudiic();
            chiudiiv();
            chiudiia();
        }
    } registri;
    EsitoLettura esito;
    GruppiRapporto stampa;
    {
        // One state of the year for the whole report, read under one lock of its database.
        const vmx::Snapshot lettura(hpc);
        if (alfabetico) {
            ordinealfabetico(stampa, esito);
        } else {
            permastro(stampa, QStringLiteral("r"), esito);
            stampa.scrivi(QString());
            permastro(stampa, QStringLiteral("c"), esito);
        }
    }
    if (esito.riporta()) return std::nullopt;
    return stampa;
}

} // namespace

std::vector<QStringList> paginestampapc(bool alfabetico, int righeperpagina) {
    const auto voci = vocipiano(alfabetico);
    if (!voci) return {};
    return voci->pagine(schemastampapc(), righeperpagina);
}

void componistampapc(Superficie& superficie, const QString& titolo,
                     const std::vector<QStringList>& pagine, bool anteprima) {
    componipagine(superficie, titolo, pagine, anteprima);
}

void stampapianoconti(const QString& titolo, bool alfabetico, bool anteprima) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Read once: a sheet that cannot hold righepagina lines gets its pages laid out again.
    const auto voci = vocipiano(alfabetico);
    if (!voci) {
        QApplication::restoreOverrideCursor();
        return;
    }
    const SchemaRapporto schema = schemastampapc();
    const auto pagine =
        pagineadatte([&](int righe) { return voci->pagine(schema, righe); }, righepagina);
    QApplication::restoreOverrideCursor();
    stampapagine(titolo, pagine, anteprima);
}

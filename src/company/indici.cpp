#include "company/indici.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/errori.h"
#include "common/messaggio.h"
#include "common/rec_catalogo.h"
#include "common/rec_conti.h"
#include "common/shared.h"
#include "company/archivimanutenzione.h"
#include "engine/maintenance.h"

#include <QApplication>
#include <vector>

namespace {

const QString finearchivio = QStringLiteral("-EOF-,");

// The rebuild's order; where and what each archive is, the catalogue says.
struct ArchivioIndici {
    const char* codice;
    bool mappaprima; // the map is built before the first rebuild
};

constexpr ArchivioIndici completa[] = {
    {"ct", false},  {"pc", true},    {"iv", true},     {"pp", true},  {"ia", true},
    {"ic", true},   {"tt", true},    {"si", true},     {"sd", true},  {"sf", true},
    {"cc", true},   {"cx", true},    {"param", false}, {"gg", false}, {"cpag", false},
    {"civa", true}, {"dataz", true}, {"ba", true},     {"ra", true},
};

// The reduced rebuild builds no map.
constexpr const char* ridotta[] = {"pc", "ia", "tt",    "si", "sd",  "sf",
                                   "cc", "cx", "param", "gg", "cpag"};

constexpr PosizioniArchivi chiusure{3701, 3702, 3703, 3704, 3705};
constexpr PosizioniArchivi aperture{3708, 3707, 3709, 3710, 3711};
constexpr int16_t posizioneavviso = 3712;

QString nome(const char* codice) {
    return nomearchivio(archiviocatalogo(codice), cartelladati, annolavoro, codiceazienda);
}

QString riga(int16_t stato, const QString& file) {
    return stato == 0 ? QStringLiteral("OK archivio ") + file
                      : QStringLiteral("ERRORE ") + QString::number(stato) +
                            QStringLiteral("  su archivio ") + file;
}

// One archive: its line, and how many failures it counts.
int ricostruisci(const char* codice, bool completo, bool mappaprima, QStringList& righe) {
    StrumentoIndici& strumento = strumentoindici();
    const QString file = nome(codice);
    QString messaggio;
    if (mappaprima) statoarchivio = strumento.creamappa(file);
    statoarchivio = strumento.ricostruisci(file, messaggio);
    if (completo && (statoarchivio == 1 || statoarchivio == 4)) {
        statoarchivio = strumento.creamappa(file);
        statoarchivio = strumento.ricostruisci(file, messaggio);
    }
    // Rebuilt while the disk reported an error: the warning, and the archive counts as rebuilt.
    avvisoarchivio(OpRegistrazione, archiviocatalogo(codice).numero, posizioneavviso);
    int errori = statoarchivio != 0 ? 1 : 0;
    QString linea = riga(statoarchivio, file);
    if (completo && messaggio != finearchivio) {
        linea = QStringLiteral("ERRORE su archivio ") + file + QLatin1Char(' ') + messaggio;
        ++errori;
    }
    righe.append(linea);
    return errori;
}

} // namespace

int16_t VTMakeMap(const QString& archivio) {
    std::string messaggio;
    return VmxCheck(archivio.toStdString(), messaggio);
}

// A check, the rebuild, and the check again: an index the rebuild mended passes.
int16_t VTRebuild(const QString& archivio, QString& messaggio) {
    const std::string nome = archivio.toStdString();
    std::string esito;
    int16_t stato = VmxCheck(nome, esito);
    if (stato == vmx::Missing) {
        messaggio = QString::fromStdString(esito);
        return stato;
    }
    const int16_t ricostruzione = VmxReindex(nome);
    if (!vmx::stored(ricostruzione)) {
        messaggio = esito.empty() ? QStringLiteral("indici non ricostruiti")
                                  : QString::fromStdString(esito);
        return ricostruzione;
    }
    stato = VmxCheck(nome, esito);
    messaggio = stato == 0 ? finearchivio : QString::fromStdString(esito);
    return stato == 0 ? ricostruzione : stato;
}

StrumentoIndici& strumentoindici() {
    static StrumentoIndici strumento{VTMakeMap, VTRebuild};
    return strumento;
}

bool ricostruiscipc() {
    const QString temppc = nomeannoazienda(QStringLiteral("temppc"));
    statoarchivio = VmxKill(temppc.toStdString());
    statoarchivio = creaarchivio<RecPc>(temppc);
    erroriarchivio(OpCreazione, 1, 867);
    if (statoarchivio != 0) return false;
    int32_t copia = 0;
    statoarchivio = apriarchivio(temppc, copia, passwordarchivio);
    erroriarchivio(OpApertura, 1, 951);
    if (statoarchivio != 0) return false;
    apripc(3710);
    bool completa = statoarchivio == 0;
    if (completa) {
        VmxBOF(hpc, 0);
        QString chiave;
        int16_t lettura;
        while ((lettura = leggirecord(hpc, 0, vmx::ModeNext, QString(), letturapc, nullptr,
                                      &chiave)) == 0) {
            // Every field goes across: the copy must not lose what no window shows.
            scritturapc = letturapc;
            statoarchivio = scrivirecord(copia, chiave, scritturapc, vmx::PutInsert);
            erroriarchivio(OpRegistrazione, 1, 952);
            if (statoarchivio != 0) break;
        }
        if (lettura != 0 && lettura != vmx::NotFound) {
            statoarchivio = lettura;
            erroriarchivio(OpLettura, 1, 953);
        }
        completa = lettura == vmx::NotFound;
    }
    statoarchivio = VmxClose(copia);
    erroriarchivio(OpChiusura, 1, 954);
    completa = completa && statoarchivio == 0;
    if (apertearchivio("pc") > 0) {
        chiudipc(955);
        completa = completa && statoarchivio == 0;
    }
    if (!completa) return false;
    statoarchivio =
        VmxReplace(nomeannoazienda(QStringLiteral("pc")).toStdString(), temppc.toStdString());
    erroriarchivio(OpRegistrazione, 1, 956);
    return statoarchivio == 0;
}

EsitoRicostruzione ricostruisciindici(const std::function<void(const QString&)>& mostrariga) {
    static const bool verificate = [] {
        std::vector<const char*> codici;
        for (const auto& a : completa)
            codici.push_back(a.codice);
        verificatabella(PerIndici, codici);
        verificatabella(PerIndiciRidotti, ridotta);
        return true;
    }();
    (void)verificate;
    EsitoRicostruzione esito;
    const bool completo = versionewindows != QLatin1String("Vista");
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (completo) {
        creacccx();
        creabara();
    }
    if (!chiudiarchiviaperti(chiusure)) ++esito.errori;
    const auto lavora = [&](const char* codice, bool mappaprima) {
        esito.errori += ricostruisci(codice, completo, mappaprima, esito.righe);
        if (mostrariga) mostrariga(esito.righe.back());
    };
    if (completo)
        for (const auto& a : completa)
            lavora(a.codice, a.mappaprima);
    else
        for (const char* codice : ridotta)
            lavora(codice, false);
    if (!ricostruiscipc()) ++esito.errori;
    QApplication::restoreOverrideCursor();
    if (esito.errori == 0) {
        messaggio(QStringLiteral("La ricostruzione degli indici è stata effettuata"), 64,
                  QStringLiteral("Tarvo"));
    } else {
        QApplication::beep();
        messaggio(QStringLiteral("Ci sono errori negli archivi. Rilanciare di nuovo la "
                                 "ricostruzione degli indici e verificare se il problema si "
                                 "risolve."),
                  64, QStringLiteral("Attenzione"));
    }
    riapriarchiviaperti(aperture);
    rigalog = QStringLiteral("Effettuata ricostruzione indici ") +
              (esito.errori > 0 ? QStringLiteral("(errori)") : QString());
    scrivilog();
    return esito;
}

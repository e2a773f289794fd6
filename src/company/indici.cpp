/*
 * Rebuilds the indexes of the current company's archives and of the installation's, then copies
 * "pc" record by record into a fresh archive that takes its place. ricostruisciindici closes the
 * open archives, passes each row of the full or reduced table to ricostruisci, runs
 * ricostruiscipc, shows the outcome, reopens the archives and writes the log. The work on a single
 * archive goes through the functions held by strumentoindici. Failures due to the disk on archives
 * that are otherwise sound are counted apart, because they change the closing message.
 */
#include "company/indici.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/erroresistema.h"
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

// The text VTRebuild gives when its last check passes. In the full rebuild, ricostruisci takes any
// other text as an error, so both must use this same constant.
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

// The database file that holds the archive.
QString database(const char* codice) {
    switch (archiviocatalogo(codice).ambito) {
    case AmbitoArchivio::Installazione:
        return cartelladati + QStringLiteral("installazione.db");
    case AmbitoArchivio::Azienda:
        return cartelladati + codiceazienda + QStringLiteral(".db");
    case AmbitoArchivio::AnnoAzienda:
        break;
    }
    return cartelladati + annolavoro + codiceazienda + QStringLiteral(".db");
}

// A step that failed with the disk's status on an archive that is sound all the same: the
// disk's error, not the archive's.
bool guastodisco(int16_t stato, const QString& file) {
    // The disk code is tested first, so the integrity check runs only for a status that has one.
    // An empty integro function means that soundness is unknown, and the failure is then not put
    // down to the disk.
    const StrumentoIndici& strumento = strumentoindici();
    return codicedisco(stato) != 0 && strumento.integro && strumento.integro(file);
}

QString riga(int16_t stato, const QString& file) {
    return stato == 0 ? QStringLiteral("OK archivio ") + file
                      : QStringLiteral("ERRORE ") + QString::number(stato) +
                            QStringLiteral("  su archivio ") + file;
}

// One archive: its line, and how many failures it counts (guasti those of the disk).
int ricostruisci(const char* codice, bool completo, bool mappaprima, QStringList& righe,
                 int& guasti) {
    StrumentoIndici& strumento = strumentoindici();
    const QString file = nome(codice);
    QString messaggio;
    // This status is overwritten at once by the rebuild's, so a failed map alone does not count as
    // an error.
    if (mappaprima) statoarchivio = strumento.creamappa(file);
    statoarchivio = strumento.ricostruisci(file, messaggio);
    // In the full rebuild, statuses 1 and 4 earn one more attempt after a new map; the second
    // result stands, whatever it is.
    if (completo && (statoarchivio == 1 || statoarchivio == 4)) {
        statoarchivio = strumento.creamappa(file);
        statoarchivio = strumento.ricostruisci(file, messaggio);
    }
    // Rebuilt while the disk reported an error: the warning, and the archive counts as rebuilt.
    avvisoarchivio(OpRegistrazione, archiviocatalogo(codice).numero, posizioneavviso);
    int errori = statoarchivio != 0 ? 1 : 0;
    QString linea = riga(statoarchivio, file);
    // One archive can count twice here: a status other than 0 gives one error, and a text other
    // than the end marker adds another. The reduced rebuild looks at the status alone.
    if (completo && messaggio != finearchivio) {
        linea = QStringLiteral("ERRORE su archivio ") + file + QLatin1Char(' ') + messaggio;
        ++errori;
    }
    if (statoarchivio != 0 && guastodisco(statoarchivio, file)) {
        linea = QStringLiteral("ERRORE su archivio ") + file +
                QStringLiteral(" indici non ricostruiti per un errore del disco sul file ") +
                database(codice) + QStringLiteral(": ") + testoerrore(codicedisco(statoarchivio)) +
                QStringLiteral("; l'archivio è integro");
        // Set back to 1 even if two were counted, so that errors and disk faults grow together;
        // the closing message depends on the two totals being equal.
        errori = 1;
        ++guasti;
    }
    righe.append(linea);
    return errori;
}

} // namespace

int16_t VTMakeMap(const QString& archivio) {
    std::string messaggio;
    // Only the status is kept; the text of the check is dropped.
    return VmxCheck(archivio.toStdString(), messaggio);
}

// A check, the rebuild, and the check again: an index the rebuild mended passes.
int16_t VTRebuild(const QString& archivio, QString& messaggio) {
    const std::string nome = archivio.toStdString();
    std::string esito;
    int16_t stato = VmxCheck(nome, esito);
    // An archive that is not there is not passed to VmxReindex; the check's own text becomes the
    // message.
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
    // When the last check passes, the rebuild's status is returned as it came, not a plain 0, so a
    // warning that came with stored work still reaches avvisoarchivio in ricostruisci.
    return stato == 0 ? ricostruzione : stato;
}

StrumentoIndici& strumentoindici() {
    // One instance for the whole program, returned by reference: replacing one of its functions
    // changes every later rebuild.
    static StrumentoIndici strumento{
        VTMakeMap, VTRebuild, [](const QString& archivio) { return VTMakeMap(archivio) == 0; }};
    return strumento;
}

// Returns 0 when the copy has taken the place of "pc", otherwise the first failure met. Until
// VmxReplace, "pc" is only read, so leaving earlier keeps the original.
int16_t ricostruiscipc() {
    const QString temppc = nomeannoazienda(QStringLiteral("temppc"));
    // An earlier copy left in place would turn this one's records into duplicates.
    statoarchivio = VmxKill(temppc.toStdString());
    if (statoarchivio == vmx::Missing) statoarchivio = 0;
    erroriarchivio(OpCancellazioneArchivi, 1, 867);
    if (statoarchivio != 0) return statoarchivio;
    statoarchivio = creaarchivio<RecPc>(temppc);
    erroriarchivio(OpCreazione, 1, 867);
    if (statoarchivio != 0) return statoarchivio;
    int32_t copia = 0;
    statoarchivio = apriarchivio(temppc, copia, passwordarchivio);
    erroriarchivio(OpApertura, 1, 951);
    if (statoarchivio != 0) return statoarchivio;
    apripc(3710);
    int16_t fallito = statoarchivio;
    if (fallito == 0) {
        VmxBOF(hpc, 0);
        QString chiave;
        // Kept apart from statoarchivio, which the writes in the loop overwrite; it tells
        // afterwards why the walk ended.
        int16_t lettura;
        while ((lettura = leggirecord(hpc, 0, vmx::ModeNext, QString(), letturapc, nullptr,
                                      &chiave)) == 0) {
            // Every field goes across: the copy must not lose what no window shows.
            scritturapc = letturapc;
            statoarchivio = scrivirecord(copia, chiave, scritturapc, vmx::PutInsert);
            erroriarchivio(OpRegistrazione, 1, 952);
            if (statoarchivio != 0) {
                fallito = statoarchivio;
                break;
            }
        }
        // Only NotFound means that every record was read. Any other status leaves the copy short,
        // and it must not replace "pc".
        if (fallito == 0 && lettura != vmx::NotFound) {
            statoarchivio = lettura;
            erroriarchivio(OpLettura, 1, 953);
            fallito = lettura;
        }
    }
    statoarchivio = VmxClose(copia);
    erroriarchivio(OpChiusura, 1, 954);
    // A failed close counts only if nothing failed before, so the first cause is the one returned.
    if (fallito == 0) fallito = statoarchivio;
    if (apertearchivio("pc") > 0) {
        chiudipc(955);
        if (fallito == 0) fallito = statoarchivio;
    }
    // Reached with the copy closed and, if it was open, "pc" as well; an incomplete copy stops
    // here.
    if (fallito != 0) return fallito;
    statoarchivio =
        VmxReplace(nomeannoazienda(QStringLiteral("pc")).toStdString(), temppc.toStdString());
    erroriarchivio(OpRegistrazione, 1, 956);
    return statoarchivio;
}

EsitoRicostruzione ricostruisciindici(const std::function<void(const QString&)>& mostrariga) {
    // The tables are constant, so one check on the first call is enough.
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
    // An archive that would not close counts as an error, but the rebuild goes on. It is not
    // counted as a disk fault, so the general error message will be shown.
    if (!chiudiarchiviaperti(chiusure)) ++esito.errori;
    const auto lavora = [&](const char* codice, bool mappaprima) {
        // ricostruisci appends exactly one line per archive, which makes back() valid and the line
        // of the archive just done.
        esito.errori += ricostruisci(codice, completo, mappaprima, esito.righe, esito.guastidisco);
        if (mostrariga) mostrariga(esito.righe.back());
    };
    if (completo)
        for (const auto& a : completa)
            lavora(a.codice, a.mappaprima);
    else
        for (const char* codice : ridotta)
            lavora(codice, false);
    // "pc" is handled twice: its indexes with the other archives, its records here. A failure here
    // is counted but adds no line to righe.
    if (const int16_t pc = ricostruiscipc(); pc != 0) {
        ++esito.errori;
        if (guastodisco(pc, nome("pc"))) ++esito.guastidisco;
    }
    // Restored before the messages, so that the user does not answer them under a wait cursor.
    QApplication::restoreOverrideCursor();
    // With two errors, both of the disk, the user is told that the archives are sound; with two
    // errors and one disk fault, the general warning appears.
    if (esito.errori == 0) {
        messaggio(QStringLiteral("La ricostruzione degli indici è stata effettuata"), 64,
                  QStringLiteral("Tarvo"));
    } else if (esito.errori == esito.guastidisco) {
        QApplication::beep();
        messaggio(QStringLiteral("La ricostruzione degli indici non è stata completata per un "
                                 "errore del disco; gli archivi sono integri. Controllare il "
                                 "disco e rilanciare la ricostruzione degli indici."),
                  48, QStringLiteral("Attenzione"));
    } else {
        QApplication::beep();
        messaggio(QStringLiteral("Ci sono errori negli archivi. Rilanciare di nuovo la "
                                 "ricostruzione degli indici e verificare se il problema si "
                                 "risolve."),
                  64, QStringLiteral("Attenzione"));
    }
    // Runs after failures too, so the program gets its archives back whatever the outcome.
    riapriarchiviaperti(aperture);
    rigalog = QStringLiteral("Effettuata ricostruzione indici ") +
              (esito.errori > 0 ? QStringLiteral("(errori)") : QString());
    scrivilog();
    return esito;
}

#include "company/ripristino.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/erroresistema.h"
#include "common/errori.h"
#include "common/filesicuro.h"
#include "common/messaggio.h"
#include "common/rec_catalogo.h"
#include "common/rec_installazione.h"
#include "common/shared.h"
#include "common/zipdinamico.h"
#include "company/archivimanutenzione.h"
#include "engine/maintenance.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QStorageInfo>
#include <cerrno>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <zip.h>

namespace {

constexpr PosizioniArchivi chiusure{85, 86, 87, 88, 89};
constexpr PosizioniArchivi aperture{113, 112, 1304, 1305, 1302};
constexpr int16_t posizioneregistro = 1306;
const QString cartellaappoggio = QStringLiteral("ripristino.tmp");

QByteArray locale(const QString& percorso) {
    return QFile::encodeName(percorso);
}

// What the disk refused, for the message of a restore it stopped: the step, the file and the
// system's error.
struct Guasto {
    QString passo; // "nella scrittura del file", ...
    QString percorso;
    int codice = 0; // 0 when the system gave none
};
// The first step that failed, and the first of undoing the moves, which is not why the
// restore stopped but why its files could not all go back.
std::optional<Guasto> guasto, guastoannullamento;

// Keeps the first failure only (what undoing it meets after does not replace it); answers
// false, for the caller to return.
bool annota(std::optional<Guasto>& dove, const QString& passo, const QString& percorso,
            int codice) {
    if (!dove) dove = Guasto{passo, percorso, codice};
    return false;
}
bool fallito(const QString& passo, const QString& percorso, int codice) {
    return annota(guasto, passo, percorso, codice);
}

const QString scrittura = QStringLiteral("nella scrittura del file");
const QString spostamento = QStringLiteral("nello spostamento del file");
const QString sincronizzazione = QStringLiteral("nella scrittura sul disco della cartella");
const QString creazione = QStringLiteral("nella creazione della cartella");
const QString lettura = QStringLiteral("nella lettura del file di backup");
const QString letturaarchivio = QStringLiteral("nella lettura del file");
const QString controllo = QStringLiteral("nel controllo del file");
const QString blocco = QStringLiteral("nel blocco del file");

// A database the disk would not let be read or checked: its path and the system's reason
// (errore, or the one the engine's status gives).
int illeggibile(const QString& passo, const QString& percorso, int16_t stato, int errore = 0) {
    if (errore == 0) errore = codicedisco(stato);
    if (errore == 0 && stato == vmx::Missing) errore = ENOENT;
    if (errore == 0 && stato == vmx::Busy) errore = EBUSY;
    fallito(passo, percorso, errore);
    return LetturaFallita;
}

QString filezip; // the backup being restored

// The database of the zip that holds objects the program does not make, and their names.
QString fileestraneo;
QStringList oggettiestranei;
// The archive another workstation was writing when the user stopped waiting.
QString fileoccupato;

// A failure of the zip library, kept with the backup's name and the system's error when it was
// the system's; answers the library's number.
int erroredizip(const zip_error_t* errore) {
    const int codice = errore ? zip_error_code_zip(errore) : 0;
    fallito(lettura, filezip,
            errore && zip_error_system_type(errore) == ZIP_ET_SYS ? zip_error_code_system(errore)
                                                                  : 0);
    return codice != 0 ? codice : ZIP_ER_INTERNAL;
}

bool sposta(const QString& da, const QString& a) {
    return std::rename(locale(da).constData(), locale(a).constData()) == 0;
}

// Only plain files named as the program names its own: no folders, no links, nothing else.
int leggivoci(zip_t* z, QStringList& nomi) {
    nomi.clear();
    const zip_int64_t quante = zip_get_num_entries(z, 0);
    if (quante <= 0) return VoceNonAmmessa;
    QSet<QString> visti;
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(quante); ++i) {
        const char* grezzo = zip_get_name(z, i, ZIP_FL_ENC_RAW);
        if (!grezzo) return VoceNonAmmessa;
        const QString nome = QString::fromUtf8(grezzo);
        if (!nomefileprogramma(nome) || visti.contains(nome)) return VoceNonAmmessa;
        zip_uint8_t sistema = 0;
        zip_uint32_t attributi = 0;
        if (zip_file_get_external_attributes(z, i, 0, &sistema, &attributi) != 0)
            return VoceNonAmmessa;
        const zip_uint32_t tipo = (attributi >> 16) & S_IFMT;
        if (sistema == ZIP_OPSYS_UNIX && tipo != 0 && tipo != S_IFREG) return VoceNonAmmessa;
        visti.insert(nome);
        nomi.append(nome);
    }
    return RipristinoRiuscito;
}

quint64 limiteripristino() {
    return ripristinotest::dimensionemassima ? ripristinotest::dimensionemassima()
                                             : dimensionemassimaripristino;
}

// Negative when it cannot be told.
qint64 spaziolibero(const QString& cartella) {
    if (ripristinotest::spaziolibero) return ripristinotest::spaziolibero();
    const QStorageInfo disco(cartella);
    return disco.isValid() ? disco.bytesAvailable() : -1;
}

// A folder's sync, a failure kept as the restore's (or as its undoing's).
bool sincronizzaodici(const QString& cartella, std::optional<Guasto>& dove = guasto) {
    const int errore = sincronizzacartella(cartella);
    return errore == 0 || annota(dove, sincronizzazione, cartella, errore);
}

// A folder made afresh: one already there under the name (a link left by anyone, pointing
// anywhere) is not taken for it, so that nothing is written through it.
bool creacartella(const QString& cartella) {
    errno = 0;
    return ::mkdir(locale(cartella).constData(), 0777) == 0 || fallito(creazione, cartella, errno);
}

// A folder itself at that name, not a link to one.
bool cartellapropria(const QString& cartella) {
    struct stat info {};
    return ::lstat(locale(cartella).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Empties the staging folder and removes it. Whatever stands at its name that is not a folder
// of its own (a link, to a folder or to the data folder itself) is removed as itself, never
// what it points to.
void rimuoviappoggio(const QString& appoggio) {
    if (cartellapropria(appoggio))
        QDir(appoggio).removeRecursively();
    else
        ::unlink(locale(appoggio).constData());
}

// Each entry is written only up to the size it declares, and must reach it: a stream that
// runs longer or shorter is refused as soon as it shows. The declared sizes are measured
// against the free space and the limit before anything is written: every entry, whatever its
// name, and an entry as large as the limit is already too large.
int estrai(zip_t* z, const QString& cartella, const std::function<void(int)>& avanzamento) {
    const zip_int64_t quante = zip_get_num_entries(z, 0);
    std::vector<zip_uint64_t> dimensioni;
    zip_uint64_t totale = 0, fatto = 0;
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(quante); ++i) {
        zip_stat_t info;
        if (zip_stat_index(z, i, 0, &info) != 0 || !(info.valid & ZIP_STAT_SIZE))
            return DimensioneErrata;
        if (info.size >= limiteripristino()) return BackupTroppoGrande;
        dimensioni.push_back(info.size);
        totale += info.size;
    }
    if (totale >= limiteripristino()) return BackupTroppoGrande;
    if (const qint64 libero = spaziolibero(cartella);
        libero >= 0 && totale > static_cast<quint64>(libero))
        return SpazioInsufficiente;
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(quante); ++i) {
        zip_file_t* voce = zip_fopen_index(z, i, 0);
        if (!voce) return erroredizip(zip_get_error(z));
        QFile uscita(cartella + QLatin1Char('/') + QString::fromUtf8(zip_get_name(z, i, 0)));
        // The system's error taken before the entry's close can change it.
        const auto nonscritto = [&] {
            fallito(scrittura, uscita.fileName(), errno);
            zip_fclose(voce);
            return EstrazioneFallita;
        };
        errno = 0;
        if (!uscita.open(QIODevice::WriteOnly | QIODevice::Truncate)) return nonscritto();
        char blocco[65536];
        zip_int64_t letti;
        zip_uint64_t scritti = 0;
        while ((letti = zip_fread(voce, blocco, sizeof blocco)) > 0) {
            scritti += static_cast<zip_uint64_t>(letti);
            if (scritti > dimensioni[i]) {
                zip_fclose(voce);
                return DimensioneErrata;
            }
            errno = 0;
            if (uscita.write(blocco, letti) != letti) return nonscritto();
            fatto += static_cast<zip_uint64_t>(letti);
            if (avanzamento && totale > 0) avanzamento(static_cast<int>(fatto * 90 / totale));
        }
        const int errore = letti < 0 ? erroredizip(zip_file_get_error(voce)) : 0;
        const int chiusura = zip_fclose(voce);
        if (errore != 0) return errore;
        if (chiusura != 0) {
            fallito(lettura, filezip, 0); // the entry's check at its end: no system error
            return chiusura;
        }
        if (scritti != dimensioni[i]) return DimensioneErrata;
        // On disk before the journal lets them replace anything.
        errno = 0;
        if (!uscita.flush() || ::fsync(uscita.handle()) != 0) {
            fallito(scrittura, uscita.fileName(), errno);
            return EstrazioneFallita;
        }
    }
    return RipristinoRiuscito;
}

int16_t leggiregistro(const QString& nome, std::map<QString, RecDataz>& slot) {
    slot.clear();
    int32_t handle = 0;
    int16_t stato = apriarchivio(nome, handle, passwordarchivio);
    if (stato != 0) return stato;
    VmxBOF(handle, 0);
    RecDataz record;
    QString codice;
    while ((stato = leggirecord(handle, 0, vmx::ModeNext, QString(), record, nullptr, &codice)) ==
           0)
        slot[codice] = record;
    VmxClose(handle);
    return stato == vmx::NotFound ? int16_t{0} : stato;
}

// A company of the present register that the zip's register lacks keeps its slot, unless the
// zip gives that slot to another company and the user lets the zip's one have it.
bool mantieniaziende(const std::map<QString, RecDataz>& attuale,
                     std::map<QString, RecDataz>& registro) {
    QSet<QString> nomi;
    for (const auto& [codice, record] : registro)
        if (!record.ragione_sociale.isEmpty()) nomi.insert(record.ragione_sociale);
    for (const auto& [codice, record] : attuale) {
        if (record.ragione_sociale.isEmpty() || nomi.contains(record.ragione_sociale)) continue;
        auto trovato = registro.find(codice);
        if (trovato == registro.end() || trovato->second.ragione_sociale.isEmpty()) {
            registro[codice] = record;
            continue;
        }
        const QString domanda = QStringLiteral("L'azienda ") + record.ragione_sociale +
                                QStringLiteral(" non è nell'elenco aziende del backup, che al suo "
                                               "posto ha ") +
                                trovato->second.ragione_sociale +
                                QStringLiteral(". Ripristinare ugualmente l'elenco aziende del "
                                               "backup?");
        if (messaggio(domanda, 292, QStringLiteral("Attenzione")) != RispostaSi) return false;
    }
    return true;
}

// Answers vmx::StoredDiskError when the register is written but the disk reported an error.
int16_t scriviregistro(const QString& nome, const std::map<QString, RecDataz>& registro) {
    const int16_t creato = creaarchivio<RecDataz>(nome);
    if (!vmx::stored(creato)) return creato;
    int32_t handle = 0;
    int16_t stato = apriarchivio(nome, handle, passwordarchivio);
    if (stato != 0) return stato;
    {
        vmx::Transaction transazione(handle);
        stato = transazione.status();
        std::vector<QString> vecchi;
        RecDataz record;
        QString codice;
        VmxBOF(handle, 0);
        int16_t lettura = vmx::NotFound;
        while (stato == 0 && (lettura = leggirecord(handle, 0, vmx::ModeNext, QString(), record,
                                                    nullptr, &codice)) == 0)
            vecchi.push_back(codice);
        if (stato == 0 && lettura != vmx::NotFound) stato = lettura;
        for (const QString& c : vecchi)
            if (stato == 0) stato = cancellarecord(handle, c);
        for (const auto& [c, r] : registro)
            if (stato == 0) stato = scrivirecord(handle, c, r, vmx::PutInsert);
        if (stato == 0) stato = transazione.commit();
    }
    VmxClose(handle);
    return stato == 0 ? creato : stato;
}

// The register that goes into place with the zip's installation database.
int preparaelenco(const QString& appoggio, bool conelenco) {
    std::map<QString, RecDataz> attuale, registro;
    const int16_t letto = leggiregistro(nomeinstallazione(QStringLiteral("dataz")), attuale);
    // A folder without a register of its own takes the zip's as it is.
    if (letto == vmx::Missing) return RipristinoRiuscito;
    // The register in place is not the backup's: failing to read it is the disk's error.
    if (letto != 0)
        return illeggibile(letturaarchivio, cartelladati + QStringLiteral("installazione.db"),
                           letto);
    const QString copia = appoggio + QStringLiteral("/dataz");
    if (conelenco) {
        // The zip's copy passed its check: failing now, it is the disk that fails.
        const int16_t stato = leggiregistro(copia, registro);
        if (stato != 0 && stato != vmx::Missing)
            return illeggibile(letturaarchivio, appoggio + QStringLiteral("/installazione.db"),
                               stato);
        if (!mantieniaziende(attuale, registro)) return ElencoNonSostituito;
    } else {
        registro = attuale;
    }
    const int16_t scritto = scriviregistro(copia, registro);
    if (!vmx::stored(scritto)) {
        fallito(scrittura, appoggio + QStringLiteral("/installazione.db"), codicedisco(scritto));
        return EstrazioneFallita;
    }
    if (scritto == vmx::StoredDiskError) {
        statoarchivio = scritto;
        avvisoarchivio(OpRegistrazione, archiviocatalogo("dataz").numero, posizioneregistro);
    }
    return RipristinoRiuscito;
}

// The journal of a swap: the names moved, in order, between a head and an end line. It is
// written whole under another name and renamed, so that it is either absent or complete.
const QString testagiornale = QStringLiteral("ripristino");
const QString finegiornale = QStringLiteral("fine");

QString giornale(const QString& appoggio) {
    return appoggio + QStringLiteral("/giornale");
}

bool scrivigiornale(const QString& appoggio, const QStringList& nomi) {
    FileSicuro file(giornale(appoggio));
    const QString testo =
        (QStringList{testagiornale} + nomi + QStringList{finegiornale}).join(QLatin1Char('\n')) +
        QLatin1Char('\n');
    // On the disk, not only in place: no name moves on the word of a journal a power cut takes.
    return (file.open(QIODevice::WriteOnly) && file.write(testo.toUtf8()) >= 0 && file.commit()) ||
           fallito(scrittura, giornale(appoggio), file.codice());
}

// False when the journal is not one this program wrote, or cannot be read: nothing is then
// moved on its word.
bool leggigiornale(const QString& appoggio, QStringList& nomi) {
    nomi.clear();
    const FileLetto letto = leggifileproprio(giornale(appoggio), massimogiornaleripristino);
    if (!letto.dati) return false;
    QStringList righe = QString::fromUtf8(*letto.dati).split(QLatin1Char('\n'));
    if (righe.size() < 3 || righe.takeFirst() != testagiornale || righe.takeLast() != QString() ||
        righe.takeLast() != finegiornale)
        return false;
    QSet<QString> visti;
    for (const QString& nome : righe) {
        if (!nomefileprogramma(nome) || visti.contains(nome)) return false;
        visti.insert(nome);
    }
    nomi = righe;
    return true;
}

bool cancellagiornale(const QString& appoggio) {
    errno = 0;
    if (!QFile::remove(giornale(appoggio)))
        return fallito(QStringLiteral("nella cancellazione del file"), giornale(appoggio), errno);
    return sincronizzaodici(appoggio);
}

// Each name's moves are: the old file and its journal into "precedenti", the new file from the
// staging folder into place. Which of them were made shows from the files alone (a new file
// still in the staging folder was not moved), so undoing them, in reverse, can itself be cut
// short and run again.
bool annullaspostamenti(const QStringList& nomi, const QString& appoggio) {
    const QString precedenti = appoggio + QStringLiteral("/precedenti/");
    const auto rimetti = [](const QString& da, const QString& a) {
        errno = 0;
        return sposta(da, a) || annota(guastoannullamento, spostamento, da, errno);
    };
    const auto sincronizza = [](const QString& cartella) {
        return sincronizzaodici(cartella, guastoannullamento);
    };
    bool riuscito = true;
    for (auto nome = nomi.rbegin(); nome != nomi.rend(); ++nome) {
        const QString posto = cartelladati + *nome;
        const QString nuovo = appoggio + QLatin1Char('/') + *nome;
        const QString vecchio = precedenti + *nome;
        const QString giornalevecchio = vecchio + QStringLiteral("-journal");
        if (!QFile::exists(nuovo) && QFile::exists(posto) && !rimetti(posto, nuovo)) {
            riuscito = false;
            continue;
        }
        if (QFile::exists(vecchio)) {
            // Never over a file in the place: that would be one neither old nor staged.
            if (QFile::exists(posto) || !rimetti(vecchio, posto)) {
                riuscito = false;
                continue;
            }
        }
        if (QFile::exists(giornalevecchio) &&
            !rimetti(giornalevecchio, posto + QStringLiteral("-journal")))
            riuscito = false;
    }
    return sincronizza(cartelladati) && sincronizza(appoggio) &&
           (!QDir(precedenti).exists() || sincronizza(precedenti)) && riuscito;
}

// Every file into place, the ones it replaces kept aside until all have moved; any failure
// puts every file back as it was. The journal, written before the first move and removed
// after the last, lets a crash among the moves be undone at the next start.
int mettiinposto(const QStringList& nomi, const QString& appoggio) {
    const QString precedenti = appoggio + QStringLiteral("/precedenti/");
    if (!creacartella(precedenti) || !sincronizzaodici(appoggio)) return SostituzioneFallita;
    if (!scrivigiornale(appoggio, nomi)) {
        QFile::remove(giornale(appoggio));
        return SostituzioneFallita;
    }
    int fatti = 0;
    auto spostaregistrato = [&](const QString& da, const QString& a) {
        if (ripristinotest::interruzione) ripristinotest::interruzione(fatti);
        errno = 0;
        if (!sposta(da, a)) return fallito(spostamento, da, errno);
        ++fatti;
        return true;
    };
    // Put back, the journal goes; if even that fails it stays for the next start, and the user
    // is told that the folder is part old, part new until then.
    auto annulla = [&] {
        if (!annullaspostamenti(nomi, appoggio)) return SostituzioneIncompleta;
        cancellagiornale(appoggio);
        return SostituzioneFallita;
    };
    for (const QString& nome : nomi) {
        const QString posto = cartelladati + nome;
        if (ripristinotest::guastospostamento && ripristinotest::guastospostamento(nome)) {
            fallito(spostamento, posto, EIO);
            return annulla();
        }
        if (QFile::exists(posto) && !spostaregistrato(posto, precedenti + nome)) return annulla();
        // A journal left beside the old file must not be played back onto the new one.
        const QString giornaledb = posto + QStringLiteral("-journal");
        if (QFile::exists(giornaledb) &&
            !spostaregistrato(giornaledb, precedenti + nome + QStringLiteral("-journal")))
            return annulla();
        if (!spostaregistrato(appoggio + QLatin1Char('/') + nome, posto)) return annulla();
    }
    if (ripristinotest::interruzione) ripristinotest::interruzione(fatti);
    // The data folder on the disk is the commit. The copies aside are not synced after it: a
    // power cut that kept them but not the journal's removal could leave a new file both in
    // place and still staged, with the old one aside, which the undoing refuses to resolve.
    if (!sincronizzaodici(cartelladati) || !cancellagiornale(appoggio)) return annulla();
    return RipristinoRiuscito;
}

int ripristinadacartella(zip_t* z, const QString& appoggio, bool conelenco,
                         const std::function<void(int)>& avanzamento) {
    QStringList nomi;
    if (int r = leggivoci(z, nomi); r != 0) return r;
    if (!creacartella(appoggio)) return EstrazioneFallita;
    if (int r = estrai(z, appoggio, avanzamento); r != 0) return r;
    for (const QString& nome : nomi) {
        if (!nomedatabase(nome)) continue;
        const QString copia = appoggio + QLatin1Char('/') + nome;
        std::string esito;
        vmx::CheckFailure motivo;
        const int16_t stato = VmxCheckDatabase(locale(copia).toStdString(), esito, &motivo);
        if (stato != 0) {
            // Only what the check found in the file blames the backup; a read the disk refused
            // does not.
            if (motivo.damaged) return ArchivioDanneggiato;
            return illeggibile(controllo, copia, stato, motivo.systemError);
        }
        // A trigger would run at the restore's own writes and at every save after it.
        std::vector<std::string> estranei;
        if (const int16_t s = VmxForeignObjects(locale(copia).toStdString(), estranei); s != 0)
            return illeggibile(controllo, copia, s);
        if (!estranei.empty()) {
            fileestraneo = nome;
            for (const std::string& e : estranei)
                oggettiestranei.append(QString::fromStdString(e));
            return OggettiEstranei;
        }
    }
    // Open here, an archive would wait for its own lock below.
    for (const QString& nome : nomi)
        if (nomedatabase(nome) && VmxScopeInUse(locale(cartelladati + nome).toStdString()))
            return ArchivioInUso;
    // Every archive to replace held as a save holds it, from before the register in place is
    // read until every file is in place: no save of any workstation is under way in it
    // meanwhile, nor answered done and then replaced.
    vmx::WriterLocks blocchi;
    QStringList ordinati = nomi; // in the order of their paths, as transactions take them
    ordinati.sort();
    for (const QString& nome : ordinati) {
        if (!nomedatabase(nome)) continue;
        const int16_t stato = attendiarchivio(
            nome, [&] { return blocchi.take(locale(cartelladati + nome).toStdString()); });
        if (stato == vmx::Busy || stato == vmx::LocksNotShared) {
            fileoccupato = nome;
            return ArchivioOccupato;
        }
        if (stato != 0) return illeggibile(blocco, cartelladati + nome, stato);
    }
    if (nomi.contains(QStringLiteral("installazione.db")))
        if (int r = preparaelenco(appoggio, conelenco); r != 0) return r;
    const int r = mettiinposto(nomi, appoggio);
    if (r == 0 && avanzamento) avanzamento(100);
    return r;
}

// The zip library's errors a backup file can give, in words.
QString erroreletturazip(int codice) {
    switch (codice) {
    case ZIP_ER_MULTIDISK:
        return QStringLiteral("il backup è diviso su più file");
    case ZIP_ER_CRC:
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA:
        return QStringLiteral("i dati di un file del backup sono danneggiati");
    case ZIP_ER_NOENT:
        return QStringLiteral("il file non esiste");
    case ZIP_ER_MEMORY:
        return QStringLiteral("memoria insufficiente");
    case ZIP_ER_COMPNOTSUPP:
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
        return QStringLiteral("il backup è compresso o protetto in un modo che il programma non "
                              "legge");
    case ZIP_ER_EOF:
    case ZIP_ER_NOZIP:
    case ZIP_ER_INCONS:
        return QStringLiteral("non è un file di backup o è danneggiato");
    default:
        return QString();
    }
}

// "errore <step> <file>: <reason>", the reason left out when there is none.
QString detto(const Guasto& g, const QString& altrimenti = QString()) {
    const QString motivo = g.codice != 0 ? testoerrore(g.codice) : altrimenti;
    return QStringLiteral("errore ") + g.passo + QLatin1Char(' ') +
           QDir::toNativeSeparators(g.percorso) +
           (motivo.isEmpty() ? QString() : QStringLiteral(": ") + motivo);
}

// " (<failure>)", or nothing.
QString traparentesi(const std::optional<Guasto>& g) {
    return g ? QStringLiteral(" (") + detto(*g) + QLatin1Char(')') : QString();
}

const QString invariati = QStringLiteral("; gli archivi non sono stati modificati");

// The refusals a number alone would not explain.
QString spiegazione(int risultato) {
    if (risultato > 0 && risultato < VoceNonAmmessa)
        return guasto
                   ? QStringLiteral(": ") + detto(*guasto, erroreletturazip(risultato)) + invariati
                   : QString();
    switch (risultato) {
    case EstrazioneFallita:
    case SostituzioneFallita:
    case LetturaFallita:
        if (!guasto) return QString();
        return QStringLiteral(": ") + detto(*guasto) + invariati;
    case DimensioneErrata:
        return QStringLiteral(": un file del backup non ha la dimensione dichiarata, il file di "
                              "backup è danneggiato");
    case SpazioInsufficiente:
        return QStringLiteral(": lo spazio libero sul disco della cartella dei dati non basta "
                              "per i file del backup");
    case BackupTroppoGrande:
        return QStringLiteral(": i file del backup superano ") +
               QString::number(static_cast<double>(limiteripristino()) / (1 << 30), 'g', 3) +
               QStringLiteral(" GB, più di quanto possano occupare gli archivi, il file di backup "
                              "non è valido");
    case ArchivioOccupato:
        return QStringLiteral(": l'archivio ") + fileoccupato +
               QStringLiteral(" è in uso su un'altra postazione") + invariati;
    case OggettiEstranei:
        return QStringLiteral(": il file ") + fileestraneo +
               QStringLiteral(" del backup contiene oggetti che il programma non crea (") +
               (oggettiestranei.size() > 5
                    ? oggettiestranei.mid(0, 5).join(QStringLiteral(", ")) + QStringLiteral(", ...")
                    : oggettiestranei.join(QStringLiteral(", "))) +
               QStringLiteral("), il file di backup non è valido") + invariati;
    case RipristinoInterrotto:
        return QStringLiteral(": un ripristino precedente è stato interrotto e non è stato "
                              "possibile rimettere al loro posto i file che sostituiva") +
               traparentesi(guastoannullamento ? guastoannullamento : guasto) +
               QStringLiteral(", che sono conservati nella cartella ") + cartellaappoggio +
               QStringLiteral(" della cartella dei dati");
    case SostituzioneIncompleta:
        return QStringLiteral(": alcuni file sono già stati sostituiti") + traparentesi(guasto) +
               QStringLiteral(" e non è stato possibile rimettere al loro posto quelli che "
                              "sostituivano") +
               traparentesi(guastoannullamento) +
               QStringLiteral(", che sono conservati nella cartella ") + cartellaappoggio +
               QStringLiteral(" della cartella dei dati e saranno rimessi al loro posto al "
                              "prossimo avvio del programma");
    default:
        return QString();
    }
}

} // namespace

bool annullaripristinointerrotto() {
    const QString appoggio = cartelladati + cartellaappoggio;
    // A journal reached through a link is not one a restore of this folder wrote.
    if (!cartellapropria(appoggio) || !QFile::exists(giornale(appoggio))) return true;
    QStringList nomi;
    if (!leggigiornale(appoggio, nomi) || !annullaspostamenti(nomi, appoggio) ||
        !cancellagiornale(appoggio))
        return false;
    rimuoviappoggio(appoggio);
    return true;
}

int ripristinazip(const QString& zip, bool conelenco, const std::function<void(int)>& avanzamento) {
    // The staging folder of an unfinished swap holds the only copy of the files it replaced.
    guasto.reset();
    guastoannullamento.reset();
    fileestraneo.clear();
    oggettiestranei.clear();
    fileoccupato.clear();
    filezip = zip;
    if (!annullaripristinointerrotto()) return RipristinoInterrotto;
    // Opened from a source, for the error of a failed open with the system's part.
    zip_error_t errore{};
    zip_error_init(&errore);
    zip_t* z = nullptr;
    if (zip_source_t* sorgente = zip_source_file_create(locale(zip).constData(), 0, 0, &errore)) {
        z = zip_open_from_source(sorgente, ZIP_RDONLY | ZIP_CHECKCONS, &errore);
        if (!z) zip_source_free(sorgente);
    }
    const int apertura = z ? 0 : erroredizip(&errore);
    zip_error_fini(&errore);
    if (!z) return apertura;
    // Let go however the restore ends, an exception out of a step included.
    const std::unique_ptr<zip_t, void (*)(zip_t*)> aperto(z, zip_discard);
    const QString appoggio = cartelladati + cartellaappoggio;
    rimuoviappoggio(appoggio);
    const int risultato = ripristinadacartella(z, appoggio, conelenco, avanzamento);
    if (!QFile::exists(giornale(appoggio))) rimuoviappoggio(appoggio);
    return risultato;
}

EsitoRipristino effettuaripristino(const QString& zip, bool conelenco,
                                   const std::function<void(int)>& avanzamento) {
    if (zip.isEmpty()) {
        QApplication::beep();
        return EsitoRipristino::PercorsoMancante;
    }
    if (messaggio(QStringLiteral("Gli archivi saranno sostituiti con quelli di backup. Confermare "
                                 "l'operazione?"),
                  292, QStringLiteral("Attenzione")) != RispostaSi)
        return EsitoRipristino::NonConfermato;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    chiudiarchiviaperti(chiusure);
    const int risultato = ripristinazip(zip, conelenco, avanzamento);
    QApplication::restoreOverrideCursor();
    QApplication::beep();
    if (risultato == 0)
        messaggio(QStringLiteral("Ripristino effettuato"), 64, QString());
    else if (risultato != RipristinoInterrotto && !libzipdisponibile())
        // Without the library the zip fails to open as a bad one would: its number would blame
        // the backup file.
        messaggio(QStringLiteral("Il ripristino non è stato effettuato: ") +
                      senzalibzip(QStringLiteral("legge i file di backup")),
                  48, QString());
    else
        messaggio(QStringLiteral("Il ripristino non è stato effettuato ") +
                      QString::number(risultato) + spiegazione(risultato),
                  48, QString());
    riapriarchiviaperti(aperture);
    rileggiaziendacorrente();
    if (risultato == 0) {
        rigalog = (conelenco ? QStringLiteral("Effettuato ripristino dati (con dataz) ")
                             : QStringLiteral("Effettuato ripristino dati (senza dataz) ")) +
                  zip;
        scrivilog();
    }
    return risultato == 0 ? EsitoRipristino::Effettuato : EsitoRipristino::Fallito;
}

/*
 * Makes a backup zip in stages, so that an older zip is replaced only by a checked one.
 * effettuabackup validates the choices, closes the shared archives, lists the files with
 * filedabackup and calls scrivibackup. That function copies the files to a temporary folder, zips
 * the copies, verifies the zip against them and moves it into place. Afterwards the archives are
 * reopened, and a success is logged and stamped. The temporary copies serve both as the source of
 * the zip and as the reference for its check, so they must last until verification ends.
 */
#include "company/backup.h"

#include "common/archivi.h"
#include "common/errori.h"
#include "common/filesicuro.h"
#include "common/messaggio.h"
#include "common/shared.h"
#include "common/zipdinamico.h"
#include "company/archivimanutenzione.h"
#include "engine/maintenance.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <vector>
#include <zip.h>

namespace {

// The answers of scrivibackup; success must stay 0, because effettuabackup compares with it.
enum Passo { Riuscito = 0, Copia = 1, Scrittura = 2, Verifica = 3, Sostituzione = 4 };

// The values follow the field order dataz, civa, ct, pc, pr, not the order of the calls: on
// reopening, 113 belongs to dataz although civa is opened first.
constexpr PosizioniArchivi chiusure{85, 86, 87, 88, 89};
constexpr PosizioniArchivi aperture{113, 112, 1304, 1305, 1302};

bool guasto(const char* fase) {
    return backuptest::guasto && backuptest::guasto(fase);
}

QByteArray locale(const QString& percorso) {
    return QFile::encodeName(percorso);
}

void progresso(zip_t*, double fatto, void* dati) {
    const auto* avanzamento = static_cast<const Avanzamento*>(dati);
    // The library reports a fraction from 0 to 1; adding 0.5 rounds before the cast truncates, so
    // 0.256 becomes 26.1 and then 26.
    if (*avanzamento) (*avanzamento)(static_cast<int>(fatto * 100.0 + 0.5));
}

// Stops at the first failure. Copies already made are left in the folder, which the caller's
// QTemporaryDir removes.
bool copia(const QStringList& nomi, const QString& cartella) {
    for (const QString& nome : nomi) {
        const QString origine = cartelladati + nome;
        const QString destinazione = cartella + QLatin1Char('/') + nome;
        if (guasto("copia")) return false;
        // A save going on, here or at another workstation, is waited for.
        const bool fatto =
            nomedatabase(nome)
                ? attendiarchivio(nome,
                                  [&] {
                                      return VmxBackupDatabase(locale(origine).toStdString(),
                                                               locale(destinazione).toStdString());
                                  }) == 0
                : QFile::copy(origine, destinazione);
        if (!fatto) return false;
    }
    return true;
}

bool scrivizip(const QStringList& nomi, const QString& cartella, const QString& zip,
               const Avanzamento& avanzamento) {
    int errore = 0;
    zip_t* z = zip_open(locale(zip).constData(), ZIP_CREATE | ZIP_TRUNCATE, &errore);
    if (!z) return false;
    // A step of 0.01 limits the calls to about one for each percent. The const_cast only satisfies
    // the void pointer parameter; progresso reads the object as const. It must outlive zip_close,
    // during which the calls arrive.
    zip_register_progress_callback_with_state(z, 0.01, progresso, nullptr,
                                              const_cast<Avanzamento*>(&avanzamento));
    for (const QString& nome : nomi) {
        // This only names the file, from offset 0 to its end; the bytes are read during zip_close,
        // so the copies must still exist then.
        zip_source_t* sorgente =
            zip_source_file(z, locale(cartella + QLatin1Char('/') + nome).constData(), 0, -1);
        if (!sorgente || zip_file_add(z, nome.toUtf8().constData(), sorgente,
                                      ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            // A successful zip_file_add takes ownership of the source, so it is freed here only
            // when the add failed.
            if (sorgente) zip_source_free(sorgente);
            zip_discard(z);
            return false;
        }
    }
    // The zip is really written here. A failed zip_close leaves the handle open, so it still has
    // to be discarded.
    if (guasto("zip") || zip_close(z) != 0) {
        zip_discard(z);
        return false;
    }
    return true;
}

// The zip on disk read back whole, without writing it out: every entry inflated to its end,
// which checks it against the CRC computed from the copy while zipping, and its size against
// the copy's. The copies, the very bytes that went in, pass the database check, so every
// database in the zip opens and passes it too.
bool verifica(const QString& zip, const QStringList& nomi, const QString& cartella) {
    if (guasto("verifica")) return false;
    for (const QString& nome : nomi) {
        std::string esito;
        if (nomedatabase(nome) &&
            VmxVerifyDatabase(locale(cartella + QLatin1Char('/') + nome).toStdString(), esito) != 0)
            return false;
    }
    int errore = 0;
    zip_t* z = zip_open(locale(zip).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &errore);
    if (!z) return false;
    // An equal count, with every entry name expected and none repeated, proves that the zip holds
    // exactly the listed files. For two names, a zip with the first one twice has the right count
    // but fails at its second entry.
    bool riuscito = zip_get_num_entries(z, 0) == nomi.size();
    QSet<QString> visti;
    std::vector<char> blocco(1 << 20);
    for (zip_uint64_t i = 0; riuscito && i < static_cast<zip_uint64_t>(nomi.size()); ++i) {
        const QString nome = QString::fromUtf8(zip_get_name(z, i, ZIP_FL_ENC_GUESS));
        zip_stat_t info;
        const qint64 dimensione = QFileInfo(cartella + QLatin1Char('/') + nome).size();
        // The size in info may be used only when its valid flag is set, hence the order of these
        // tests.
        riuscito = nomi.contains(nome) && !visti.contains(nome) &&
                   zip_stat_index(z, i, 0, &info) == 0 && (info.valid & ZIP_STAT_SIZE) &&
                   info.size == static_cast<zip_uint64_t>(dimensione);
        visti.insert(nome);
        zip_file_t* voce = riuscito ? zip_fopen_index(z, i, 0) : nullptr;
        riuscito = riuscito && voce;
        zip_int64_t letti = 0, totale = 0;
        while (riuscito && (letti = zip_fread(voce, blocco.data(), blocco.size())) > 0)
            totale += letti;
        // zip_fread answers 0 at the end and a negative value on an error, such as a CRC mismatch,
        // so leaving the loop is not enough to prove success.
        riuscito = riuscito && letti == 0 && totale == dimensione;
        if (voce && zip_fclose(voce) != 0) riuscito = false;
    }
    // The zip was only read, so the handle is dropped with nothing to write.
    zip_discard(z);
    return riuscito;
}

void timbrabackup(const QStringList& nomi, const DatiBackup& dati) {
    static const QRegularExpression annoazienda(
        QRegularExpression::anchoredPattern(QStringLiteral("([0-9]{4}[A-Z]{2})\\.db")));
    QStringList timbri;
    // In a full backup, the year databases among the saved files say which stamps to write:
    // "2026AB.db" gives "2026ABBK.DAT", while "AB.db" and "installazione.db" give none.
    if (dati.tutto) {
        for (const QString& nome : nomi)
            if (const auto trovato = annoazienda.match(nome); trovato.hasMatch())
                timbri.append(trovato.captured(1));
    } else {
        timbri.append(dati.anno + dati.codice);
    }
    // A disk that refuses one stamp is told once, not once for each company-year.
    for (const QString& timbro : timbri)
        if (!salvacontenuto(cartelladati + timbro + QStringLiteral("BK.DAT"),
                            (dataodierna + QStringLiteral("\r\n")).toUtf8()))
            break;
}

// Refusing "/" keeps the zip in the chosen folder. The message in effettuabackup lists these same
// characters, so the two must change together.
bool nomevalido(const QString& nome) {
    static const QString vietati = QStringLiteral(".\"*?<>/|");
    for (QChar c : nome)
        if (vietati.contains(c)) return false;
    return true;
}

} // namespace

QString percorsobackup(const QString& cartella, const QString& nome) {
    QString percorso = cartella;
    // The folder may come with or without its final slash; both forms give the same path.
    if (!percorso.endsWith(QLatin1Char('/'))) percorso += QLatin1Char('/');
    return percorso + nome + QStringLiteral(".zip");
}

QStringList filedabackup(bool tutto, const QString& anno, const QString& codice) {
    QStringList nomi;
    if (tutto) {
        // Hidden files are included; subfolders and symbolic links are not.
        const QFileInfoList voci =
            QDir(cartelladati).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
        for (const QFileInfo& voce : voci)
            if (!voce.isSymLink() && nomefileprogramma(voce.fileName()))
                nomi.append(voce.fileName());
        return nomi;
    }
    // For 2026 and AB these are "2026AB.db", "AB.db", "2026AB--.isx" and "2026ABBK.DAT"; one that
    // does not exist is left out without an error.
    for (const QString& nome :
         {anno + codice + QStringLiteral(".db"), codice + QStringLiteral(".db"),
          anno + codice + QStringLiteral("--.isx"), anno + codice + QStringLiteral("BK.DAT")}) {
        const QFileInfo voce(cartelladati + nome);
        if (voce.isFile() && !voce.isSymLink()) nomi.append(nome);
    }
    return nomi;
}

int scrivibackup(const QStringList& nomi, const QString& zip, const Avanzamento& avanzamento) {
    // Deleted with its contents when the function returns, by whichever path.
    QTemporaryDir copie;
    if (!copie.isValid() || !copia(nomi, copie.path())) return Copia;
    // Under a name of this backup's own, which the next backup of the zip clears if a kill
    // leaves it; a file the user keeps beside the zip is never touched.
    rimuoviabbandonati(zip);
    // Held until the zip is in place, so that another backup's clean-up leaves the zip and the
    // library's own temporary, both named after it.
    const Custodia custodia(percorsotemporaneo(zip, etichettasalvataggio()));
    const QString provvisorio = custodia.percorso() + QStringLiteral(".zip");
    if (!custodia.tenuta() || !scrivizip(nomi, copie.path(), provvisorio, avanzamento)) {
        QFile::remove(provvisorio);
        return Scrittura;
    }
    if (!verifica(provvisorio, nomi, copie.path())) {
        QFile::remove(provvisorio);
        return Verifica;
    }
    // The new zip in the old one's place in one step, on the disk before the answer.
    if (guasto("sostituzione")) {
        QFile::remove(provvisorio);
        return Sostituzione;
    }
    bool postato = false;
    if (mettiaposto(provvisorio, zip, &postato) == 0) return Riuscito;
    if (!postato) return Sostituzione;
    // In place: the backup is made, and the user must know the disk is failing.
    messaggio(avvisosalvato(zip), 48, QStringLiteral("Attenzione"));
    return Riuscito;
}

EsitoBackup effettuabackup(const DatiBackup& dati, const Avanzamento& avanzamento) {
    if (avanzamento) avanzamento(0);
    if (dati.codice.isEmpty() || dati.anno.isEmpty()) {
        QApplication::beep();
        return EsitoBackup::SceltaMancante;
    }
    if (dati.nome.isEmpty()) {
        QApplication::beep();
        return EsitoBackup::NomeMancante;
    }
    if (!nomevalido(dati.nome)) {
        QApplication::beep();
        messaggio(QStringLiteral("Nel nome del file di backup non è possibile utilizzare i "
                                 "seguenti caratteri:  . * ? < > / | \""),
                  48, QStringLiteral("Errore"));
        return EsitoBackup::NomeNonValido;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Must come before the archives are closed, since it reads through hdataz. It overwrites
    // letturadataz, so both ways out from here on call rileggiaziendacorrente.
    if (!leggislot(dati.codice, dati.ragionesociale)) {
        erroriarchivio(OpLettura, 3, 1294);
        rileggiaziendacorrente();
        QApplication::restoreOverrideCursor();
        return EsitoBackup::LetturaFallita;
    }
    chiudiarchiviaperti(chiusure);
    const QStringList nomi = filedabackup(dati.tutto, dati.anno, dati.codice);
    const QString zip = percorsobackup(dati.cartella, dati.nome);
    const int risultato = scrivibackup(nomi, zip, avanzamento);
    QApplication::beep();
    if (risultato == 0)
        messaggio(QStringLiteral("Operazione effettuata. Il backup è stato salvato nel file ") +
                      QDir::toNativeSeparators(zip),
                  64, QString());
    else
        messaggio(libzipdisponibile() ? QStringLiteral("Il backup non è stato effettuato")
                                      : QStringLiteral("Il backup non è stato effettuato: ") +
                                            senzalibzip(QStringLiteral("scrive i file di backup")),
                  48, QString());
    if (avanzamento) avanzamento(0);
    // Needed before the current company is read again below, which uses the reopened handle.
    riapriarchiviaperti(aperture);
    QApplication::restoreOverrideCursor();
    // The stamps are written after the zip is made, so a stamp inside the zip carries the date of
    // an earlier backup, not of this one.
    if (risultato == 0) {
        rigalog = QStringLiteral("Effettuato backup ") + dati.ragionesociale;
        scrivilog();
        timbrabackup(nomi, dati);
    }
    rileggiaziendacorrente();
    if (avanzamento) avanzamento(0);
    return risultato == 0 ? EsitoBackup::Effettuato : EsitoBackup::Fallito;
}

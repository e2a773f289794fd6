// The backup of a company-year of 100,000 sales register rows against what it cannot do
// without: a plain online backup of each database of the year and a zip of the copies, made
// with the same libraries in the same run.
#include "../support/principale.h"
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/messaggio.h"
#include "common/rec_iva.h"
#include "common/shared.h"
#include "company/backup.h"
#include "company/installazione.h"
#include "company/nuovaazienda.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdexcept>
#include <zip.h>

namespace {

// Builds one company-year on first use, then times two ways of putting its files into a zip: the
// program's scrivibackup, and a copy of each file followed by one zip made directly with libzip.
// Both benchmarks call cartella() before nomi(), so the data and the global folder are in place
// before the list of files is asked for. They share that list and the source folder, and each
// leaves its own zip beside the data and reports its size. A failed step throws through verifica.
constexpr int righe = 100000;

// Throws, so a failed step stops the run instead of being timed as if it had worked. Thrown while
// cartella() is making its static, it leaves the static unmade, and the next call runs the lambda
// again.
void verifica(bool riuscito, const char* cosa) {
    if (!riuscito) throw std::runtime_error(cosa);
}

// The data folder with the company "AB" and its year 2026 holding the rows, made once.
const QString& cartella() {
    // Static, and made before fatta, so the folder outlives both benchmarks and is removed when
    // the program ends.
    static QTemporaryDir dati;
    static const QString fatta = [] {
        verifica(dati.isValid(), "cartella");
        // The slash belongs to the value, since file names are appended directly, as in
        // cartelladati + "2026ABiv".
        cartelladati = dati.path() + QLatin1Char('/');
        dataodierna = QStringLiteral("16/12/2026");
        messaggiotest::attiva();
        preparainstallazione();
        apridataz(0);
        apriciva(0);
        QString codice;
        // The code is compared too, because the archive name below and nomi() have "AB" written in
        // them.
        verifica(creanuovaazienda({QStringLiteral("Azienda di prova"), QStringLiteral("Via Roma 1"),
                                   QStringLiteral("Milano"), QStringLiteral("01234567890"),
                                   QStringLiteral("2026")},
                                  &codice) == EsitoNuovaAzienda::Creata &&
                     codice == QLatin1String("AB"),
                 "azienda");
        int32_t iv = 0;
        verifica(apriarchivio(cartelladati + QStringLiteral("2026ABiv"), iv, passwordarchivio) == 0,
                 "iv");
        {
            // One transaction for all the rows. The inner block destroys the transaction object
            // before VmxClose closes its archive.
            vmx::Transaction transazione(iv);
            for (int i = 0; i < righe; ++i) {
                RecIv riga;
                riga.mese = QString::asprintf("%02d", 1 + i % 12);
                riga.numero_documento = QString::asprintf("2%04d", i % 10000);
                // Days stop at 28, so each date exists in its month: i = 13 gives 20260214. The
                // month comes from i % 12 as in mese, so the two agree.
                riga.data_documento = QString::asprintf("2026%02d%02d", 1 + i % 12, 1 + i % 28);
                // Clients run from 00100 to 05099, twenty rows each.
                riga.cliente = QString::asprintf("%05d", 100 + i % 5000);
                riga.imponibile = 100.0 + i;
                riga.codice_iva = QStringLiteral("22");
                riga.aliquota = QStringLiteral("22");
                riga.iva = (100.0 + i) * 0.22;
                riga.data_registrazione = riga.data_documento;
                riga.conto = QStringLiteral("00070");
                riga.data_numero = riga.data_documento + riga.numero_documento;
                riga.numero_registrazione = QString::asprintf("%08d", i + 1);
                riga.totale_documento = (100.0 + i) * 1.22;
                // The key is i + 1 in eight digits, from 00000001 to 00100000: distinct, and
                // inserted in ascending order. Document numbers, by contrast, repeat every 10,000
                // rows.
                verifica(scrivirecord(iv, QString::asprintf("%08d", i + 1), riga, vmx::PutInsert) ==
                             0,
                         "riga");
            }
            verifica(transazione.commit() == 0, "commit");
        }
        VmxClose(iv);
        chiudidataz(0);
        chiudiciva(0);
        return cartelladati;
    }();
    return fatta;
}

QStringList nomi() {
    return filedabackup(false, QStringLiteral("2026"), QStringLiteral("AB"));
}

void Backup(benchmark::State& state) {
    // The first call of cartella() builds the whole year, so it stays ahead of the timed loop.
    const QString zip = cartella() + QStringLiteral("programma.zip");
    const QStringList file = nomi();
    for (auto _ : state)
        verifica(scrivibackup(file, zip, nullptr) == 0, "backup");
    state.counters["MB"] = QFile(zip).size() / 1e6;
}

// sqlite3_backup of each database, a plain copy of the rest, one zip of the copies.
void OnlineBackupPiuZip(benchmark::State& state) {
    const QString zip = cartella() + QStringLiteral("base.zip");
    const QStringList file = nomi();
    for (auto _ : state) {
        // A fresh folder for each pass; making and removing it is part of the time measured.
        QTemporaryDir copie;
        for (const QString& nome : file) {
            const QByteArray da = QFile::encodeName(cartella() + nome);
            const QByteArray a = QFile::encodeName(copie.filePath(nome));
            if (!nome.endsWith(QLatin1String(".db"))) {
                verifica(QFile::copy(cartella() + nome, copie.filePath(nome)), "copia");
                continue;
            }
            sqlite3 *origine = nullptr, *destinazione = nullptr;
            verifica(sqlite3_open(da.constData(), &origine) == SQLITE_OK &&
                         sqlite3_open(a.constData(), &destinazione) == SQLITE_OK,
                     "apertura");
            sqlite3_backup* b = sqlite3_backup_init(destinazione, "main", origine, "main");
            // A step of -1 copies all the remaining pages at once, and SQLITE_DONE says the copy
            // is complete. The finish releases the backup before the two connections are closed.
            verifica(b && sqlite3_backup_step(b, -1) == SQLITE_DONE &&
                         sqlite3_backup_finish(b) == SQLITE_OK,
                     "sqlite3_backup");
            sqlite3_close(origine);
            sqlite3_close(destinazione);
        }
        int errore = 0;
        // ZIP_TRUNCATE drops the archive of the previous pass, so entries are not added to an old
        // one.
        zip_t* z = zip_open(QFile::encodeName(zip).constData(), ZIP_CREATE | ZIP_TRUNCATE, &errore);
        verifica(z, "zip");
        for (const QString& nome : file) {
            // libzip reads the file when the archive is closed, not here, so copie has to live
            // until after zip_close.
            zip_source_t* s =
                zip_source_file(z, QFile::encodeName(copie.filePath(nome)).constData(), 0, -1);
            verifica(s && zip_file_add(z, nome.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8) >= 0,
                     "voce");
        }
        // The compression and the writing happen in this call, which is why its result is checked.
        verifica(zip_close(z) == 0, "chiusura zip");
    }
    state.counters["MB"] = QFile(zip).size() / 1e6;
}

// Three passes each, on the wall clock, since waiting for the disk takes no processor time.
BENCHMARK(OnlineBackupPiuZip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(Backup)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    return mainqt(argc, argv);
}

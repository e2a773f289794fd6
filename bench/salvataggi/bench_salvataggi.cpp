// The folder syncs of a save: a set of twelve files put in place together, and a single file
// put in place whole, each against the same work written by hand with the same syncs (every
// file synced, the folder synced after the new names and after the renames), and the single
// file also against a QSaveFile, which syncs the file but not its folder.
#include "../support/cartella.h"
#include "common/filesicuro.h"
#include "common/insiemefile.h"

#include <QFile>
#include <QSaveFile>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using Insieme = std::vector<std::pair<QString, QByteArray>>;

Insieme dodici(const TempFolder& cartella) {
    Insieme file;
    for (int i = 0; i < 12; ++i)
        file.emplace_back(cartella.folder() + QStringLiteral("SP%1000007.dat").arg(i),
                          QByteArray(2048, static_cast<char>('a' + i)));
    return file;
}

bool scrivisincronizza(const QString& percorso, const QByteArray& byte) {
    const int fd = ::open(QFile::encodeName(percorso).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    const bool ok =
        ::write(fd, byte.constData(), static_cast<size_t>(byte.size())) == byte.size() &&
        ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

bool rinomina(const QString& da, const QString& a) {
    return ::rename(QFile::encodeName(da).constData(), QFile::encodeName(a).constData()) == 0;
}

// By hand: the same files, syncs and renames, without the lock, the listing and the marker.
bool insiemeamano(const Insieme& file, const QString& cartella) {
    for (const auto& [percorso, byte] : file)
        if (!scrivisincronizza(percorso + QStringLiteral(".t"), byte)) return false;
    if (sincronizzacartella(cartella) != 0) return false;
    for (const auto& [percorso, byte] : file)
        if (!rinomina(percorso + QStringLiteral(".t"), percorso)) return false;
    return sincronizzacartella(cartella) == 0;
}

void BM_InsiemeDodici(benchmark::State& state) {
    const TempFolder cartella;
    const Insieme file = dodici(cartella);
    for (auto _ : state)
        if (!scriviinsieme(file).isEmpty()) state.SkipWithError("insieme non scritto");
}

void BM_InsiemeDodiciAMano(benchmark::State& state) {
    const TempFolder cartella;
    const Insieme file = dodici(cartella);
    for (auto _ : state)
        if (!insiemeamano(file, cartella.folder())) state.SkipWithError("insieme non scritto");
}

const QByteArray unfile(20000, 'x');

// One file written through a class with QSaveFile's open, write and commit.
template <class Salvataggio> void BM_File(benchmark::State& state) {
    const TempFolder cartella;
    const QString percorso = cartella.folder() + QStringLiteral("IT01234567890_00001.xml");
    for (auto _ : state) {
        Salvataggio f(percorso);
        if (!f.open(QIODevice::WriteOnly) || f.write(unfile) != unfile.size() || !f.commit())
            state.SkipWithError("file non scritto");
    }
}

void BM_FileAMano(benchmark::State& state) {
    const TempFolder cartella;
    const QString percorso = cartella.folder() + QStringLiteral("IT01234567890_00001.xml");
    for (auto _ : state)
        if (!scrivisincronizza(percorso + QStringLiteral(".t"), unfile) ||
            !rinomina(percorso + QStringLiteral(".t"), percorso) ||
            sincronizzacartella(cartella.folder()) != 0)
            state.SkipWithError("file non scritto");
}

} // namespace

BENCHMARK(BM_InsiemeDodici)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsiemeDodiciAMano)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_File<FileSicuro>)->Name("BM_FileSicuro")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileAMano)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_File<QSaveFile>)->Name("BM_FileQSaveFile")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

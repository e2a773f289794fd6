// "Salva" of a set of files: the set put in place together (common/insiemefile.h) beside the
// same bytes written as the program wrote them before, in the same folder.
#pragma once

#include "common/insiemefile.h"

#include <QFile>
#include <QSaveFile>
#include <benchmark/benchmark.h>
#include <memory>
#include <utility>
#include <vector>

namespace insiemi {

using Insieme = std::vector<std::pair<QString, QByteArray>>;

// Before: each file its own QSaveFile (written, synced, renamed), committed one after another.
inline bool primaqsavefile(const Insieme& file) {
    std::vector<std::unique_ptr<QSaveFile>> aperti;
    for (const auto& [percorso, byte] : file) {
        auto f = std::make_unique<QSaveFile>(percorso);
        if (!f->open(QIODevice::WriteOnly) || f->write(byte) != byte.size()) return false;
        aperti.push_back(std::move(f));
    }
    for (auto& f : aperti)
        if (!f->commit()) return false;
    return true;
}

// Before, the working copy: each file written to name.tmp unsynced, then renamed in turn.
inline bool primarinomina(const Insieme& file) {
    for (const auto& [percorso, byte] : file) {
        QFile f(percorso + QStringLiteral(".tmp"));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(byte) != byte.size())
            return false;
    }
    for (const auto& [percorso, byte] : file) {
        QFile::remove(percorso);
        if (!QFile::rename(percorso + QStringLiteral(".tmp"), percorso)) return false;
    }
    return true;
}

inline void salva(benchmark::State& state, const Insieme& file) {
    for (auto _ : state)
        if (!scriviinsieme(file).isEmpty()) state.SkipWithError("insieme non scritto");
}

inline void salvaprima(benchmark::State& state, const Insieme& file,
                       bool (*prima)(const Insieme&)) {
    for (auto _ : state)
        if (!prima(file)) state.SkipWithError("insieme non scritto");
}

} // namespace insiemi

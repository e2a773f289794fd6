// Work on a file from another program done in a child process, so that a file that makes its
// library loop, grow without end or write warnings without end cannot keep the window waiting
// or fill the terminal.
#pragma once

#include <QByteArray>
#include <functional>
#include <optional>

struct LimitiFiglio {
    int millisecondi;             // the time the child is given, then it is killed
    qsizetype avvisi = 64 * 1024; // what it may write to its error output before it is killed
    qsizetype uscita = 1LL << 30; // the bytes of its answer
    unsigned long long memoria = 1ULL << 30; // its address space
};

struct EsitoFiglio {
    QByteArray uscita;    // what lavoro answered
    qsizetype avvisi = 0; // the bytes it wrote to its error output (never shown)
};

// lavoro runs in a forked child (its standard output and error taken from the terminal) and
// its answer comes back; none when the child could not be started, failed, ran out of its
// limits or was killed.
std::optional<EsitoFiglio> neifiglio(const std::function<QByteArray()>& lavoro,
                                     const LimitiFiglio& limiti);

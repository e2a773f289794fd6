/*
 * Closes the archives held open, puts the pointer back and ends the process, or calls a hook in
 * place of the exit. The hook is one variable for the whole program, so code after a call to
 * terminaprogramma must cope with the call returning.
 */
#include "mainwindow/fineprogramma.h"

#include "common/archivi.h"

#include <QApplication>
#include <cstdlib>

namespace {

FineProgramma gancio;

// Closes what the run keeps open, as the exit does (a failing close is only logged).
void chiudiarchivi() {
    // Pairs an archive's code with the function that closes it and the position number passed to
    // that function.
    struct Archivio {
        const char* codice;
        void (*chiudi)(int16_t);
        int16_t posizione;
    };
    const Archivio tenuti[] = {{"dataz", chiudidataz, 85},
                               {"civa", chiudiciva, 86},
                               {"ct", chiudict, 87},
                               {"pc", chiudipc, 88},
                               {"pr", chiudipr, 89}};
    // One archive can be open more than once, so its close is repeated until the count reaches
    // zero.
    for (const auto& a : tenuti)
        while (apertearchivio(a.codice) > 0)
            a.chiudi(a.posizione);
}

} // namespace

void impostafineprogramma(FineProgramma fine) {
    gancio = std::move(fine);
}

void terminaprogramma() {
    chiudiarchivi();
    // Override pointers are stacked; restoring just one could leave another showing when the hook
    // lets the program go on.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    if (gancio) {
        gancio();
        return;
    }
    std::exit(0);
}

namespace finetest {

Ambito::Ambito() {
    impostafineprogramma([this] { ++conteggio; });
}
// The hook holds this object's address, so it has to be gone before the object is.
Ambito::~Ambito() {
    impostafineprogramma(nullptr);
}

} // namespace finetest

/*
 * Ends the program through a hook if one is set, otherwise through Qt.
 */
#include "importazione/statoimport.h"

#include <QCoreApplication>

namespace importa {
namespace {

std::function<void()> terminazione;

} // namespace

void impostaterminazione(std::function<void()> azione) {
    terminazione = std::move(azione);
}

void terminaprogramma() {
    // Set first, so the hook already sees it.
    programmaterminato = true;
    if (terminazione)
        terminazione();
    else
        QCoreApplication::exit(0);
}

} // namespace importa

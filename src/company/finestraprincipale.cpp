/*
 * Keeps two callbacks installed from outside and runs them on request, so that other windows can
 * refresh the main window without knowing its class.
 */
#include "company/finestraprincipale.h"

namespace {

std::function<void()> aggiornamentoazienda;
std::function<void()> applicazioneparametri;

} // namespace

void impostaaggiornamentoazienda(std::function<void()> aggiorna) {
    // Replaces an earlier callback; an empty function switches the refresh off.
    aggiornamentoazienda = std::move(aggiorna);
}

void aggiornaaziendaprincipale() {
    if (aggiornamentoazienda) aggiornamentoazienda();
}

void impostaapplicazioneparametri(std::function<void()> applica) {
    applicazioneparametri = std::move(applica);
}

void applicaparametriprincipale() {
    if (applicazioneparametri) applicazioneparametri();
}

// What the windows of this folder ask of the main window after a save. The main window
// installs the answers when it is built; without them the calls do nothing.
#pragma once

#include <functional>

// Shows the current company's name (from letturadataz) in the main window.
void impostaaggiornamentoazienda(std::function<void()> aggiorna);
void aggiornaaziendaprincipale();

// Applies the parameters in letturaparam to the main window: tool bar, status panel,
// background colour and picture.
void impostaapplicazioneparametri(std::function<void()> applica);
void applicaparametriprincipale();

// Waiting for what another workstation holds, as every save waits for it.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

// Runs prova until it answers anything of which altrui says that another workstation holds it
// now, pausing pausams between tries; after attesams of them (about ten seconds) the user is
// asked domanda, a question whose "Sì" goes on waiting. Answers prova's last answer, one of
// another workstation's when the user gave up.
int16_t attendialtrui(const std::function<int16_t()>& prova,
                      const std::function<bool(int16_t)>& altrui, const QString& domanda,
                      int pausams, int attesams);

// The lock of the counter "conto", taken before the counter is read and given back after.
#pragma once

namespace importa {

// Asks for the lock with a short pause between attempts; after the wait the user is asked
// whether to keep waiting. False (nothing may be written) when they said No or when "pr" gives
// no lock at all.
bool bloccaconto();
void sbloccaconto();

// The pause between attempts and the wait before the question (tests shorten them).
void impostaattesaconto(int pausams, int attesams);

} // namespace importa

// Copies of a read buffer into its write buffer, for the writers that change a stored record.
// A field a copier leaves out keeps what the write buffer last held.
#pragma once

#include <cstdint>

class EsitoLettura;

void copiarecordcc();
void copiarecordparam();
void copiarecordpc();
void copiarecordpr();
void copiarecordsd();
void copiarecordsf();
void copiarecordba();

// Totals the amounts registered on the account chiavetrovata in "ia", "iv" and "ic" into
// totaleconto. It reads the account and the amounts of the rows only: the registers' read
// buffers keep what they held. An open or a read that fails is kept in esito (a read at
// posizione), and the total is then none: false.
bool sommaimporticonto(EsitoLettura& esito, int16_t posizione);

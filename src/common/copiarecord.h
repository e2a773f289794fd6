// Copies of a read buffer into its write buffer, for the writers that change a stored record.
// A field a copier leaves out keeps what the write buffer last held.
#pragma once

void copiarecordcc();
void copiarecordparam();
void copiarecordpc();
void copiarecordpr();
void copiarecordsd();
void copiarecordsf();
void copiarecordba();

// Totals the amounts registered on the account chiavetrovata in "ia", "iv" and "ic" into
// totaleconto. It reads the account and the amounts of the rows only: the registers' read
// buffers keep what they held.
void sommaimporticonto();

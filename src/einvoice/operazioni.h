// What the invoice window's buttons and boxes do, as functions over its state. They ask their
// questions through messaggio and show the row checks in the system message box themselves;
// a function answering false changed nothing. Moving the focus is the window's.
#pragma once

#include "einvoice/statofattura.h"

// "Nuova fattura" once confirmed: the lists, lines, references, summary, payment, transport
// documents and totals cleared, the number 0, the buyer emptied. The seller, the document
// kind, the date, the attachment and the second welfare fund stay.
void azzeradatifattura(StatoFattura& s);
void nuovafattura(StatoFattura& s);

// A check box or option set by program: an unticked group is emptied, deferred VAT and split
// payment never stand ticked together (deferred VAT wins), and the company option wins over
// the person option.
void applicaregole(StatoFattura& s);
// The click of Check3, Check4, Check5, Check5w, Check750, Check10 or Check10x (by name), the
// box already showing its new state.
void cliccaspunta(StatoFattura& s, const QString& nome);

// The line being typed: its amount from quantity, price and percentage.
void calcolaimportoriga(StatoFattura& s);
bool inseriscirigafattura(StatoFattura& s);
// riga: the first selected row, -1 for none.
bool variarigafattura(StatoFattura& s, int riga);
bool eliminarigafattura(StatoFattura& s, int riga);
void caricarigafattura(StatoFattura& s, int riga);

// The VAT summary.
void proponiiva(StatoFattura& s);
bool inserisciriepilogo(StatoFattura& s);
bool variariepilogo(StatoFattura& s, int riga);
bool eliminariepilogo(StatoFattura& s, int riga);
void caricarigariepilogo(StatoFattura& s, int riga);
bool caricariepilogo(StatoFattura& s);
void calcolatotaliriepilogo(StatoFattura& s);
void calcolatotalefattura(StatoFattura& s);

// Withholding, stamp duty and the welfare funds (cassa 0 the first, 1 the second).
void cambioritenuta(StatoFattura& s);
void cambiobollo(StatoFattura& s);
void uscitacontributo(StatoFattura& s, int cassa);
void uscitaaliquotacontributo(StatoFattura& s, int cassa);

// The reference lists of page 4 and the transport documents.
enum class Riferimenti { Ordine, Contratto, Convenzione, Collegate };
void inserisciriferimento(StatoFattura& s, Riferimenti quale);
bool eliminariferimento(StatoFattura& s, Riferimenti quale, int riga);
bool inserisciddt(StatoFattura& s);
bool eliminaddt(StatoFattura& s, int riga);

// The payment details.
bool inseriscipagamento(StatoFattura& s);
bool eliminapagamento(StatoFattura& s, int riga);

// The code tables of the invoice window's drop-down lists, entries in the order the lists show
// them. The invoice file takes each entry's code: the last four characters of a document kind,
// the text before the first blank of a natura, the first two or four characters of the others.
#pragma once

#include <QString>
#include <QStringList>

const QStringList& regimifiscali();       // Combo1, RF01 to RF19
const QStringList& sociounico();          // Combo2
const QStringList& statoliquidazione();   // Combo3
const QStringList& tipidocumento();       // Combo4, TD01 to TD06
const QStringList& tipiritenuta();        // Combo5
const QStringList& casseprevidenza();     // Combo6, Combo6w
const QStringList& nature();              // Combo7, Combo7w, Combo8, Combo10
const QStringList& tipiriga();            // Combo9
const QStringList& condizionipagamento(); // Combo11
const QStringList& modalitapagamento();   // Combo12
const QStringList& soggettoemittente();   // Combo13

// The code of a natura entry: its text before the first blank ("N2.1", "N4"), "" for none.
QString codicenatura(const QString& natura);
// The document kind is a credit note: the entry's text ends with "TD04".
bool notadicredito(int tipodocumento);

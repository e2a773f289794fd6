// The labels' computation without the window: the text of each label, the names list, the
// labels of a print and their layout on the page surface, one cell a label.
#pragma once

#include "parties/anagrafica.h"
#include "parties/eti.h"
#include "printing/superficie.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

struct RecPc;

// The whole part of a typed number, with a decimal comma or point; 0 when it is none.
int parteintera(const QString& testo);

// The labels one print may hold.
inline constexpr int massimoetichette = 20000;

// Lengths handed to the surface: millimetres at 56.7 twips, inches at 1440.
inline constexpr double twipsmm = 56.7;

// The typed label: the five lines, empty ones included, joined by a carriage return.
QString testoetichetta(const std::array<QString, 5>& righe);
// An account's label: name, the second name line when it is not empty, address, then postcode,
// city and province, a blank between each (kept when the province is empty).
QString testoetichetta(const RecPc& conto);

// An item of the names list: name and address in 31 columns each (longer ones cut to 30 and
// a blank), the city, 50 blanks and the five-character code; every "&" doubled. The code
// stays the last five characters.
QString vocenominativo(const RecPc& conto, const QString& codice);
QString codicedavoce(const QString& voce);
// Every client or supplier of the chart, in name order, as items of the names list.
QStringList vocinominativi(Parte parte);

// The labels of the listed accounts, read by code, copie each one after another; an account
// that cannot be read gives none. Nothing when they would be more than massimoetichette.
std::optional<QStringList> raccoltaetichette(const QStringList& codici, int copie);

// Font, paper height and margins of the layout on the surface; the paper width stays.
void impostafoglio(Superficie& superficie, const LayoutEtichette& layout);
// One sheet with the typed label in every cell and all borders, kept for the preview.
void anteprimaetichette(Superficie& superficie, const LayoutEtichette& layout);
// The labels over as many sheets as they need, one sheet a page, sent to the printer as the
// document ends. No labels: an empty document.
void stampaetichette(Superficie& superficie, const QString& titolo, const LayoutEtichette& layout,
                     const QStringList& etichette);

// Why the layout cannot be printed, in the words the window shows; "" when it can: the custom
// paper needs its height, the sheet its columns and rows.
QString erroreetichette(const LayoutEtichette& layout);
// The labels of one print: the typed label copie times (manuali), or the labels of the listed
// accounts as raccoltaetichette gives them.
std::optional<QStringList> etichettedastampare(const LayoutEtichette& layout, bool manuali,
                                               const QStringList& codici, int copie);

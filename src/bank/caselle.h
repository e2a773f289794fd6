// What the bank windows share: the date boxes with the working year's mask, the account boxes
// with their code table, the movement grids.
#pragma once

#include "bank/conti.h"

#include <QString>
#include <functional>
#include <vector>

class QComboBox;
class QLineEdit;
class QTableWidget;
class QWidget;
struct RigaMovimento;

// A date box of the bank windows. When mascheraentrata, entering it puts mascheradata in it
// whatever it held. Leaving it while it shows a mask fills it with vuota(); then uscita runs.
void installadatabanca(QLineEdit* casella, bool mascheraentrata, std::function<QString()> vuota,
                       std::function<void()> uscita = {});
// Sets the box to mascheradata.
void mettimascheradata(QLineEdit* casella);
// The box's text as the date checks take it: the mask's blanks shown as "_".
QString testodatabanca(const QLineEdit* casella);

// The two boxes of a date range, checked in order; on a refusal (told by the check) the focus
// goes back into that box when rimetti. The dates as yyyymmdd.
bool leggiintervallo(QLineEdit* primo, QLineEdit* secondo, bool rimetti, QString& dal, QString& al);

// An account box: editable, fixed pitch, filled with the accounts' descriptions.
QComboBox* creacomboconti(QWidget* genitore, const char* nome);
void riempicomboconti(QComboBox* combo, const std::vector<VoceConto>& conti);
// The code of the entry whose text the box holds; "" when the text is not an entry.
QString codicescelto(const QComboBox* combo, const std::vector<VoceConto>& conti);

// The grid of the movement views, with the Riferimento column when asked for.
QTableWidget* creagrigliamovimenti(QWidget* genitore, bool riferimento);
// Fills it; the movements of one day show their date once.
void riempigrigliamovimenti(QTableWidget* griglia, const std::vector<RigaMovimento>& righe,
                            bool riferimento);

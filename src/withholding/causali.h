// The causal codes of the single certification: one table shared by the withholding register's
// windows and the certification, each code offered as an entry whose first two characters hold
// it (a one-letter code followed by two blanks, a two-character code by one).
#pragma once

#include <QString>
#include <QStringList>

class QComboBox;
class QWidget;

// The lists that show the table differ only at their head and in the year of entry W.
enum class ElencoCausali {
    Registrazione,   // the 27 entries alone
    Visualizzazione, // a single blank first: every code
    Certificazione,  // an empty entry first, W for the later year
};

// The entries of the list, in the table's order.
QStringList vocicausali(ElencoCausali elenco);
// The entry chosen when the list's window opens.
int vocecausaleiniziale(ElencoCausali elenco);
// The code an entry stands for: its first two characters with the blanks removed ("" for the
// heads of the view and certification lists).
QString codicecausale(const QString& voce);

// The causal list, filled and on its opening entry: it takes the width its window gives it and
// each entry, the chosen one too, is read whole in its tip.
QComboBox* creacombocausali(QWidget* genitore, const char* nome, ElencoCausali elenco);

// The window "Ricerca cliente/fornitore": clients or suppliers whose name, second name line,
// address, city, VAT number or tax code matches a pattern with wildcards; a double click opens
// the card of the one chosen.
#pragma once

#include "parties/anagrafica.h"

#include <QStringList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;

// The whole text against the whole pattern, character by character: "*" any run (also none),
// "?" any one character, "#" one digit 0-9, "[list]" one character of the list (ranges as
// "A-C"; "-" first or last is itself), "[!list]" one character not in it, "[]" nothing at all;
// any other character itself, case included (callers upper-case both sides). A pattern with
// a "[" that is never closed, or a range written backwards, matches no text.
bool corrispondemodello(const QString& testo, const QString& modello);

// The result line of an entry: name in 31 columns, address in 31, city in 26, VAT number in
// 12, tax code in 17, each cut to its column; then every "&" doubled.
QString rigatrova(const RecPc& conto);

// Every entry of the party's kind, in the order of the kind index, of which one of the six
// searched fields matches the pattern, both in capitals. An engine failure ends the search
// with the lines found so far.
QStringList trovaanagrafiche(const QString& modello, Parte parte);

class TROVA : public QWidget {
    Q_OBJECT
public:
    explicit TROVA(QWidget* parent = nullptr);

    QLabel* Label1;
    QLineEdit* text1;
    QRadioButton *Option1, *Option2;
    QLabel *Label3, *Label2;
    QListWidget* List1 = nullptr;

    // The focus-leave handling of the pattern box.
    void cerca();
    // The double click in the list.
    void aprischeda();

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
};

// The boxes the purchase registration windows have in common: the registration and document
// dates, the protocol with its proposal and check, the VAT of a row from its code, the grey
// computed boxes and the digit filter.
#pragma once

#include "common/importi.h"
#include "common/money.h"
#include "purchasereg/registrazione.h"

#include <QString>
#include <functional>
#include <span>

class QEvent;
class QGridLayout;
class QLineEdit;
class QObject;
class QWidget;

// A date box's text: what it shows while it has its mask, else its text.
QString testodatacasella(const QLineEdit* casella);
// An empty date, the working year's empty date or the empty mask.
bool datacasellavuota(const QString& data);

// Computed boxes: read-only on a light grey background.
void casellagrigia(QLineEdit* casella);
// A double click unlocks a VAT box for good: white, writable, a Tab stop.
void sbloccaiva(QLineEdit* casella);
// Only digits and Backspace reach the box; another printable key beeps (true: swallowed).
bool solocifre(QEvent* evento);

// The registration date left: today's date for an empty one, the working-year check (the focus
// back on failure), then the journal's print warning.
void uscitadataregistrazione(QLineEdit* text1);
// The document date: the mask and the empty date on entry (a revision keeps the date shown);
// on leaving, an empty one takes the registration date, then the date check.
void entratadatadocumento(QLineEdit* text3, bool mantienidata = false);
void uscitadatadocumento(QLineEdit* text3, const QLineEdit* text1);
// The protocol: the series "prot1" proposes its next number on every entry; on leaving, a
// protocol already in the purchase register is refused ("Protocollo già registrato"), else the
// register's print warning for the registration date. The rows of the registration escludi
// (a revision's own) do not count.
void entrataprotocollo(QLineEdit* text7);
void uscitaprotocollo(QLineEdit* text7, const QLineEdit* text1, const QString& escludi = {});

// A row's VAT when its code box is left, by the purchase rules: an empty code empties the VAT;
// an unknown code beeps and takes the focus back, changing nothing; a non-deductible code says
// "Iva indetraibile" and keeps its full VAT; a rate-0 code shows its description and empties the
// VAT. Answers how the code went (Rifiutato also while a refused box takes the focus back).
EsitoIva uscitacodiva(QLineEdit* codiva, const QLineEdit* imponibile, QLineEdit* importoiva);

// The row's VAT and then totali follow its taxable amount and its code at each key, so that a
// save by its Alt key stores what is shown: in silence (what a code says is said when its box is
// left), a code not known keeping the VAT shown; a VAT typed in its unlocked box stays, and
// totali follow it as it is typed.
void seguiimponibile(QLineEdit* imponibile, const QLineEdit* codiva, QLineEdit* importoiva,
                     std::function<void()> totali);

// An amount box's value (an empty or unreadable box counts 0) and the text a computed amount
// box shows.
Importo valorecasella(const QLineEdit* casella);
QString testocalcolato(Importo importo);

// One row's boxes, named "controp(r)", "imponibile(r)", "codiva(r)" and "importoiva(r)"; the VAT
// box grey and out of the tab order until a double click unlocks it. Without conto the row has
// no account box.
struct CaselleRiga {
    QLineEdit* conto = nullptr;
    QLineEdit* imponibile = nullptr;
    QLineEdit* codiva = nullptr;
    QLineEdit* iva = nullptr;
};
CaselleRiga creacaselleriga(QWidget* finestra, int riga, bool conto = true);
// Lays the row out in line riga + 1 of griglia: the first row's column headings ("Conto",
// "Imponibile", "Codice iva", "Importo iva") are its captions, the later rows are named.
void disponiriga(QWidget* finestra, QGridLayout* griglia, int riga, const CaselleRiga& caselle);

// The totals of the rows' boxes.
TotaliRighe totalicaselle(std::span<QLineEdit* const> imponibili, std::span<QLineEdit* const> iva);

// The head boxes and the rows of a purchase window.
struct CaselleAcquisto {
    QLineEdit* text1 = nullptr; // "Data reg.:"
    QLineEdit* text2 = nullptr; // "N. fattura:"
    QLineEdit* text3 = nullptr; // "Data fatt.:"
    QLineEdit* text5 = nullptr; // "Fornitore:"
    QLineEdit* text6 = nullptr; // "Totale:"
    QLineEdit* text7 = nullptr; // "Protocollo:"
    std::span<QLineEdit*const> controp, imponibile, codiva, importoiva;
};
// The purchase as the boxes hold it (no payment; a row without an account box has none).
FatturaAcquisto fatturadacaselle(const CaselleAcquisto& caselle);
// The box of the field a check refused, null when none.
QLineEdit* casellacampo(const CaselleAcquisto& caselle, CampoAcquisto campo, int riga);

// Entering and leaving the registration date, the document date and the protocol (the date is
// kept once after a save: mantienidata). False when the box is none of them.
bool fuocotestata(const CaselleAcquisto& caselle, QObject* casella, bool entra, bool& mantienidata);

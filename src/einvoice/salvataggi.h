// The saved invoices: the window's invoice kept as twelve text files in the "Dati" folder of
// the company and year, named after the invoice number, and the chooser ELAPRIFE that lists
// them.
#pragma once

#include "einvoice/statofattura.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <optional>

class QListWidget;
class QPushButton;

// "0" and the invoice number in at least five digits: 7 -> "000007".
QString chiavefattura(const StatoFattura& s);
// The twelve names for a key, in the order they are written and read.
QStringList nomisalvataggio(const QString& chiave);
// The folder of the saved invoices.
QString cartellasalvataggi();

// "Salva": the refusal of number 0, the overwrite question, the twelve files all or none, and
// "Operazione effettuata". False when nothing was written.
bool salvadatifattura(const StatoFattura& s);

// Reads the twelve files of a key into s: what the files do not keep is first put back as at
// opening, the check-box rules run at the end. Answers the names of the files missing or
// short; none, with s as it was, when a list cell or a box holds an amount that does not read
// as the boxes show amounts ("1.234,56") or a code that is not on its list (told, style 48).
std::optional<QStringList> leggidatifattura(StatoFattura& s, const QString& chiave);
// The first such fault of an invoice, as the refusal names it; "" for none.
QString difettosalvato(const StatoFattura& s);

// "Apri": the chooser, the question, the read. nullopt when nothing changed, else the names of
// the files missing or short.
std::optional<QStringList> caricadatifattura(StatoFattura& s, QWidget* genitore);
// What the load says at its end, once the window shows the invoice.
void avvisocaricamento(const StatoFattura& s, const QStringList& mancanti);

// The keys of the saved invoices of the company and year, by invoice number; nullopt, with why
// for the user in errore, when the user would not wait for another's save of one.
std::optional<QStringList> fatturesalvate(QString* errore = nullptr);

// The chooser of the saved invoices: the numbers; the key chosen goes into valorepassato.
class ELAPRIFE : public QDialog {
    Q_OBJECT
public:
    explicit ELAPRIFE(QWidget* parent = nullptr);

    // "" when the saved invoices are listed; else why not, and the chooser is not to be shown.
    const QString& errore() const { return errore_; }

    QListWidget* List1;
    QPushButton* Command1; // "&Apri"
    QPushButton* Command2; // "&Annulla"

private:
    void scegli();
    QStringList chiavi_;
    QString errore_;
};

// The windows "Scheda cliente" and "Scheda fornitore": one account shown without changes, with
// its due dates (all, unpaid or paid) and, for a client, the documents issued to it.
#pragma once

#include "common/money.h"
#include "parties/anagrafica.h"

#include <QStringList>
#include <QUrl>
#include <QWidget>

class CasellaNome;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QTabWidget;
class QTextEdit;
struct RecSd;
struct RecSf;
struct RecXx;

enum class FiltroScadenze { Tutte, NonPagate, Pagate };

// One due-date line in fixed columns. A value longer than its column is shown whole and
// pushes the columns after it.
QString rigascadenzacliente(const RecSd& scadenza);
QString rigascadenzafornitore(const RecSf& scadenza);

// The lines of one issued document: invoice, credit note, proforma, each when numbered.
QStringList righedocumentoscheda(const RecXx& documento);

struct ScadenzeParte {
    QStringList righe;
    Importo totale; // of the listed amounts
};
// The account's due dates from "sd" (client) or "sf" (supplier) in due-date order; the
// archive is open only meanwhile. A failing read ends the list.
ScadenzeParte scadenzeparte(Parte parte, const QString& codice, FiltroScadenze filtro);

// The lines of every document of "xx" issued to the client of that code.
QStringList documenticliente(const QString& codice);

// The e-mail address as the card shows it: characters 1 to 24, then 25 to 40.
struct EmailScheda {
    QString prima, seconda;
};
EmailScheda dividiemail(const QString& email);
// The "mailto:" link of the two shown pieces; the text is the address only, never a query.
QUrl indirizzoemail(const QString& prima, const QString& seconda);

class SchedaParte : public QWidget {
    Q_OBJECT
public:
    Parte parte() const { return parte_; }

    QTabWidget* TabPro1;
    QLineEdit* text1; // the name box
    CasellaNome* casella1;
    // "Anagrafica"
    QLabel *Label1, *Label2, *Label5, *Label8, *Label9, *Label7, *Label13, *Label17;
    QLabel *Label25, *Label27, *Label29, *Label41, *Label41A;
    // "Scadenze"
    QRadioButton *Option1, *Option2, *Option3;
    QLabel* label14;
    QListWidget* List2;
    QLabel *Label18, *Label83;
    // "Note"
    QTextEdit* RichTextBox1 = nullptr;
    // "Documenti" (client only; null for a supplier)
    QListWidget* List1 = nullptr;
    // "Dati per rit. d'acconto" (supplier only; null for a client)
    QLabel *Label35 = nullptr, *Label37 = nullptr, *Label45 = nullptr, *Label201 = nullptr,
           *Label202 = nullptr, *Label203 = nullptr, *Label38 = nullptr, *Label43 = nullptr,
           *Label42 = nullptr, *Label44 = nullptr;

    // The focus-leave handling of the name box.
    void carica();
    // The due-date list for the chosen option.
    void riempiscadenze();
    void apriemail();

protected:
    SchedaParte(Parte parte, const char* nome, const QString& titolo, const QString& etichetta,
                QWidget* parent);
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    // The entry of the name box's exact name and of the card's kind; beep and focus back
    // on the box when there is none.
    bool leggiconto(RecPc& conto, QString& codice);
    void riempidocumenti();
    void rifiuta();

    Parte parte_;
};

class VISCLI : public SchedaParte {
    Q_OBJECT
public:
    explicit VISCLI(QWidget* parent = nullptr)
        : SchedaParte(Parte::Cliente, "VISCLI", QStringLiteral("Scheda cliente"),
                      QStringLiteral("Cliente"), parent) {}
};

class visforn : public SchedaParte {
    Q_OBJECT
public:
    explicit visforn(QWidget* parent = nullptr)
        : SchedaParte(Parte::Fornitore, "visforn", QStringLiteral("Scheda fornitore"),
                      QStringLiteral("Fornitore"), parent) {}
};

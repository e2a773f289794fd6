// The document on screen, as the issue and revision windows show it: the kind, number, date
// and client, the fifty description lines in their scrolling panel, the five amount rows with
// the totals, the split payment and separate series, the print layout and the copies. The
// windows add their own boxes and buttons below it.
#pragma once

#include "documents/documento.h"
#include "documents/registradocumento.h"
#include "salesreg/grigliavendita.h"

#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QScrollArea;
class QVBoxLayout;

class DocumentoVideo : public QWidget {
    Q_OBJECT
public:
    explicit DocumentoVideo(QWidget* parent = nullptr);

    QRadioButton* Option1; // "Fattura/parcella"
    QRadioButton* Option2; // "Nota di credito"
    QRadioButton* Option3; // "Fattura/nota proforma"
    QRadioButton* Option4; // "D.D.T."
    QLineEdit* text1;      // "Numero:"
    QLabel* Label1;        // its caption
    QLineEdit* text2;      // "Data:"
    QLineEdit* text3;      // "Cliente"
    QLabel* Label10;       // the client's second name line
    QLabel* Label11;       // address
    QLabel* Label12;       // CAP and city
    QLabel* LabelEmail;    // not shown
    QCheckBox* Check9;     // "Split payment iva"
    QCheckBox* Check15;    // "Registro sezionale separato "
    // Lines 1 to 50 (position 0 unused).
    std::array<QLineEdit*, lineedocumento + 1> Des{};
    std::array<QLineEdit*, lineedocumento + 1> Importo{};
    std::array<QComboBox*, lineedocumento + 1> ComboX{};
    QScrollArea* vsViewPort1;
    GrigliaVendita* righe; // controp, imponibile, codiva, importoiva ... text6, xxTotIva
    QLineEdit* text6;
    QLineEdit* xxTotIva;
    QComboBox* Combo66; // "Modulo di stampa"
    QComboBox* Combo3;  // "N. copie"
    // Where a window puts its own boxes, between the totals and the layout.
    QVBoxLayout* zonafinestra;

    TipoDocumento tipo() const;
    void sceglitipo(TipoDocumento tipo);
    // The document as its boxes hold it (the collection is the window's).
    DatiDocumento dati() const;
    // Shows the emptied account boxes of rows 1 to 4.
    void mostraconti(const DatiDocumento& documento);

    // Empties lines, rows, client, total and split payment; kind, number, date, separate
    // series, layout and copies stay. The last client is forgotten, so naming it again fills
    // its defaults again.
    void puliscidocumento();
    // Taxable of rows 0 and 1 from the lines, their VAT, the totals; battendo, while a line is
    // typed, checks no code.
    void sommarighe(bool battendo = false);
    // Row k's VAT from its code; a refused code beeps and takes the focus back. False then.
    bool calcolaivariga(int k);
    void calcolatotali();

    // The check of the client box: its data lines, and, when the client differs from the one
    // last accepted, the company's then the client's remembered rows and the invoice layout.
    // False when the name is no client's (beep, focus back). Without predefiniti only the data
    // lines are shown again, and a name no longer valid only empties them.
    bool controllacliente(bool predefiniti = true);
    // What the issue and revision windows do alike with their document. "&Nuovo doc.": emptied,
    // the number box open again and focused.
    void nuovodocumento();
    // "&Stampa": the stored document of that key in the copies of "N. copie"; true when every
    // copy went.
    bool stampacopie(const QString& chiave);
    // A refused registration puts the focus on the box the refusal names.
    void fuocorifiuto(const RisultatoDocumento& risultato);
    // The window holding the piece: coming back to it (or to its frame in the main window)
    // refreshes the client's data lines without filling defaults.
    void seguifinestra(QWidget* finestra);

    // The client in the box counts as the one last accepted: passing through the box with it
    // unchanged fills no remembered rows over a document loaded into the boxes.
    void ricordacliente();
    // The company's remembered rows and the invoice layout.
    void caricapredefiniti();
    void caricapredefiniticliente(const QString& codice);
    // The layouts of "modulo2", the first one chosen.
    void caricamoduli();

    // Opening: 1 while the lists are loaded; sommarighe does nothing meanwhile.
    int caricamentoincorso = 0;

signals:
    void tiposcelto(TipoDocumento tipo);
    void pulito();

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void attivata();
    void lasciaimporto(int n, Qt::FocusReason motivo);
    void lasciatipo(int n);
    void camminalinee(int n, int tasto);
    void sezionale(bool spuntato);
    void modulodeltipo(TipoDocumento tipo);
    void abilitarighe(bool abilitate);

    FuocoCasella fuoco_;
    QString ultimocliente_;
    QWidget* finestra_ = nullptr;
};

// The window "Registrazione fattura/parcella": issued invoices and fee notes into the sales VAT
// register, one after the other, optionally collected at once in cash or into a bank account.
// Its variant mcCV registers credit notes: no collection, amounts negated in the register.
#pragma once

#include "salesreg/grigliavendita.h"

#include <QStringList>
#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class mcfv : public QWidget {
    Q_OBJECT
public:
    explicit mcfv(QWidget* parent = nullptr);

    QLineEdit* text1; // "Data reg.:"
    QLineEdit* text2; // "N. fattura:" ("Numero:")
    QLineEdit* text3; // "Data fattura:" ("Data nota cr.:")
    QLineEdit* text5; // "Cliente:"
    // The amount rows: controp, imponibile, codiva, importoiva, PercPrev, importoPrev, PercRA,
    // importoRA, with text6, xxTotImp and xxTotIva.
    GrigliaVendita* righe;
    QLineEdit* text6;
    QLineEdit* xxTotImp;
    QLineEdit* xxTotIva;
    // The collection; a credit note window has none of these (null).
    QCheckBox* Check99 = nullptr;    // "Registrazione contestuale incasso"
    QRadioButton* Option5 = nullptr; // "Contanti"
    QRadioButton* Option6 = nullptr; // "Conto corrente"
    QComboBox* combo4 = nullptr;     // the bank account of the collection
    QCheckBox* Check9;               // "Split payment iva"
    QCheckBox* Check15;              // "Registra in registro sezionale separato "
    QPushButton* command1;           // "&Registra"
    QPushButton* Command2;           // "&Annulla"
    // Never shown and without a handler: the sales VAT archive exists from the company's
    // creation. Null in the credit note window.
    QPushButton* Command3 = nullptr;

    // The codes of the bank accounts, in the order of combo4's entries.
    const QStringList& codicibanche() const { return codicibanche_; }

    // The document as the save reads it from the boxes.
    FatturaVendita fattura() const;
    void registra();

protected:
    mcfv(QWidget* parent, bool notacredito);
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void caricabanche();
    void entratadataregistrazione();
    void uscitadataregistrazione();
    void uscitanumero();
    void entratadatadocumento();
    void uscitadatadocumento();
    void uscitacliente();
    void svuota();

    const bool notacredito_;
    QStringList codicibanche_;
    FuocoCasella fuoco_;
};

// The window "Registrazione nota credito".
class mcCV : public mcfv {
    Q_OBJECT
public:
    explicit mcCV(QWidget* parent = nullptr) : mcfv(parent, true) {}
};

// The bank accounts of "cc" in description order, without the cash account: their
// descriptions and codes.
struct BancheIncasso {
    QStringList descrizioni;
    QStringList codici;
};
BancheIncasso leggibanche();

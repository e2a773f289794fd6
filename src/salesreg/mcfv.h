// The window "Registrazione fattura/parcella": issued invoices and fee notes into the sales VAT
// register, one after the other, optionally collected at once in cash or into a bank account.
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
    QLineEdit* text2; // "N. fattura:"
    QLineEdit* text3; // "Data fattura:"
    QLineEdit* text5; // "Cliente:"
    // The amount rows: controp, imponibile, codiva, importoiva, PercPrev, importoPrev, PercRA,
    // importoRA, with text6, xxTotImp and xxTotIva.
    GrigliaVendita* righe;
    QLineEdit* text6;
    QLineEdit* xxTotImp;
    QLineEdit* xxTotIva;
    QCheckBox* Check99;    // "Registrazione contestuale incasso"
    QRadioButton* Option5; // "Contanti"
    QRadioButton* Option6; // "Conto corrente"
    QComboBox* combo4;     // the bank account of the collection
    QCheckBox* Check9;     // "Split payment iva"
    QCheckBox* Check15;    // "Registra in registro sezionale separato "
    QPushButton* command1; // "&Registra"
    QPushButton* Command2; // "&Annulla"
    // Never shown and without a handler: the sales VAT archive exists from the company's
    // creation.
    QPushButton* Command3;

    // The codes of the bank accounts, in the order of combo4's entries.
    const QStringList& codicibanche() const { return codicibanche_; }

    // The document as the save reads it from the boxes.
    FatturaVendita fattura() const;
    void registra();

protected:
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

    QStringList codicibanche_;
    FuocoCasella fuoco_;
};

// The bank accounts of "cc" in description order, without the cash account: their
// descriptions and codes.
struct BancheIncasso {
    QStringList descrizioni;
    QStringList codici;
};
BancheIncasso leggibanche();

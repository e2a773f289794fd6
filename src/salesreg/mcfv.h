// The window "Registrazione fattura/parcella": issued invoices and fee notes into the sales VAT
// register, one after the other, optionally collected at once in cash or into a bank account.
// Its variant mcCV registers credit notes: no collection, amounts negated in the register. The
// revision windows mcfv2 and mccv2 (modal) load a registration by chiavericerca and replace or
// delete it.
#pragma once

#include "salesreg/grigliavendita.h"
#include "salesreg/revisione.h"

#include <QDialog>
#include <QStringList>
#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class mcfv : public QDialog {
    Q_OBJECT
public:
    explicit mcfv(QWidget* parent = nullptr);

    enum class Variante { Fattura, NotaCredito, Revisione, RevisioneNota };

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
    // A revision window whose registration could not be taken back (told to the user).
    bool rifiutata() const { return rifiutata_; }

protected:
    mcfv(QWidget* parent, Variante variante);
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
    void carica();
    void elimina();

    const bool notacredito_;
    const bool inrevisione_;
    bool rifiutata_ = false;
    Revisione revisione_;
    QStringList codicibanche_;
    FuocoCasella fuoco_;
};

// The window "Registrazione nota credito".
class mcCV : public mcfv {
    Q_OBJECT
public:
    explicit mcCV(QWidget* parent = nullptr) : mcfv(parent, Variante::NotaCredito) {}
};

// "Revisione fattura/parcella" and "Revisione nota credito": the registration of chiavericerca.
class mcfv2 : public mcfv {
    Q_OBJECT
public:
    explicit mcfv2(QWidget* parent = nullptr) : mcfv(parent, Variante::Revisione) {}
};
class mccv2 : public mcfv {
    Q_OBJECT
public:
    explicit mccv2(QWidget* parent = nullptr) : mcfv(parent, Variante::RevisioneNota) {}
};

// The bank accounts of "cc" in description order, without the cash account: their
// descriptions and codes.
struct BancheIncasso {
    QStringList descrizioni;
    QStringList codici;
};
BancheIncasso leggibanche();

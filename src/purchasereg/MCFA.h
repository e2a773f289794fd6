// The window "Registrazione fattura acquisto": received purchase invoices into the purchase VAT
// register, one after the other, optionally paid at once from the cash or a bank account.
#pragma once

#include "purchasereg/caselleacquisto.h"
#include "purchasereg/indetraibile.h"
#include "purchasereg/registrazione.h"
#include "salesreg/grigliavendita.h"

#include <QStringList>
#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class MCFA : public QWidget {
    Q_OBJECT
public:
    explicit MCFA(QWidget* parent = nullptr);

    QLineEdit* text1; // "Data reg.:"
    QLineEdit* text2; // "N. fattura:"
    QLineEdit* text3; // "Data fatt.:"
    QLineEdit* text5; // "Fornitore:"
    QLineEdit* text7; // "Protocollo:"
    std::array<QLineEdit*, righeacquisto> controp{};
    std::array<QLineEdit*, righeacquisto> imponibile{};
    std::array<QLineEdit*, righeacquisto> codiva{};
    std::array<QLineEdit*, righeacquisto> importoiva{};
    QLineEdit* text6; // "Totale:"
    QLineEdit* xxTotImp;
    QLineEdit* xxTotIva;
    QComboBox* Combo1;     // "Pagamento:"
    QCheckBox* Check9;     // "Registrazione contestuale pagamento"
    QRadioButton* Option5; // "Contanti"
    QRadioButton* Option6; // "Conto corrente"
    QComboBox* combo4;     // the bank account of the payment
    QPushButton* command1; // "&Registra"
    QPushButton* Command2; // "&Annulla"
    // Never shown and without a handler: the purchase VAT archive exists from the company's
    // creation.
    QPushButton* Command3;
    // The second step, the non-deductible VAT posted as a cost of its own.
    QWidget* secondopasso;
    QLineEdit* text50;     // "Conto:"
    QLineEdit* text60;     // "Importo:"
    QLineEdit* text200;    // "Causale:"
    QPushButton* Command5; // "&Registra"
    QPushButton* Command6; // "&Annulla"

    // The codes of the bank accounts, in the order of combo4's entries.
    const QStringList& chiaviconticorrenti() const { return chiaviconticorrenti_; }

    FatturaAcquisto fattura() const;
    void registra();
    void calcolatotali();
    void memorizzapredefiniti();
    void salvapagamentofornitore();
    void registraindetraibile();

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    CaselleAcquisto caselle() const;
    void uscitafornitore();
    void uscitaconto(int riga);
    void uscitacodiva(int riga);
    void svuota();
    // The invoice fields while the second step is shown.
    void abilitafattura(bool abilitata);

    QStringList chiaviconticorrenti_;
    FuocoCasella fuoco_;
    bool mantienidata_ = false;
    PostaIndetraibile posta_; // the invoice the second step posts for
};

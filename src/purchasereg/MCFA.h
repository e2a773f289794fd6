// The window "Registrazione fattura acquisto": received purchase invoices into the purchase VAT
// register, one after the other, optionally paid at once from the cash or a bank account.
// Its variants: MCCA registers supplier credit notes (stored negated, never paid at once) and
// MCFAW invoices by VAT code only (no accounts); the revision windows MCFA2, MCCA2 and MCFAW2
// (modal) load a registration by chiavericerca and replace or delete it. Controls a variant
// lacks are null.
#pragma once

#include "purchasereg/caselleacquisto.h"
#include "purchasereg/indetraibile.h"
#include "purchasereg/registrazione.h"
#include "purchasereg/revisione.h"
#include "salesreg/grigliavendita.h"

#include <QDialog>
#include <QStringList>
#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class MCFA : public QDialog {
    Q_OBJECT
public:
    explicit MCFA(QWidget* parent = nullptr);

    enum class Variante {
        Fattura,
        NotaCredito,
        SenzaConto,
        Revisione,
        RevisioneNota,
        RevisioneSenzaConto
    };

    QLineEdit* text1;                                // "Data reg.:"
    QLineEdit* text2;                                // "N. fattura:"
    QLineEdit* text3;                                // "Data fatt.:"
    QLineEdit* text5;                                // "Fornitore:"
    QLineEdit* text7;                                // "Protocollo:"
    std::array<QLineEdit*, righeacquisto> controp{}; // none by VAT code only
    std::array<QLineEdit*, righeacquisto> imponibile{};
    std::array<QLineEdit*, righeacquisto> codiva{};
    std::array<QLineEdit*, righeacquisto> importoiva{};
    QLineEdit* text6; // "Totale:"
    QLineEdit* xxTotImp;
    QLineEdit* xxTotIva;
    // The payment and the second step: only the invoice window has them.
    QComboBox* Combo1 = nullptr;     // "Pagamento:"
    QCheckBox* Check9 = nullptr;     // "Registrazione contestuale pagamento"
    QRadioButton* Option5 = nullptr; // "Contanti"
    QRadioButton* Option6 = nullptr; // "Conto corrente"
    QComboBox* combo4 = nullptr;     // the bank account of the payment
    QPushButton* command1;           // "&Registra"
    QPushButton* Command2;           // "&Annulla" ("&Elimina" in a revision)
    // Never shown and without a handler: the purchase VAT archive exists from the company's
    // creation.
    QPushButton* Command3 = nullptr;
    // The second step, the non-deductible VAT posted as a cost of its own.
    QWidget* secondopasso = nullptr;
    QLineEdit* text50 = nullptr;     // "Conto:"
    QLineEdit* text60 = nullptr;     // "Importo:"
    QLineEdit* text200 = nullptr;    // "Causale:"
    QPushButton* Command5 = nullptr; // "&Registra"
    QPushButton* Command6 = nullptr; // "&Annulla"

    // The codes of the bank accounts, in the order of combo4's entries.
    const QStringList& chiaviconticorrenti() const { return chiaviconticorrenti_; }

    FatturaAcquisto fattura() const;
    void registra();
    void calcolatotali();
    void memorizzapredefiniti();
    void salvapagamentofornitore();
    void registraindetraibile();
    // A revision window whose registration could not be taken back (told to the user): it
    // does not show.
    bool rifiutata() const { return rifiutata_; }
    int exec() override;

protected:
    MCFA(QWidget* parent, Variante variante);
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    CaselleAcquisto caselle() const;
    void uscitadataregistrazione();
    void entratadatadocumento();
    void uscitadatadocumento();
    void uscitafornitore();
    void entrataprotocollo();
    void uscitaprotocollo();
    void uscitaconto(int riga);
    void uscitacodiva(int riga);
    void svuota();
    void carica();
    void elimina();
    // The invoice fields while the second step is shown.
    void abilitafattura(bool abilitata);

    const TipoAcquisto tipo_;
    const bool inrevisione_;
    bool rifiutata_ = false;
    RevisioneAcquisto revisione_;
    QStringList chiaviconticorrenti_;
    FuocoCasella fuoco_;
    bool mantienidata_ = false;
    PostaIndetraibile posta_; // the invoice the second step posts for
};

// "Registrazione nota di credito fornitore".
class MCCA : public MCFA {
    Q_OBJECT
public:
    explicit MCCA(QWidget* parent = nullptr) : MCFA(parent, Variante::NotaCredito) {}
};

// "Registrazione fattura acquisto senza indicazione del conto ".
class MCFAW : public MCFA {
    Q_OBJECT
public:
    explicit MCFAW(QWidget* parent = nullptr) : MCFA(parent, Variante::SenzaConto) {}
};

// The revisions of the registration of chiavericerca.
class MCFA2 : public MCFA {
    Q_OBJECT
public:
    explicit MCFA2(QWidget* parent = nullptr) : MCFA(parent, Variante::Revisione) {}
};
class MCCA2 : public MCFA {
    Q_OBJECT
public:
    explicit MCCA2(QWidget* parent = nullptr) : MCFA(parent, Variante::RevisioneNota) {}
};
class MCFAW2 : public MCFA {
    Q_OBJECT
public:
    explicit MCFAW2(QWidget* parent = nullptr) : MCFA(parent, Variante::RevisioneSenzaConto) {}
};

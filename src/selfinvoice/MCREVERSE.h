// The windows "Registrazione fattura acquisto reverse charge" and "Registrazione fattura
// acquisto intracomunitaria": a purchase whose VAT the buyer integrates, typed with the
// self-invoice that the same registration writes into the sales VAT register. The two are one
// window but for their name and caption.
#pragma once

#include "purchasereg/caselleacquisto.h"
#include "salesreg/grigliavendita.h"
#include "selfinvoice/registrazionereverse.h"
#include "tables/ricerca.h"

#include <QWidget>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

constexpr int righeivareverse = righereverse + 1; // the purchase rows and the self-invoice's

class MCREVERSE : public QWidget {
    Q_OBJECT
public:
    enum class Genere { Reverse, Intracomunitaria };
    explicit MCREVERSE(QWidget* parent = nullptr, Genere genere = Genere::Reverse);

    QLineEdit* text1; // "Data reg.:"
    QLineEdit* text7; // "Protocollo:"
    QLineEdit* text2; // "N. fattura:"
    QLineEdit* text3; // "Data fatt.:"
    QLineEdit* text5; // "Fornitore:"
    QLineEdit* text6; // "Totale:"
    std::array<QLineEdit*, righereverse> controp{};
    std::array<QLineEdit*, righeivareverse> imponibile{};
    std::array<QLineEdit*, righeivareverse> codiva{};
    std::array<QLineEdit*, righeivareverse> importoiva{};
    QLineEdit* xxTotImp;
    QLineEdit* xxTotIva;
    QLabel* Label4;        // the "Iva vendite" separator
    QLineEdit* Text2x;     // "N. fattura:" of the self-invoice
    QLineEdit* Text5x;     // "Cliente:"
    QPushButton* command1; // "&Registra"
    QPushButton* Command2; // "&Annulla"

    AcquistoReverse acquisto() const;
    void registra();
    void calcolatotali();

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    CaselleAcquisto caselle() const;
    void uscitanome(QLineEdit* casella, GenereNome genere);
    void uscitacodiva(int riga);
    void uscitanumerovendita();
    void svuota();

    FuocoCasella fuoco_;
    bool mantienidata_ = false;
};

// The five amount rows of the sales registration windows (revenue, refund of expenses, two
// welfare-fund rows, withholding) with their totals: the boxes, their handlers and the totals
// kept up to date through the amount rules of common/importi.h.
#pragma once

#include "common/importi.h"
#include "salesreg/contiricordati.h"
#include "salesreg/registrazione.h"

#include <QObject>
#include <array>

class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

// Tells a box's own entering and leaving from the focus going to another window (a lookup, a
// message) and coming back; the first activation of the window enters the box it focuses.
class FuocoCasella {
public:
    bool proprio(QObject* casella, QEvent* evento);

    // A refused box takes the focus back once the event that left it is over. Meanwhile the
    // box the focus had gone to is not left by the user: it refuses nothing (two refused boxes
    // would otherwise take the focus from each other for ever). A button held down by the
    // click that left the box keeps the focus, so that its press is not cancelled.
    static void riporta(QWidget* casella);
    static bool inritorno();

private:
    QObject* sospesa_ = nullptr;
};

class GrigliaVendita : public QObject {
    Q_OBJECT
public:
    // The boxes are made in the window, in tab order, and laid out in griglia from riga on.
    GrigliaVendita(QWidget* finestra, QGridLayout* griglia, int riga);

    // Indexed by row; the boxes a row has not are null (PercPrev and importoPrev exist for
    // rows 2 and 3, PercRA and importoRA for row 4).
    std::array<QLineEdit*, righeimporti> controp{};
    std::array<QLineEdit*, righeimporti> imponibile{};
    std::array<QLineEdit*, righeimporti> codiva{};
    std::array<QLineEdit*, righeimporti> importoiva{};
    std::array<QLineEdit*, righeimporti> PercPrev{};
    std::array<QLineEdit*, righeimporti> importoPrev{};
    std::array<QLineEdit*, righeimporti> PercRA{};
    std::array<QLineEdit*, righeimporti> importoRA{};
    QLineEdit* text6 = nullptr; // "Totale fattura:"
    QLineEdit* xxTotImp = nullptr;
    QLineEdit* xxTotIva = nullptr;
    QLabel* etichettatotale = nullptr;

    // Totals and every computed amount from the boxes as they stand.
    void calcolatotali();
    // Puts remembered accounts, VAT codes and percentages into the rows that have them, then
    // brings the amounts up to date.
    void applicaconti(const ContiRicordati& conti);
    // After a stored document is loaded: a base of rows 2 to 4 that is the one the window
    // offers for the loaded amounts follows them from now on, as if offered here; any other
    // was typed and stays.
    void basicaricate();
    // The rows as the save reads them.
    std::array<RigaVendita, righeimporti> righe() const;
    // Empties every row and both totals.
    void svuota();

    // A double click on a row's VAT lets it be typed by hand (the sales windows); the document
    // windows compute it always.
    void impostaivamanuale(bool ammessa) { ivamanualeammessa_ = ammessa; }

    // The box of a row's field, for the focus after a refusal.
    QLineEdit* casella(CampoFattura campo, int riga) const;
    // Before a save: true, once it is said and the focus is on the base box, when a welfare-fund
    // or withholding row holds a percentage and no base the user left empty, which would be
    // saved as no contribution or no withholding.
    bool basemancante();

    // Box text for an amount: as an amount box shows it, nothing for zero.
    static QString testoimporto(Importo importo);

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void entrataimponibile(int riga);
    void uscitaimponibile();
    void uscitacodiva(int riga);
    void uscitaconto(int riga);
    ImportiDocumento importi() const;
    bool solocopia(size_t riga) const;
    // A percentage given to a row whose base is empty: the base is the one offered from now on.
    void basedallapercentuale(size_t riga);
    void scrivibase(size_t riga, Importo base);

    QWidget* finestra_;
    FuocoCasella fuoco_;
    std::array<bool, righeimporti> ivamanuale_{};
    // The bases of rows 2 to 4 that hold the base offered, untouched by the user since: they
    // follow the amounts it is computed from at each change, whichever way the focus moved.
    std::array<bool, righeimporti> proposta_{};
    std::array<Importo, righeimporti> copia_{};
    bool scrivendobase_ = false;
    bool ivamanualeammessa_ = true;
};

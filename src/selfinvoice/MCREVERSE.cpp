/*
 * Takes in a purchase of up to five rows together with its self-invoice, and hands both to
 * registrareverse in one call. The column arrays hold the purchase in rows 0 to 4 and the
 * self-invoice in the last row, whose taxable and VAT are filled from the purchase's sums. Checks
 * on single boxes run as the focus leaves them, through eventFilter or the signals of the name
 * boxes, and send the focus back when a value is not accepted. A successful save empties the
 * window for the next purchase but keeps the registration date; a refusal leaves what was typed
 * and moves the focus to the box concerned.
 */
#include "selfinvoice/MCREVERSE.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/chiusura.h"
#include "common/controlli.h"
#include "common/errori.h"
#include "common/importi.h"
#include "common/menupopup.h"
#include "common/messaggio.h"
#include "common/rec_iva.h"
#include "common/shared.h"
#include "common/stato.h"
#include "company/preparafinestra.h"
#include "purchasereg/caselleacquisto.h"
#include "salesreg/registrazione.h"
#include "tables/casellanome.h"
#include "tables/ricerca.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>
#include <vector>

namespace {

// Index 5, the last of the six elements of imponibile, codiva and importoiva. controp has only
// five elements, so this index must not be used on it.
const auto quinta = static_cast<size_t>(righereverse); // the self-invoice's row

// A computed box the user may still type into.
void grigiascrivibile(QLineEdit* casella) {
    // The read-only flag is cleared after the grey look is applied, so that it is off whatever
    // casellagrigia does with it.
    casellagrigia(casella);
    casella->setReadOnly(false);
}

// Qt gives the main key and the keypad key different codes, so both are compared.
bool invio(const QKeyEvent* tasto) {
    return tasto->key() == Qt::Key_Return || tasto->key() == Qt::Key_Enter;
}

} // namespace

// The kind changes only the caption and the object name. That name is also the key passed to
// installaguida at the end, so it must be set before that call.
MCREVERSE::MCREVERSE(QWidget* parent, Genere genere) : QWidget(parent) {
    const bool intra = genere == Genere::Intracomunitaria;
    setObjectName(intra ? QStringLiteral("MCINTRA") : QStringLiteral("MCREVERSE"));
    setWindowTitle(intra ? QStringLiteral("Registrazione fattura acquisto intracomunitaria")
                         : QStringLiteral("Registrazione fattura acquisto reverse charge"));

    auto* testata = new QGridLayout;
    text1 = creadata(this, "text1");
    text7 = creacasella(this, "text7", 5);
    text2 = creacasella(this, "text2", 16);
    text3 = creacasella(this, "text3", 10);
    text5 = creacasella(this, "text5", 30);
    text6 = creanumero(this, "text6", 7, 2, true);
    installaformatoimporto(text6);
    casellagrigia(text6);
    // The total is reached by a click only; Tab passes it by.
    text6->setFocusPolicy(Qt::ClickFocus);
    aggiungiriga(testata, 0, "Label1", QStringLiteral("Data reg.:"), text1);
    aggiungiriga(testata, 0, "Label7", QStringLiteral("Protocollo:"), text7, 2);
    aggiungiriga(testata, 1, "Label2", QStringLiteral("N. fattura:"), text2);
    aggiungiriga(testata, 1, "Label3", QStringLiteral("Data fatt.:"), text3, 2);
    aggiungiriga(testata, 2, "Label5", QStringLiteral("Fornitore:"), text5);
    aggiungiriga(testata, 2, "Label6", QStringLiteral("Totale:"), text6, 2);

    auto* righe = new QGridLayout;
    // Six passes: the first five build whole purchase rows, the last only the three boxes of the
    // self-invoice, which are laid out further down.
    for (int r = 0; r < righeivareverse; ++r) {
        const auto i = static_cast<size_t>(r);
        const CaselleRiga riga = creacaselleriga(this, r, r < righereverse);
        imponibile[i] = riga.imponibile;
        codiva[i] = riga.codiva;
        importoiva[i] = riga.iva;
        for (QLineEdit* c : {imponibile[i], codiva[i], importoiva[i]})
            c->installEventFilter(this);
        // Leaves before the account box is used: controp[5] would lie past the end of its array.
        // The totals callback and the row layout are skipped for the self-invoice as well.
        if (r == righereverse) break;
        seguiimponibile(riga.imponibile, riga.codiva, riga.iva, [this] { calcolatotali(); });
        controp[i] = riga.conto;
        controp[i]->installEventFilter(this);
        disponiriga(this, righe, r, riga);
        auto* conto = new CasellaNome(controp[i], GenereNome::Conti);
        // The box pointer is copied into the lambda, because the loop's variables are gone when
        // the signal arrives.
        connect(conto, &CasellaNome::uscita, this,
                [this, c = controp[i]] { uscitanome(c, GenereNome::Conti); });
    }
    xxTotImp = creanumero(this, "xxTotImp", 7, 2, true);
    xxTotIva = creanumero(this, "xxTotIva", 7, 2, true);
    for (QLineEdit* c : {xxTotImp, xxTotIva}) {
        casellagrigia(c);
        c->setFocusPolicy(Qt::NoFocus);
        c->setText(QStringLiteral("0,00"));
    }
    righe->addWidget(xxTotImp, righereverse + 1, 1);
    righe->addWidget(xxTotIva, righereverse + 1, 3);

    const QString trattini(62, QLatin1Char('-'));
    Label4 = new QLabel(trattini + QStringLiteral(" Iva vendite ") + trattini, this);
    Label4->setObjectName(QStringLiteral("Label4"));

    // The self-invoice: its number, then its client on the line of its VAT row.
    Text2x = creacasella(this, "Text2x", 5);
    Text5x = creacasella(this, "Text5x", 30);
    auto* vendite = new QGridLayout;
    aggiungiriga(vendite, 0, "Label2x", QStringLiteral("N. fattura:"), Text2x);
    const std::pair<const char*, QLineEdit*> titoli[] = {{"Imponibile", imponibile[quinta]},
                                                         {"Codice iva", codiva[quinta]},
                                                         {"Importo iva", importoiva[quinta]}};
    int colonna = 2;
    // The captions go on grid row 1 and their boxes below them on row 2, in columns 2, 3 and 4;
    // columns 0 and 1 of row 2 are left for the client's label and box.
    for (auto [titolo, compagno] : titoli) {
        vendite->addWidget(creaetichetta(this, "", QString::fromLatin1(titolo), compagno), 1,
                           colonna);
        vendite->addWidget(compagno, 2, colonna);
        ++colonna;
    }
    vendite->addWidget(creaetichetta(this, "Label5x", QStringLiteral("Cliente:"), Text5x), 2, 0);
    vendite->addWidget(Text5x, 2, 1);
    // The self-invoice's taxable is the purchase's: grey and out of the tab order.
    grigiascrivibile(imponibile[quinta]);
    imponibile[quinta]->setFocusPolicy(Qt::ClickFocus);

    command1 = creapulsante(this, "command1", QStringLiteral("&Registra"));
    Command2 = creapulsante(this, "Command2", QStringLiteral("&Annulla"));

    auto* colonne = new QVBoxLayout(this);
    colonne->addLayout(testata);
    colonne->addLayout(righe);
    colonne->addWidget(Label4);
    colonne->addLayout(vendite);
    colonne->addLayout(rigapulsanti({command1, Command2}));

    // Tab goes through the header, then account, taxable and code of each purchase row, then the
    // self-invoice and the buttons. The VAT amounts and the total are not in this chain. A box
    // added to the window needs its place here.
    std::vector<QWidget*> ordine = {text1, text7, text2, text3, text5};
    for (size_t i = 0; i < quinta; ++i)
        ordine.insert(ordine.end(), {controp[i], imponibile[i], codiva[i]});
    ordine.insert(ordine.end(), {Text2x, Text5x, codiva[quinta], command1, Command2});
    for (size_t i = 1; i < ordine.size(); ++i)
        setTabOrder(ordine[i - 1], ordine[i]);

    // The other boxes got the filter in the row loop. The supplier and client boxes are not in
    // this list: CasellaNome reports when they are left.
    for (QLineEdit* c : {text1, text2, text3, text6, text7, Text2x})
        c->installEventFilter(this);
    auto* fornitore = new CasellaNome(text5, GenereNome::Fornitori);
    connect(fornitore, &CasellaNome::uscita, this,
            [this] { uscitanome(text5, GenereNome::Fornitori); });
    auto* cliente = new CasellaNome(Text5x, GenereNome::Clienti);
    connect(cliente, &CasellaNome::uscita, this,
            [this] { uscitanome(Text5x, GenereNome::Clienti); });
    installamenumodifica(this);
    // Must follow the creation of the last box, as findChildren returns only the boxes that exist
    // at this moment.
    for (QLineEdit* c : findChildren<QLineEdit*>())
        installavirgoladecimale(c);
    installaguida(this, objectName());
    preparafinestra(this);

    connect(command1, &QPushButton::clicked, this, &MCREVERSE::registra);
    pulsantechiusura(Command2, this);
}

// Sums rows 0 to 4 and writes the result to the header total, the two totals boxes and row 5.
// Taxables of 100,00 and 50,00 with VAT of 22,00 and 11,00 put 150,00 and 33,00 in row 5. That row
// is left out of the sum because it receives it: counted in, it would double the totals at the
// next call.
void MCREVERSE::calcolatotali() {
    const TotaliRighe t =
        totalicaselle(std::span(imponibile).first(quinta), std::span(importoiva).first(quinta));
    text6->setText(testocalcolato(t.totale));
    imponibile[quinta]->setText(testocalcolato(t.imponibile));
    importoiva[quinta]->setText(testocalcolato(t.iva));
    xxTotImp->setText(testocalcolato(t.imponibile));
    xxTotIva->setText(testocalcolato(t.iva));
}

// Gives the shared purchase functions a view of this window's boxes. The three longer columns are
// cut to their first five elements, so those functions do not take the self-invoice for a sixth
// purchase row. The spans point into the window's own arrays and hold no copy.
CaselleAcquisto MCREVERSE::caselle() const {
    const auto dellacquisto = [](const auto& colonna) { return std::span(colonna).first(quinta); };
    return {text1,
            text2,
            text3,
            text5,
            text6,
            text7,
            controp,
            dellacquisto(imponibile),
            dellacquisto(codiva),
            dellacquisto(importoiva)};
}

// The taxable and VAT shown in row 5 are not read here: autofatturadi adds them up again from the
// purchase rows.
AcquistoReverse MCREVERSE::acquisto() const {
    AcquistoReverse a;
    a.acquisto = fatturadacaselle(caselle());
    a.numero = Text2x->text();
    a.cliente = Text5x->text();
    a.codiceiva = codiva[quinta]->text();
    return a;
}

// Only a result of Registrata empties the window. In the other cases the boxes keep their content,
// so the user can correct one and press the button again.
void MCREVERSE::registra() {
    if (importorifiutato(this)) return;
    const RisultatoReverse r = registrareverse(acquisto());
    if (r.esito == EsitoAcquisto::Registrata) {
        svuota();
        return;
    }
    // The document date taken from the registration's stays, whatever was refused.
    if (!r.datadocumento.isEmpty() && datacasellavuota(testodatacasella(text3)))
        text3->setText(r.datadocumento);
    // A refusal names either a purchase box or a self-invoice box. The purchase box is looked up
    // first and the switch replaces it when the self-invoice is concerned.
    QWidget* fuoco = casellacampo(caselle(), r.campo, r.riga);
    switch (r.campoautofattura) {
    case CampoAutofattura::Numero:
        fuoco = Text2x;
        break;
    case CampoAutofattura::Cliente:
        fuoco = Text5x;
        break;
    case CampoAutofattura::CodiceIva:
        fuoco = codiva[quinta];
        break;
    case CampoAutofattura::Nessuno:
        break;
    }
    // When the result names no box, as after a failed write, there may be nothing to focus and the
    // focus stays where it is.
    if (fuoco) fuoco->setFocus(Qt::OtherFocusReason);
}

// Gets the window ready for the next purchase. text1 is missing from the boxes cleared on purpose,
// since its date is used again.
void MCREVERSE::svuota() {
    for (QLineEdit* c : {text2, text3, text5, text6, text7, Text5x, Text2x})
        c->clear();
    // With a mask still on, text() of the emptied box would return the mask's separators instead
    // of an empty string.
    text3->setInputMask(QString());
    for (size_t r = 0; r < quinta; ++r)
        controp[r]->clear();
    // Runs up to and including row 5, unlike the loop above, because these three columns also hold
    // the self-invoice.
    for (size_t r = 0; r <= quinta; ++r)
        for (QLineEdit* c : {imponibile[r], codiva[r], importoiva[r]})
            c->clear();
    xxTotImp->setText(QStringLiteral("0,00"));
    xxTotIva->setText(QStringLiteral("0,00"));
    // The date is kept for the next purchase: this entry does not empty it.
    mantienidata_ = true;
    // Must come after the flag is set: the focus change can run eventFilter within this very call,
    // and the filter passes the flag on to fuocotestata.
    text1->setFocus(Qt::OtherFocusReason);
}

// Looks up the name typed in the supplier, client or account box just left, and sends the focus
// back if it is not found. An empty box passes here. Nothing is checked while an earlier box is
// still getting its focus back, or one refusal would set off another.
void MCREVERSE::uscitanome(QLineEdit* casella, GenereNome genere) {
    if (casella->text().isEmpty() || FuocoCasella::inritorno()) return;
    // "Annulla" closes the window whatever the boxes hold.
    if (QApplication::focusWidget() == Command2) return;
    const EsitoRicerca nome = nomedelgenere(casella->text(), genere);
    if (nome.trovata()) return;
    // A failed read tells nothing of the name: the disk's error, and the box kept.
    if (riportaricerca(nome, 1, genere == GenereNome::Conti ? 236 : 235)) {
        FuocoCasella::riporta(casella);
        return;
    }
    QApplication::beep();
    // The supplier's name is what is often typed here: the box says why it keeps the focus.
    if (genere == GenereNome::Clienti)
        messaggio(QStringLiteral("Il cliente indicato non risulta registrato"), 48, QString());
    FuocoCasella::riporta(casella);
}

// Serves all six rows. On row 5 as well, calcolatotali ends by writing the purchase's sums over
// the taxable and the VAT.
void MCREVERSE::uscitacodiva(int riga) {
    const auto r = static_cast<size_t>(riga);
    // The leading :: calls the shared function; without it the name would mean this method.
    const EsitoIva esito = ::uscitacodiva(codiva[r], imponibile[r], importoiva[r]);
    // A rate-0 code leaves the totals as they were until the next box is left.
    if (esito == EsitoIva::Vuoto || esito == EsitoIva::Calcolata) calcolatotali();
}

// Tells the user early that the self-invoice's number is already in the sales register. The
// register is open only for this lookup, so the number can still be refused at the save.
void MCREVERSE::uscitanumerovendita() {
    if (FuocoCasella::inritorno()) return;
    apriiv();
    if (statoarchivio != 0) return; // reported by the opener
    // The result is kept in a local so that the register is closed before any message is shown.
    const EsitoRicerca registrato = numeroregistrato(numeromemorizzato(Text2x->text(), false));
    chiudiiv();
    // A read that failed tells nothing of the number: the disk's error, and the box kept.
    if (riportaricerca(registrato, 5, 233)) {
        FuocoCasella::riporta(Text2x);
        return;
    }
    if (!registrato.trovata()) return;
    QApplication::beep();
    messaggio(QStringLiteral("Fattura già registrata"), 48, QString());
    FuocoCasella::riporta(Text2x);
}

// Sorts the events of the boxes: keys first, then double clicks, then focus changes. Only a
// swallowed key returns true; focus events go on to the box, which needs them for its cursor and
// selection.
bool MCREVERSE::eventFilter(QObject* oggetto, QEvent* evento) {
    const QEvent::Type tipo = evento->type();
    if (tipo == QEvent::KeyPress && (oggetto == text3 || oggetto == text7 || oggetto == Text2x)) {
        // Digits only: Enter too is swallowed with a beep.
        if (invio(static_cast<QKeyEvent*>(evento))) {
            QApplication::beep();
            return true;
        }
        if (solocifre(evento)) return true;
    }
    if (tipo == QEvent::MouseButtonDblClick) {
        // A double click on any of the six VAT amounts, the self-invoice's included, goes to
        // sbloccaiva.
        for (QLineEdit* c : importoiva)
            if (oggetto == c) sbloccaiva(c);
        return QWidget::eventFilter(oggetto, evento);
    }
    // The order of the conditions matters: fuoco_ is asked about focus events only, never about
    // keys or paints.
    if ((tipo != QEvent::FocusIn && tipo != QEvent::FocusOut) || !fuoco_.proprio(oggetto, evento))
        return QWidget::eventFilter(oggetto, evento);
    const bool entra = tipo == QEvent::FocusIn;
    // A true answer means that the header's own handling has dealt with the event, and the row
    // checks below are skipped.
    if (fuocotestata(caselle(), oggetto, entra, mantienidata_))
        return QWidget::eventFilter(oggetto, evento);
    // The selection waits for the next turn of the event loop, because the mouse press that
    // brought the focus would otherwise clear it again. As text2 is the timer's context, nothing
    // runs if the box is destroyed first.
    if (oggetto == text2 && entra) QTimer::singleShot(0, text2, [this] { text2->selectAll(); });
    if (oggetto == Text2x && !entra) uscitanumerovendita();
    for (int riga = 0; riga < righeivareverse; ++riga) {
        const auto r = static_cast<size_t>(riga);
        if (oggetto == codiva[r]) {
            if (entra)
                QTimer::singleShot(0, codiva[r], [c = codiva[r]] { c->selectAll(); });
            else
                uscitacodiva(riga);
        } else if (!entra && (oggetto == imponibile[r] || oggetto == importoiva[r])) {
            // Tab goes on to the code; a click goes where it is aimed, as a button held down
            // would be cancelled by the focus moved on after it.
            calcolatotali();
        }
    }
    return QWidget::eventFilter(oggetto, evento);
}

void MCREVERSE::keyPressEvent(QKeyEvent* evento) {
    // Enter presses the button that has the focus; the boxes leave it alone.
    if (invio(evento)) {
        // Outside a dialog a push button does not act on Enter, so the key comes up to the window.
        // With the focus in a box the cast gives null, and the key ends here without effect.
        if (auto* pulsante = qobject_cast<QPushButton*>(focusWidget())) pulsante->click();
        return;
    }
    QWidget::keyPressEvent(evento);
}

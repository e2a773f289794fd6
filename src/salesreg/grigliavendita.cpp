/*
 * Builds the amount rows of a sales document and keeps bases, VAT and total in step with what is
 * typed. In a recalculation importi reads the boxes, ricalcolaimporti works on that copy, and
 * calcolatotali writes back what the user has not fixed by hand. Two flags per row record this:
 * proposta_ marks a base that follows the offer, with copia_ as the amount last offered, and
 * ivamanuale_ a VAT typed in. Focus events start the checks of codes and accounts; FuocoCasella
 * keeps window switches and its own recall of a box from starting them.
 */
#include "salesreg/grigliavendita.h"

#include "common/accesso.h"
#include "common/allauscita.h"
#include "common/archivi.h"
#include "common/controlli.h"
#include "common/errori.h"
#include "common/messaggio.h"
#include "common/rec_conti.h"
#include "common/rec_param.h"
#include "common/shared.h"
#include "salesreg/registrazione.h"
#include "tables/casellanome.h"
#include "tables/ricerca.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QTimer>

namespace {

// The row goes in brackets: "imponibile" and 2 give "imponibile(2)".
QString nomecasella(const char* nome, int riga) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(nome)).arg(riga);
}

// Greys a computed box. It still takes clicks, so a double click can reach a VAT box, where
// eventFilter undoes the read-only state, the colour and the focus policy set here.
void calcolato(QLineEdit* casella) {
    casella->setReadOnly(true);
    casella->setFocusPolicy(Qt::ClickFocus); // outside the tab order
    QPalette p = casella->palette();
    p.setColor(QPalette::Base, QColor(224, 224, 224));
    casella->setPalette(p);
}

// A box the row does not have counts as zero, so callers can pass PercPrev or PercRA without
// testing them.
Importo valore(const QLineEdit* casella) {
    return casella ? importocasella(casella->text()) : Importo();
}

// The box being given the focus back, for as long as setFocus runs. Qt sends the focus events
// inside that call, so the box losing the focus finds inritorno() true. When a bad code in row 0
// calls the focus back from the code of row 1, row 1 is not checked on that leave; otherwise it
// could call the focus to itself in turn.
QPointer<QWidget> ritorno;

void riporta(QLineEdit* casella) {
    FuocoCasella::riporta(casella);
}

} // namespace

void FuocoCasella::riporta(QWidget* casella) {
    rimettifuoco(casella, [](QWidget* c) {
        // The focus taken back would cancel a button the click that left the box holds down:
        // it goes on, and its save checks the box again and refuses it with its message.
        const auto* pulsante = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        if (pulsante && pulsante->isDown()) return;
        ritorno = c;
        c->setFocus(Qt::OtherFocusReason);
        ritorno = nullptr;
    });
}

bool FuocoCasella::inritorno() {
    return ritorno && QApplication::focusWidget() == ritorno;
}

// Tells a real entry or leave from a window switch or a popup. Going from a VAT code to another
// program answers false and notes the box; coming back to the same box answers false too, so
// nothing is checked or selected again. The next FocusIn drops the note, whatever its reason.
bool FuocoCasella::proprio(QObject* casella, QEvent* evento) {
    const auto motivo = static_cast<QFocusEvent*>(evento)->reason();
    const bool trafinestre =
        motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason;
    if (evento->type() == QEvent::FocusOut) {
        if (trafinestre) sospesa_ = casella;
        return !trafinestre;
    }
    // This local flag hides the file's pointer of the same name.
    const bool ritorno = trafinestre && sospesa_ == casella;
    sospesa_ = nullptr;
    return !ritorno;
}

QString GrigliaVendita::testoimporto(Importo importo) {
    if (importo == Importo()) return QString();
    return testoimportocasella(importo);
}

GrigliaVendita::GrigliaVendita(QWidget* finestra, QGridLayout* griglia, int riga)
    : QObject(finestra), finestra_(finestra) {
    const auto numero = [&](const char* nome, int r, int interi) {
        QLineEdit* c = creanumero(finestra, "", interi, 2, interi > 2);
        c->setObjectName(nomecasella(nome, r));
        if (interi > 2) installaformatoimporto(c); // the percentages stay as typed
        c->installEventFilter(this);
        return c;
    };
    const auto intestazione = [&](int linea, int colonna, const char* testo, QWidget* compagno) {
        QLabel* l = creaetichetta(finestra, "", QString::fromUtf8(testo), compagno);
        griglia->addWidget(l, linea, colonna);
    };
    int linea = riga;
    for (int r = 0; r < righeimporti; ++r) {
        const auto i = static_cast<size_t>(r);
        const bool cassa = r == RigaCassa1 || r == RigaCassa2;
        const bool ritenuta = r == RigaRitenuta;
        const QString titolo = titolorigavendita(r);

        controp[i] = creacasella(finestra, "", 30);
        controp[i]->setObjectName(nomecasella("controp", r));
        imponibile[i] = numero("imponibile", r, 11);
        if (cassa) PercPrev[i] = numero("PercPrev", r, 2);
        if (ritenuta) PercRA[i] = numero("PercRA", r, 2);
        codiva[i] = creacasella(finestra, "", 5);
        codiva[i]->setObjectName(nomecasella("codiva", r));
        codiva[i]->installEventFilter(this);
        // A code typed is the row's VAT at once: "Registra" by its key leaves no box.
        if (!ritenuta)
            connect(codiva[i], &QLineEdit::textEdited, this, [this] { calcolatotali(); });
        if (cassa || ritenuta) {
            // A base typed stands as typed, one a load writes as written.
            connect(imponibile[i], &QLineEdit::textEdited, this,
                    [this, i] { proposta_[i] = false; });
            // setText emits textChanged but not textEdited, so a base written by a load is noticed
            // here. scrivendobase_ keeps out the grid's own writing, and a value equal to copia_
            // leaves the row following the offer.
            connect(imponibile[i], &QLineEdit::textChanged, this, [this, i] {
                if (!scrivendobase_ && valore(imponibile[i]) != copia_[i]) proposta_[i] = false;
            });
        }
        // Connected before the recalculation below, since Qt calls slots in the order of
        // connection: the row must be marked as following the offer by the time calcolatotali
        // reads proposta_.
        for (QLineEdit* c : {PercPrev[i], PercRA[i]})
            if (c) connect(c, &QLineEdit::textEdited, this, [this, i] { basedallapercentuale(i); });
        // The VAT and the totals follow the taxable and the percentages as they are typed: a
        // button pressed by its key takes no focus, so the box's leave may come after the save.
        for (QLineEdit* c : {imponibile[i], PercPrev[i], PercRA[i]})
            if (c) connect(c, &QLineEdit::textEdited, this, [this] { calcolatotali(); });
        if (cassa) importoPrev[i] = numero("importoPrev", r, 11);
        if (ritenuta) importoRA[i] = numero("importoRA", r, 11);
        importoiva[i] = numero("importoiva", r, 11);
        calcolato(importoiva[i]);
        // Typed only once a double click has unlocked it: the VAT stays as typed and the totals
        // follow it.
        if (!ritenuta)
            connect(importoiva[i], &QLineEdit::textEdited, this, [this, i] {
                ivamanuale_[i] = true;
                calcolatotali();
            });
        if (importoPrev[i]) calcolato(importoPrev[i]);
        if (importoRA[i]) calcolato(importoRA[i]);

        // Column headings over the first row of each group, the caption of its boxes.
        if (r == RigaRicavi || r == RigaCassa1 || r == RigaRitenuta) {
            intestazione(linea, 2, "Imponibile", imponibile[i]);
            if (cassa || ritenuta) {
                intestazione(linea, 3, "%", cassa ? PercPrev[i] : PercRA[i]);
                intestazione(linea, 4, "Importo", cassa ? importoPrev[i] : importoRA[i]);
            }
            if (!ritenuta) {
                intestazione(linea, 5, "Codice iva", codiva[i]);
                intestazione(linea, 6, "Importo iva", importoiva[i]);
            }
            ++linea;
        }
        // The withholding caption is tied to the taxable box, because the account box of that row
        // is hidden below.
        QLabel* didascalia =
            creaetichetta(finestra, "", titolo, ritenuta ? imponibile[i] : controp[i]);
        griglia->addWidget(didascalia, linea, 0);
        griglia->addWidget(controp[i], linea, 1);
        griglia->addWidget(imponibile[i], linea, 2);
        if (PercPrev[i]) griglia->addWidget(PercPrev[i], linea, 3);
        if (PercRA[i]) griglia->addWidget(PercRA[i], linea, 3);
        if (importoPrev[i]) griglia->addWidget(importoPrev[i], linea, 4);
        if (importoRA[i]) griglia->addWidget(importoRA[i], linea, 4);
        griglia->addWidget(codiva[i], linea, 5);
        griglia->addWidget(importoiva[i], linea, 6);
        // The boxes of the second row of a group are named by the row and the column.
        for (auto [c, colonna] : {std::pair{imponibile[i], "Imponibile"},
                                  {codiva[i], "Codice iva"},
                                  {importoiva[i], "Importo iva"},
                                  {PercPrev[i], "%"},
                                  {importoPrev[i], "Importo"},
                                  {PercRA[i], "%"},
                                  {importoRA[i], "Importo"}})
            if (c) c->setAccessibleName(nomecasellavendita(r, QLatin1String(colonna)));
        // The two welfare-fund rows share their caption.
        if (cassa) controp[i]->setAccessibleName(nomerigavendita(r));
        // Hidden, not left out: controp, codiva and importoiva exist for each row, so the loops of
        // the other methods use them without the null test that PercPrev and PercRA need.
        if (ritenuta) {
            // The withholding row has no account or VAT of its own.
            controp[i]->hide();
            codiva[i]->hide();
            importoiva[i]->hide();
        } else {
            // controp has no event filter of the grid; its leave arrives through this signal.
            auto* nome = new CasellaNome(controp[i], GenereNome::Conti);
            connect(nome, &CasellaNome::uscita, this, [this, r] { uscitaconto(r); });
        }
        ++linea;
    }
    text6 = creanumero(finestra, "text6", 9, 2, true);
    installaformatoimporto(text6);
    text6->installEventFilter(this);
    etichettatotale =
        creaetichetta(finestra, "Label6", nometotalefattura + QLatin1Char(':'), text6);
    griglia->addWidget(etichettatotale, linea, 5);
    griglia->addWidget(text6, linea, 6);
    xxTotImp = creanumero(finestra, "xxTotImp", 11, 4, true);
    xxTotIva = creanumero(finestra, "xxTotIva", 11, 4, true);
    xxTotImp->hide();
    xxTotIva->hide();
    xxTotImp->setText(QStringLiteral("0"));
    xxTotIva->setText(QStringLiteral("0"));
}

// Takes a copy of the boxes as amounts. The VAT of the withholding row is zero whatever its hidden
// box holds.
ImportiDocumento GrigliaVendita::importi() const {
    ImportiDocumento d;
    for (size_t r = 0; r < righeimporti; ++r) {
        d.imponibile[r] = valore(imponibile[r]);
        d.iva[r] = r < RigaRitenuta ? valore(importoiva[r]) : Importo();
        if (PercPrev[r]) d.percentuale[r] = valore(PercPrev[r]).adouble();
        if (PercRA[r]) d.percentuale[r] = valore(PercRA[r]).adouble();
        if (importoPrev[r]) d.importo[r] = valore(importoPrev[r]);
        if (importoRA[r]) d.importo[r] = valore(importoRA[r]);
    }
    return d;
}

// Can run at each key typed. setText does not emit textEdited, so writing the results starts no
// new run, and the base or VAT being typed is not rewritten under the cursor, because its flag has
// been set first.
void GrigliaVendita::calcolatotali() {
    ImportiDocumento d = importi();
    std::array<QString, righeimporti> codici;
    for (size_t r = 0; r < righeimporti; ++r)
        codici[r] = codiva[r]->text();
    const BasiProposte proposte{proposta_, letturaparam.pg_ritenuta_su_cassa == 1.0};
    const TotaliDocumento t = ricalcolaimporti(d, codici, ivamanuale_, proposte);
    for (size_t r = 0; r < righeimporti; ++r) {
        if (proposta_[r]) scrivibase(r, d.imponibile[r]);
        if (r < RigaRitenuta && !ivamanuale_[r]) importoiva[r]->setText(testoimporto(d.iva[r]));
        if (importoPrev[r]) importoPrev[r]->setText(testoimporto(d.importo[r]));
        if (importoRA[r]) importoRA[r]->setText(testoimporto(d.importo[r]));
    }
    text6->setText(testoimporto(t.totale));
    xxTotIva->setText(formattaimporto(t.iva, 4).remove(QLatin1Char('.')));
}

// Text set by code emits no textEdited, so the steps that typing would start are called here: the
// base is marked row by row, then the totals are computed once. Rows with nothing remembered stay
// as they are.
void GrigliaVendita::applicaconti(const ContiRicordati& conti) {
    for (size_t r = 0; r < righeimporti; ++r) {
        if (!conti[r]) continue;
        if (r != RigaRitenuta) {
            controp[r]->setText(conti[r]->conto);
            codiva[r]->setText(conti[r]->codiceiva);
            ivamanuale_[r] = false;
        }
        if (PercPrev[r]) PercPrev[r]->setText(conti[r]->percentuale);
        if (PercRA[r]) PercRA[r]->setText(conti[r]->percentuale);
        if (r >= RigaCassa1) basedallapercentuale(r);
    }
    calcolatotali();
}

// For rows just loaded: a base equal to the one that would be offered is taken as following it. If
// the offer is 1000, a loaded 1000 goes on following and a loaded 800 stays as written. It must
// run after the boxes are filled, because a different base written later clears the mark.
void GrigliaVendita::basicaricate() {
    const ImportiDocumento d = importi();
    const bool sucassa = letturaparam.pg_ritenuta_su_cassa == 1.0;
    for (size_t r = RigaCassa1; r < righeimporti; ++r) {
        const Importo base = d.imponibile[r];
        if (base == Importo() || base != baseproposta(d, static_cast<int>(r), sucassa)) continue;
        proposta_[r] = true;
        copia_[r] = base;
    }
}

std::array<RigaVendita, righeimporti> GrigliaVendita::righe() const {
    std::array<RigaVendita, righeimporti> righe;
    for (size_t r = 0; r < righeimporti; ++r) {
        RigaVendita& riga = righe[r];
        riga.conto = controp[r]->text();
        riga.imponibile = imponibile[r]->text();
        riga.codiceiva = codiva[r]->text();
        riga.iva = importoiva[r]->text();
        if (PercPrev[r]) riga.percentuale = PercPrev[r]->text();
        if (PercRA[r]) riga.percentuale = PercRA[r]->text();
        if (importoPrev[r]) riga.importo = importoPrev[r]->text();
        if (importoRA[r]) riga.importo = importoRA[r]->text();
        // Emptied in the result only; the box on the screen keeps its amount.
        if (solocopia(r)) riga.imponibile.clear();
    }
    return righe;
}

void GrigliaVendita::svuota() {
    for (size_t r = 0; r < righeimporti; ++r) {
        for (QLineEdit* c : {controp[r], imponibile[r], codiva[r], importoiva[r], PercPrev[r],
                             importoPrev[r], PercRA[r], importoRA[r]})
            if (c) c->clear();
    }
    text6->clear();
    // Reset after the boxes, and still needed: clearing a base drops its mark through textChanged
    // only where copia_ was not zero.
    proposta_ = {};
    copia_ = {};
    ivamanuale_ = {}; // the next document's VAT is computed until typed again
    xxTotImp->setText(QStringLiteral("0"));
    xxTotIva->setText(QStringLiteral("0"));
}

// Null when the row has no such box, as for Importo on rows 0 and 1, so the caller must test the
// answer.
QLineEdit* GrigliaVendita::casella(CampoFattura campo, int riga) const {
    const auto r = static_cast<size_t>(riga);
    switch (campo) {
    case CampoFattura::Conto:
        return controp[r];
    case CampoFattura::Imponibile:
        return imponibile[r];
    case CampoFattura::CodiceIva:
        return codiva[r];
    case CampoFattura::Iva:
        return importoiva[r];
    case CampoFattura::Importo:
        return importoPrev[r] ? importoPrev[r] : importoRA[r];
    case CampoFattura::Totale:
        return text6;
    default:
        return nullptr;
    }
}

// True means that the message has been shown and the focus is on the first base missing; later
// rows are not looked at. A percentage of 4 beside an empty base stops here, unless the row
// follows the offer.
bool GrigliaVendita::basemancante() {
    for (size_t r = RigaCassa1; r < righeimporti; ++r) {
        const QLineEdit* percentuale = PercPrev[r] ? PercPrev[r] : PercRA[r];
        QLineEdit* base = imponibile[r];
        // A base that follows the offer is what the window computes, none without fees.
        if (proposta_[r] || !base->isEnabled() || valore(percentuale) == Importo() ||
            valore(base) != Importo())
            continue;
        messaggio(QStringLiteral("E' stata inserita la percentuale ma il campo \"") +
                      base->accessibleName() + QStringLiteral("\" è vuoto"),
                  48, QString());
        base->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}

// A percentage starts the offer only beside an empty base, so typing 4 next to an amount already
// there does not replace it. copia_ is zero to match the box, still empty; the calcolatotali that
// follows writes the base.
void GrigliaVendita::basedallapercentuale(size_t r) {
    const QLineEdit* percentuale = PercPrev[r] ? PercPrev[r] : PercRA[r];
    if (proposta_[r] || valore(percentuale) == Importo() || valore(imponibile[r]) != Importo())
        return;
    proposta_[r] = true;
    copia_[r] = Importo();
}

void GrigliaVendita::scrivibase(size_t r, Importo base) {
    // Kept up to date even when the text is already right, since solocopia compares the box with
    // it. A text that does not change is not written again.
    copia_[r] = base;
    const QString testo = testoimporto(base);
    if (imponibile[r]->text() == testo) return;
    scrivendobase_ = true;
    imponibile[r]->setText(testo);
    scrivendobase_ = false;
}

void GrigliaVendita::entrataimponibile(int riga) {
    if (riga < RigaCassa1) return;
    const auto r = static_cast<size_t>(riga);
    // A text that is no amount, told on leaving or at the save, stays for its correction.
    const QString testo = imponibile[r]->text().trimmed();
    if (!testo.isEmpty() && !leggiimporto(testo)) return;
    const bool sucassa = letturaparam.pg_ritenuta_su_cassa == 1.0;
    // Entering the box brings the row back to the offer, even over an amount typed before. The
    // totals wait for uscitaimponibile.
    proposta_[r] = true;
    scrivibase(r, baseproposta(importi(), riga, sucassa));
}

// A welfare-fund row only tabbed through holds the fees' base that its entry proposed, and
// nothing the user typed: the save sees it empty.
bool GrigliaVendita::solocopia(size_t r) const {
    // PercPrev exists only on the two welfare-fund rows, so the others end here. An offered base
    // with an account, a percentage or a VAT code beside it is a real row and is kept.
    if (!PercPrev[r] || !proposta_[r] || valore(imponibile[r]) != copia_[r]) return false;
    for (const QLineEdit* c : {controp[r], PercPrev[r], codiva[r]})
        if (c && !c->text().trimmed().isEmpty()) return false;
    return true;
}

// Tab goes on to the row's next box; a click or a caption's key goes where it is aimed, and the
// focus moved on by a delayed call would cancel a button held down (the save's first click).
void GrigliaVendita::uscitaimponibile() {
    calcolatotali();
}

void GrigliaVendita::uscitacodiva(int riga) {
    const auto r = static_cast<size_t>(riga);
    QLineEdit* c = codiva[r];
    if (!c->text().isEmpty() && !FuocoCasella::inritorno()) {
        const IvaRiga iva = ivadacodice(c->text(), baseiva(importi(), riga));
        if (iva.esito == EsitoIva::Rifiutato) {
            // A failed read tells nothing of the code: the disk's error instead of the beep.
            if (!riportaricerca({iva.stato}, 9, 237)) QApplication::beep();
            riporta(c);
            // Ends before the lines below, so a refused code does not undo a VAT typed by hand.
            return;
        }
    }
    // Leaving the code computes the VAT again, over a VAT typed by hand.
    ivamanuale_[r] = false;
    calcolatotali();
}

void GrigliaVendita::uscitaconto(int riga) {
    QLineEdit* c = controp[static_cast<size_t>(riga)];
    // An empty account is accepted. A leave caused by calling the focus back to another box is not
    // checked, as that box has to be corrected first.
    if (c->text().isEmpty() || FuocoCasella::inritorno()) return;
    const EsitoRicerca conto = nomedelgenere(c->text(), GenereNome::Conti);
    if (conto.trovata()) return;
    if (!riportaricerca(conto, 1, 236)) QApplication::beep();
    riporta(c);
}

bool GrigliaVendita::eventFilter(QObject* oggetto, QEvent* evento) {
    auto* c = qobject_cast<QLineEdit*>(oggetto);
    if (!c) return false;
    const QEvent::Type tipo = evento->type();
    // The double click only unlocks the box: the VAT counts as manual once something is typed. The
    // answer stays false, so the box still handles the click itself.
    if (tipo == QEvent::MouseButtonDblClick && ivamanualeammessa_) {
        for (size_t r = 0; r < RigaRitenuta; ++r) {
            if (c != importoiva[r]) continue;
            c->setReadOnly(false);
            c->setPalette(QPalette());
            c->setFocusPolicy(Qt::StrongFocus);
        }
        return false;
    }
    if (tipo != QEvent::FocusIn && tipo != QEvent::FocusOut) return false;
    // Asked before the box is identified, because it keeps sospesa_ for all the watched boxes,
    // text6 included.
    if (!fuoco_.proprio(c, evento)) return false;
    for (int riga = 0; riga < righeimporti; ++riga) {
        const auto r = static_cast<size_t>(riga);
        if (c == imponibile[r]) {
            if (tipo == QEvent::FocusIn)
                entrataimponibile(riga);
            else
                uscitaimponibile();
            return false;
        }
        if (c == codiva[r]) {
            // Delayed so that the selection comes after the mouse press that gave the focus, which
            // would clear it. With c as context the call is dropped if the box is destroyed
            // meanwhile.
            if (tipo == QEvent::FocusIn)
                QTimer::singleShot(0, c, [c] { c->selectAll(); });
            else
                uscitacodiva(riga);
            return false;
        }
        // Leaving these boxes only computes again: a VAT typed by hand stays, whereas leaving the
        // VAT code clears ivamanuale_.
        if (tipo == QEvent::FocusOut &&
            (c == importoiva[r] || c == PercPrev[r] || c == PercRA[r])) {
            calcolatotali();
            return false;
        }
    }
    return false;
}

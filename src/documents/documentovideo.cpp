/*
 * The document as it is edited: kind, number, date, client, fifty lines and the accounting rows
 * below them, handed out as plain data by dati(). Line amounts flow downwards, summed by kind into
 * the fees and expenses rows, from which the totals are refreshed. A new client brings default
 * accounts, and ultimocliente_ keeps them from being applied again over the user's changes. The
 * host window must call seguifinestra, which installs the filters for its activation and for the
 * empty date, and caricamoduli before a remembered layout can be selected.
 */
#include "documents/documentovideo.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/controlli.h"
#include "common/errori.h"
#include "common/rec_conti.h"
#include "common/rec_documenti.h"
#include "common/shared.h"
#include "common/stato.h"
#include "documents/stampadocumento.h"
#include "printing/moduli.h"
#include "tables/casellanome.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Gives names with the index in brackets: "Des" and 3 make "Des(3)".
QString nomelinea(const char* nome, int n) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(nome)).arg(n);
}

void sfondo(QWidget* casella, bool abilitata) {
    // A null box is accepted because abilitarighe passes the boxes of each row without first
    // asking whether the row has them.
    if (!casella) return;
    casella->setEnabled(abilitata);
    QPalette p = casella->palette();
    p.setColor(QPalette::Base, abilitata ? QColor(255, 255, 255) : QColor(224, 224, 224));
    casella->setPalette(p);
}

} // namespace

DocumentoVideo::DocumentoVideo(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("documento"));
    auto* gruppo = new QButtonGroup(this);
    Option1 = creaopzione(gruppo, this, "Option1", QStringLiteral("Fattura/parcella"));
    Option2 = creaopzione(gruppo, this, "Option2", QStringLiteral("Nota di credito"));
    Option3 = creaopzione(gruppo, this, "Option3", QStringLiteral("Fattura/nota proforma"));
    Option4 = creaopzione(gruppo, this, "Option4", QStringLiteral("D.D.T."));
    // Checked before the toggled signals are connected, so building the widget does not run
    // sceglitipo: no layout is looked up and tiposcelto is not emitted.
    Option1->setChecked(true);

    text1 = creanumero(this, "text1", 5);
    text1->setMaxLength(5);
    text2 = creacasella(this, "text2", 10);
    // With this mask an empty date reads "__/__/____" in displayText(), the text that dati() and
    // the event filter compare with.
    text2->setInputMask(QStringLiteral("00/00/0000;_"));
    text3 = creacasella(this, "text3", 30);
    Label10 = creaetichetta(this, "Label10", QString(), nullptr);
    Label11 = creaetichetta(this, "Label11", QString(), nullptr);
    Label12 = creaetichetta(this, "Label12", QString(), nullptr);
    for (QLabel* l : {Label10, Label11, Label12})
        l->setFont(caratterefisso());
    LabelEmail = creaetichetta(this, "LabelEmail", QString(), nullptr);
    LabelEmail->hide();
    Check9 = creaspunta(this, "Check9", QStringLiteral("Split payment iva"));
    Check15 = creaspunta(this, "Check15", QStringLiteral("Registro sezionale separato "));

    auto* testa = new QGridLayout;
    auto* tipi = new QGridLayout;
    tipi->addWidget(Option1, 0, 0);
    tipi->addWidget(Option4, 0, 1);
    tipi->addWidget(Option2, 1, 0);
    tipi->addWidget(Option3, 2, 0);
    testa->addLayout(tipi, 0, 0, 3, 1);
    Label1 = aggiungiriga(testa, 0, "Label1", QStringLiteral("Numero:"), text1, 1);
    aggiungiriga(testa, 1, "Label2", QStringLiteral("Data:"), text2, 1);
    aggiungiriga(testa, 0, "Label3", QStringLiteral("Cliente"), text3, 3);
    testa->addWidget(Label10, 1, 4);
    testa->addWidget(Label11, 2, 4);
    testa->addWidget(Label12, 3, 4);
    testa->addWidget(Check9, 0, 5);
    testa->addWidget(Check15, 1, 5);
    testa->setColumnStretch(4, 1);

    // The lines, one below the other in the scrolling panel.
    auto* pannello = new QWidget;
    auto* linee = new QGridLayout(pannello);
    linee->setVerticalSpacing(0);
    // The boxes are indexed from 1, like the lines of the stored record, and slot 0 is not filled
    // here. Loops over them must start at 1.
    for (int n = 1; n <= lineedocumento; ++n) {
        const auto i = static_cast<size_t>(n);
        Des[i] = creacasella(pannello, "", 60);
        Des[i]->setObjectName(nomelinea("Des", n));
        Importo[i] = creanumero(pannello, "", 7, 2, true);
        installaformatoimporto(Importo[i]);
        Importo[i]->setObjectName(nomelinea("Importo", n));
        // The rows, their VAT and the totals follow the lines as they are typed: a button
        // pressed by its key takes no focus, so the line's leave may come after the save.
        connect(Importo[i], &QLineEdit::textEdited, this, [this] { sommarighe(true); });
        ComboX[i] = creacombo(pannello, "", {QStringLiteral("Compenso"), QStringLiteral("Spesa")});
        ComboX[i]->setObjectName(nomelinea("ComboX", n));
        // The kind is "Compenso" even while its box is hidden, so an amount counts as a fee from
        // the first digit typed.
        ComboX[i]->setCurrentIndex(0);
        ComboX[i]->hide();
        Des[i]->setAccessibleName(nomecasellalinea(QStringLiteral("Descrizione"), n));
        Importo[i]->setAccessibleName(nomecasellalinea(QStringLiteral("Importo"), n));
        ComboX[i]->setAccessibleName(nomecasellalinea(QStringLiteral("Tipo"), n));
        linee->addWidget(Des[i], n - 1, 0);
        linee->addWidget(Importo[i], n - 1, 1);
        linee->addWidget(ComboX[i], n - 1, 2);
        for (QWidget* c : {static_cast<QWidget*>(Des[i]), static_cast<QWidget*>(Importo[i]),
                           static_cast<QWidget*>(ComboX[i])})
            c->installEventFilter(this);
    }
    linee->setColumnStretch(0, 1);
    vsViewPort1 = new QScrollArea(this);
    vsViewPort1->setObjectName(QStringLiteral("vsViewPort1"));
    // The scroll area takes ownership of the panel, which was created without a parent.
    vsViewPort1->setWidget(pannello);
    vsViewPort1->setWidgetResizable(true);
    vsViewPort1->setFocusPolicy(Qt::NoFocus);
    // About eleven lines in sight, down to five where the screen is short: the buttons below
    // stay in sight without scrolling the window.
    vsViewPort1->setMinimumHeight(Des[1]->sizeHint().height() * 5 + 4);
    vsViewPort1->setMaximumHeight(Des[1]->sizeHint().height() * 11 + 4);
    // The headings stand over their columns: the amount and the kind as wide as their boxes.
    const int largoimporto = Importo[1]->sizeHint().width();
    const int largotipo = ComboX[1]->sizeHint().width();
    for (int n = 1; n <= lineedocumento; ++n) {
        Importo[static_cast<size_t>(n)]->setFixedWidth(largoimporto);
        QComboBox* tipo = ComboX[static_cast<size_t>(n)];
        tipo->setFixedWidth(largotipo);
        // A hidden kind keeps its column, so the amounts stay under their heading.
        QSizePolicy politica = tipo->sizePolicy();
        politica.setRetainSizeWhenHidden(true);
        tipo->setSizePolicy(politica);
    }
    auto* intestazioni = new QHBoxLayout;
    intestazioni->addWidget(creaetichetta(this, "Label4", QStringLiteral("Descrizione"), Des[1]),
                            1);
    QLabel* colonnaimporto = creaetichetta(this, "Label5", QStringLiteral("Importo"), Importo[1]);
    QLabel* colonnatipo = creaetichetta(this, "Label6", QStringLiteral("Tipo"), ComboX[1]);
    colonnaimporto->setFixedWidth(largoimporto);
    // The scroll bar takes its width from the panel but not from the headings, so the last heading
    // is widened by as much to keep the columns in line.
    colonnatipo->setFixedWidth(largotipo + vsViewPort1->verticalScrollBar()->sizeHint().width());
    intestazioni->addWidget(colonnaimporto);
    intestazioni->addWidget(colonnatipo);

    auto* grigliarighe = new QGridLayout;
    righe = new GrigliaVendita(this, grigliarighe, 0);
    righe->impostaivamanuale(false);
    // text6 and xxTotIva are second names for boxes of the grid, not boxes of their own: what is
    // written through one name is seen through the other.
    text6 = righe->text6;
    xxTotIva = righe->xxTotIva;
    righe->xxTotImp->setObjectName(QStringLiteral("xxTotImp"));

    Combo66 = creacombo(this, "Combo66");
    Combo3 = creacombo(this, "Combo3");
    for (int c = 1; c <= 9; ++c)
        Combo3->addItem(QString::number(c));
    Combo3->setCurrentIndex(0);
    Combo66->installEventFilter(this);
    auto* stampa = new QGridLayout;
    aggiungiriga(stampa, 0, "Label7", QStringLiteral("Modulo di stampa"), Combo66);
    aggiungiriga(stampa, 0, "Label8", QStringLiteral("N. copie"), Combo3, 2);
    stampa->setColumnStretch(1, 1);

    // Left empty here and placed between the rows and the print choices, as room for the host
    // window's own controls.
    zonafinestra = new QVBoxLayout;
    auto* colonna = new QVBoxLayout(this);
    colonna->setContentsMargins(0, 0, 0, 0);
    colonna->addLayout(testa);
    colonna->addLayout(intestazioni);
    colonna->addWidget(vsViewPort1);
    colonna->addLayout(grigliarighe);
    colonna->addLayout(zonafinestra);
    colonna->addLayout(stampa);

    auto* cliente = new CasellaNome(text3, GenereNome::Clienti);
    // Entering the box clears the client's data lines but not the name; they come back when
    // controllacliente finds the name again on leaving.
    connect(cliente, &CasellaNome::entrata, this, [this] {
        Label10->clear();
        Label11->clear();
        Label12->clear();
    });
    connect(cliente, &CasellaNome::uscita, this, [this] {
        // No check while FuocoCasella is bringing the focus back to a refused box, or one refusal
        // could set off another.
        if (!FuocoCasella::inritorno()) controllacliente();
    });
    const std::pair<QRadioButton*, TipoDocumento> opzioni[] = {
        {Option1, TipoDocumento::Fattura},
        {Option2, TipoDocumento::NotaCredito},
        {Option3, TipoDocumento::Proforma},
        {Option4, TipoDocumento::Ddt}};
    for (const auto& [opzione, t] : opzioni)
        connect(opzione, &QRadioButton::toggled, this, [this, t = t](bool scelta) {
            // A change of option emits toggled twice, once for the option switched off and once
            // for the one switched on; the second alone selects the kind.
            if (scelta) sceglitipo(t);
        });
    connect(Check15, &QCheckBox::toggled, this, &DocumentoVideo::sezionale);
}

TipoDocumento DocumentoVideo::tipo() const {
    if (Option2->isChecked()) return TipoDocumento::NotaCredito;
    if (Option3->isChecked()) return TipoDocumento::Proforma;
    if (Option4->isChecked()) return TipoDocumento::Ddt;
    return TipoDocumento::Fattura;
}

void DocumentoVideo::abilitarighe(bool abilitate) {
    for (size_t k = 0; k < righeimporti; ++k) {
        sfondo(righe->controp[k], abilitate);
        sfondo(righe->codiva[k], abilitate);
        // The taxable boxes of the rows before RigaCassa1 keep the state they have; the other
        // boxes of those rows follow the flag.
        if (k >= RigaCassa1) sfondo(righe->imponibile[k], abilitate);
        sfondo(righe->PercPrev[k], abilitate);
        sfondo(righe->PercRA[k], abilitate);
    }
}

void DocumentoVideo::sceglitipo(TipoDocumento t) {
    QRadioButton* opzione = t == TipoDocumento::NotaCredito ? Option2
                            : t == TipoDocumento::Proforma  ? Option3
                            : t == TipoDocumento::Ddt       ? Option4
                                                            : Option1;
    // The options' own toggle comes back here once the option is chosen.
    if (!opzione->isChecked()) {
        // toggled is emitted inside setChecked, so the nested call has done all the work when it
        // returns. Going on from here would clear the number and emit tiposcelto a second time.
        opzione->setChecked(true);
        return;
    }
    abilitarighe(t != TipoDocumento::Ddt);
    if (t == TipoDocumento::Proforma) {
        // If the box was ticked, this runs sezionale(false), which gives the number box its five
        // digits back. It must be unticked and not merely disabled, since dati() reads the tick
        // whatever the enabled state.
        Check15->setChecked(false);
        Check15->setEnabled(false);
    } else if (t != TipoDocumento::Ddt) {
        // A delivery note leaves the tick and its enabled state as the previous kind set them.
        Check15->setEnabled(true);
    }
    modulodeltipo(t);
    // Emitted after the layout is chosen but before the number is cleared. A directly connected
    // slot that wrote a number into text1 would see it wiped just below.
    emit tiposcelto(t);
    // For a delivery note the number box keeps its text, its enabled state and the focus it had.
    if (t == TipoDocumento::Ddt) return;
    text1->clear();
    text1->setEnabled(true);
    Label1->setEnabled(true);
    text1->setFocus(Qt::OtherFocusReason);
}

void DocumentoVideo::sezionale(bool spuntato) {
    // Cleared before the length changes: with the limit lowered to 4, a number such as 12345 would
    // be cut to 1234 and look like a valid one.
    text1->clear();
    text1->setEnabled(true);
    Label1->setEnabled(true);
    // The separate series keeps "2" and four digits as its number, so four are left to type.
    text1->setMaxLength(spuntato ? 4 : 5);
    text1->setFocus(Qt::OtherFocusReason);
}

void DocumentoVideo::modulodeltipo(TipoDocumento t) {
    const QString chiave = chiavemodulodocumento(t);
    if (chiave.isEmpty()) return;
    // The record is read when statoarchivio is 0 after opening, and chiudinx is called in either
    // case, so an archive that fails to open just leaves the layout as it is.
    aprinx();
    RecNx ricordo;
    // A layout no longer in the list leaves the choice as it is.
    const bool letto =
        statoarchivio == 0 && leggirecord(hnx, 0, vmx::ModeEqual, chiave, ricordo) == 0;
    // The field conto of this record holds the layout's name. It must match an entry of Combo66
    // exactly, so the list has to be loaded beforehand.
    const int voce = letto ? Combo66->findText(ricordo.conto, Qt::MatchExactly) : -1;
    if (voce >= 0) Combo66->setCurrentIndex(voce);
    chiudinx();
}

void DocumentoVideo::caricamoduli() {
    Combo66->clear();
    aprimodulo2();
    if (statoarchivio == 0) {
        QString nome;
        // Placed before the first record, so that the first ModeNext reads it. The loop ends at
        // the first status other than 0, be it the end of the archive or an error, and keeps the
        // names read until then.
        VmxBOF(hmodulo2, 0);
        while (leggirecord(hmodulo2, 0, vmx::ModeNext, QString(), letturamodulo2, nullptr, &nome) ==
               0)
            Combo66->addItem(nome);
    }
    chiudimodulo2();
    // The first layout is the starting choice until modulodeltipo finds a remembered one.
    if (Combo66->count() > 0) Combo66->setCurrentIndex(0);
}

DatiDocumento DocumentoVideo::dati() const {
    // The collection fields are not filled here: they keep their initial values, incasso false and
    // contanti true, unless the caller sets them.
    DatiDocumento d;
    d.tipo = tipo();
    d.numero = text1->text();
    d.data = text2->displayText();
    // The mask's blanks are turned into an empty text, so callers can test for a missing date with
    // isEmpty().
    if (d.data == QLatin1String("__/__/____")) d.data.clear();
    d.cliente = text3->text();
    d.splitpayment = Check9->isChecked();
    d.sezionale = Check15->isChecked();
    for (int n = 1; n <= lineedocumento; ++n) {
        const auto i = static_cast<size_t>(n);
        // Box 1 goes to linee[0]: the data count from 0 and the screen from 1.
        LineaTesto& l = d.linee[i - 1];
        l.descrizione = Des[i]->text();
        l.importo = Importo[i]->text();
        l.genere = ComboX[i]->currentIndex();
    }
    d.righe = righe->righe();
    d.totale = text6->text();
    d.totaleiva = xxTotIva->text();
    d.modulo = Combo66->currentText();
    return d;
}

void DocumentoVideo::mostraconti(const DatiDocumento& d) {
    // An account already shown is not written again, because setText would move the cursor and
    // drop the box's undo history.
    for (size_t k = 0; k < righeimporti; ++k)
        if (righe->controp[k]->text() != d.righe[k].conto)
            righe->controp[k]->setText(d.righe[k].conto);
}

// Kind, number, date, separate series and layout are not touched here; what goes is the content of
// the document and its client.
void DocumentoVideo::puliscidocumento() {
    for (int n = 1; n <= lineedocumento; ++n) {
        const auto i = static_cast<size_t>(n);
        Des[i]->clear();
        Importo[i]->clear();
        ComboX[i]->setCurrentIndex(0);
        ComboX[i]->hide();
    }
    Check9->setChecked(false);
    righe->svuota();
    text3->clear();
    for (QLabel* l : {Label10, Label11, Label12, LabelEmail})
        l->clear();
    // Forgets the client, so that naming the same one for the next document brings its default
    // accounts again.
    ultimocliente_.clear();
    emit pulito();
}

// Adds up the fifty lines and writes the fees and expenses rows. With battendo true the VAT codes
// are not checked, so a half-typed amount causes no beep and no move of the focus. Otherwise the
// fees code is checked first, and the expenses code only if that one passes, so that at most one
// refusal is reported.
void DocumentoVideo::sommarighe(bool battendo) {
    // While a load is under way the sums must not overwrite the stored rows.
    if (caricamentoincorso == 1) return;
    std::vector<LineaDocumento> linee;
    for (int n = 1; n <= lineedocumento; ++n) {
        const auto i = static_cast<size_t>(n);
        const int genere = ComboX[i]->currentIndex();
        // Index 0 is a fee and 1 an expense; a box with nothing chosen has index -1 and its line
        // is passed as Altro.
        linee.push_back({genere == 0   ? GenereLinea::Compenso
                         : genere == 1 ? GenereLinea::Spesa
                                       : GenereLinea::Altro,
                         importocasella(Importo[i]->text()).adouble()});
    }
    // The :: calls the free function of the same name; without it the compiler would look at this
    // class's own method.
    const SommeLinee somme = ::sommarighe(linee);
    righe->imponibile[RigaRicavi]->setText(GrigliaVendita::testoimporto(somme.compensi));
    righe->imponibile[RigaSpese]->setText(GrigliaVendita::testoimporto(somme.spese));
    // While a line is typed the codes are left to their own leave, which says what they refuse.
    if (!battendo && calcolaivariga(RigaRicavi)) calcolaivariga(RigaSpese);
    // Needed here too, because calcolaivariga returns on a refused code before it reaches the
    // totals.
    calcolatotali();
}

// Tests the VAT code of one row against that row's amounts. The VAT worked out serves only to
// learn whether the code is accepted; the figures on screen are left to calcolatotali. An empty
// code passes, and false means that the focus was sent back to the code box.
bool DocumentoVideo::calcolaivariga(int k) {
    const auto r = static_cast<size_t>(k);
    const QString codice = righe->codiva[r]->text();
    if (!codice.isEmpty()) {
        ImportiDocumento importi;
        importi.imponibile[r] = importocasella(righe->imponibile[r]->text());
        // Not each row has a contribution box, so the pointer is tested before its text is read.
        if (righe->importoPrev[r])
            importi.importo[r] = importocasella(righe->importoPrev[r]->text());
        if (const IvaRiga iva = ivadacodice(codice, baseiva(importi, k));
            iva.esito == EsitoIva::Rifiutato) {
            // A failed read tells nothing of the code: the disk's error instead of the beep.
            if (!riportaricerca({iva.stato}, 9, 237)) QApplication::beep();
            FuocoCasella::riporta(righe->codiva[r]);
            return false;
        }
    }
    calcolatotali();
    return true;
}

void DocumentoVideo::calcolatotali() {
    righe->calcolatotali();
}

// Looks the client up by name and shows its data. With predefiniti false it is a silent refresh:
// no beep, no move of the focus and no default accounts, whatever it finds.
bool DocumentoVideo::controllacliente(bool predefiniti) {
    puliscistato();
    const QString nome = text3->text();
    // An empty name is no error, so the user can leave the box without choosing a client.
    if (nome.isEmpty()) return true;
    RecPc voce;
    QString codice;
    // The search is by name, and an entry found with a type other than "c" is refused like a
    // missing one. codice receives the client's code, which the default accounts are looked up by.
    if (leggirecord(hpc, 1, vmx::ModeEqual, nome, voce, nullptr, &codice) != 0 ||
        voce.tipo != QLatin1String("c")) {
        for (QLabel* l : {Label10, Label11, Label12, LabelEmail})
            l->clear();
        if (!predefiniti) return false;
        QApplication::beep();
        FuocoCasella::riporta(text3);
        return false;
    }
    Label10->setText(voce.descrizione2);
    Label11->setText(voce.indirizzo);
    Label12->setText(voce.cap + QLatin1Char(' ') + voce.citta);
    LabelEmail->setText(voce.email);
    // Only a change of client brings its defaults: what the user changed on the rows stays.
    if (!predefiniti || nome == ultimocliente_) return true;
    ultimocliente_ = nome;
    // The company's accounts are applied first and the client's second, so the order of these two
    // calls matters.
    caricapredefiniti();
    caricapredefiniticliente(codice);
    Des[1]->setFocus(Qt::OtherFocusReason);
    return true;
}

void DocumentoVideo::caricapredefiniti() {
    righe->applicaconti(proponiconti(codiceazienda00));
    modulodeltipo(TipoDocumento::Fattura);
}

void DocumentoVideo::caricapredefiniticliente(const QString& codice) {
    righe->applicaconti(proponiconti(codice));
}

void DocumentoVideo::lasciaimporto(int n, Qt::FocusReason motivo) {
    const auto i = static_cast<size_t>(n);
    // This may send the focus back to a refused VAT code. The inritorno test at the end then keeps
    // the move to the kind box from taking it away again.
    sommarighe();
    // An empty box and a typed 0 both hide the kind, without resetting it. ::Importo is the amount
    // type, which the member array of the same name hides inside this class.
    if (importocasella(Importo[i]->text()) == ::Importo()) {
        ComboX[i]->hide();
        return;
    }
    ComboX[i]->show();
    // Tab goes on to the line's kind, which was hidden when the key moved the focus; a click
    // elsewhere goes where it was meant to.
    if (motivo == Qt::TabFocusReason && !FuocoCasella::inritorno())
        FuocoCasella::riporta(ComboX[i]);
}

void DocumentoVideo::lasciatipo(int) {
    // Tab goes on to the next line's description by itself.
    sommarighe();
}

void DocumentoVideo::camminalinee(int n, int tasto) {
    // Up goes back one line; Enter, Return and Down go forward.
    const int t = tasto == Qt::Key_Up ? n - 1 : n + 1;
    if (t < 1 || t > lineedocumento) return;
    Des[static_cast<size_t>(t)]->setFocus(Qt::OtherFocusReason);
    vsViewPort1->ensureWidgetVisible(Des[static_cast<size_t>(t)]);
}

bool DocumentoVideo::eventFilter(QObject* oggetto, QEvent* evento) {
    const QEvent::Type tipoevento = evento->type();
    // The host window's events are observed and passed on. Show can come many times, and the
    // unique connection keeps attivata from being connected to the same frame more than once.
    if (oggetto == finestra_) {
        if (tipoevento == QEvent::ActivationChange && finestra_->isActiveWindow()) attivata();
        // Inside the main window the frame is what becomes active.
        if (tipoevento == QEvent::Show)
            if (auto* cornice = qobject_cast<QMdiSubWindow*>(finestra_->parentWidget()))
                connect(cornice, &QMdiSubWindow::aboutToActivate, this, &DocumentoVideo::attivata,
                        Qt::UniqueConnection);
        return false;
    }
    // The date left empty is today's.
    if (oggetto == text2 && tipoevento == QEvent::FocusOut && fuoco_.proprio(oggetto, evento)) {
        const QString data = text2->displayText();
        // Written with setText while the box is losing the focus, so a date that is partly typed
        // is not replaced: with one digit in it the text no longer equals the empty mask.
        if (data.isEmpty() || data == QLatin1String("__/__/____")) text2->setText(dataodierna);
        return false;
    }
    if (oggetto == Combo66 && tipoevento == QEvent::KeyPress) {
        const int tasto = static_cast<QKeyEvent*>(evento)->key();
        // Delete leaves the document without a layout, which dati() returns as an empty text.
        // Backspace is swallowed without effect, and other keys reach the combo as usual.
        if (tasto == Qt::Key_Delete) {
            Combo66->setCurrentIndex(-1);
            return true;
        }
        return tasto == Qt::Key_Backspace;
    }
    // The line is found by comparing the object with the boxes of each line, since the filter is
    // shared by all of them.
    for (int n = 1; n <= lineedocumento; ++n) {
        const auto i = static_cast<size_t>(n);
        if (oggetto == Des[i] && tipoevento == QEvent::KeyPress) {
            const int tasto = static_cast<QKeyEvent*>(evento)->key();
            if (tasto == Qt::Key_Return || tasto == Qt::Key_Enter || tasto == Qt::Key_Down ||
                tasto == Qt::Key_Up) {
                camminalinee(n, tasto);
                return true;
            }
            return false;
        }
        // Brings a line reached by Tab into the visible part of the panel. There is no break,
        // because the focus tests below still have to see this event for an amount box.
        if (tipoevento == QEvent::FocusIn && (oggetto == Des[i] || oggetto == Importo[i]))
            vsViewPort1->ensureWidgetVisible(static_cast<QWidget*>(oggetto));
        if (oggetto != Importo[i] && oggetto != ComboX[i]) continue;
        if (tipoevento != QEvent::FocusIn && tipoevento != QEvent::FocusOut) break;
        // proprio is asked before the type is tested, so it is called for the entries as well as
        // the exits; swapping the two conditions would change what it sees.
        if (!fuoco_.proprio(oggetto, evento) || tipoevento != QEvent::FocusOut) break;
        if (oggetto == Importo[i])
            lasciaimporto(n, static_cast<QFocusEvent*>(evento)->reason());
        else
            lasciatipo(n);
        // The event is not consumed: after the sums are brought up to date the box still handles
        // its own loss of focus.
        break;
    }
    return QWidget::eventFilter(oggetto, evento);
}

// Marks the name now in the box as already dealt with, so it has to be called after text3 is
// filled.
void DocumentoVideo::ricordacliente() {
    ultimocliente_ = text3->text();
}

void DocumentoVideo::nuovodocumento() {
    // pulito is emitted inside this call, so its directly connected slots have finished before the
    // number box is enabled and takes the focus.
    puliscidocumento();
    text1->setEnabled(true);
    Label1->setEnabled(true);
    text1->setFocus(Qt::OtherFocusReason);
}

bool DocumentoVideo::stampacopie(const QString& chiave) {
    // Combo3 holds 1 to 9, so its text converts straight to the number of copies. The kind is read
    // from the screen at this moment, so the printing must come before the options are changed.
    return stampadocumento(chiave, tipostampa(tipo()), Combo3->currentText().toInt());
}

void DocumentoVideo::fuocorifiuto(const RisultatoDocumento& r) {
    // A negative row becomes a very large number in the conversion, so the single range test below
    // refuses it as well as 0 and 51. The rows of the accounting grid count differently and are
    // passed to casella() unchanged.
    const auto linea = static_cast<size_t>(r.riga);
    const bool dilinea = linea >= 1 && linea <= lineedocumento;
    QLineEdit* fuoco = nullptr;
    switch (r.campo) {
    case CampoDocumento::Nessuno:
        break;
    case CampoDocumento::Data:
        fuoco = text2;
        break;
    case CampoDocumento::Cliente:
        fuoco = text3;
        break;
    case CampoDocumento::Descrizione:
        if (dilinea) fuoco = Des[linea];
        break;
    case CampoDocumento::Linea:
        if (dilinea) fuoco = Importo[linea];
        break;
    case CampoDocumento::Conto:
        fuoco = righe->casella(CampoFattura::Conto, r.riga);
        break;
    case CampoDocumento::CodiceIva:
        fuoco = righe->casella(CampoFattura::CodiceIva, r.riga);
        break;
    case CampoDocumento::Imponibile:
        fuoco = righe->casella(CampoFattura::Imponibile, r.riga);
        break;
    case CampoDocumento::Iva:
        fuoco = righe->casella(CampoFattura::Iva, r.riga);
        break;
    case CampoDocumento::Importo:
        fuoco = righe->casella(CampoFattura::Importo, r.riga);
        break;
    case CampoDocumento::Totale:
        fuoco = text6;
        break;
    }
    // The pointer stays null when no field is named or a line is out of range, and the focus is
    // then left where it is.
    if (fuoco) fuoco->setFocus(Qt::OtherFocusReason);
}

void DocumentoVideo::seguifinestra(QWidget* finestra) {
    // Set before the filter is installed, since eventFilter recognises the window by this pointer.
    finestra_ = finestra;
    finestra->installEventFilter(this);
    text2->installEventFilter(this);
}

void DocumentoVideo::attivata() {
    // Coming back to the window refreshes the client's data, which may have been changed elsewhere
    // meanwhile. The rows are left alone, and a name no longer found just empties the data lines.
    if (!text3->text().isEmpty()) controllacliente(false);
}

/*
 * Runs the window that registers a sales invoice or credit note, or reopens a stored one to
 * replace or delete it. The constructor builds the boxes for the variant asked for; in a revision
 * carica then fills them from the stored document. While the user moves between boxes, eventFilter
 * turns focus changes into entry and exit handlers that offer default dates, check the values and
 * pull the focus back when one is refused. The amount rows belong to GrigliaVendita, which
 * receives the accounts remembered for the company and the client. On saving, fattura gathers the
 * boxes into one value, registrafattura decides, and its result picks the box to focus or lets the
 * window be emptied or closed.
 */
#include "salesreg/mcfv.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/chiusura.h"
#include "common/controlli.h"
#include "common/controllodata.h"
#include "common/errori.h"
#include "common/menupopup.h"
#include "common/messaggio.h"
#include "common/rec_cassa.h"
#include "common/rec_conti.h"
#include "common/rec_iva.h"
#include "common/shared.h"
#include "common/stato.h"
#include "company/preparafinestra.h"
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
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Zeros accept a digit or nothing, and the underscore stands for an empty place, so the untouched
// box displays __/__/____.
const QString mascheracasella = QStringLiteral("00/00/0000;_");

// A date box's text: what it shows while it has a mask, else its text.
QString testodatacasella(const QLineEdit* casella) {
    // Under a mask text() leaves out the empty places, so a half-typed date would lose its shape;
    // displayText keeps separators and underscores where they are.
    return casella->inputMask().isEmpty() ? casella->text() : casella->displayText();
}

// A date counts as empty in three forms: no text, the mascheradata value the entry handlers write,
// and the underscores an untouched mask displays.
bool vuota(const QString& data) {
    return data.isEmpty() || data == mascheradata || data == QLatin1String("__/__/____");
}

void riporta(QWidget* casella) {
    FuocoCasella::riporta(casella);
}

// Puts a date into a masked box from its first place.
void scrividata(QLineEdit* casella, const QString& data) {
    casella->setText(data);
    // setText leaves the cursor at the end, where a masked box has no place left to type in.
    casella->setCursorPosition(0);
}

} // namespace

// Both lists grow in the same pass, so an index in one names the same account in the other; the
// combo box depends on that. An archive that does not open gives two empty lists.
BancheIncasso leggibanche() {
    BancheIncasso banche;
    apricc();
    if (statoarchivio == 0) {
        RecCc conto;
        QString descrizione, codice;
        VmxBOF(hcc, 1);
        while (leggirecord(hcc, 1, vmx::ModeNext, QString(), conto, &descrizione, &codice) == 0) {
            // This code is skipped in both lists, so the account is not offered and the indexes
            // stay aligned.
            if (codice == QLatin1String("99999")) continue;
            banche.descrizioni.append(descrizione);
            banche.codici.append(codice);
        }
    }
    chiudicc();
    return banche;
}

mcfv::mcfv(QWidget* parent) : mcfv(parent, Variante::Fattura) {}

// Qt's tab order follows the order in which the widgets are created, so moving a creation line
// also changes where Tab and Enter lead.
mcfv::mcfv(QWidget* parent, Variante variante)
    : QDialog(parent),
      notacredito_(variante == Variante::NotaCredito || variante == Variante::RevisioneNota),
      inrevisione_(variante == Variante::Revisione || variante == Variante::RevisioneNota) {
    // Both arrays are indexed by the numeric value of variante: their order must match the enum,
    // and a new variant needs an entry in each.
    const char* nomi[] = {"mcfv", "mcCV", "mcfv2", "mccv2"};
    const char* titoli[] = {"Registrazione fattura/parcella", "Registrazione nota credito",
                            "Revisione fattura/parcella", "Revisione nota credito"};
    const QString nome = QString::fromLatin1(nomi[static_cast<int>(variante)]);
    setObjectName(nome);
    setWindowTitle(QString::fromUtf8(titoli[static_cast<int>(variante)]));
    // The revision windows keep the invoice's wording.
    const bool notacredito = variante == Variante::NotaCredito;
    // The widgets for the takings exist in this variant alone. Code shared by the variants must
    // test Check99 before using any of them, as fattura does.
    const bool incasso = variante == Variante::Fattura;

    auto* griglia = new QGridLayout;
    text1 = creadata(this, "text1");
    text2 = creanumero(this, "text2", 5);
    text2->setMaxLength(5);
    text3 = creacasella(this, "text3", 10);
    text5 = creacasella(this, "text5", 30);
    aggiungiriga(griglia, 0, "Label1", QStringLiteral("Data reg.:"), text1);
    aggiungiriga(griglia, 0, "Label2",
                 notacredito ? QStringLiteral("Numero:") : QStringLiteral("N. fattura:"), text2, 2);
    aggiungiriga(griglia, 0, "Label3",
                 notacredito ? QStringLiteral("Data nota cr.:") : QStringLiteral("Data fattura:"),
                 text3, 4);
    aggiungiriga(griglia, 1, "Label5", QStringLiteral("Cliente:"), text5, 0, 3);

    // Made after the client box and before the check boxes, so that the amount rows come between
    // them in tab order. The three pointers below refer to the grid's own boxes, not to copies.
    righe = new GrigliaVendita(this, griglia, 2);
    text6 = righe->text6;
    xxTotImp = righe->xxTotImp;
    xxTotIva = righe->xxTotIva;

    if (incasso) {
        Check99 = creaspunta(this, "Check99", QStringLiteral("Registrazione contestuale incasso"));
        auto* gruppo = new QButtonGroup(this);
        Option5 = creaopzione(gruppo, this, "Option5", QStringLiteral("Contanti"));
        Option6 = creaopzione(gruppo, this, "Option6", QStringLiteral("Conto corrente"));
        combo4 = creacombo(this, "combo4", {}, true);
        combo4->setAccessibleName(QStringLiteral("Conto corrente"));
    }
    Check9 = creaspunta(this, "Check9", QStringLiteral("Split payment iva"));
    Check15 =
        creaspunta(this, "Check15", QStringLiteral("Registra in registro sezionale separato "));
    command1 = creapulsante(this, "command1", QStringLiteral("&Registra"));
    Command2 = creapulsante(this, "Command2",
                            inrevisione_ ? QStringLiteral("&Elimina") : QStringLiteral("&Annulla"));
    if (incasso) {
        Command3 = creapulsante(this, "Command3", QStringLiteral("Command3"));
        Command3->hide();
    }

    auto* colonna = new QVBoxLayout(this);
    colonna->addLayout(griglia);
    if (incasso) {
        auto* riga = new QHBoxLayout;
        riga->addWidget(Check99);
        riga->addWidget(Option5);
        riga->addWidget(Option6);
        riga->addWidget(combo4, 1);
        colonna->addLayout(riga);
    }
    colonna->addWidget(Check9);
    colonna->addWidget(Check15);
    colonna->addLayout(rigapulsanti({command1, Command2}));

    // The client box is not in this list: its exit arrives through the uscita signal of
    // CasellaNome, connected below.
    for (QLineEdit* c : {text1, text2, text3, text6})
        c->installEventFilter(this);
    auto* cliente = new CasellaNome(text5, GenereNome::Clienti);
    connect(cliente, &CasellaNome::uscita, this, &mcfv::uscitacliente);
    installamenumodifica(this);
    // The keypad's decimal key types a comma in every box, the code boxes included.
    for (QLineEdit* c : findChildren<QLineEdit*>())
        installavirgoladecimale(c);
    installaguida(this, nome);
    preparafinestra(this, inrevisione_ ? AltoFinestra::Meta : AltoFinestra::Ottavo);

    // The two registers allow numbers of different length, 4 digits with the box ticked and 5
    // without, so a new document's number is dropped when the register changes.
    connect(Check15, &QCheckBox::toggled, this, [this](bool spuntata) {
        // A revision keeps the number loaded or typed.
        if (!inrevisione_) text2->clear();
        text2->setMaxLength(spuntata ? 4 : 5);
    });
    connect(command1, &QPushButton::clicked, this, &mcfv::registra);
    // carica comes after the connections because ticking Check15 while loading must already set
    // the length limit. The return skips the takings setup, whose widgets a revision has not got.
    if (inrevisione_) {
        connect(Command2, &QPushButton::clicked, this, &mcfv::elimina);
        carica();
        return;
    }
    pulsantechiusura(Command2, this);
    // A credit note opens with empty rows: the client's accounts come with the client.
    if (!incasso) return;

    // toggled is emitted only on a change, so this does not set the opening state; the last lines
    // of the constructor disable the three widgets themselves.
    connect(Check99, &QCheckBox::toggled, this, [this](bool spuntata) {
        Option5->setEnabled(spuntata);
        Option6->setEnabled(spuntata);
        combo4->setEnabled(spuntata);
    });
    caricabanche();
    righe->applicaconti(proponiconti(codiceazienda00));
    if (combo4->count() > 0) combo4->setCurrentIndex(0);
    Option5->setChecked(true);
    Option5->setEnabled(false);
    Option6->setEnabled(false);
    combo4->setEnabled(false);
}

// Entry i of the combo box has its code at codicibanche_[i]. addItems appends while the codes are
// replaced, so a second call on a filled combo box would break the match.
void mcfv::caricabanche() {
    const BancheIncasso banche = leggibanche();
    combo4->addItems(banche.descrizioni);
    codicibanche_ = banche.codici;
}

// Copies the boxes as they stand, without checking them; refusals are left to registrafattura,
// which names the field to go back to.
FatturaVendita mcfv::fattura() const {
    FatturaVendita f;
    f.dataregistrazione = testodatacasella(text1);
    f.numero = text2->text();
    f.datadocumento = testodatacasella(text3);
    f.cliente = text5->text();
    f.totale = text6->text();
    f.totaleiva = xxTotIva->text();
    f.righe = righe->righe();
    f.splitpayment = Check9->isChecked();
    f.sezionale = Check15->isChecked();
    f.notacredito = notacredito_;
    if (!Check99) return f;
    f.incasso = Check99->isChecked();
    f.contanti = Option5->isChecked();
    f.testobanca = combo4->currentText();
    // The entry the text names: the combo box completes, but the text may be typed over.
    const int voce = combo4->findText(f.testobanca, Qt::MatchExactly);
    // findText gives -1 for a text that matches no entry. The bank code then stays unset and only
    // testobanca carries what was typed.
    if (voce >= 0 && voce < codicibanche_.size()) f.banca = codicibanche_[voce];
    return f;
}

// The checks that need only the boxes come first, then the confirmation asked for a revision, and
// the archives are written last. A null revision pointer means a new document. Any result but
// Registrata leaves the window filled, so that the user can correct it and try again.
void mcfv::registra() {
    if (importorifiutato(this) || righe->basemancante()) return;
    if (inrevisione_ && !confermadenaro(revisione_, QStringLiteral("La revisione"))) return;
    const RisultatoFattura r = registrafattura(fattura(), inrevisione_ ? &revisione_ : nullptr);
    if (r.esito != EsitoFattura::Registrata) {
        // The date returned with a refusal fills the box only if it is empty; one already typed is
        // not replaced.
        if (!r.datadocumento.isEmpty() && vuota(testodatacasella(text3)))
            text3->setText(r.datadocumento);
        QWidget* fuoco = nullptr;
        switch (r.campo) {
        case CampoFattura::DataRegistrazione:
            fuoco = text1;
            break;
        case CampoFattura::Numero:
            fuoco = text2;
            break;
        case CampoFattura::Cliente:
            fuoco = text5;
            break;
        case CampoFattura::DataDocumento:
            fuoco = text3;
            break;
        default:
            // The remaining fields belong to the amount rows. A row may lack the box asked for,
            // hence the null test before the focus is moved.
            fuoco = righe->casella(r.campo, r.riga);
        }
        if (fuoco) fuoco->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (inrevisione_) {
        accept();
        return;
    }
    svuota();
}

// Called from the constructor, which cannot return a failure: when the document chosen by
// chiavericerca cannot be read, rifiutata_ records it and the boxes stay unfilled.
void mcfv::carica() {
    const auto letta = leggiregistrazione(chiavericerca);
    if (!letta) {
        rifiutata_ = true;
        return;
    }
    revisione_ = letta->revisione;
    const FatturaVendita& f = letta->fattura;
    text1->setText(f.dataregistrazione);
    // Ticked before the number is written, so that the length limit for its register is already in
    // force when the number arrives.
    Check15->setChecked(f.sezionale);
    text2->setText(f.numero);
    text3->setText(f.datadocumento);
    text5->setText(f.cliente);
    Check9->setChecked(f.splitpayment);
    for (size_t i = 0; i < righeimporti; ++i) {
        const RigaVendita& r = f.righe[i];
        // Percentage and amount are each paired with two boxes, of which a row has at most one.
        // Row 2 has PercPrev and a null PercRA, row 4 the reverse, and row 0 neither, so the null
        // test below sends each value to the right place.
        const std::pair<QLineEdit*, QString> caselle[] = {
            {righe->controp[i], r.conto},        {righe->imponibile[i], r.imponibile},
            {righe->codiva[i], r.codiceiva},     {righe->importoiva[i], r.iva},
            {righe->PercPrev[i], r.percentuale}, {righe->importoPrev[i], r.importo},
            {righe->PercRA[i], r.percentuale},   {righe->importoRA[i], r.importo}};
        for (const auto& [casella, testo] : caselle)
            if (casella && !testo.isEmpty()) scrivicasella(casella, testo);
    }
    // Whether a base follows the other amounts is judged on the values as loaded, so this must
    // come before calcolatotali recomputes them.
    righe->basicaricate();
    righe->calcolatotali();
}

// The plain question is put only when no takings are linked to the registration. confermadenaro
// runs in either case and can still stop the deletion, and the window closes only if the deletion
// succeeds.
void mcfv::elimina() {
    const bool domanda = revisione_.incasso.isEmpty();
    if (domanda && messaggio(QStringLiteral("Confermi l'eliminazione della registrazione?"), 292,
                             QStringLiteral("Attenzione")) != RispostaSi)
        return;
    if (!confermadenaro(revisione_, QStringLiteral("L'eliminazione"))) return;
    if (eliminaregistrazione(revisione_)) accept();
}

// Prepares the window for the next document. The register choice and the takings settings stay as
// they were. The registration date is not cleared here: giving text1 the focus runs
// entratadataregistrazione, which blanks it.
void mcfv::svuota() {
    text2->clear();
    // The mask goes first, because a masked box keeps its separators even when cleared.
    // entratadatadocumento sets it again.
    text3->setInputMask(QString());
    text3->clear();
    text5->clear();
    Check9->setChecked(false);
    righe->svuota();
    text1->setFocus(Qt::OtherFocusReason);
}

// Entering the box blanks it for a new date, and leaving it blank brings in dataodierna. A
// revision keeps the stored date.
void mcfv::entratadataregistrazione() {
    if (inrevisione_) return;
    scrividata(text1, mascheradata);
}

void mcfv::uscitadataregistrazione() {
    if (vuota(testodatacasella(text1))) text1->setText(dataodierna);
    QString data = testodatacasella(text1);
    // While a refused box is taking the focus back, this one is left without the user's doing, so
    // it is not checked.
    if (!FuocoCasella::inritorno() && !controlladataanno(data)) riporta(text1);
}

// The registration date is offered as document date before the number is checked. The lookup key
// is built from both the number and the register choice, so changing either changes what counts as
// already registered.
void mcfv::uscitanumero() {
    text3->setText(testodatacasella(text1));
    if (FuocoCasella::inritorno()) return;
    apriiv();
    if (statoarchivio != 0) return; // reported by the opener
    RecIv letto;
    const EsitoRicerca registrata{leggirecord(
        hiv, 2, vmx::ModeEqual, numeromemorizzato(text2->text(), Check15->isChecked()), letto)};
    // Closed before any message appears, so the archive is not held open while the user reads it.
    chiudiiv();
    // A read that failed tells nothing of the number: the disk's error, and the box kept.
    if (riportaricerca(registrata, 5, 233)) {
        riporta(text2);
    } else if (registrata.trovata()) {
        QApplication::beep();
        messaggio(QStringLiteral("Fattura già registrata"), 48, QString());
        riporta(text2);
    }
}

void mcfv::entratadatadocumento() {
    // Read before the mask is set: until the first entry the box has no mask and holds plain text,
    // which a revision puts back below.
    const QString data = testodatacasella(text3);
    text3->setInputMask(mascheracasella);
    scrividata(text3, inrevisione_ ? data : mascheradata);
}

void mcfv::uscitadatadocumento() {
    if (vuota(testodatacasella(text3))) text3->setText(testodatacasella(text1));
    QString data = testodatacasella(text3);
    if (!FuocoCasella::inritorno() && !controlladata(data)) riporta(text3);
}

// An empty name passes here without complaint. A name that is found is still refused unless its
// type is "c", since the same archive holds other kinds of account. hpc is used as it stands,
// unlike hiv, which is opened and closed around its read.
void mcfv::uscitacliente() {
    if (text5->text().isEmpty() || FuocoCasella::inritorno()) return;
    RecPc voce;
    QString codice;
    const EsitoRicerca cliente{
        leggirecord(hpc, 1, vmx::ModeEqual, text5->text(), voce, nullptr, &codice)};
    if (!cliente.trovata() || voce.tipo != QLatin1String("c")) {
        // A failed read tells nothing of the client: the disk's error instead of the beep.
        if (!riportaricerca(cliente, 1, 235)) QApplication::beep();
        riporta(text5);
        return;
    }
    // The order matters: the company's accounts go in first and the client's over them. If the
    // company has accounts for rows 0 and 1 and the client only for row 0, row 0 ends with the
    // client's and row 1 keeps the company's.
    righe->applicaconti(proponiconti(codiceazienda00));
    righe->applicaconti(proponiconti(codice));
}

bool mcfv::eventFilter(QObject* oggetto, QEvent* evento) {
    const QEvent::Type tipo = evento->type();
    if (tipo == QEvent::KeyPress && oggetto == text2) {
        // The number takes digits only; another character is dropped with a beep.
        const QString testo = static_cast<QKeyEvent*>(evento)->text();
        // Keys without text, such as the arrows, and control characters such as Backspace pass
        // through, so editing still works: "7" reaches the box, "a" does not.
        if (!testo.isEmpty() && testo.at(0).isPrint() && !testo.at(0).isDigit()) {
            QApplication::beep();
            return true;
        }
    }
    // proprio remembers state between calls, so it is asked about focus events only. The event is
    // passed on in every case, because the box itself must still handle it.
    if ((tipo != QEvent::FocusIn && tipo != QEvent::FocusOut) || !fuoco_.proprio(oggetto, evento))
        return QDialog::eventFilter(oggetto, evento);
    const bool entra = tipo == QEvent::FocusIn;
    if (oggetto == text1) {
        entra ? entratadataregistrazione() : uscitadataregistrazione();
    } else if (oggetto == text2) {
        if (entra)
            QTimer::singleShot(0, text2, [this] { text2->selectAll(); });
        else
            uscitanumero();
    } else if (oggetto == text3) {
        entra ? entratadatadocumento() : uscitadatadocumento();
    }
    return QDialog::eventFilter(oggetto, evento);
}

void mcfv::keyPressEvent(QKeyEvent* evento) {
    // Enter moves on to the next box, and presses the button that has the focus.
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        if (auto* pulsante = qobject_cast<QPushButton*>(focusWidget())) {
            pulsante->click();
        } else {
            // Moving the focus makes the box being left run its exit handler, so Enter brings the
            // same checks as Tab.
            focusNextChild();
        }
        return;
    }
    // Past the dialog's own handling: Esc closes none of these windows.
    QWidget::keyPressEvent(evento);
}

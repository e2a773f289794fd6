/*
 * Builds the panel of the declarant's boxes, keeps the boxes that do not apply disabled, checks
 * what is typed and hands the whole content over as a DatiDichiarante. Three rules,
 * regolapersona(), regolaprotocolli() and regolafirmatario(), derive the state of the boxes from
 * the options and the tick; the constructor runs them once and then connects them to the controls.
 * eventFilter() sees the keys and the leaving of the boxes registered with it, and sends dates to
 * controlladatalasciata(). dati() reads the widgets without checking anything.
 */
#include "vatlist/dichiarante.h"

#include "common/allauscita.h"
#include "common/caselladata.h"
#include "common/controlli.h"
#include "common/controllodata.h"
#include "common/impaginazione.h"
#include "common/menupopup.h"
#include "vatlist/moduli.h"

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
#include <QRadioButton>

namespace {

// What a date box displays while nothing is typed in it: its displayText() is then this and not an
// empty text.
const QString mascheravuota = QStringLiteral("__/__/____");

QFont caratteresistema() {
    return QFont(QStringLiteral("MS Sans Serif"));
}

} // namespace

// Sets state and background together, white when enabled and grey (224) when not, so a box of this
// panel should be switched through here and not by setEnabled() alone, which would leave the old
// colour.
void abilitacasella(QWidget* casella, bool abilitata) {
    casella->setEnabled(abilitata);
    QPalette p = casella->palette();
    const QColor colore = abilitata ? QColor(255, 255, 255) : QColor(224, 224, 224);
    p.setColor(QPalette::Base, colore);
    p.setColor(QPalette::Disabled, QPalette::Base, colore);
    casella->setPalette(p);
}

// The order matters: first the boxes, then the fonts, menus and filters that go through them, then
// the starting choices with their rules, and the connections last.
PannelloDichiarante::PannelloDichiarante(QWidget* genitore) : QWidget(genitore) {
    setObjectName(QStringLiteral("Picture1"));
    RighePaia r{new QGridLayout(this)};
    r.g->setVerticalSpacing(2);
    const auto coppia = [](QWidget* a, QWidget* b) {
        auto* l = new QHBoxLayout;
        l->addWidget(a);
        l->addWidget(b);
        l->addStretch();
        return l;
    };

    // Each pair of options needs its own group. Radio buttons under one parent exclude each other
    // by default, so without the groups choosing the kind of person would undo the kind of
    // communication.
    auto* tipo = new QButtonGroup(this);
    Option10 = creaopzione(tipo, this, "Option10", QStringLiteral("Comunicazione ordinaria"));
    Option11 = creaopzione(tipo, this, "Option11", QStringLiteral("Comunicazione sostitutiva"));
    Text650 = creacasella(this, "Text650", 17);
    Text651 = creacasella(this, "Text651", 6);
    r.tutta(coppia(Option10, Option11));
    r.metti(nullptr, QStringLiteral("Protocollo comunicazione:"), Text650);
    r.metti(nullptr, QStringLiteral("Protocollo documento:"), Text651);

    auto* persona = new QButtonGroup(this);
    Option1 = creaopzione(persona, this, "Option1", QStringLiteral("Persona giuridica"));
    Option2 = creaopzione(persona, this, "Option2", QStringLiteral("Persona fisica"));
    r.tutta(coppia(Option1, Option2));

    text1 = creacasella(this, "text1", 16);
    text2 = creacasella(this, "text2", 11);
    text3 = creacasella(this, "text3", 60);
    text1xx = creacasella(this, "text1xx", 6);
    Text9a = creacasella(this, "Text9a", 12);
    Text9b = creacasella(this, "Text9b", 50);
    text500 = creacasella(this, "text500", 24);
    text501 = creacasella(this, "text501", 20);
    text502 = creadata(this, "text502");
    text503 = creacasella(this, "text503", 40);
    text504 = creacasella(this, "text504", 2);
    Combo500 = creacombo(this, "Combo500", {QStringLiteral("M"), QStringLiteral("F")});
    r.metti(nullptr, QStringLiteral("Codice fiscale:"), text1);
    r.metti(nullptr, QStringLiteral("Partita IVA:"), text2);
    r.metti(nullptr, QStringLiteral("Ragione sociale:"), text3);
    r.metti(nullptr, QStringLiteral("Codice attività ATECO:"), text1xx);
    r.metti(nullptr, QStringLiteral("Telefono:"), Text9a);
    r.metti(nullptr, QStringLiteral("Email:"), Text9b);
    r.metti(nullptr, QStringLiteral("Cognome:"), text500);
    r.metti(nullptr, QStringLiteral("Nome:"), text501);
    r.metti(nullptr, QStringLiteral("Data di nascita:"), text502);
    r.acapo(); // the longest boxes stand in the first column
    r.metti(nullptr, QStringLiteral("Comune di nascita:"), text503);
    r.metti(nullptr, QStringLiteral("Prov. di nascita:"), text504);
    r.metti(nullptr, QStringLiteral("Sesso:"), Combo500);
    // Hidden and kept out of the layout and the focus order: it carries a value for the program,
    // which dati() returns like the others.
    text10 = new QLineEdit(this);
    text10->setObjectName(QStringLiteral("text10"));
    text10->setFocusPolicy(Qt::NoFocus);
    text10->hide();

    r.tutta(new QLabel(
        QStringLiteral(
            "IMPEGNO ALLA TRASMISSIONE TELEMATICA (nel caso non si trasmette direttamente)"),
        this));
    text7 = creacasella(this, "text7", 16);
    Text8 = creacasella(this, "Text8", 5);
    // Created without items, like Combo601 and Combo602 below. Until it is filled its current
    // index is -1, which dati() turns into position 0.
    combo2 = creacombo(this, "combo2");
    vocilunghe(combo2, 24);
    text9 = creacasella(this, "text9", 10);
    // Made as a plain box and turned into a date box here, so it is checked on leaving and read
    // with displayText() like those from creadata().
    preparacaselladata(text9);
    r.metti(nullptr,
            QStringLiteral("Codice fiscale dell'intermediario che presenta la dichiarazione:"),
            text7);
    r.metti(nullptr, QStringLiteral("Numero di iscrizione all'albo del C.A.F.:"), Text8);
    r.metti(nullptr, QStringLiteral("Impegno a trasmettere in via telematica la comunicazione:"),
            combo2);
    r.metti(nullptr, QStringLiteral("Data dell'impegno:"), text9);

    Check1 = creaspunta(this, "Check1",
                        QStringLiteral("Deve essere selezionato e compilato soltanto nel caso in "
                                       "cui il dichiarante sia un soggetto diverso dal "
                                       "contribuente"));
    r.tutta(Check1);
    Text601 = creacasella(this, "Text601", 16);
    Text602 = creadata(this, "Text602");
    Text604 = creacasella(this, "Text604", 60);
    Combo601 = creacombo(this, "Combo601");
    Text603 = creadata(this, "Text603");
    Text605 = creacasella(this, "Text605", 24);
    Text606 = creacasella(this, "Text606", 20);
    Text607 = creadata(this, "Text607");
    Text608 = creacasella(this, "Text608", 40);
    Text609 = creacasella(this, "Text609", 2);
    Combo602 = creacombo(this, "Combo602");
    r.metti(nullptr, QStringLiteral("Codice fiscale:"), Text601);
    r.metti(nullptr, QStringLiteral("Data inizio procedura:"), Text602);
    r.metti(nullptr, QStringLiteral("Denominazione:"), Text604);
    r.metti(nullptr, QStringLiteral("Codice carica:"), Combo601);
    r.metti(nullptr, QStringLiteral("Data fine procedura:"), Text603);
    r.metti(nullptr, QStringLiteral("Cognome:"), Text605);
    r.metti(nullptr, QStringLiteral("Nome:"), Text606);
    r.metti(nullptr, QStringLiteral("Data nascita:"), Text607);
    r.metti(nullptr, QStringLiteral("Comune nasc.:"), Text608);
    r.metti(nullptr, QStringLiteral("Prov. di nascita:"), Text609);
    r.metti(nullptr, QStringLiteral("Sesso:"), Combo602);
    // The stretch goes to the row below the last one, so that spare height collects there and does
    // not spread the boxes apart.
    r.g->setRowStretch(r.riga + 1, 1);

    // Reaches the boxes that exist at this point, the hidden text10 included; one created further
    // down would miss the font.
    for (QLineEdit* c : findChildren<QLineEdit*>())
        c->setFont(caratterefisso());
    // The casts give the list a single element type, which a loop over different widget classes
    // needs.
    for (QWidget* w : {static_cast<QWidget*>(Option1), static_cast<QWidget*>(Option2),
                       static_cast<QWidget*>(Option10), static_cast<QWidget*>(Option11),
                       static_cast<QWidget*>(Combo601)})
        w->setFont(caratteresistema());
    vocilunghe(Combo601, 24);

    for (QLineEdit* c : {text1, text10, text1xx, text2, text3, text500, text501, text502, text503,
                         text504, text7, Text8, text9})
        installamenupopup(c, mostramenumodifica);
    // These boxes show no menu of their own; with this policy Qt leaves the request to the parent
    // widget.
    for (QLineEdit* c : {Text9a, Text9b, Text601, Text602, Text603, Text604, Text605, Text606,
                         Text607, Text608, Text609, Text650, Text651})
        c->setContextMenuPolicy(Qt::NoContextMenu);
    // Must match the comparisons in eventFilter(): five boxes for digits, text1 for the tax code
    // and five for dates. A box named there but not registered here would never be checked.
    for (QLineEdit* c :
         {text2, Text650, Text651, Text8, Text9a, text1, text502, Text602, Text603, Text607, text9})
        c->installEventFilter(this);

    // Set before the connections exist, so no rule runs by signal here; the three calls that
    // follow bring the boxes into line.
    Option1->setChecked(true);
    Option10->setChecked(true);
    regolapersona();
    regolaprotocolli();
    regolafirmatario();
    // One connection serves the pair: choosing Option2 unchecks Option1, which toggles it as well.
    connect(Option1, &QRadioButton::toggled, this, [this] { regolapersona(); });
    // clicked comes from the user and not from setChecked(): code that sets these options leaves
    // the protocol boxes as they were until regolaprotocolli() runs. Option1 and Check1 use
    // toggled, which answers to both.
    connect(Option10, &QRadioButton::clicked, this, [this] { regolaprotocolli(); });
    connect(Option11, &QRadioButton::clicked, this, [this] { regolaprotocolli(); });
    connect(Check1, &QCheckBox::toggled, this, [this] { regolafirmatario(); });
}

// Enables the personal boxes or the company name, never both. Nothing is cleared, so the user can
// switch back without typing again, and dati() still returns the texts of disabled boxes.
void PannelloDichiarante::regolapersona() {
    const bool fisica = Option2->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(text500), static_cast<QWidget*>(text501),
                       static_cast<QWidget*>(text502), static_cast<QWidget*>(text503),
                       static_cast<QWidget*>(text504), static_cast<QWidget*>(Combo500)})
        abilitacasella(w, fisica);
    abilitacasella(text3, !fisica);
}

// Protocol numbers belong to a replacement communication alone: going back to the ordinary one
// erases them, and choosing the replacement again starts from empty boxes.
void PannelloDichiarante::regolaprotocolli() {
    const bool sostitutiva = Option11->isChecked();
    if (!sostitutiva) {
        Text650->clear();
        Text651->clear();
    }
    abilitacasella(Text650, sostitutiva);
    abilitacasella(Text651, sostitutiva);
}

// Removing the tick erases the signatory's texts, so none of them reaches dati() unseen. Combo602
// is disabled but keeps its choice.
void PannelloDichiarante::regolafirmatario() {
    const bool firmatario = Check1->isChecked();
    for (QLineEdit* c :
         {Text601, Text602, Text603, Text604, Text605, Text606, Text607, Text608, Text609}) {
        if (!firmatario) c->clear();
        abilitacasella(c, firmatario);
    }
    // The constructor calls this while Combo601 has no items yet, hence the test on count().
    if (!firmatario && Combo601->count() > 0) Combo601->setCurrentIndex(0);
    abilitacasella(Combo601, firmatario);
    abilitacasella(Combo602, firmatario);
}

// An empty date is accepted, whether as no text or as the bare mask; anything else must pass
// controlladata(), or the user is taken back to the box.
void PannelloDichiarante::controlladatalasciata(QLineEdit* casella) {
    QString data = casella->displayText();
    if (data.isEmpty() || data == mascheravuota) return;
    if (controlladata(data)) return;
    // The focus goes back once the leaving is over; the box it had gone to refuses nothing
    // meanwhile.
    inritorno_ = casella;
    rimettifuoco(casella, [this](QWidget* c) {
        c->setFocus(Qt::OtherFocusReason);
        // Cleared after setFocus() and not before: the move makes the other box lose the focus,
        // and that leaving would be checked too if the marker were already gone.
        inritorno_ = nullptr;
    });
}

// Answers true only to swallow a refused key. Leaving a box is watched but not stopped, so Qt
// still handles the event as usual.
bool PannelloDichiarante::eventFilter(QObject* oggetto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress &&
        (oggetto == text2 || oggetto == Text650 || oggetto == Text651 || oggetto == Text8 ||
         oggetto == Text9a)) {
        // Arrows, Backspace and shortcuts give no text or a control character and pass. Of the
        // printable characters "7" passes and "a" is refused with a beep. The range is spelled out
        // because isDigit() would also accept the digits of other scripts.
        const QString testo = static_cast<QKeyEvent*>(evento)->text();
        if (!testo.isEmpty() && testo.at(0).isPrint() &&
            !(testo.at(0) >= QLatin1Char('0') && testo.at(0) <= QLatin1Char('9'))) {
            QApplication::beep();
            return true;
        }
        return false;
    }
    // While a box is waiting to get the focus back, no other leaving is acted on; otherwise two
    // boxes with wrong dates could send the focus to and fro.
    if (!casellalasciata(evento) || inritorno_) return false;
    if (oggetto == text1) {
        // The callback is optional: with none set, leaving the tax code does nothing.
        if (codicefiscalelasciato) codicefiscalelasciato();
    } else if (oggetto == text502 || oggetto == Text602 || oggetto == Text603 ||
               oggetto == Text607 || oggetto == text9) {
        controlladatalasciata(static_cast<QLineEdit*>(oggetto));
    }
    return false;
}

// Reads the boxes as they stand, disabled ones included. The dates are taken with displayText(),
// so one left empty can arrive as the bare mask, and whoever reads it must treat that as no date.
DatiDichiarante PannelloDichiarante::dati() const {
    DatiDichiarante d;
    // One button of each pair is enough: Option1 false means Option2, and Option10 false means
    // Option11.
    d.Option1 = Option1->isChecked();
    d.text1 = text1->text();
    d.text2 = text2->text();
    d.text3 = text3->text();
    d.text1xx = text1xx->text();
    d.Text9a = Text9a->text();
    d.Text9b = Text9b->text();
    d.text500 = text500->text();
    d.text501 = text501->text();
    d.Combo500 = Combo500->currentText();
    d.text502 = text502->displayText();
    d.text503 = text503->text();
    d.text504 = text504->text();
    d.text10 = text10->text();
    d.Option10 = Option10->isChecked();
    d.Text650 = Text650->text();
    d.Text651 = Text651->text();
    d.text7 = text7->text();
    d.Text8 = Text8->text();
    d.combo2 = combo2->currentText();
    // Counted from 1, so that 0 is left for no choice: an index of -1 gives 0, the first item 1
    // and the second 2.
    d.combo2posizione = combo2->currentIndex() + 1;
    d.text9 = text9->displayText();
    d.Check1 = Check1->isChecked();
    d.Text601 = Text601->text();
    d.Combo601 = Combo601->currentText();
    d.Text602 = Text602->displayText();
    d.Text603 = Text603->displayText();
    d.Text604 = Text604->text();
    d.Text605 = Text605->text();
    d.Text606 = Text606->text();
    d.Combo602 = Combo602->currentText();
    d.Text607 = Text607->displayText();
    d.Text608 = Text608->text();
    d.Text609 = Text609->text();
    return d;
}

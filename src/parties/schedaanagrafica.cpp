/*
 * Builds and drives the tabbed form for the data of a client or supplier: names and contacts,
 * formatted notes and, for a supplier, the personal data for withholding tax. The constructor
 * makes the boxes through one helper, which also installs the event filter, and hands them to two
 * free functions that lay out the grids. mostra and dati carry a DatiAnagrafica into and out of
 * the boxes, and pulisci empties them between accounts. eventFilter filters keys and tidies or
 * checks a box as the focus leaves it, while datanascitavalida repeats the birth date check on
 * request.
 */
#include "parties/schedaanagrafica.h"

#include "common/allauscita.h"
#include "common/archivi.h"
#include "common/caselladata.h"
#include "common/controllodata.h"
#include "common/date.h"
#include "common/dialoghi.h"
#include "common/menupopup.h"
#include "common/misurecaselle.h"
#include "common/shared.h"
#include "company/preparafinestra.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// What the masked date box displays with nothing typed. It is compared with displayText(), since
// text() drops the underscores and would give "//".
const QString mascheravuota = QStringLiteral("__/__/____");

// Leaving for another window (a message, a dialog) is not leaving the box.
bool lasciata(QEvent* evento) {
    if (evento->type() != QEvent::FocusOut) return false;
    // The cast holds only for focus events, hence the type test first. The popup reason covers
    // context menus, so opening one does not run the checks made on leaving.
    const auto motivo = static_cast<QFocusEvent*>(evento)->reason();
    return motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason;
}

// Replaces the notes' own context menu with four entries. Each request builds a new menu, which
// popup() shows without waiting, so it must live on the heap and delete itself on closing.
void menunote(QTextEdit* note) {
    note->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(note, &QWidget::customContextMenuRequested, note, [note](const QPoint& p) {
        // Takes the focus before the menu opens, so the box left behind sees a mouse reason and
        // its leaving checks still run.
        note->setFocus(Qt::MouseFocusReason);
        auto* menu = new QMenu(note);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addAction(QStringLiteral("Taglia"), note, &QTextEdit::cut);
        menu->addAction(QStringLiteral("Copia"), note, &QTextEdit::copy);
        menu->addAction(QStringLiteral("Incolla"), note, &QTextEdit::paste);
        menu->addAction(QStringLiteral("Seleziona tutto"), note, &QTextEdit::selectAll);
        menu->popup(note->mapToGlobal(p));
    });
}

QLabel* etichettadi(QWidget* pagina, const QString& testo, QWidget* compagno) {
    auto* l = new QLabel(testo, pagina);
    l->setBuddy(compagno);
    return l;
}

} // namespace

// The callback runs before the list opens, so terms it refills are the ones shown. An unset one is
// skipped, since calling an empty std::function throws.
void ListaPagamenti::showPopup() {
    if (primadiaprire) primadiaprire();
    QComboBox::showPopup();
}

// Puts captions in the row above their boxes: name, address and tax data in columns 0 and 1,
// contacts and payment in column 2. nome2 is used directly, so it must not be null.
void disponipaginaanagrafica(QWidget* pagina, const CampiPaginaAnagrafica& c) {
    const auto didascalia = [pagina](const QString& testo, QWidget* compagno) {
        return etichettadi(pagina, testo, compagno);
    };
    auto* g = new QGridLayout(pagina);
    g->addWidget(didascalia(QStringLiteral("Ragione sociale"), c.nome), 0, 0, 1, 2);
    g->addWidget(c.nome, 1, 0, 1, 2);
    g->addWidget(c.nome2, 2, 0, 1, 2);
    // The second line of the name has no caption of its own.
    c.nome2->setAccessibleName(QStringLiteral("Ragione sociale: seconda riga"));
    g->addWidget(didascalia(QStringLiteral("Indirizzo"), c.indirizzo), 3, 0, 1, 2);
    g->addWidget(c.indirizzo, 4, 0, 1, 2);
    g->addWidget(didascalia(QStringLiteral("Città"), c.citta), 5, 0);
    g->addWidget(didascalia(QStringLiteral("Prov."), c.provincia), 5, 1);
    g->addWidget(c.citta, 6, 0);
    g->addWidget(c.provincia, 6, 1);
    g->addWidget(didascalia(QStringLiteral("CAP"), c.cap), 7, 0, 1, 2);
    g->addWidget(c.cap, 8, 0, 1, 2);
    g->addWidget(didascalia(c.didascaliapartitaiva, c.partitaiva), 9, 0, 1, 2);
    g->addWidget(c.partitaiva, 10, 0, 1, 2);
    g->addWidget(didascalia(QStringLiteral("Codice fiscale"), c.codicefiscale), 11, 0, 1, 2);
    g->addWidget(c.codicefiscale, 12, 0, 1, 2);
    g->addWidget(didascalia(QStringLiteral("Tel."), c.telefono), 0, 2);
    g->addWidget(c.telefono, 1, 2);
    g->addWidget(didascalia(QStringLiteral("Fax"), c.fax), 3, 2);
    g->addWidget(c.fax, 4, 2);
    g->addWidget(didascalia(QStringLiteral("Email"), c.email), 5, 2);
    g->addWidget(c.email, 6, 2);
    g->addWidget(didascalia(QStringLiteral("Condizioni di pagamento"), c.pagamento), 7, 2);
    g->addWidget(c.pagamento, 8, 2);
    // The two outer columns share the spare width equally; the province column between them gets
    // none.
    g->setColumnStretch(0, 3);
    g->setColumnStretch(2, 3);
}

// Rows are counted from r, so the same layout starts at row 1 under sopra and at row 0 without it:
// the surname box lands in row 2 or row 1.
void disponipaginaritenute(QWidget* pagina, QWidget* sopra, const CampiPaginaRitenute& c) {
    const auto didascalia = [pagina](const QString& testo, QWidget* compagno) {
        return etichettadi(pagina, testo, compagno);
    };
    auto* g = new QGridLayout(pagina);
    const int r = sopra ? 1 : 0;
    if (sopra) g->addWidget(sopra, 0, 0, 1, 4);
    g->addWidget(didascalia(QStringLiteral("Cognome"), c.cognome), r, 0, 1, 4);
    g->addWidget(c.cognome, r + 1, 0, 1, 4);
    g->addWidget(didascalia(QStringLiteral("Nome"), c.nome), r + 2, 0, 1, 4);
    g->addWidget(c.nome, r + 3, 0, 1, 4);
    g->addWidget(didascalia(QStringLiteral("Data di nascita"), c.datanascita), r + 4, 0);
    g->addWidget(didascalia(QStringLiteral("Comune di nascita"), c.comunenascita), r + 4, 1);
    g->addWidget(didascalia(QStringLiteral("Prov."), c.provincianascita), r + 4, 2);
    g->addWidget(didascalia(QStringLiteral("Sesso"), c.sesso), r + 4, 3);
    g->addWidget(c.datanascita, r + 5, 0);
    g->addWidget(c.comunenascita, r + 5, 1);
    g->addWidget(c.provincianascita, r + 5, 2);
    g->addWidget(c.sesso, r + 5, 3);
    g->addWidget(new QLabel(QStringLiteral("Percipiente estero"), pagina), r + 6, 0, 1, 4);
    g->addWidget(didascalia(QStringLiteral("Codice identif. estero"), c.codiceestero), r + 7, 0);
    g->addWidget(didascalia(QStringLiteral("Località residenza estera"), c.localita), r + 7, 1, 1,
                 3);
    g->addWidget(c.codiceestero, r + 8, 0);
    g->addWidget(c.localita, r + 8, 1, 1, 3);
    g->addWidget(didascalia(QStringLiteral("Via e numero civico"), c.via), r + 9, 0);
    g->addWidget(didascalia(QStringLiteral("Cod.stato"), c.codstato), r + 9, 1, 1, 3);
    g->addWidget(c.via, r + 10, 0);
    g->addWidget(c.codstato, r + 10, 1, 1, 3);
    // The empty row under the last boxes takes the spare height, which keeps the boxes together at
    // the top.
    g->setRowStretch(r + 11, 1);
}

// The supplier's page is built only for Parte::Fornitore, so its pointers stay null for a client;
// dati, mostra and pulisci test parte_ before they touch them.
SchedaAnagrafica::SchedaAnagrafica(Parte parte, const QString& finestra, QWidget* parent)
    : QWidget(parent), parte_(parte) {
    setObjectName(QStringLiteral("scheda"));
    const QFont fisso(QStringLiteral("Courier New"), 10);
    QList<QLineEdit*> caselle;
    // Installing this form as event filter is what lets eventFilter see the box's keys and its
    // loss of focus. Length and font are set before adattaallalunghezza, so that it meets them in
    // place.
    const auto casella = [&](QWidget* pagina, const char* nome, int massimo) {
        auto* c = new QLineEdit(pagina);
        c->setObjectName(QString::fromLatin1(nome));
        c->setMaxLength(massimo);
        c->setFont(fisso);
        adattaallalunghezza(c);
        c->installEventFilter(this);
        installamenumodifica(c);
        caselle.append(c);
        return c;
    };

    TabPro1 = new QTabWidget(this);
    TabPro1->setObjectName(QStringLiteral("TabPro1"));

    auto* anagrafica = new QWidget(TabPro1);
    // Qt's Tab order follows the order of construction, so the boxes are made in the order they
    // are visited: city, province, then postcode, although text4 is numbered before text5.
    text1 = casella(anagrafica, "text1", 30);
    text2 = casella(anagrafica, "text2", 30);
    text3 = casella(anagrafica, "text3", 30);
    text5 = casella(anagrafica, "text5", 25);
    text6 = casella(anagrafica, "text6", 2);
    text4 = casella(anagrafica, "text4", 5);
    TEXT7 = casella(anagrafica, "TEXT7", 11);
    text9 = casella(anagrafica, "text9", 16);
    text13 = casella(anagrafica, "text13", 24);
    text14 = casella(anagrafica, "text14", 24);
    text30 = casella(anagrafica, "text30", 40);
    combo1 = new ListaPagamenti(anagrafica);
    combo1->setObjectName(QStringLiteral("combo1"));
    adattaallevoci(combo1);
    // The boxes go by position and are all QWidget pointers to the struct, so a swapped pair would
    // compile and just appear under the wrong caption. The VAT caption is left out and keeps its
    // default.
    disponipaginaanagrafica(anagrafica, {text1, text2, text3, text5, text6, text4, TEXT7, text9,
                                         text13, text14, text30, combo1});
    TabPro1->addTab(anagrafica, QStringLiteral("Anagrafica"));

    auto* pagnote = new QWidget(TabPro1);
    Picture1 = new QFrame(pagnote);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    const auto bottone = [&](const char* nome, const char* testo, const QString& suggerimento) {
        auto* b = new QPushButton(QString::fromUtf8(testo), Picture1);
        b->setObjectName(QString::fromLatin1(nome));
        b->setToolTip(suggerimento);
        b->setAccessibleName(suggerimento);
        return b;
    };
    XPButton203 = bottone("XPButton203", "A", QStringLiteral("Font e colore"));
    XPButton201 = bottone("XPButton201", "⇤", QStringLiteral("Allinea a sinistra"));
    XPButton202 = bottone("XPButton202", "≡", QStringLiteral("Centra"));
    XPButton204 = bottone("XPButton204", "⇥", QStringLiteral("Allinea a destra"));
    RichTextBox1 = new QTextEdit(Picture1);
    RichTextBox1->setObjectName(QStringLiteral("RichTextBox1"));
    RichTextBox1->setAcceptRichText(true);
    menunote(RichTextBox1);
    auto* bottoni = new QHBoxLayout;
    for (QPushButton* b : {XPButton203, XPButton201, XPButton202, XPButton204})
        bottoni->addWidget(b);
    bottoni->addStretch();
    auto* colonnanote = new QVBoxLayout(Picture1);
    colonnanote->addLayout(bottoni);
    colonnanote->addWidget(RichTextBox1);
    (new QVBoxLayout(pagnote))->addWidget(Picture1);
    TabPro1->addTab(pagnote, QStringLiteral("Note"));
    connect(XPButton201, &QPushButton::clicked, this, [this] { allinea(Qt::AlignLeft); });
    connect(XPButton202, &QPushButton::clicked, this, [this] { allinea(Qt::AlignHCenter); });
    connect(XPButton204, &QPushButton::clicked, this, [this] { allinea(Qt::AlignRight); });
    connect(XPButton203, &QPushButton::clicked, this, &SchedaAnagrafica::fontecolore);

    if (parte == Parte::Fornitore) {
        auto* rit = new QWidget(TabPro1);
        Check1 = new QCheckBox(QStringLiteral("Nel caso di persona fisica selezionare e compilare "
                                              "i campi richiesti"),
                               rit);
        Check1->setObjectName(QStringLiteral("Check1"));
        Text204 = casella(rit, "Text204", 30);
        Text205 = casella(rit, "Text205", 30);
        Text201 = casella(rit, "Text201", 10);
        preparacaselladata(Text201);
        Text202 = casella(rit, "Text202", 25);
        Text203 = casella(rit, "Text203", 2);
        Option1 = new QRadioButton(QStringLiteral("M"), rit);
        Option1->setObjectName(QStringLiteral("Option1"));
        Option2 = new QRadioButton(QStringLiteral("F"), rit);
        Option2->setObjectName(QStringLiteral("Option2"));
        Text716 = casella(rit, "Text716", 16);
        Text717 = casella(rit, "Text717", 30);
        Text718 = casella(rit, "Text718", 30);
        Text719 = casella(rit, "Text719", 3);
        // sesso gives the grid one widget for the pair. As children of the same parent the two
        // radio buttons exclude each other.
        auto* sesso = new QWidget(rit);
        auto* opzioni = new QHBoxLayout(sesso);
        opzioni->setContentsMargins(0, 0, 0, 0);
        opzioni->addWidget(Option1);
        opzioni->addWidget(Option2);
        disponipaginaritenute(rit, Check1,
                              {Text204, Text205, Text201, Text202, Text203, sesso, Text716, Text717,
                               Text718, Text719});
        TabPro1->addTab(rit, QStringLiteral("Dati per rit. d'acconto"));
    }

    (new QVBoxLayout(this))->addWidget(TabPro1);

    coloraschede(TabPro1);
    Q_UNUSED(finestra);
    riempipagamenti();
}

// Adding items to an empty list makes Qt select the first, hence the explicit -1: without it the
// form would show a term nobody chose. The old text is looked up again because its position may
// have changed; a term no longer listed leaves the box blank.
void SchedaAnagrafica::riempipagamenti() {
    const QString scelto = combo1->currentIndex() >= 0 ? combo1->currentText() : QString();
    combo1->clear();
    combo1->addItems(terminipagamento());
    combo1->setCurrentIndex(-1);
    if (!scelto.isEmpty()) sceglipagamento(scelto);
}

void SchedaAnagrafica::sceglipagamento(const QString& descrizione) {
    // The comparison is exact, case included. The loop does not stop at a match, which is why the
    // last of equal terms wins.
    for (int i = 0; i < combo1->count(); ++i)
        if (combo1->itemText(i) == descrizione) combo1->setCurrentIndex(i);
}

QString SchedaAnagrafica::note() const {
    // toHtml() returns a whole HTML skeleton even for an empty document, so a blank box would
    // otherwise not read as empty.
    if (RichTextBox1->document()->isEmpty()) return QString();
    return RichTextBox1->toHtml();
}

void SchedaAnagrafica::impostanote(const QString& note) {
    // Text without tags goes in as plain text; setHtml would run its lines together.
    if (Qt::mightBeRichText(note))
        RichTextBox1->setHtml(note);
    else
        RichTextBox1->setPlainText(note);
}

DatiAnagrafica SchedaAnagrafica::dati() const {
    DatiAnagrafica d;
    d.nome = text1->text();
    d.nome2 = text2->text();
    d.indirizzo = text3->text();
    d.citta = text5->text();
    d.provincia = text6->text();
    d.cap = text4->text();
    d.partitaiva = TEXT7->text();
    d.codicefiscale = text9->text();
    d.note = note();
    d.pagamento = combo1->currentIndex() >= 0 ? combo1->currentText() : QString();
    d.telefono = text13->text();
    d.fax = text14->text();
    d.email = text30->text();
    // A client form has no supplier boxes: going on would follow null pointers. The supplier
    // fields keep their defaults.
    if (parte_ == Parte::Cliente) return d;
    d.datanascita = Text201->displayText() == mascheravuota ? QString() : Text201->text();
    d.comunenascita = Text202->text();
    d.provincianascita = Text203->text();
    d.cognome = Text204->text();
    d.nomeproprio = Text205->text();
    d.percipiente = {Text716->text(), Text717->text(), Text718->text(), Text719->text()};
    d.sesso = Option1->isChecked()   ? QStringLiteral("M")
              : Option2->isChecked() ? QStringLiteral("F")
                                     : QString();
    d.personafisica = Check1->isChecked();
    return d;
}

// The reverse of dati. setText raises no key or focus events, so stored values are shown as they
// are, without the digit filter or the upper-casing of eventFilter.
void SchedaAnagrafica::mostra(const DatiAnagrafica& d) {
    text1->setText(d.nome);
    text2->setText(d.nome2);
    text3->setText(d.indirizzo);
    text5->setText(d.citta);
    text6->setText(d.provincia);
    text4->setText(d.cap);
    TEXT7->setText(d.partitaiva);
    text9->setText(d.codicefiscale);
    impostanote(d.note);
    sceglipagamento(d.pagamento);
    text13->setText(d.telefono);
    text14->setText(d.fax);
    text30->setText(d.email);
    if (parte_ == Parte::Cliente) return;
    Text201->setText(d.datanascita);
    Text202->setText(d.comunenascita);
    Text203->setText(d.provincianascita);
    Text204->setText(d.cognome);
    Text205->setText(d.nomeproprio);
    Text716->setText(d.percipiente.codice);
    Text717->setText(d.percipiente.localita);
    Text718->setText(d.percipiente.via);
    Text719->setText(d.percipiente.codstato);
    Option1->setChecked(d.sesso == QLatin1String("M"));
    Option2->setChecked(d.sesso == QLatin1String("F"));
    Check1->setChecked(d.personafisica);
}

void SchedaAnagrafica::pulisci(Pagina pagina) {
    // The search goes through all the pages, so a new box is cleared without being named here. A
    // line edit inside combo1 is passed over, as clearing it would blank the term shown.
    for (QLineEdit* c : findChildren<QLineEdit*>())
        if (c->parent() != combo1) c->clear();
    RichTextBox1->clear();
    if (parte_ == Parte::Fornitore) {
        Check1->setChecked(false);
        // Both options cleared: an exclusive pair keeps one set unless told otherwise.
        Option1->setAutoExclusive(false);
        Option2->setAutoExclusive(false);
        Option1->setChecked(false);
        Option2->setChecked(false);
        Option1->setAutoExclusive(true);
        Option2->setAutoExclusive(true);
    }
    if (pagina == Pagina::Prima) TabPro1->setCurrentIndex(0);
}

// Alignment belongs to the paragraph in Qt: the whole paragraphs touched by the cursor or the
// selection move, not only the selected words.
void SchedaAnagrafica::allinea(Qt::Alignment allineamento) {
    RichTextBox1->setAlignment(allineamento);
}

void SchedaAnagrafica::fontecolore() {
    // The dialogs start from the selection's font and colour; both chosen apply to the whole
    // selection, and cancelling either ends the action with nothing changed.
    const QTextCharFormat formato = RichTextBox1->currentCharFormat();
    const std::optional<QFont> fonte = dialoghi().carattere(this, formato.font());
    if (!fonte) return;
    const std::optional<QColor> colore = dialoghi().colore(this, formato.foreground().color());
    if (!colore) return;
    // Merging changes only what nuovo sets, font and text colour, and leaves the rest, such as a
    // background. With nothing selected it applies to what is typed next.
    QTextCharFormat nuovo;
    nuovo.setFont(*fonte);
    nuovo.setForeground(*colore);
    RichTextBox1->mergeCurrentCharFormat(nuovo);
}

bool SchedaAnagrafica::datanascitavalida() {
    if (parte_ != Parte::Fornitore) return true;
    // A copy, so the check cannot alter what the box shows. An empty box and an untouched mask are
    // accepted before controlladatanascita is asked.
    QString data = Text201->displayText();
    if (data.isEmpty() || data == mascheravuota || controlladatanascita(data)) return true;
    // The page comes to the front first, because a box on a hidden page cannot take the focus.
    TabPro1->setCurrentWidget(Text201->parentWidget());
    Text201->setFocus();
    return false;
}

// An untouched mask is removed before the clearing: with it in place clear() would leave the
// underscores. A partly typed date such as "12/__/____" goes to the check, and a failure sends the
// focus back.
void SchedaAnagrafica::uscitadatanascita() {
    if (Text201->displayText() == mascheravuota) {
        Text201->setInputMask(QString());
        Text201->clear();
        return;
    }
    QString data = Text201->displayText();
    if (!controlladatanascita(data)) rimettifuoco(Text201);
}

bool SchedaAnagrafica::focusNextPrevChild(bool avanti) {
    // A page hidden with the focus inside would hand the focus to the next visible control of
    // the window, the change windows' name box among them, whose leaving loads the account
    // again over what was typed; the tab control moves the focus into the page shown instead.
    const QWidget* fuoco = QApplication::focusWidget();
    // Returning true tells Qt the move is done, so it looks for no other control. A box whose page
    // has just been hidden can still be the focus widget, though isVisible() is false.
    if (fuoco && TabPro1->isAncestorOf(fuoco) && !fuoco->isVisible()) return true;
    return QWidget::focusNextPrevChild(avanti);
}

// Returning true drops the event, false passes it on to the box. text4 and TEXT7 filter typed
// characters: "7" goes through, "a" gives a beep and is lost.
bool SchedaAnagrafica::eventFilter(QObject* oggetto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress && (oggetto == text4 || oggetto == TEXT7)) {
        const QString testo = static_cast<QKeyEvent*>(evento)->text();
        // Tab, Return and Escape carry a control character: they move on, not typed.
        if (!testo.isEmpty() && testo.at(0).isPrint() && !caratterecifra(testo.at(0).unicode())) {
            QApplication::beep();
            return true;
        }
        return false;
    }
    if (!lasciata(evento)) return false;
    if (oggetto == text6) {
        text6->setText(text6->text().toUpper());
    } else if (oggetto == text9) {
        QString testo = text9->text();
        controllacodicefiscalecasella(testo);
        text9->setText(testo.toUpper());
    } else if (oggetto == Text201) {
        uscitadatanascita();
    }
    // False even after the work on leaving: QLineEdit must still see its FocusOut, which is when
    // it emits editingFinished.
    return false;
}

/*
 * Runs the window in which an electronic invoice is filled in, with the widgets themselves holding
 * the data. stato copies them into a StatoFattura, an operation changes that copy, and
 * impostastato applies the rules, writes the result back and refreshes what is enabled; esegui
 * chains the three. The event filter on the line edits turns focus changes into entrata and
 * uscita, which choose the operation or check by the box's object name, and screens typed
 * characters. A refused box gets the focus back through rifocalizza, which marks the return in
 * ritorno_ so that the box left meanwhile is not checked.
 */
#include "einvoice/FATTELETTR.h"

#include "common/allauscita.h"
#include "common/controlli.h"
#include "common/controllodata.h"
#include "common/dialoghi.h"
#include "common/impaginazione.h"
#include "common/menupopup.h"
#include "common/messaggio.h"
#include "common/shared.h"
#include "common/stato.h"
#include "company/preparafinestra.h"
#include "einvoice/archivifattura.h"
#include "einvoice/calcoli.h"
#include "einvoice/daticedente.h"
#include "einvoice/operazioni.h"
#include "tables/casellanome.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The boxes and lists each check box governs.
struct Regola {
    // The object name of a check box. It must match exactly, because aggiornaabilitazioni uses the
    // lookup's result without a null test; the same goes for the governed names.
    const char* spunta;
    std::initializer_list<const char*> governati;
};
const Regola regole[] = {
    {"Check3", {"Combo5", "Text300", "text301", "Text302"}},
    {"Check4", {"Text310", "Text311"}},
    {"Check5", {"Combo6", "Combo7", "Text320", "Text321", "Text322", "Text323"}},
    {"Check5w", {"Combo6w", "Combo7w", "Text320w", "Text321w", "Text322w", "Text323w"}},
    {"Check750", {"Text751", "Text752", "Text753", "Command12"}},
};

// Enabled on white, disabled on light grey.
void abilita(QWidget* w, bool attivo) {
    // The base colour is set in the three groups because a disabled widget paints from its own
    // group, and an inactive window from another. Setting one alone would let the style's colour
    // show through.
    w->setEnabled(attivo);
    QPalette p = w->palette();
    const QColor fondo = attivo ? QColor(255, 255, 255) : QColor(224, 224, 224);
    for (QPalette::ColorGroup gruppo : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(gruppo, QPalette::Base, fondo);
    w->setPalette(p);
}

// Changes the colour alone: unlike abilita, it leaves the box enabled or disabled as it was.
void grigio(QWidget* w) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, QColor(224, 224, 224));
    w->setPalette(p);
}

// The date boxes checked when they are left: any valid date, the empty mask passing.
const QSet<QString> dateverificate = {QStringLiteral("Text405"), QStringLiteral("Text602"),
                                      QStringLiteral("Text612"), QStringLiteral("Text622"),
                                      QStringLiteral("Text632"), QStringLiteral("Text881")};

// An input mask is what marks a date box here, so giving a mask to another kind of box would have
// it read and written as a date.
bool datacasella(const QLineEdit* c) {
    return !c->inputMask().isEmpty();
}

QStringList celle(const QTreeWidgetItem* r) {
    QStringList l;
    for (int i = 0; i < r->columnCount(); ++i)
        l.append(r->text(i));
    return l;
}

Righe righelista(const QTreeWidget* lista) {
    Righe righe;
    for (int i = 0; i < lista->topLevelItemCount(); ++i)
        righe.push_back(celle(lista->topLevelItem(i)));
    return righe;
}

// The number cells of the lines (2 to 6) and of the summary (2 to 4) stand right-aligned.
bool cellaadestra(const QString& lista, int colonna) {
    // Columns count from 0, so 2 is the third one.
    if (lista == QLatin1String("XPLV4")) return colonna >= 2 && colonna <= 6;
    if (lista == QLatin1String("XPLV6")) return colonna >= 2 && colonna <= 4;
    return false;
}

void impostalista(QTreeWidget* lista, const Righe& righe) {
    // Rebuilding clears the selection, so a list whose rows are unchanged is left alone. Since
    // impostastato runs after each operation, the user would otherwise lose the selected row on
    // leaving an unrelated box.
    if (righelista(lista) == righe) return;
    lista->clear();
    for (const QStringList& r : righe) {
        auto* voce = new QTreeWidgetItem(lista);
        // Cells beyond the list's columns are dropped, and a short row leaves its last columns
        // blank.
        for (int i = 0; i < r.size() && i < lista->columnCount(); ++i) {
            voce->setText(i, r[i]);
            if (cellaadestra(lista->objectName(), i)) voce->setTextAlignment(i, Qt::AlignRight);
        }
    }
}

} // namespace

FATTELETTR::FATTELETTR(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FATTELETTR"));
    setWindowTitle(QStringLiteral("Fattura elettronica pubblica amministrazione"));
    TabPro1 = new SchedeAcapo(2, this);
    TabPro1->setObjectName(QStringLiteral("TabPro1"));
    paginacedente();
    paginadocumento();
    paginarighe();
    paginariferimenti();
    paginaritenute();
    paginariepilogo();
    paginapagamento();
    paginaddt();
    paginafile();
    paginaguida();
    command1 = pulsante(this, "command1", QStringLiteral("Nuova fattura"));
    command51 = pulsante(this, "command51", QStringLiteral("Apri"));
    command52 = pulsante(this, "command52", QStringLiteral("Salva"));
    command2 = pulsante(this, "command2", QStringLiteral("&Annulla"));
    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(TabPro1, 1);
    auto* riga = new QHBoxLayout;
    riga->addWidget(command1);
    riga->addWidget(command51);
    riga->addWidget(command52);
    riga->addStretch();
    riga->addWidget(command2);
    colonna->addLayout(riga);

    cifre_ += QSet<QString>{QStringLiteral("text2"),    QStringLiteral("Text200"),
                            QStringLiteral("Text200a"), QStringLiteral("Text203"),
                            QStringLiteral("text4"),    QStringLiteral("Text451"),
                            QStringLiteral("Text880"),  QStringLiteral("Text882")};
    senzasegni_ = {QStringLiteral("Text201"), QStringLiteral("Text202"), QStringLiteral("Text220")};
    // Has to follow the page builders: a line edit created after this loop would get neither the
    // focus handling nor the key screening.
    for (QLineEdit* c : findChildren<QLineEdit*>()) {
        c->installEventFilter(this);
        // The number boxes have the keypad's comma already, where they take decimals.
        if (!numeri_.contains(c->objectName())) installavirgoladecimale(c);
    }
    for (const char* n :
         {"Text960", "Text961", "Text962", "Text963", "Text964", "Text965", "Text966", "Text750"})
        grigio(casella(QString::fromLatin1(n)));
    nomecommittente = new CasellaNome(casella(QStringLiteral("Text201")), GenereNome::Clienti);
    installamenumodifica(this);
    lunghecedevoli(this);

    // The opening: folders, placement and background, then the state of the company and of
    // the seller data file.
    resize(1000, 640);
    installaguida(this, QStringLiteral("FATTELETTR"));
    preparafinestra(this);
    coloraschede(TabPro1);
    // The first state takes the same path as later ones, so the rules and the enabled boxes agree
    // from the start.
    impostastato(aperturafattura());
    // The table of the characters the invoice file escapes is the file writer's.
    connetti();
}

// The match is case-sensitive and the names mix "Text" and "text", so "Text3" would not find
// "text3". An unknown name gives null.
QLineEdit* FATTELETTR::casella(const QString& nome) const {
    return findChild<QLineEdit*>(nome);
}

// Driven by tables that pair a widget's name with a member of StatoFattura. A new member needs its
// row there, and a widget of the matching class, or it comes back with its default value.
StatoFattura FATTELETTR::stato() const {
    StatoFattura s;
    for (const Campo<QString>& c : campitesto()) {
        const QLineEdit* e = casella(QString::fromLatin1(c.nome));
        // With a mask, text() leaves out the blanks, while displayText() keeps the shape that is
        // compared with datavuota.
        s.*c.membro = datacasella(e) ? e->displayText() : e->text();
    }
    for (const Campo<bool>& c : campispunta())
        s.*c.membro = findChild<QAbstractButton*>(QString::fromLatin1(c.nome))->isChecked();
    for (const Campo<int>& c : campielenco())
        s.*c.membro = findChild<QComboBox*>(QString::fromLatin1(c.nome))->currentIndex();
    for (const Campo<Righe>& c : campiliste())
        s.*c.membro = righelista(findChild<QTreeWidget*>(QString::fromLatin1(c.nome)));
    s.LabelXXX = LabelXXX->text();
    return s;
}

// Works on a copy because applicaregole may change it; what reaches the widgets is the state after
// the rules, not the one passed in.
void FATTELETTR::impostastato(const StatoFattura& dato) {
    StatoFattura s = dato;
    applicaregole(s);
    for (const Campo<QString>& c : campitesto()) {
        QLineEdit* e = casella(QString::fromLatin1(c.nome));
        const QString& v = s.*c.membro;
        // Signals stay blocked while the value is written, so that a handler on this box cannot
        // read the window back while part of it still shows the old state.
        const QSignalBlocker blocco(e);
        if (datacasella(e)) {
            // Unchanged text is not set again, since setText moves the cursor and clears the undo
            // history. The empty date goes in as an empty string and the mask draws its own
            // placeholders.
            if (e->displayText() != v) e->setText(v == datavuota ? QString() : v);
        } else if (e->text() != v) {
            e->setText(v);
        }
    }
    for (const Campo<bool>& c : campispunta()) {
        auto* b = findChild<QAbstractButton*>(QString::fromLatin1(c.nome));
        const QSignalBlocker blocco(b);
        b->setChecked(s.*c.membro);
    }
    for (const Campo<int>& c : campielenco()) {
        auto* b = findChild<QComboBox*>(QString::fromLatin1(c.nome));
        const QSignalBlocker blocco(b);
        b->setCurrentIndex(s.*c.membro);
    }
    for (const Campo<Righe>& c : campiliste()) {
        auto* l = findChild<QTreeWidget*>(QString::fromLatin1(c.nome));
        const QSignalBlocker blocco(l);
        impostalista(l, s.*c.membro);
    }
    LabelXXX->setText(s.LabelXXX);
    // Comes last because it reads the check boxes and options from the widgets, not from s; with
    // signals blocked, nothing else here would refresh them.
    aggiornaabilitazioni();
}

void FATTELETTR::aggiornaabilitazioni() {
    for (const Regola& r : regole) {
        const bool attivo = findChild<QCheckBox*>(QString::fromLatin1(r.spunta))->isChecked();
        for (const char* n : r.governati)
            abilita(findChild<QWidget*>(QString::fromLatin1(n)), attivo);
    }
    auto* differita = findChild<QCheckBox*>(QStringLiteral("Check10"));
    auto* split = findChild<QCheckBox*>(QStringLiteral("Check10x"));
    // Either ticked disables the other (its rule has unticked it); split payment only once
    // its own click has ticked it.
    differita->setEnabled(!(split->isChecked() && splitcliccato_));
    split->setEnabled(!differita->isChecked());
    // Both options are tested, so with neither or both ticked the window falls back to text3. That
    // box and the pair text500 and text501 are thus not enabled together.
    const bool persona = Option2->isChecked() && !Option1->isChecked();
    abilita(casella(QStringLiteral("text3")), !persona);
    abilita(casella(QStringLiteral("text500")), persona);
    abilita(casella(QStringLiteral("text501")), persona);
}

// The operation sees only the copied state and touches no widget, so its changes appear together
// once it has returned.
void FATTELETTR::esegui(const std::function<void(StatoFattura&)>& operazione) {
    StatoFattura s = stato();
    operazione(s);
    impostastato(s);
}

void FATTELETTR::rifocalizza(QWidget* w) {
    // After the focus change under way has ended. Meanwhile the box the focus had gone to is
    // not left by the user: it refuses nothing, so that two refused boxes never take the focus
    // from each other.
    ritorno_ = w;
    rimettifuoco(w, [this](QWidget* c) {
        // The focus moves before ritorno_ is cleared. If A was refused and B has the focus, this
        // call makes B lose it, and the filter skips B's check because ritorno_ still names A. In
        // the other order B could be refused as well and pull the focus back.
        c->setFocus(Qt::OtherFocusReason);
        ritorno_ = nullptr;
    });
}

// The first in list order, whatever order the rows were selected in; -1 when none is.
int FATTELETTR::primaselezionata(const QTreeWidget* lista) {
    for (int i = 0; i < lista->topLevelItemCount(); ++i)
        if (lista->topLevelItem(i)->isSelected()) return i;
    return -1;
}

void FATTELETTR::entrata(QLineEdit* c) {
    if (c->objectName() == QLatin1String("Text1n")) esegui(proponinumero);
}

void FATTELETTR::uscita(QLineEdit* c) {
    const QString nome = c->objectName();
    // A number box takes its text as its value first.
    if (numeri_.contains(nome)) {
        // These three are only trimmed; the other number boxes go through testopreso. It has to
        // happen before the branches below, whose operations read the box again through stato.
        const bool intero = nome == QLatin1String("Text1n") || nome == QLatin1String("Text852") ||
                            nome == QLatin1String("Text990");
        const QString preso = intero ? c->text().trimmed() : testopreso(c->text());
        if (preso != c->text()) c->setText(preso);
    }
    if (nome == QLatin1String("Text1n")) {
        StatoFattura s = stato();
        const EsitoNumero esito = controllanumero(s);
        // Written back even when the number is refused, so the user returns to the box with
        // whatever controllanumero left in the state.
        impostastato(s);
        if (esito != EsitoNumero::Valido) rifocalizza(c);
    } else if (nome == QLatin1String("Text2n")) {
        if (c->text() == QLatin1String("0")) c->setText(QStringLiteral("1"));
    } else if (nome == QLatin1String("Text210")) {
        // An empty date becomes today's before the check, so leaving this box blank is not
        // refused; the boxes in dateverificate may stay empty instead.
        if (c->displayText() == datavuota) c->setText(dataodierna);
        QString data = c->displayText();
        if (!controlladataanno(data)) rifocalizza(c);
    } else if (dateverificate.contains(nome)) {
        QString data = c->displayText();
        if (data != datavuota && !data.isEmpty() && !controlladata(data)) rifocalizza(c);
    } else if (nome == QLatin1String("Text702") || nome == QLatin1String("Text703")) {
        // Leaving either box recalculates the line amount, as leaving Text704 does below.
        esegui(calcolaimportoriga);
    } else if (nome == QLatin1String("Text704")) {
        esegui(calcolaimportoriga);
        // Tabbing on skips the options and the amount; a click elsewhere goes where it went.
        QWidget* ora = QApplication::focusWidget();
        if (motivo_ == Qt::TabFocusReason &&
            (ora == Option5 || ora == Option6 || ora == casella(QStringLiteral("Text705"))))
            rifocalizza(casella(QStringLiteral("Text706")));
    } else if (nome == QLatin1String("Text802")) {
        esegui(proponiiva);
    } else if (nome == QLatin1String("Text300")) {
        esegui(cambioritenuta);
    } else if (nome == QLatin1String("Text311")) {
        esegui(cambiobollo);
    } else if (nome == QLatin1String("Text321") || nome == QLatin1String("Text321w")) {
        // The "w" at the end selects the second contribution: Text321w passes 1 and Text321 passes
        // 0. Capturing nome by reference works because esegui calls the function before it
        // returns.
        esegui([&nome](StatoFattura& s) { uscitacontributo(s, nome.endsWith(u'w') ? 1 : 0); });
    } else if (nome == QLatin1String("Text323") || nome == QLatin1String("Text323w")) {
        esegui(
            [&nome](StatoFattura& s) { uscitaaliquotacontributo(s, nome.endsWith(u'w') ? 1 : 0); });
    }
}

bool FATTELETTR::eventFilter(QObject* oggetto, QEvent* evento) {
    auto* c = qobject_cast<QLineEdit*>(oggetto);
    if (!c) return QWidget::eventFilter(oggetto, evento);
    if (evento->type() == QEvent::FocusIn) {
        entrata(c);
    } else if (evento->type() == QEvent::FocusOut) {
        const Qt::FocusReason perche = static_cast<QFocusEvent*>(evento)->reason();
        // Another window or a popup taking the focus is not leaving the box.
        if (perche != Qt::ActiveWindowFocusReason && perche != Qt::PopupFocusReason &&
            (!ritorno_ || ritorno_ == c)) {
            // Stored before uscita, which reads it for Text704: a forward Tab landing on Option5
            // is sent on to Text706, while a mouse click or Shift+Tab stays where it went.
            motivo_ = perche;
            uscita(c);
        }
    } else if (evento->type() == QEvent::KeyPress) {
        const auto* tasto = static_cast<QKeyEvent*>(evento);
        const QString t = tasto->text();
        // Keys that carry no text, such as the arrows, go straight to the box.
        if (t.isEmpty()) return false;
        const QChar k = t[0];
        // Tab and Shift+Tab (whatever character the key carries), Enter and Esc move on or
        // close; every other character is the box's.
        if (tasto->key() == Qt::Key_Tab || tasto->key() == Qt::Key_Backtab || k == u'\r' ||
            k == u'\n' || k == QChar(27))
            return false;
        // In the digit boxes just 0 to 9 and backspace (character 8) get through; the senzasegni_
        // boxes take anything but the degree sign and the caret.
        bool rifiutato = false;
        if (cifre_.contains(c->objectName()))
            rifiutato = k != QChar(8) && (k < u'0' || k > u'9');
        else if (senzasegni_.contains(c->objectName()))
            rifiutato = k == QChar(0xB0) || k == u'^';
        if (rifiutato) {
            QApplication::beep();
            // Answering true stops the key here, so the box never sees it. Focus events, in
            // contrast, still go on to the box after entrata or uscita.
            return true;
        }
    }
    return QWidget::eventFilter(oggetto, evento);
}

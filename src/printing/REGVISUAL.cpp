/*
 * Edits a print layout: fields drawn on a page, a grid of body columns, their properties, a
 * preview, and saving under a name. The layout being edited lives in immagine, whose 1-based slots
 * match the labels LKK and LRR of the canvas tela. Selecting a label sets campoattivo or
 * colonnaattiva and fills the property boxes from its record; a change in a box goes back through
 * pannello() into the active record, and the loading flags stop the first path from setting off
 * the second. The grid's own boxes reach immagine only through leggicorpo, which registra and
 * anteprima therefore call first.
 */
#include "printing/REGVISUAL.h"

#include "common/chiusura.h"
#include "common/dialoghi.h"
#include "common/guida.h"
#include "common/messaggio.h"
#include "common/misurecaselle.h"
#include "common/shared.h"
#include "common/stato.h"
#include "printing/ANTEP.h"
#include "printing/misure.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGraphicsView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Passes the parent last, so W needs a constructor whose arguments end with it, as QLineEdit(text,
// parent) does.
template <typename W, typename... A> W* crea(QWidget* genitore, const char* nome, A&&... a) {
    auto* w = new W(std::forward<A>(a)..., genitore);
    w->setObjectName(QString::fromLatin1(nome));
    return w;
}

QString cmtesto(double cm) {
    return testocm(cm);
}

// The entry equal to the text, the last one when several are; the choice stays otherwise.
void scegli(QComboBox* combo, const QString& testo) {
    for (int i = combo->count() - 1; i >= 0; --i)
        if (combo->itemText(i) == testo) {
            combo->setCurrentIndex(i);
            return;
        }
}

Qt::Alignment allineamentoetichetta(const QString& testo) {
    if (testo == QLatin1String("Destra")) return Qt::AlignRight | Qt::AlignTop;
    if (testo == QLatin1String("Centro")) return Qt::AlignHCenter | Qt::AlignTop;
    return Qt::AlignLeft | Qt::AlignTop;
}

} // namespace

// costruisci must come first: avvia fills boxes that it creates, and by then their handlers are
// connected.
REGVISUAL::REGVISUAL(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("REGVISUAL"));
    setWindowTitle(QStringLiteral("Registrazione modulo"));
    costruisci();
    avvia();
}

REGVISUAL::~REGVISUAL() = default;

// The value comes from the number stored as a property, not from the style sheet, which only
// displays it.
uint32_t REGVISUAL::colore(const QLabel* campione) {
    return campione->property("colore").toUInt();
}

// Red sits in the low byte, then green, then blue: 0xFF0000 becomes rgb(0,0,255), a blue.
// cambiacolore packs and unpacks in the same order.
void REGVISUAL::impostacolore(QLabel* campione, uint32_t c) {
    campione->setProperty("colore", c);
    campione->setStyleSheet(QStringLiteral("background-color: rgb(%1,%2,%3);")
                                .arg(c & 0xFF)
                                .arg((c >> 8) & 0xFF)
                                .arg((c >> 16) & 0xFF));
}

// Starting states such as those of Option3 and Option6 are set before the handlers are connected
// at the end, so building the window writes nothing into the layout.
void REGVISUAL::costruisci() {
    auto* principale = new QVBoxLayout(this);
    TabPro1 = crea<QTabWidget>(this, "TabPro1");
    principale->addWidget(TabPro1);

    auto* selezione = new QWidget;
    auto* riga = new QHBoxLayout(selezione);
    tela = new Tela(this);
    ViewPort1 = crea<QGraphicsView>(selezione, "ViewPort1", tela);
    ViewPort1->scale(1.0 / 15.0, 1.0 / 15.0); // twips at 96 dots to the inch
    // The page scrolls both ways where the screen is small; the properties stay in sight.
    ViewPort1->setMinimumSize(6000 / 15, 4500 / 15);
    riga->addWidget(ViewPort1, 1);

    // The properties in two columns beside the page: the field, then its content and the grid.
    auto* pannello = new QWidget;
    auto* colonne = new QHBoxLayout(pannello);
    colonne->setContentsMargins(0, 0, 0, 0);
    auto* primacolonna = new QFormLayout;
    auto* secondacolonna = new QFormLayout;
    colonne->addLayout(primacolonna);
    colonne->addLayout(secondacolonna);
    // The etichetta helper captures this pointer by reference; pointing it at secondacolonna
    // further down sends the later rows to the second column.
    QFormLayout* modulo = primacolonna;
    riga->addWidget(pannello);
    const auto etichetta = [&](const QString& testo, QWidget* campo) {
        auto* l = new QLabel(testo);
        l->setBuddy(campo);
        modulo->addRow(l, campo);
        return l;
    };
    auto* posto = new QWidget;
    auto* postol = new QHBoxLayout(posto);
    Option3 = crea<QRadioButton>(posto, "Option3", QStringLiteral("Testa"));
    Option4 = crea<QRadioButton>(posto, "Option4", QStringLiteral("Coda"));
    postol->addWidget(Option3);
    postol->addWidget(Option4);
    Option3->setChecked(true);
    modulo->addRow(posto);
    text1 = crea<QLineEdit>(pannello, "text1");
    text2 = crea<QLineEdit>(pannello, "text2");
    text3 = crea<QLineEdit>(pannello, "text3");
    text33 = crea<QLineEdit>(pannello, "text33");
    etichetta(QStringLiteral("X:"), text1);
    etichetta(QStringLiteral("Y:"), text2);
    etichetta(QStringLiteral("L:"), text3);
    etichetta(QStringLiteral("H:"), text33);
    Combo1 = crea<QComboBox>(pannello, "Combo1");
    adattaallevoci(Combo1);
    etichetta(QStringLiteral("Font"), Combo1);
    Combo2 = crea<QComboBox>(pannello, "Combo2");
    etichetta(QStringLiteral("Dimensione"), Combo2);
    auto* stili = new QWidget;
    auto* stilil = new QHBoxLayout(stili);
    Check1 = crea<QCheckBox>(stili, "Check1", QStringLiteral("G"));
    Check2 = crea<QCheckBox>(stili, "Check2", QStringLiteral("S"));
    Check3 = crea<QCheckBox>(stili, "Check3", QStringLiteral("C"));
    for (auto* c : {Check1, Check2, Check3})
        stilil->addWidget(c);
    modulo->addRow(stili);
    // Builds a colour sample with its "..." button: the label is returned, the button comes back
    // through pulsante, and the caption's buddy is the button.
    const auto campione = [&](const char* nome, const char* bottone, const QString& testo,
                              QPushButton*& pulsante) {
        auto* w = new QWidget;
        auto* l = new QHBoxLayout(w);
        auto* s = crea<QLabel>(w, nome);
        s->setMinimumWidth(40);
        s->setAutoFillBackground(true);
        pulsante = crea<QPushButton>(w, bottone, QStringLiteral("..."));
        l->addWidget(s);
        l->addWidget(pulsante);
        etichetta(testo, pulsante);
        return s;
    };
    Label5 = campione("Label5", "command8", QStringLiteral("Colore Font:"), command8);
    Combo3 = crea<QComboBox>(pannello, "Combo3");
    etichetta(QStringLiteral("Bordi campo"), Combo3);
    Combo4 = crea<QComboBox>(pannello, "Combo4");
    etichetta(QStringLiteral("Allin. testo"), Combo4);
    Label9 = campione("Label9", "command1", QStringLiteral("Colore bordo:"), command1);
    Label10 = campione("Label10", "Command2", QStringLiteral("Colore sfondo:"), Command2);
    modulo = secondacolonna;
    auto* contenuto = new QWidget;
    auto* contenutol = new QHBoxLayout(contenuto);
    Option5 = crea<QRadioButton>(contenuto, "Option5", QStringLiteral("Codice"));
    Option6 = crea<QRadioButton>(contenuto, "Option6", QStringLiteral("Testo"));
    contenutol->addWidget(Option5);
    contenutol->addWidget(Option6);
    Option6->setChecked(true);
    modulo->addRow(contenuto);
    Combo100 = crea<QComboBox>(pannello, "Combo100");
    Combo100->setFont(QFont(QStringLiteral("Courier New")));
    // Hidden because the panel starts on Testo; Option5, Option6 and caricacontenuto swap it with
    // text100.
    Combo100->hide();
    text100 = crea<QLineEdit>(pannello, "text100");
    label100 = etichetta(QStringLiteral("Testo"), text100);
    label100->setObjectName(QStringLiteral("label100"));
    modulo->addRow(Combo100);
    Check4 = crea<QCheckBox>(pannello, "Check4", QStringLiteral("Immagine:"));
    combo250 = crea<QComboBox>(pannello, "combo250");
    combo250->setAccessibleName(QStringLiteral("Immagine")); // its caption is the tick box
    modulo->addRow(Check4, combo250);
    Command5 = crea<QPushButton>(pannello, "Command5", QStringLiteral("Inserisci campo"));
    command6 = crea<QPushButton>(pannello, "command6", QStringLiteral("Elimina campo"));
    XPButton201 = crea<QPushButton>(pannello, "XPButton201", QStringLiteral("In secondo piano"));
    modulo->addRow(Command5, command6);
    modulo->addRow(XPButton201);
    check51 = crea<QCheckBox>(pannello, "check51", QStringLiteral("Stesse dimensioni"));
    check52 = crea<QCheckBox>(pannello, "check52", QStringLiteral("A destra"));
    check53 = crea<QCheckBox>(pannello, "check53", QStringLiteral("Sotto"));
    Check54 = crea<QCheckBox>(pannello, "Check54", QStringLiteral("Testo + codice"));
    modulo->addRow(check51, check52);
    modulo->addRow(check53, Check54);
    text51 = crea<QLineEdit>(pannello, "text51", QStringLiteral("1"));
    text52 = crea<QLineEdit>(pannello, "text52", QStringLiteral("1"));
    text53 = crea<QLineEdit>(pannello, "text53", QStringLiteral("0"));
    text54 = crea<QLineEdit>(pannello, "text54", QStringLiteral("0"));
    etichetta(QStringLiteral("Righe:"), text51);
    etichetta(QStringLiteral("Colonne:"), text52);
    etichetta(QStringLiteral("X:"), text53);
    etichetta(QStringLiteral("Y:"), text54);
    Combo8 = crea<QComboBox>(pannello, "Combo8");
    Combo8->setAccessibleName(QStringLiteral("Griglia"));
    modulo->addRow(Combo8);
    Label18 = campione("Label18", "Command10", QStringLiteral("Colore bordo:"), Command10);
    Command7 = crea<QPushButton>(pannello, "Command7", QStringLiteral("Inserisci righe centrali"));
    modulo->addRow(Command7);
    TabPro1->addTab(selezione, QStringLiteral("Selezione"));

    auto* anteprima = new QWidget;
    auto* anteprimal = new QVBoxLayout(anteprima);
    auto* bottoni = new QHBoxLayout;
    Command15 = crea<QPushButton>(anteprima, "Command15", QStringLiteral("Ri&empi campi"));
    Command16 = crea<QPushButton>(anteprima, "Command16", QStringLiteral("&Mostra codici"));
    Command17 = crea<QPushButton>(anteprima, "Command17", QStringLiteral("S&tampa"));
    for (auto* b : {Command15, Command16, Command17})
        bottoni->addWidget(b);
    anteprimal->addLayout(bottoni);
    // Views the surface VS, which anteprima draws on and Command17 prints; the window of antep()
    // is not used here.
    vistaVS = new VistaPagine(VS, anteprima);
    vistaVS->setObjectName(QStringLiteral("VS"));
    anteprimal->addWidget(vistaVS, 1);
    TabPro1->addTab(anteprima, QStringLiteral("Anteprima"));

    auto* fondo = new QHBoxLayout;
    Combo5 = crea<QComboBox>(this, "Combo5");
    Combo5->setEditable(true);
    Combo5->setMaxCount(32767);
    Combo5->setInsertPolicy(QComboBox::NoInsert);
    // At most 40 characters and no apostrophe: the stored name is also the key.
    Combo5->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^']{0,40}")), Combo5));
    auto* nome = new QLabel(QStringLiteral("Nome del modulo"));
    nome->setBuddy(Combo5);
    Command12 = crea<QPushButton>(this, "Command12", QStringLiteral("&Registra"));
    Command18 = crea<QPushButton>(this, "Command18", QStringLiteral("&Elimina modulo"));
    Command14 = crea<QPushButton>(this, "Command14", QStringLiteral("&Annulla"));
    fondo->addWidget(nome);
    fondo->addWidget(Combo5, 1);
    for (auto* b : {Command12, Command18, Command14})
        fondo->addWidget(b);
    principale->addLayout(fondo);

    // Handlers.
    for (int n = 1; n <= postimassimi; ++n) {
        // The labels report through these callbacks by their own number, which is also the slot in
        // immagine.
        tela->LKK(n)->selezionata = [this](EtichettaTela& e) { selezionacampo(e.indice()); };
        tela->LKK(n)->cambiata = [this](EtichettaTela& e) { campocambiato(e); };
    }
    for (int n = 1; n <= colonnedisegnabili; ++n) {
        tela->LRR(n)->selezionata = [this](EtichettaTela& e) { selezionacolonna(e.indice()); };
        tela->LRR(n)->cambiata = [this](EtichettaTela& e) { colonnacambiata(e); };
    }
    // clicked, unlike toggled, is not emitted by setChecked, so loading a field's section does not
    // come back here.
    connect(Option3, &QRadioButton::clicked, this, &REGVISUAL::registraproprietacampo);
    connect(Option4, &QRadioButton::clicked, this, &REGVISUAL::registraproprietacampo);
    // Switching to a code drops the fixed text. Since clicked does not fire when caricacontenuto
    // sets the button, that method swaps the two boxes itself.
    connect(Option5, &QRadioButton::clicked, this, [this] {
        Combo100->show();
        text100->hide();
        text100->clear();
        label100->setText(QStringLiteral("Codice"));
        registrasel(true);
    });
    connect(Option6, &QRadioButton::clicked, this, [this] {
        Combo100->hide();
        text100->show();
        label100->setText(QStringLiteral("Testo"));
        registrasel(true);
    });
    connect(text100, &QLineEdit::textChanged, this, [this] { registrasel(true); });
    for (auto* c : {Check1, Check2, Check3})
        connect(c, &QCheckBox::toggled, this, [this] { registrasel(true); });
    for (auto* c : {Combo1, Combo2, Combo4, Combo100})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { registrasel(true); });
    // Borders and image go to the field only; caricaproprietacolonna does not fill these boxes
    // either.
    connect(Combo3, &QComboBox::currentIndexChanged, this, [this] { registrasel(false); });
    connect(combo250, &QComboBox::currentIndexChanged, this, [this] { registrasel(false); });
    combo250->installEventFilter(this);
    // Ticking reads the folder again and leaves no image chosen; unticking removes the choice. A
    // change of the tick thus loses the current image, so caricaproprietacampo chooses the file
    // after it.
    connect(Check4, &QCheckBox::toggled, this, [this](bool acceso) {
        if (acceso)
            riempiimmagini();
        else
            combo250->setCurrentIndex(-1);
        registrasel(false);
    });
    // The two flags tell whether the colour goes to the active field and to the active column: the
    // border colour (Label9) goes to the field only, the grid's (Label18) to neither, as
    // leggicorpo reads it later.
    connect(command8, &QPushButton::clicked, this, [this] { cambiacolore(Label5, true, true); });
    connect(Command2, &QPushButton::clicked, this, [this] { cambiacolore(Label10, true, true); });
    connect(command1, &QPushButton::clicked, this, [this] { cambiacolore(Label9, true, false); });
    connect(Command10, &QPushButton::clicked, this,
            [this] { cambiacolore(Label18, false, false); });
    // At most one of the two can be ticked, and both may be off, which grouped radio buttons would
    // not allow: ticking one clears and disables the other until it is unticked.
    connect(check52, &QCheckBox::toggled, this, [this](bool acceso) {
        if (acceso) check53->setChecked(false);
        check53->setEnabled(!acceso);
    });
    connect(check53, &QCheckBox::toggled, this, [this](bool acceso) {
        if (acceso) check52->setChecked(false);
        check52->setEnabled(!acceso);
    });
    for (auto* c : {text1, text2, text3, text33, text51, text52, text53, text54, text100})
        c->installEventFilter(this);
    for (auto* c : {text1, text2, text3, text33})
        connect(c, &QLineEdit::editingFinished, this, [this, c] { uscitaposizione(c); });
    // Each body box gets its own correction function. It receives the value by reference, and when
    // it answers true the program beeps and puts the value back in the box.
    const auto corpo = [this](QLineEdit* casella, bool (*correggi)(double&)) {
        connect(casella, &QLineEdit::editingFinished, this, [casella, correggi] {
            double v = leggicm(casella->text());
            if (correggi(v)) {
                QApplication::beep();
                casella->setText(testocm(v).remove(QStringLiteral(",0")));
            }
        });
    };
    corpo(text51, correggirighe);
    corpo(text52, correggicolonne);
    corpo(text53, correggicorpox);
    corpo(text54, correggicorpoy);
    connect(Command5, &QPushButton::clicked, this, &REGVISUAL::inseriscicampo);
    connect(command6, &QPushButton::clicked, this, &REGVISUAL::eliminacampo);
    connect(Command7, &QPushButton::clicked, this, &REGVISUAL::inseriscirighecentrali);
    // Puts the active field just below the lowest one. With every label at 1 it goes to 0.999, and
    // the next one sent back to 0.998.
    connect(XPButton201, &QPushButton::clicked, this, [this] {
        if (campoattivo == 0) return;
        double minimo = 1;
        for (int n = 1; n <= postimassimi; ++n)
            minimo = std::min(minimo, tela->LKK(n)->zValue());
        tela->LKK(campoattivo)->setZValue(minimo - 0.001);
    });
    // Tab 1 is the preview: entering it composes the page afresh with the codes, so it shows the
    // latest edits.
    connect(TabPro1, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 1) mostracodici();
    });
    connect(Command15, &QPushButton::clicked, this, &REGVISUAL::riempicampi);
    connect(Command16, &QPushButton::clicked, this, &REGVISUAL::mostracodici);
    connect(Command17, &QPushButton::clicked, this, [this] { VS.stampadocumento(); });
    connect(Command12, &QPushButton::clicked, this, &REGVISUAL::registra);
    connect(Command18, &QPushButton::clicked, this, &REGVISUAL::elimina);
    pulsantechiusura(Command14, this);
    // Fires on Enter or when the box is left. A name that caricamodulo does not load leaves the
    // page being drawn as it is, which lets a new name be typed for saving.
    connect(Combo5->lineEdit(), &QLineEdit::editingFinished, this, &REGVISUAL::carica);
}

void REGVISUAL::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_F1) {
        apriguida(QStringLiteral("REGVISUAL"));
        return;
    }
    QWidget::keyPressEvent(evento);
}

// Installed on the image list and the edit boxes. Returning true swallows the key: after the comma
// is inserted, the box does not also get the point.
bool REGVISUAL::eventFilter(QObject* oggetto, QEvent* evento) {
    if (evento->type() != QEvent::KeyPress) return QWidget::eventFilter(oggetto, evento);
    auto* tasto = static_cast<QKeyEvent*>(evento);
    if (oggetto == combo250 && tasto->key() == Qt::Key_Delete) {
        combo250->setCurrentIndex(-1);
        registrasel(false);
        return true;
    }
    // The keypad's decimal key types a comma.
    if ((tasto->modifiers() & Qt::KeypadModifier) && tasto->key() == Qt::Key_Period) {
        if (auto* casella = qobject_cast<QLineEdit*>(oggetto)) {
            casella->insert(QStringLiteral(","));
            return true;
        }
    }
    return QWidget::eventFilter(oggetto, evento);
}

void REGVISUAL::avvia() {
    azzeratabelle(immagine);
    // Cleared before the boxes are filled, because addItems already fires the handlers and
    // registrasel would write into an active field.
    campoattivo = 0;
    Combo1->addItems(QFontDatabase::families());
    Combo1->setCurrentIndex(
        Combo1->findText(caratterestampa, Qt::MatchExactly | Qt::MatchCaseSensitive));
    for (int d = 8; d <= 72; ++d)
        Combo2->addItem(QString::number(d));
    // The list starts at 8, so a size's index is the size minus 8: 10 is entry 2, 72 is entry 64.
    // Sizes below 8 become 10; above 72 nothing is chosen.
    const int d = dimensionecarattere < 8 ? 10 : dimensionecarattere;
    Combo2->setCurrentIndex(d <= 72 ? d - 8 : -1);
    Combo3->addItems({"Nessuno", "Tutti", "In alto", "In basso", "In alto/basso"});
    Combo4->addItems({"Sinistra", "Destra", "Centro"});
    Combo8->addItems({"Nessuno", "Tutti", "Righe", "Colonne"});
    Combo8->setCurrentIndex(3);
    impostacolore(Label5, 0);
    impostacolore(Label9, 0);
    impostacolore(Label10, 0xFFFFFF);
    impostacolore(Label18, 0);
    riempiimmagini();
    combo250->setCurrentIndex(-1);
    caricacodici(codici);
    Combo100->addItems(codici.voci);
    Combo100->setCurrentIndex(0);
    elencanomi();
}

void REGVISUAL::riempiimmagini() {
    // Without the blocker, clearing and refilling the list would fire registrasel and store a
    // wrong file name in the active field.
    const QSignalBlocker blocco(combo250);
    combo250->clear();
    const QDir cartella(cartelladati + QStringLiteral("ImmaginiModuli"));
    combo250->addItems(cartella.entryList({"*.bmp", "*.ico", "*.jpg", "*.gif"}, QDir::Files,
                                          QDir::Name | QDir::IgnoreCase));
    combo250->setCurrentIndex(-1);
}

void REGVISUAL::elencanomi() {
    Combo5->clear();
    Combo5->addItems(elencamoduli());
    Combo5->setCurrentIndex(-1);
    Combo5->clearEditText();
}

// setText does not emit editingFinished, so showing a position does not run uscitaposizione.
void REGVISUAL::mostraposizione(const Rettangolo& r) {
    text1->setText(cmtesto(cmvisualizzati(r.x)));
    text2->setText(cmtesto(cmvisualizzati(r.y)));
    text3->setText(cmtesto(cmvisualizzati(r.larghezza)));
    text33->setText(cmtesto(cmvisualizzati(r.altezza)));
}

void REGVISUAL::registrasel(bool anchecolonna) {
    if (campoattivo) registraproprietacampo();
    if (anchecolonna && colonnaattiva) registraproprietacolonna();
}

void REGVISUAL::cambiacolore(QLabel* campione, bool campo, bool colonna) {
    const uint32_t iniziale = colore(campione);
    // Splits the stored number into red, green and blue for the dialog; the answer is packed the
    // same way: 255, 128, 0 gives 255 + 128 * 256 = 33023. Without an answer nothing changes.
    const auto scelto = dialoghi().colore(
        this, QColor(iniziale & 0xFF, (iniziale >> 8) & 0xFF, (iniziale >> 16) & 0xFF));
    if (!scelto) return;
    impostacolore(campione, static_cast<uint32_t>(scelto->red() | (scelto->green() << 8) |
                                                  (scelto->blue() << 16)));
    if (campo && campoattivo) registraproprietacampo();
    if (colonna && colonnaattiva) registraproprietacolonna();
}

// A snapshot of the boxes as typed; the measures stay text until applicacampo or applicacolonna
// takes them. sezione is 1 for Testa, 2 for Coda, 0 if neither is on.
PannelloProprieta REGVISUAL::pannello() const {
    PannelloProprieta p;
    p.sezione = Option3->isChecked() ? 1 : Option4->isChecked() ? 2 : 0;
    p.x = text1->text();
    p.y = text2->text();
    p.larghezza = text3->text();
    p.altezza = text33->text();
    p.carattere = Combo1->currentText();
    p.dimensione = Combo2->currentText();
    p.grassetto = Check1->isChecked();
    p.sottolineato = Check2->isChecked();
    p.corsivo = Check3->isChecked();
    p.colorecarattere = colore(Label5);
    p.colorebordo = colore(Label9);
    p.coloresfondo = colore(Label10);
    p.bordi = Combo3->currentText();
    p.allineamento = Combo4->currentText();
    p.codice = Option5->isChecked();
    p.voce = Combo100->currentText();
    p.testo = text100->text();
    p.immagine = Check4->isChecked();
    p.fileimmagine = combo250->currentText();
    return p;
}

// Does nothing while caricamentocampo is 1: filling the boxes fires their handlers one by one, and
// a panel half from the old field and half from the new would overwrite the record.
void REGVISUAL::registraproprietacampo() {
    if (campoattivo == 0 || caricamentocampo == 1) return;
    applicacampo(immagine.campi[campoattivo].valori, pannello());
    aspettocampo(campoattivo);
}

// Same guard for columns. Only the record changes; the label on the page is not redrawn.
void REGVISUAL::registraproprietacolonna() {
    if (colonnaattiva == 0 || caricamentocolonna == 1) return;
    applicacolonna(immagine.colonne[colonnaattiva].valori, pannello());
}

void REGVISUAL::aspettocampo(int n) {
    const RecModulo2c& c = immagine.campi[n].valori;
    QFont f(c.carattere);
    // The canvas is measured in twips, so the point size is converted to them: size 10 gives 200
    // units, which the view's 1/15 scale shows as about 13 pixels. An empty or unreadable size
    // counts as 1, since setPixelSize needs a positive value.
    f.setPixelSize(static_cast<int>(std::lround(std::max(1, c.dimensione.toInt()) * twipspunto)));
    f.setBold(c.grassetto == 1);
    f.setUnderline(c.sottolineato == 1);
    f.setItalic(c.corsivo == 1);
    tela->LKK(n)->impostacarattere(f);
    tela->LKK(n)->impostaallineamento(allineamentoetichetta(c.allineamento));
    tela->LKK(n)->impostatesto(c.contenuto == 1 ? c.codice : c.testo);
}

// Runs with caricamentocampo at 1, set by selezionacampo. The four measures replace what
// mostraposizione just wrote, this time from the stored centimetres.
void REGVISUAL::caricaproprietacampo() {
    const RecModulo2c& c = immagine.campi[campoattivo].valori;
    if (c.sezione == 1)
        Option3->setChecked(true);
    else if (c.sezione == 2)
        Option4->setChecked(true);
    text1->setText(cmtesto(c.posizione_x));
    text2->setText(cmtesto(c.posizione_y));
    text3->setText(cmtesto(c.larghezza));
    text33->setText(cmtesto(c.altezza));
    scegli(Combo1, c.carattere);
    scegli(Combo2, c.dimensione);
    scegli(Combo3, c.bordi);
    scegli(Combo4, c.allineamento);
    Check1->setChecked(c.grassetto == 1);
    Check2->setChecked(c.sottolineato == 1);
    Check3->setChecked(c.corsivo == 1);
    impostacolore(Label5, static_cast<uint32_t>(c.colore_carattere));
    impostacolore(Label9, static_cast<uint32_t>(c.colore_bordo));
    impostacolore(Label10, static_cast<uint32_t>(c.colore_sfondo));
    caricacontenuto(c.contenuto, c.codice, c.testo);
    // The tick goes before the file: its handler refills or clears combo250 and would undo a
    // choice made earlier.
    Check4->setChecked(c.immagine == 1);
    scegli(combo250, c.file_immagine);
}

// A field and a column hold a data code (1) or a fixed text (2).
void REGVISUAL::caricacontenuto(int16_t contenuto, const QString& codice, const QString& testo) {
    if (contenuto == 1) {
        Option5->setChecked(true);
        text100->hide();
        Combo100->show();
        for (int i = 0; i < Combo100->count(); ++i)
            if (Combo100->itemText(i).right(5) == codice) {
                Combo100->setCurrentIndex(i);
                break;
            }
    } else if (contenuto == 2) {
        Option6->setChecked(true);
        text100->setText(testo);
        text100->show();
        Combo100->hide();
    }
}

// Of the four measures only the width comes from the record: X and Y stay as mostraposizione wrote
// them, and the height box gets a fixed 0,5.
void REGVISUAL::caricaproprietacolonna() {
    const RecModulo2r& c = immagine.colonne[colonnaattiva].valori;
    text3->setText(cmtesto(c.larghezza));
    text33->setText(QStringLiteral("0,5"));
    scegli(Combo1, c.carattere);
    scegli(Combo2, c.dimensione);
    scegli(Combo4, c.allineamento);
    Check1->setChecked(c.grassetto == 1);
    Check2->setChecked(c.sottolineato == 1);
    Check3->setChecked(c.corsivo == 1);
    impostacolore(Label5, static_cast<uint32_t>(c.colore_carattere));
    impostacolore(Label10, static_cast<uint32_t>(c.colore_sfondo));
    caricacontenuto(c.contenuto, c.codice, c.testo);
}

// Field and column selection exclude each other, so colonnaattiva is cleared first. The fill
// colour is more than a mark, since uscitaposizione looks for the selected field by it. The label
// is raised just above the highest one, for example from 1 to 1.001.
void REGVISUAL::selezionacampo(int i) {
    colonnaattiva = 0;
    campoattivo = i;
    tela->azzeraselezione();
    EtichettaTela* e = tela->LKK(i);
    e->setBrush(coloreselezione);
    double massimo = 1;
    for (int n = 1; n <= postimassimi; ++n)
        massimo = std::max(massimo, tela->LKK(n)->zValue());
    e->setZValue(massimo + 0.001);
    mostraposizione(e->rettangolo());
    caricamentocampo = 1;
    caricaproprietacampo();
    caricamentocampo = 0;
}

// The selected column is marked with an X as its text, not with a fill. campoattivo is cleared
// before the boxes change, so the column's properties cannot reach the field chosen before.
void REGVISUAL::selezionacolonna(int j) {
    colonnaattiva = j;
    tela->azzeraselezione();
    campoattivo = 0;
    tela->LRR(j)->impostatesto(QStringLiteral("X"));
    mostraposizione(tela->LRR(j)->rettangolo());
    caricamentocolonna = 1;
    caricaproprietacolonna();
    caricamentocolonna = 0;
}

void REGVISUAL::campocambiato(EtichettaTela& e) {
    const Rettangolo r = e.rettangolo();
    mostraposizione(r);
    collocacampo(immagine.campi[e.indice()].valori, r);
}

// Only a resize counts. The widths are collected into a 0-based list, ridimensionacolonna changes
// them, and the columns are laid out again from the first one's left edge: widths 1000, 2000 and
// 1500 from 500 start at 500, 1500 and 3500.
void REGVISUAL::colonnacambiata(EtichettaTela& e) {
    if (!e.modoridimensiona_) return;
    const int n = static_cast<int>(leggicm(text52->text()));
    std::vector<double> larghezze;
    for (int c = 1; c <= std::min(n, colonnedisegnabili); ++c)
        larghezze.push_back(tela->LRR(c)->rect().width());
    const int j = e.indice() - 1;
    // The column count box may have been lowered since the columns were drawn; a label beyond it
    // has no width in the list.
    if (j >= static_cast<int>(larghezze.size())) return;
    ridimensionacolonna(larghezze, j, e.bordoattivo_, e.pressione_.x());
    impostalarghezzecolonne(immagine, larghezze);
    double x = tela->LRR(1)->pos().x();
    for (int c = 0; c < static_cast<int>(larghezze.size()); ++c) {
        EtichettaTela* l = tela->LRR(c + 1);
        l->impostarettangolo({x, l->pos().y(), larghezze[c], l->rect().height()});
        x += larghezze[c];
    }
    mostraposizione(e.rettangolo());
}

// The box's place in the order X, Y, L, H gives the MisuraCampo value. The field is found by the
// selection colour, and without one nothing is applied. Once used, the box turns read-only and
// pale yellow.
void REGVISUAL::uscitaposizione(QLineEdit* casella) {
    const int i = casella == text1 ? 0 : casella == text2 ? 1 : casella == text3 ? 2 : 3;
    if (i == 3 && bloccate_[3]) return;
    int scelto = 0;
    for (int n = 1; n <= postimassimi && !scelto; ++n)
        if (tela->LKK(n)->brush().color() == coloreselezione) scelto = n;
    if (!scelto) return;
    bloccate_[i] = true;
    casella->setReadOnly(true);
    casella->setStyleSheet(QStringLiteral("background-color: rgb(255,255,192);"));
    Rettangolo r = tela->LKK(scelto)->rettangolo();
    impostamisura(immagine.campi[scelto].valori, r, static_cast<MisuraCampo>(i),
                  leggicm(casella->text()));
    tela->LKK(scelto)->impostarettangolo(r);
}

// Takes a free slot, places its label and gives it the current panel settings, so a new field
// inherits font and colours from the boxes. With no slot free nothing happens.
void REGVISUAL::inseriscicampo() {
    const int posto = postolibero(immagine);
    if (!posto) return;
    OpzioniInserimento o{check51->isChecked(), check52->isChecked(), check53->isChecked(),
                         Check54->isChecked()};
    const Rettangolo riferimento =
        campoattivo ? tela->LKK(campoattivo)->rettangolo() : Rettangolo{};
    Rettangolo r = posizionenuovocampo(ultima_, campoattivo ? &riferimento : nullptr, o);
    // Marked before postolibero is asked again, so that the second field of Testo + codice gets
    // another slot.
    immagine.campi[posto].inuso = true;
    tela->LKK(posto)->impostarettangolo(r);
    tela->LKK(posto)->show();
    int nuovo = posto;
    // Makes slot n the active field and stores the panel into it. mostraposizione has to run
    // first, as the record takes its position from the boxes; the image and text are emptied with
    // signals blocked, so that one write at the end covers them.
    const auto prepara = [this](int n) {
        campoattivo = n;
        tela->azzeraselezione();
        tela->LKK(n)->setBrush(coloreselezione);
        mostraposizione(tela->LKK(n)->rettangolo());
        {
            const QSignalBlocker b1(Check4), b2(combo250), b3(text100);
            Check4->setChecked(false);
            combo250->setCurrentIndex(-1);
            text100->clear();
        }
        caricamentocampo = 0;
        registraproprietacampo();
    };
    // Testo + codice works only with a field already active. The first new field is stored before
    // the second is placed from its rectangle; with no second slot just one is inserted.
    if (campoattivo && o.testoecodice) {
        prepara(posto);
        const int secondo = postolibero(immagine);
        if (secondo) {
            immagine.campi[secondo].inuso = true;
            r = posizionesecondocampo(r);
            tela->LKK(secondo)->impostarettangolo(r);
            tela->LKK(secondo)->show();
            nuovo = secondo;
        }
    }
    // The next insertion passes it to posizionenuovocampo; X and the size are kept, Y goes back to
    // 0.
    ultima_ = {r.x, 0, r.larghezza, r.altezza};
    prepara(nuovo);
    double massimo = 1;
    for (int n = 1; n <= postimassimi; ++n)
        massimo = std::max(massimo, tela->LKK(n)->zValue());
    tela->LKK(nuovo)->setZValue(massimo + 0.001);
}

void REGVISUAL::eliminacampo() {
    if (colonnaattiva == 1) {
        messaggio(QStringLiteral("Non è possibile eliminare le righe centrali. Inserirle di nuovo "
                                 "le righe centrali che si sostituiranno alle precedenti."),
                  48, titoloprogramma);
        return;
    }
    if (!campoattivo) {
        messaggio(QStringLiteral("Non è stato selezionato nessun campo"), 48, titoloprogramma);
        return;
    }
    EtichettaTela* e = tela->LKK(campoattivo);
    // The label is hidden and reset rather than destroyed, since its slot can be used again.
    // campoattivo becomes 0 before the boxes are cleared, otherwise their handlers would write
    // into the freed record.
    e->hide();
    liberacampo(immagine, campoattivo);
    e->impostarettangolo({0, e->pos().y(), larghezzaetichetta, altezzaetichetta});
    e->setBrush(Qt::white);
    campoattivo = 0;
    Option6->setChecked(true);
    Combo100->hide();
    text100->show();
    text100->clear();
    label100->setText(QStringLiteral("Testo"));
    Combo100->setCurrentIndex(0);
    Check4->setChecked(false);
}

// These boxes have no handler that updates immagine, so this must run before the body is saved,
// previewed or laid out.
void REGVISUAL::leggicorpo() {
    immagine.corpo.righe = leggicm(text51->text());
    immagine.corpo.colonne = leggicm(text52->text());
    immagine.corpo.x = leggicm(text53->text());
    immagine.corpo.y = leggicm(text54->text());
    immagine.corpo.bordi = Combo8->currentText();
    immagine.corpo.colore = colore(Label18);
}

// Shows as many column labels as etichettecolonne gives rectangles and hides the rest. The
// rectangles count from 0, the labels from 1.
void REGVISUAL::mostracolonne() {
    const auto etichette = etichettecolonne(immagine);
    for (int c = 1; c <= colonnedisegnabili; ++c)
        tela->LRR(c)->setVisible(c <= static_cast<int>(etichette.size()));
    for (size_t c = 0; c < etichette.size(); ++c)
        tela->LRR(static_cast<int>(c) + 1)->impostarettangolo(etichette[c]);
}

void REGVISUAL::inseriscirighecentrali() {
    // A visible first column means a grid is already there. Any answer but yes leaves it
    // untouched, as nothing has been changed yet.
    if (tela->LRR(1)->isVisible() &&
        messaggio(QStringLiteral("Le righe centrale sostituiranno le precedenti inserite. "
                                 "Confermare l'operazione?"),
                  292, titoloprogramma) != RispostaSi)
        return;
    messaggio(QStringLiteral("Vengono inserite ") + text52->text() +
                  QStringLiteral(" colonne nella posizione X  Y indicata. Per ogni colonna "
                                 "selezionare il campo ed inserire le proprietà. Una riga rossa "
                                 "tratteggiata indica lo spazio (teorico, per una dimensione 10) "
                                 "occupato dalle righe centrali. Verificare con l'anteprima come "
                                 "verrà stampato."),
              64, titoloprogramma);
    tela->azzeraselezione();
    // With nothing active, resetting the property boxes below writes into no field or column.
    campoattivo = colonnaattiva = 0;
    leggicorpo();
    for (int i = 0; i < Combo1->count(); ++i)
        if (Combo1->itemText(i).toUpper() == QLatin1String("COURIER NEW")) {
            Combo1->setCurrentIndex(i);
            break;
        }
    // Entry 2 is size 10, as the list starts at 8.
    Combo2->setCurrentIndex(2);
    Check1->setChecked(false);
    Check2->setChecked(false);
    Check3->setChecked(false);
    impostacolore(Label5, 0);
    Combo4->setCurrentIndex(0);
    impostacolore(Label10, 0xFFFFFF);
    Option6->setChecked(true);
    Combo100->hide();
    text100->show();
    text100->clear();
    RecModulo2r pannello;
    pannello.carattere = Combo1->currentText();
    pannello.dimensione = Combo2->currentText();
    pannello.allineamento = Combo4->currentText();
    pannello.colore_sfondo = 0xFFFFFF;
    pannello.contenuto = 2;
    disponicorpo(immagine, pannello);
    mostracolonne();
    const auto etichette = etichettecolonne(immagine);
    if (!etichette.empty()) {
        const double y = etichette.front().y + immagine.corpo.righe * 250;
        tela->Line3()->setLine(etichette.front().x, y,
                               etichette.back().x + etichette.back().larghezza, y);
        tela->Line3()->show();
    }
}

// riempi chooses between filled fields and bare codes. aggiorna follows the drawing, so the view
// takes the new sheet size and starts at page 1.
void REGVISUAL::anteprima(bool riempi) {
    leggicorpo();
    // Its print is named after the layout; one not yet named, after the window.
    const QString nome = Combo5->currentText().trimmed();
    disegnaanteprima(VS, nome.isEmpty() ? windowTitle() : nome,
                     anteprimamodulo(immagine, codici, riempi, immaginetenuta_));
    vistaVS->aggiorna();
}

void REGVISUAL::mostracodici() {
    anteprima(false);
}

void REGVISUAL::riempicampi() {
    anteprima(true);
}

// Empties the page for the next layout. carica passes false twice so that the name just typed
// stays; after a save or a deletion it is cleared.
void REGVISUAL::pulisci(bool salvato, bool eliminato) {
    text51->setText(QStringLiteral("1"));
    text52->setText(QStringLiteral("1"));
    text53->setText(QStringLiteral("0"));
    text54->setText(QStringLiteral("0"));
    if (!eliminato) {
        const QSignalBlocker b(Check4);
        Check4->setChecked(false);
        combo250->setCurrentIndex(-1);
    }
    // Comes after the boxes above, whose handlers may still write into the active field: whatever
    // they stored is wiped here.
    azzeratabelle(immagine);
    if (salvato || eliminato) Combo5->clearEditText();
    for (int n = 1; n <= postimassimi; ++n) {
        immagine.campi[n].inuso = false;
        tela->LKK(n)->hide();
        tela->LKK(n)->impostarettangolo({0, 0, larghezzaetichetta, altezzaetichetta});
        tela->LKK(n)->setZValue(1);
        tela->LKK(n)->setBrush(Qt::white);
    }
    for (int n = 1; n <= colonnedisegnabili; ++n) {
        immagine.colonne[n].inuso = false;
        tela->LRR(n)->hide();
        tela->LRR(n)->impostarettangolo({0, 0, larghezzaetichetta, 283});
    }
    tela->Line3()->hide();
    campoattivo = colonnaattiva = 0;
    ultima_ = {0, 0, larghezzaetichetta, altezzaetichetta};
    TabPro1->setCurrentIndex(0);
    if (!eliminato) ViewPort1->verticalScrollBar()->setValue(0);
}

void REGVISUAL::registra() {
    leggicorpo();
    const QString nome = Combo5->currentText();
    const EsitoRegistrazione esito = registramodulo(nome, immagine);
    // With another outcome the layout stays on the page and under its name, so it can be corrected
    // and saved again.
    if (esito != EsitoRegistrazione::Registrato && esito != EsitoRegistrazione::RegistratoNuovo)
        return;
    pulisci(true, false);
    // Only a new name is added, or the list would hold it twice. The choice is cleared afterwards,
    // as the first entry added to an empty combo box becomes the current one.
    if (esito == EsitoRegistrazione::RegistratoNuovo) Combo5->addItem(nome);
    Combo5->setCurrentIndex(-1);
    Combo5->clearEditText();
}

void REGVISUAL::carica() {
    const QString nome = Combo5->currentText();
    if (nome.isEmpty()) return;
    TabPro1->setCurrentIndex(0);
    ViewPort1->verticalScrollBar()->setValue(0);
    // Read into a separate object, so a failed load leaves the current layout whole. pulisci must
    // run before the copy because it empties immagine.
    ImmagineModulo letta;
    if (!caricamodulo(nome, letta)) return;
    pulisci(false, false);
    immagine = letta;
    text51->setText(QString::number(immagine.corpo.righe));
    text52->setText(QString::number(immagine.corpo.colonne));
    text53->setText(testocm(immagine.corpo.x));
    text54->setText(testocm(immagine.corpo.y));
    scegli(Combo8, immagine.corpo.bordi);
    impostacolore(Label18, immagine.corpo.colore);
    for (int n = 1; n <= postimassimi; ++n) {
        if (!immagine.campi[n].inuso) continue;
        const RecModulo2c& c = immagine.campi[n].valori;
        tela->LKK(n)->impostarettangolo(rettangolocampo(c));
        aspettocampo(n);
        tela->LKK(n)->show();
    }
    mostracolonne();
}

void REGVISUAL::elimina() {
    const QString nome = Combo5->currentText();
    // A false answer keeps the page and the list; after a deletion elencanomi reads the names
    // again.
    if (!eliminamodulo(nome)) return;
    pulisci(false, true);
    elencanomi();
}

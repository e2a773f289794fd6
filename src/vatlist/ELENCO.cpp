/*
 * Builds the window of the communication, with eleven tabs, and carries data between its lists and
 * fields and the functions that collect, generate and print. The constructor creates the pages,
 * connects the buttons and ends with carica, which fills in the starting values and locks the tabs
 * when the year does not fit. caricadati fills the four lists of invoices and notes using the IVA
 * codes chosen in tab 2; the other three lists take rows from the forms below them. dati gathers
 * declarant, codes and rows for the file generation, whose path lands in Label999, the text that
 * the print button works from.
 */
#include "vatlist/ELENCO.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/chiusura.h"
#include "common/controlli.h"
#include "common/errori.h"
#include "common/impaginazione.h"
#include "common/messaggio.h"
#include "common/rec_installazione.h"
#include "common/rec_param.h"
#include "common/shared.h"
#include "common/stato.h"
#include "company/preparafinestra.h"
#include "vatfile/comunicazione.h"
#include "vatfile/stampacomunicazione.h"
#include "vatlist/dichiarante.h"
#include "vatlist/inserimento.h"
#include "vatlist/listaoperazioni.h"
#include "vatlist/raccolta.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The width follows three characters and not the longest entry, so the twelve choosers that share
// a row keep their size when riempicodiciiva adds the codes.
QComboBox* sceltacodice(QWidget* genitore, const QString& nome) {
    auto* c = new QComboBox(genitore);
    c->setObjectName(nome);
    c->setFont(caratterefisso());
    c->setMinimumContentsLength(3);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return c;
}

// The tab control's colour for each background style of the parameters.
QColor coloretabelle(int stile) {
    switch (stile) {
    case 1:
        return {215, 240, 247};
    case 2:
        return {189, 211, 255};
    case 3:
        return {224, 224, 224};
    // An invalid colour, which carica takes as the sign to leave the palette of the tabs alone.
    default:
        return {};
    }
}

} // namespace

// The order matters: the pages must be built before the connections, because paginafile creates
// Command50, Label999, Check999, XPButton2028 and XXButton, which the connections use. carica
// comes last, since it fills widgets on several pages.
ELENCO::ELENCO(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ELENCO"));
    setWindowTitle(QStringLiteral("Comunicazione Operazioni IVA Spesometro"));

    TabPro1 = new SchedeAcapo(3, this);
    TabPro1->setObjectName(QStringLiteral("TabPro1"));
    TabPro1->tabBar()->setFont(QFont(QStringLiteral("MS Sans Serif")));
    Picture1 = new PannelloDichiarante(TabPro1);
    TabPro1->addTab(Picture1, QStringLiteral("1) Dati contribuente"));
    TabPro1->addTab(paginacodici(), QStringLiteral("2) Parametri Iva"));

    XPLV1 = new ListaOperazioni(Lista::FattureEmesse, TabPro1);
    command2 = creapulsante(TabPro1, "command2", QStringLiteral("Carica dati"));
    command3 = creapulsante(TabPro1, "command3", QStringLiteral("Inserimento dati manuale"));
    command4 = creapulsante(TabPro1, "command4", QStringLiteral("Elimina riga"));
    Command110 = creapulsante(TabPro1, "Command110",
                              QStringLiteral("Inserisci manualmente dati noleggio alle righe "
                                             "selezionate"));
    TabPro1->addTab(paginalista(XPLV1, {command2, command3, command4, Command110}),
                    QStringLiteral("3) Fatture emesse (vendite)"));

    FXPLV1 = new ListaOperazioni(Lista::FattureRicevute, TabPro1);
    command10 = creapulsante(TabPro1, "command10", QStringLiteral("Carica dati"));
    command11 = creapulsante(TabPro1, "command11", QStringLiteral("Inserimento dati manuale"));
    command12 = creapulsante(TabPro1, "command12", QStringLiteral("Elimina riga"));
    TabPro1->addTab(paginalista(FXPLV1, {command10, command11, command12}),
                    QStringLiteral("4) Fatture ricevute (acquisti)"));

    XPLV2 = new ListaOperazioni(Lista::NoteEmesse, TabPro1);
    XPButton204 = creapulsante(TabPro1, "XPButton204", QStringLiteral("Carica dati "));
    XPButton206 = creapulsante(TabPro1, "XPButton206", QStringLiteral("Inserimento dati manuale"));
    XPButton205 = creapulsante(TabPro1, "XPButton205", QStringLiteral("Elimina riga"));
    TabPro1->addTab(paginalista(XPLV2, {XPButton204, XPButton206, XPButton205}),
                    QStringLiteral("5) Note variazione emesse"));

    XPLV6 = new ListaOperazioni(Lista::NoteRicevute, TabPro1);
    XPButton202 = creapulsante(TabPro1, "XPButton202", QStringLiteral("Carica dati "));
    XPButton203 = creapulsante(TabPro1, "XPButton203", QStringLiteral("Inserimento dati manuale"));
    XPButton2011 = creapulsante(TabPro1, "XPButton2011", QStringLiteral("Elimina riga"));
    TabPro1->addTab(paginalista(XPLV6, {XPButton202, XPButton203, XPButton2011}),
                    QStringLiteral("6) Note variazione ricevute"));

    XPLV7 = new ListaOperazioni(Lista::Residenti, TabPro1);
    Combo800x = creacombo(TabPro1, "Combo800x");
    XPButton2013 = creapulsante(TabPro1, "XPButton2013", QStringLiteral("Inserisci"));
    XPButton2014 = creapulsante(TabPro1, "XPButton2014", QStringLiteral("Elimina riga"));
    auto* griglia7 = new QGridLayout;
    modulo7 = creamoduloresidenti(TabPro1, griglia7);
    // Combo800x is added to the grid here and is not part of modulo7, which is why its text is
    // handed to rigaresidenti separately.
    aggiungiriga(griglia7, 4, nullptr, QStringLiteral("Noleggio/Leasing:"), Combo800x);
    TabPro1->addTab(paginalista(XPLV7, {XPButton2013, XPButton2014}, griglia7),
                    QStringLiteral("7) Operazioni senza fattura a residenti"));

    XPLV8 = new ListaOperazioni(Lista::NonResidenti, TabPro1);
    Combo800 = creacombo(TabPro1, "Combo800");
    XPButton2016 = creapulsante(TabPro1, "XPButton2016", QStringLiteral("Inserisci"));
    XPButton2017 = creapulsante(TabPro1, "XPButton2017", QStringLiteral("Elimina riga"));
    auto* griglia8 = new QGridLayout;
    // The last argument tells this form from the one of tab 9, which is made with true.
    // riganonresidenti has to get the same value as the form was created with, as the two
    // connections below do.
    modulo8 = creamodulononresidenti(TabPro1, griglia8, false);
    aggiungiriga(griglia8, 8, nullptr, QStringLiteral("Noleggio/Leasing:"), Combo800, 2);
    TabPro1->addTab(paginalista(XPLV8, {XPButton2016, XPButton2017}, griglia8),
                    QStringLiteral("8) Operazioni con soggetti non residenti"));

    XPLV9 = new ListaOperazioni(Lista::AcquistiNonResidenti, TabPro1);
    XPButton209 = creapulsante(TabPro1, "XPButton209", QStringLiteral("Inserisci"));
    XPButton2010 = creapulsante(TabPro1, "XPButton2010", QStringLiteral("Elimina riga"));
    auto* griglia9 = new QGridLayout;
    modulo9 = creamodulononresidenti(TabPro1, griglia9, true);
    TabPro1->addTab(paginalista(XPLV9, {XPButton209, XPButton2010}, griglia9),
                    QStringLiteral("9) Acquisti da non residenti"));

    TabPro1->addTab(paginafile(), QStringLiteral("10) Generazione file/Stampa"));
    Text1ww = new QPlainTextEdit(TabPro1);
    Text1ww->setObjectName(QStringLiteral("Text1ww"));
    Text1ww->setReadOnly(true);
    Text1ww->setFont(caratterefisso());
    Text1ww->setPlainText(testoguida());
    TabPro1->addTab(Text1ww, QStringLiteral("11) Guida"));

    command51 = creapulsante(this, "command51", QStringLiteral("Apri"));
    command52 = creapulsante(this, "command52", QStringLiteral("Salva"));
    command1 = creapulsante(this, "command1", QStringLiteral("Chiudi"));
    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(TabPro1, 1);
    auto* fondo = new QHBoxLayout;
    fondo->addWidget(command51);
    fondo->addWidget(command52);
    fondo->addStretch();
    fondo->addWidget(command1);
    colonna->addLayout(fondo);
    lunghecedevoli(this);
    resize(1000, 680);

    connect(command2, &QPushButton::clicked, this, [this] { caricadati(Lista::FattureEmesse); });
    connect(command10, &QPushButton::clicked, this, [this] { caricadati(Lista::FattureRicevute); });
    connect(XPButton204, &QPushButton::clicked, this, [this] { caricadati(Lista::NoteEmesse); });
    connect(XPButton202, &QPushButton::clicked, this, [this] { caricadati(Lista::NoteRicevute); });
    connect(Command50, &QPushButton::clicked, this, [this] {
        // The path is empty when no file came out of the generation; the label then keeps the file
        // it named before.
        const QString percorso = generacomunicazione(daticomunicazione(dati()));
        if (!percorso.isEmpty()) Label999->setText(percorso);
    });
    // The label can be set without a test, because a cancelled dialog gives back the text passed
    // in.
    connect(XPButton2028, &QPushButton::clicked, this,
            [this] { Label999->setText(sfogliacomunicazione(this, Label999->text())); });
    // The outcome is not looked at: stampacomunicazione shows its own messages, and with an empty
    // label it returns without doing anything.
    connect(XXButton, &QPushButton::clicked, this,
            [this] { stampacomunicazione(Label999->text(), Check999->isChecked()); });
    // Pairs each delete button with its list. The loop captures tipo by value, as this table is
    // gone once the constructor returns and the clicks come later.
    const std::pair<QPushButton*, Lista> eliminazioni[] = {
        {command4, Lista::FattureEmesse},           {command12, Lista::FattureRicevute},
        {XPButton205, Lista::NoteEmesse},           {XPButton2011, Lista::NoteRicevute},
        {XPButton2014, Lista::Residenti},           {XPButton2017, Lista::NonResidenti},
        {XPButton2010, Lista::AcquistiNonResidenti}};
    for (const auto& [pulsante, tipo] : eliminazioni)
        connect(pulsante, &QPushButton::clicked, this, [this, tipo] { eliminariga(tipo); });
    connect(Command110, &QPushButton::clicked, this, &ELENCO::noleggio);
    // The dialog exists only while exec runs and is given the list widget itself, not a copy of
    // its rows. The three connections that follow work in the same way, each with its own dialog
    // class.
    connect(command3, &QPushButton::clicked, this, [this] { ELENCO2(XPLV1, this).exec(); });
    connect(command11, &QPushButton::clicked, this, [this] { ELENCO3(FXPLV1, this).exec(); });
    connect(XPButton206, &QPushButton::clicked, this, [this] { ELENCO2CC(XPLV2, this).exec(); });
    connect(XPButton203, &QPushButton::clicked, this, [this] { ELENCO3CA(XPLV6, this).exec(); });
    connect(XPButton2013, &QPushButton::clicked, this, [this] {
        // Without a row nothing is added and the form is not emptied, so what was typed is still
        // there to be corrected. The form is cleared only after the row has gone into the list.
        if (const auto r = rigaresidenti(modulo7, Combo800x->currentText())) {
            XPLV7->aggiungi(*r);
            svuotamodulo(modulo7);
        }
    });
    connect(XPButton2016, &QPushButton::clicked, this, [this] {
        if (const auto r = riganonresidenti(modulo8, false, Combo800->currentText())) {
            XPLV8->aggiungi(*r);
            svuotamodulo(modulo8);
        }
    });
    connect(XPButton209, &QPushButton::clicked, this, [this] {
        // Tab 9 has no chooser for hire or leasing, so an empty text stands in for it.
        if (const auto r = riganonresidenti(modulo9, true, QString())) {
            XPLV9->aggiungi(*r);
            svuotamodulo(modulo9);
        }
    });
    connect(command52, &QPushButton::clicked, this, &ELENCO::salva);
    connect(command51, &QPushButton::clicked, this, &ELENCO::apri);
    pulsantechiusura(command1, this);
    // The text of Label5 is built from the declarant's data, so it is refreshed when this callback
    // is called and not only on opening.
    Picture1->codicefiscalelasciato = [this] { aggiornapercorso(); };

    carica();
}

QWidget* ELENCO::paginacodici() {
    auto* pagina = new QWidget(TabPro1);
    auto* g = new QGridLayout(pagina);
    for (int i = 0; i < 12; ++i) {
        // The array counts from 0 and the object names from 1: Combo1A[0] is named "Combo1A(1)"
        // and Combo1A[11] is "Combo1A(12)".
        Combo1A[i] = sceltacodice(pagina, QStringLiteral("Combo1A(%1)").arg(i + 1));
        g->addWidget(Combo1A[i], 1, i);
    }
    // The label stands in row 0, above the choosers, but is made after them because it is given
    // Combo1A[0], which must already exist.
    auto* esclusi = creaetichetta(pagina, "Label1",
                                  QStringLiteral("Escludere le registrazioni effettuate con i "
                                                 "seguenti codici IVA. (Per cancellare un codice "
                                                 "selezionato: tasto canc)"),
                                  Combo1A[0]);
    g->addWidget(esclusi, 0, 0, 1, 12);
    ComboX1 = sceltacodice(pagina, QStringLiteral("ComboX1"));
    ComboX2 = sceltacodice(pagina, QStringLiteral("ComboX2"));
    g->addWidget(creaetichetta(pagina, "Label2",
                               QStringLiteral("Codice IVA per le operazioni con IVA non esposta "
                                              "in fattura"),
                               ComboX1),
                 2, 0, 1, 12);
    g->addWidget(ComboX1, 3, 0);
    g->addWidget(ComboX2, 3, 1);
    ComboY1 = sceltacodice(pagina, QStringLiteral("ComboY1"));
    ComboY2 = sceltacodice(pagina, QStringLiteral("ComboY2"));
    g->addWidget(creaetichetta(pagina, "Label3",
                               QStringLiteral("Codice IVA per le operazioni in reverse charge "
                                              "registrate nel registro IVA ACQUISTI"),
                               ComboY1),
                 4, 0, 1, 12);
    g->addWidget(ComboY1, 5, 0);
    g->addWidget(ComboY2, 5, 1);
    g->setRowStretch(6, 1);
    // The window itself filters the events of these twelve choosers and of the four below;
    // eventFilter turns the Delete key into an empty choice.
    for (QComboBox* c : Combo1A)
        c->installEventFilter(this);
    for (QComboBox* c : {ComboX1, ComboX2, ComboY1, ComboY2})
        c->installEventFilter(this);
    return pagina;
}

// Lays out the list, then the form if there is one, then the row of buttons. Widgets passed in
// were created with TabPro1 as parent; adding them to the layouts moves them to the new page.
// modulo may be null, as on the tabs without a form.
QWidget* ELENCO::paginalista(ListaOperazioni* lista, std::initializer_list<QWidget*> sotto,
                             QLayout* modulo) {
    auto* pagina = new QWidget(TabPro1);
    auto* colonna = new QVBoxLayout(pagina);
    colonna->addWidget(lista, 1);
    if (modulo) colonna->addLayout(modulo);
    auto* riga = new QHBoxLayout;
    for (QWidget* w : sotto)
        riga->addWidget(w);
    // Takes up the spare width, so the buttons stay together on the left.
    riga->addStretch();
    colonna->addLayout(riga);
    return pagina;
}

QWidget* ELENCO::paginafile() {
    auto* pagina = new QWidget(TabPro1);
    auto* colonna = new QVBoxLayout(pagina);
    Command50 = creapulsante(pagina, "Command50", QStringLiteral("Generazione file"));
    Label5 = new QLabel(pagina);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setWordWrap(true);
    // Lets the user select the text with the mouse and copy it.
    Label5->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Starts without text, so the print button has nothing to print until a file has been
    // generated or chosen.
    Label999 = new QLabel(pagina);
    Label999->setObjectName(QStringLiteral("Label999"));
    auto* didascalia = creaetichetta(
        pagina, "Label1(97)",
        QStringLiteral("File comunicazione da stampare (deve essere prima generato)"), Label999);
    XPButton2028 = creapulsante(pagina, "XPButton2028", QStringLiteral("Sfoglia"));
    Check999 = creaspunta(pagina, "Check999", QStringLiteral("Anteprima di stampa "));
    Check999->setChecked(true);
    XXButton = creapulsante(pagina, "XXButton", QStringLiteral("Stampa"));
    auto* genera = new QHBoxLayout;
    genera->addWidget(Command50);
    genera->addStretch();
    colonna->addLayout(genera);
    colonna->addWidget(Label5);
    colonna->addSpacing(24);
    colonna->addWidget(didascalia);
    auto* scelta = new QHBoxLayout;
    scelta->addWidget(Label999, 1);
    scelta->addWidget(XPButton2028);
    colonna->addLayout(scelta);
    auto* stampa = new QHBoxLayout;
    stampa->addWidget(Check999);
    stampa->addWidget(XXButton);
    stampa->addStretch();
    colonna->addLayout(stampa);
    colonna->addStretch();
    return pagina;
}

// Collects the codes once and offers the same list in all sixteen choosers. It is to run once per
// window, because addItems appends to what a chooser already holds.
void ELENCO::riempicodiciiva() {
    QStringList codici;
    for (int i = 0; i < 25; ++i) {
        // The keys are "0" and then two digits, "01" to "24": only the first goes without padding,
        // while i = 7 gives "07".
        const QString chiave =
            i == 0 ? QStringLiteral("0") : QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
        statoarchivio = leggirecord(hciva, 0, vmx::ModeEqual, chiave, letturaciva);
        erroriarchivio(OpLettura, 9, 1264);
        // A failed read would leave the previous code in the buffer: it adds nothing.
        if (statoarchivio != 0 || letturaciva.codice.isEmpty()) continue;
        // Keeps the first occurrence of a code and the order in which the records were read.
        if (!codici.contains(letturaciva.codice)) codici.append(letturaciva.codice);
    }
    for (QComboBox* c : Combo1A)
        c->addItems(codici);
    for (QComboBox* c : {ComboX1, ComboX2, ComboY1, ComboY2})
        c->addItems(codici);
    // Adding entries to an empty chooser selects the first one. Without this reset codiciiva would
    // report that code in every place, and it would count as excluded without having been chosen.
    for (QComboBox* c : Combo1A)
        c->setCurrentIndex(-1);
    for (QComboBox* c : {ComboX1, ComboX2, ComboY1, ComboY2})
        c->setCurrentIndex(-1);
}

// Reads letturaparam, letturadataz and annolavoro, so they must hold the current parameters,
// company and year before the window is constructed.
void ELENCO::carica() {
    installaguida(this, QStringLiteral("ELENCO"));
    preparafinestra(this);
    move(x(), 0);
    const QColor colore = coloretabelle(letturaparam.pg_stile_sfondo);
    if (colore.isValid()) {
        QPalette p = TabPro1->palette();
        p.setColor(QPalette::Window, colore);
        TabPro1->setPalette(p);
        // Without this the widget would not paint its background with the colour just put in the
        // palette.
        TabPro1->setAutoFillBackground(true);
    }
    Picture1->combo2->addItems(vociimpegno());
    Picture1->combo2->setCurrentIndex(-1);
    Picture1->text10->setText(annolavoro);
    for (ListaOperazioni* l : {XPLV1, FXPLV1, XPLV2, XPLV6, XPLV7, XPLV8, XPLV9})
        l->impostacolonne();
    riempicodiciiva();
    // Tabs are counted from 0, so 10 is the eleventh, the guide: the window opens on it.
    TabPro1->setCurrentIndex(10);
    Picture1->Combo500->clear();
    Picture1->Combo500->addItems({QStringLiteral("M"), QStringLiteral("F")});
    Picture1->Combo500->setCurrentIndex(0);
    for (QComboBox* c : {Combo800, Combo800x}) {
        c->addItems(tipinoleggio());
        c->setCurrentIndex(0);
    }
    Picture1->text1->setText(letturadataz.partita_iva);
    // The same number is proposed in both fields, as a starting value.
    Picture1->text2->setText(letturadataz.partita_iva);
    Picture1->text3->setText(letturadataz.ragione_sociale);
    // Must follow the lines that fill the declarant's fields, because the text shown is made from
    // Picture1->dati().
    aggiornapercorso();
    Picture1->Combo602->addItems({QStringLiteral("M"), QStringLiteral("F")});
    Picture1->Combo602->setCurrentIndex(0);
    Picture1->Combo601->addItems(ruolifirmatario());
    Picture1->Combo601->setCurrentIndex(-1);

    const QString anno = Picture1->text10->text();
    // The year must be the one just before the edition: 2014 goes with 2015 and 2015 with 2016.
    // Year 2015 with edition 2015 is refused, and so is any year outside these two pairs.
    const bool ammessa = (anno == QLatin1String("2014") && edizioneelenco == 2015) ||
                         (anno == QLatin1String("2015") && edizioneelenco == 2016);
    if (!ammessa) {
        // Disables everything on the tabs at once. The bottom buttons belong to the window and not
        // to TabPro1, so command1 can still close it.
        TabPro1->setEnabled(false);
        messaggio(QStringLiteral("Questa funzione non è per l'anno contabile selezionato"), 48,
                  QStringLiteral("Attenzione"));
    }
}

void ELENCO::aggiornapercorso() {
    const QString testo = testopercorsofile(Picture1->dati());
    Label5->setText(testo);
    // With no text to show the label is hidden, so it takes no room on the page.
    Label5->setVisible(!testo.isEmpty());
}

// Index -1 makes currentText empty, which is how codiciiva sees a place without a code. Returning
// true keeps the key from going on to the chooser; other events follow their normal way.
bool ELENCO::eventFilter(QObject* oggetto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Delete) {
        if (auto* scelta = qobject_cast<QComboBox*>(oggetto)) {
            scelta->setCurrentIndex(-1);
            return true;
        }
    }
    return QWidget::eventFilter(oggetto, evento);
}

ListaOperazioni* ELENCO::lista(Lista lista) const {
    // The value of the enumeration is used as an index, so the order here must be that of Lista.
    // If the two drift apart the code still compiles, but buttons and collected rows act on the
    // wrong list.
    const std::array<ListaOperazioni*, numeroliste> liste = {XPLV1, FXPLV1, XPLV2, XPLV6,
                                                             XPLV7, XPLV8,  XPLV9};
    return liste[static_cast<int>(lista)];
}

// Places are kept as they stand on the page: a chooser without a choice gives an empty text in its
// position, and the codes after it do not move up.
CodiciIva ELENCO::codiciiva() const {
    CodiciIva c;
    for (int i = 0; i < 12; ++i)
        c.esclusi[i] = Combo1A[i]->currentText();
    c.nonesposta = {ComboX1->currentText(), ComboX2->currentText()};
    c.reverse = {ComboY1->currentText(), ComboY2->currentText()};
    return c;
}

// Takes the contents of the widgets at the moment of the call, so rows typed by hand or deleted
// after a collection are reflected in the result.
DatiElenco ELENCO::dati() const {
    DatiElenco d;
    d.dichiarante = Picture1->dati();
    d.codici = codiciiva();
    for (Lista l : tutteleliste)
        d.righe(l) = lista(l)->righe();
    return d;
}

// Replaces the rows of one list with those collected from the accounts. The checks come in order
// of cost: consent to lose the present rows, then the codes, then the collection itself, and the
// list is not touched until that has succeeded.
void ELENCO::caricadati(Lista tipo) {
    ListaOperazioni* l = lista(tipo);
    // An empty list is filled without asking; otherwise any answer but RispostaSi leaves the rows
    // as they are.
    if (l->topLevelItemCount() > 0 &&
        messaggio(domandasostituzione(), 292, QString()) != RispostaSi)
        return;
    const CodiciIva codici = codiciiva();
    if (codiciincoerenti(codici)) {
        messaggio(messaggiocodiciincoerenti(), 48, QString());
        return;
    }
    EsitoRaccolta esito;
    {
        // The inner block ends the life of clessidra before the notices below are opened.
        Clessidra clessidra;
        esito = raccoglidocumenti(tipo, codici);
        // A collection that could not read its register replaces nothing: the list stays.
        if (esito.fallita) return;
        l->clear();
        // Paints the emptied list at once, without waiting for the event loop, which does not run
        // again until the new rows are in.
        l->repaint();
        l->sostituisci(esito.righe);
    }
    // The notices come after the rows are in place and do not undo them. They are independent, so
    // one collection can show up to three, one after the other.
    if (esito.ivanonesposta) messaggio(avvisoivanonesposta(), 48, titoloavvisi());
    if (esito.reverseautofattura) messaggio(avvisoreverseautofattura(), 48, titoloavvisi());
    if (!esito.senzaconto.isEmpty())
        messaggio(messaggiosenzaconto(esito.senzaconto), 48, QString());
}

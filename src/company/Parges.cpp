/*
 * Shows the management parameters on seven tabs and saves them on OK. The constructor builds the
 * pages, connects the buttons, fills the combos and then calls mostra with the stored parameters;
 * the network choice and its path come separately from leggirr. Edits stay in the widgets and in
 * colore until salva collects them through leggi and hands them to salvaparametri. mostra and
 * leggi are two halves of one mapping, so a new parameter needs a line in both. The program folder
 * and the font list can be replaced through impostaambienteparges.
 */
#include "company/Parges.h"

#include "common/archivi.h"
#include "common/controlli.h"
#include "common/dialoghi.h"
#include "common/money.h"
#include "common/rec_param.h"
#include "common/stato.h"
#include "company/parametri.h"
#include "company/preparafinestra.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Holds the one shared set of replacements. Being local to the function, it is built on first use,
// whatever the order in which other statics are initialised.
AmbienteParges& ambiente() {
    static AmbienteParges a;
    return a;
}

// A replacement function, when set, decides the list; otherwise the fonts come from the system.
QStringList caratteri() {
    if (ambiente().caratteri) return ambiente().caratteri();
    return QFontDatabase::families();
}

// Qt returns the application folder without a final slash, so one is added here. A replacement
// function's result is used as it comes.
QString cartellaprogramma() {
    if (ambiente().cartellaprogramma) return ambiente().cartellaprogramma();
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

// Where the open-file dialogs start.
#ifdef Q_OS_WIN
const QString cartellaserver = QStringLiteral("c:/");
const QString cartellaexcel = QStringLiteral("c:/programmi/microsoft office/office");
const QString cartellaacrobat = QStringLiteral("C:/Programmi/Adobe");
#else
const QString cartellaserver = QStringLiteral("/");
const QString cartellaexcel = QStringLiteral("/usr/bin");
const QString cartellaacrobat = QStringLiteral("/usr/bin");
#endif

// The program's own file first; every file too, since the program need not carry that name
// on every system.
QString filtro(const QString& file, bool tutti = true) {
    // Both places take the same name: the first pair of brackets is the visible text, the last is
    // the pattern. Excel.exe gives "(Excel.exe) (Excel.exe);;Tutti i file (*)", where ";;"
    // separates the two filters.
    QString f = QStringLiteral("(%1) (%1)").arg(file);
    if (tutti) f += QStringLiteral(";;Tutti i file (*)");
    return f;
}

// With a companion given, the label becomes its buddy; with a name given, the label can be found
// by that name. Either may be null.
QLabel* etichetta(QWidget* g, const QString& testo, QWidget* compagno = nullptr,
                  const char* nome = nullptr) {
    auto* l = new QLabel(testo, g);
    if (nome) l->setObjectName(QString::fromLatin1(nome));
    if (compagno) l->setBuddy(compagno);
    return l;
}

// Whole numbers only.
QLineEdit* numero(QWidget* g, const char* nome) {
    QLineEdit* c = creanumero(g, nome, 4, 0, true);
    // Caps the box at the width of twelve zeros in its own font, so the grid cannot stretch it
    // across the page.
    c->setMaximumWidth(c->fontMetrics().horizontalAdvance(QStringLiteral("000000")) * 2);
    return c;
}

// A path is shown in a sunken label rather than an edit box, so it cannot be typed over. leggi
// takes the path back from the label's text, which must therefore hold the path and nothing else.
QLabel* percorso(QWidget* g, const char* nome) {
    auto* l = new QLabel(g);
    l->setObjectName(QString::fromLatin1(nome));
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    // Without this, Qt would guess the format, and a path that looked like markup would be drawn
    // as rich text.
    l->setTextFormat(Qt::PlainText);
    l->setMinimumWidth(l->fontMetrics().averageCharWidth() * 50);
    return l;
}

} // namespace

// Replaces the whole set, so a function left empty in nuovo goes back to the default. The font
// list is read while a window is being built, so call this before creating one; the program folder
// is asked for again at each save.
void impostaambienteparges(AmbienteParges nuovo) {
    ambiente() = std::move(nuovo);
}

// The order matters: the pages come first because they create the widgets connected and filled
// later, and the combos get their entries before mostra looks for the stored values in them.
Parges::Parges(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Parges"));
    installaguida(this, QStringLiteral("Parges"));
    setWindowTitle(QStringLiteral("Parametri di gestione"));

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    // The pages are created without a parent and addTab takes them over. The order of these calls
    // fixes the tab indexes: Immagine is 4 and Posta elettr. is 5, the two numbers used below to
    // disable them.
    SSTab1->addTab(paginaambiente(), QStringLiteral("Ambiente"));
    SSTab1->addTab(paginastampante(), QStringLiteral("Stampante"));
    SSTab1->addTab(paginacontabile(), QStringLiteral("Contabile"));
    SSTab1->addTab(paginarete(), QStringLiteral("Rete"));
    SSTab1->addTab(paginaimmagine(), QStringLiteral("Immagine"));
    SSTab1->addTab(paginaposta(), QStringLiteral("Posta elettr."));
    SSTab1->addTab(paginaexcel(), QStringLiteral("Excel/PDF"));
    // These two pages are shown but cannot be chosen; the save writes their values back.
    SSTab1->setTabEnabled(4, false);
    SSTab1->setTabEnabled(5, false);

    command1 = creapulsante(this, "command1", QStringLiteral("OK"), false);
    Command2 = creapulsante(this, "Command2", QStringLiteral("&Annulla"), false);
    auto* pulsanti = rigapulsanti({command1, Command2});
    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(SSTab1);
    colonna->addLayout(pulsanti);

    connect(command1, &QPushButton::clicked, this, &Parges::salva);
    connect(Command2, &QPushButton::clicked, this, &Parges::chiudi);
    // A cancelled colour dialog returns no value and colore stays as it was. The new colour is
    // only previewed here; it reaches the parameters when salva runs.
    connect(command8, &QPushButton::clicked, this, [this] {
        if (const auto scelto = dialoghi().colore(nullptr, colore)) colore = *scelto;
        mostracolore();
    });
    connect(Command9, &QPushButton::clicked, this, [this] {
        // Unlike the other two choices, this one offers no "Tutti i file" entry, so the dialog
        // lists just the program's own file name.
        scegliprogramma(Label29, filtro(nomefileprogramma(), false), cartellaserver);
    });
    connect(Command12, &QPushButton::clicked, this, [this] {
        scegliprogramma(Label32, filtro(QStringLiteral("Excel.exe")), cartellaexcel);
    });
    connect(XPButton204xx, &QPushButton::clicked, this, [this] {
        scegliprogramma(Label48xx, filtro(QStringLiteral("AcroRd32.exe")), cartellaacrobat);
    });
    // clicked is emitted when the user presses a button, not by setChecked, so code that sets
    // these buttons must call aggiornarete itself.
    connect(Option1, &QRadioButton::clicked, this, &Parges::aggiornarete);
    connect(Option2, &QRadioButton::clicked, this, &Parges::aggiornarete);

    adjustSize();
    preparafinestra(this);
    // This local colour hides the member of the same name, which holds the program background. An
    // invalid colour leaves the tab bar with its normal palette.
    if (const QColor colore = coloreschede(letturaparam.pg_stile_sfondo); colore.isValid()) {
        QPalette tavolozza = SSTab1->tabBar()->palette();
        tavolozza.setColor(QPalette::Button, colore);
        SSTab1->tabBar()->setPalette(tavolozza);
    }

    // Both combos must be filled before mostra runs, since it selects their entries by text.
    Combo77->addItems(caratteri());
    static const char* const zoom[] = {"40", "50",  "60",  "70",  "75",  "80",  "85", "90",
                                       "95", "100", "110", "120", "130", "140", "150"};
    for (const char* z : zoom)
        Combo5->addItem(QString::fromLatin1(z));
    leggiparametri();
    mostra(datiparametri(letturaparam));
    // The hourglass the menu showed while the window loaded.
    if (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();

    // mostra leaves the network page alone, so its mode and path are set here from what leggirr
    // finds for the program folder.
    const FileRr rr = leggirr(cartellaprogramma());
    (rr.rete ? Option2 : Option1)->setChecked(true);
    Label29->setText(rr.percorso);
    // Setting the radio button above did not emit clicked, so the browse button and the path are
    // brought into line here.
    aggiornarete();
}

QWidget* Parges::paginaambiente() {
    auto* p = new QWidget;
    auto* g = new QGridLayout(p);
    command8 = creapulsante(p, "command8", QStringLiteral("..."), false);
    Label22 = new QLabel(p);
    Label22->setObjectName(QStringLiteral("Label22"));
    Label22->setFrameShape(QFrame::Box);
    Label22->setAutoFillBackground(true);
    Label22->setMinimumSize(60, 20);
    g->addWidget(etichetta(p, QStringLiteral("Colore di sfondo programma:"), command8), 0, 0);
    g->addWidget(Label22, 0, 1);
    g->addWidget(command8, 0, 2);

    // The page holds two independent sets of radio buttons. Without a group for each, buttons with
    // the same parent would exclude one another, and choosing a style would clear the Notebook or
    // Notecards choice.
    auto* stili = new QButtonGroup(p);
    Option5 = creaopzione(stili, p, "Option5", QStringLiteral("Senza sfondo"));
    Option6 = creaopzione(stili, p, "Option6", QStringLiteral("Stile 1"));
    Option19 = creaopzione(stili, p, "Option19", QStringLiteral("Stile 2"));
    Option20 = creaopzione(stili, p, "Option20", QStringLiteral("Stile 3"));
    auto* note = new QButtonGroup(p);
    Option3 = creaopzione(note, p, "Option3", QStringLiteral("Notebook"));
    Option4 = creaopzione(note, p, "Option4", QStringLiteral("Notecards"));
    // The styles go down the first column in rows 1 to 4, in the order of their stored values 0 to
    // 3; mostra uses the same order.
    QRadioButton* const colonnastili[] = {Option5, Option6, Option19, Option20};
    for (int i = 0; i < 4; ++i)
        g->addWidget(colonnastili[i], 1 + i, 0);
    g->addWidget(Option3, 1, 1);
    g->addWidget(Option4, 2, 1);

    Check21 = creaspunta(p, "Check21", QStringLiteral("Immagine sfondo programma"));
    Check11 = creaspunta(p, "Check11", QStringLiteral("Mostra barra di stato"));
    Check12 = creaspunta(p, "Check12", QStringLiteral("Mostra agenda all'avvio del programma"));
    Check4A = creaspunta(p, "Check4A", QStringLiteral("Completamento automatico descrizioni"));
    Check55 = creaspunta(p, "Check55", QStringLiteral("Mostra Toolbar"));
    check60 = creaspunta(p, "check60", QStringLiteral("Finestra alternativa liquidazione iva"));
    QCheckBox* const spunte[] = {Check21, Check11, Check12, Check4A, Check55, check60};
    // The ticks take rows 5 to 10, below the styles, and the backup days follow on row 11. One
    // more tick here would need that row moved down.
    for (int i = 0; i < 6; ++i)
        g->addWidget(spunte[i], 5 + i, 0, 1, 3);
    text800 = numero(p, "text800");
    aggiungiriga(g, 11, nullptr, QStringLiteral("Segnalazione backup giorni:"), text800);
    return p;
}

QWidget* Parges::paginastampante() {
    auto* p = new QWidget;
    auto* g = new QGridLayout(p);
    Combo77 = creacombo(p, "Combo77", {}, true); // a font the list lacks may be typed
    // A typed font name stays in the edit line for leggi to read. With the default policy, Enter
    // would also add it to the list.
    Combo77->setInsertPolicy(QComboBox::NoInsert);
    aggiungiriga(g, 0, nullptr, QStringLiteral("Carattere di stampa"), Combo77);
    Label11 = etichetta(p,
                        QStringLiteral("Il carattere non deve essere proporzionale (selezionare "
                                       "ad esempio il Courier New)"),
                        nullptr, "Label11");
    Label11->setWordWrap(true);
    g->addWidget(Label11, 1, 0, 1, 2);
    text50 = numero(p, "text50");
    text51 = numero(p, "text51");
    text801 = numero(p, "text801");
    text802 = numero(p, "text802");
    aggiungiriga(g, 2, nullptr, QStringLiteral("Dimensione:"), text50);
    aggiungiriga(g, 3, nullptr, QStringLiteral("Numero righe per pagina:"), text51);
    aggiungiriga(g, 4, nullptr, QStringLiteral("Margine alto mm:"), text801);
    aggiungiriga(g, 5, nullptr, QStringLiteral("Margine sinistro mm:"), text802);
    auto* orientamento = new QButtonGroup(p);
    Option10 = creaopzione(orientamento, p, "Option10", QStringLiteral("Orientamento verticale"));
    Option11 = creaopzione(orientamento, p, "Option11", QStringLiteral("Orientamento orizzontale"));
    g->addWidget(Option10, 6, 0);
    g->addWidget(Option11, 7, 0);
    // Created empty; the constructor adds the zoom values once the pages exist.
    Combo5 = creacombo(p, "Combo5");
    aggiungiriga(g, 8, nullptr, QStringLiteral("Zoom anteprima:"), Combo5);
    return p;
}

QWidget* Parges::paginacontabile() {
    auto* p = new QWidget;
    auto* g = new QGridLayout(p);
    text1 = creanumero(p, "text1", 3, 2); // at most three digits before the decimal comma
    text1->setAlignment(Qt::AlignRight);
    aggiungiriga(g, 0, nullptr, QStringLiteral("Importo minimo iva a debito:"), text1);
    Check28 = creaspunta(p, "Check28",
                         QStringLiteral("Registrazione automatica costo iva indetraibile durante "
                                        "registrazione fattura d'acquisto"));
    check7 = creaspunta(p, "check7",
                        QStringLiteral("Registrazione nello scadenzario rimesse dirette della nota "
                                       "credito (importo negativo)"));
    Check80 =
        creaspunta(p, "Check80",
                   QStringLiteral("Calcola ritenuta acconto anche su importo cassa previdenziale"));
    g->addWidget(Check28, 1, 0, 1, 2);
    g->addWidget(check7, 2, 0, 1, 2);
    g->addWidget(Check80, 3, 0, 1, 2);
    return p;
}

QWidget* Parges::paginarete() {
    auto* p = new QWidget;
    auto* g = new QGridLayout(p);
    auto* modo = new QButtonGroup(p);
    Option1 = creaopzione(modo, p, "Option1", QStringLiteral("Monoutente"));
    Option2 = creaopzione(modo, p, "Option2", QStringLiteral("Rete "));
    Command9 = creapulsante(p, "Command9", QStringLiteral("Sfoglia"), false);
    // Gets its text from leggirr or from the Sfoglia button. It keeps that text when Monoutente
    // greys it.
    Label29 = percorso(p, "Label29");
    Label28 = etichetta(p,
                        QStringLiteral("Percorso completo del programma (Tarvo9-Prof.exe) sul "
                                       "server"),
                        Command9, "Label28");
    Label2 = etichetta(
        p,
        QStringLiteral("Dopo aver confermato riavviare  il programma per rendere effettiva la "
                       "scelta"),
        nullptr, "Label2");
    g->addWidget(Option1, 0, 0);
    g->addWidget(Option2, 1, 0);
    g->addWidget(Label28, 2, 0, 1, 2);
    g->addWidget(Label29, 3, 0);
    g->addWidget(Command9, 3, 1);
    g->addWidget(Label2, 4, 0, 1, 2);
    return p;
}

QWidget* Parges::paginaimmagine() {
    auto* p = new QWidget;
    auto* g = new QGridLayout(p);
    auto* formato = new QButtonGroup(p);
    Option7 = creaopzione(formato, p, "Option7", QStringLiteral("JPEG"));
    Option8 = creaopzione(formato, p, "Option8", QStringLiteral("BMP"));
    Option9 = creaopzione(formato, p, "Option9", QStringLiteral("TIF"));
    Check17 = creaspunta(p, "Check17", QStringLiteral("Registra immagine fattura acquisto"));
    Check18 = creaspunta(p, "Check18", QStringLiteral("Registra immagine fattura vendita"));
    Check19 = creaspunta(p, "Check19", QStringLiteral("Richiesta conferma"));
    TEXT700 = new QLineEdit(p);
    TEXT700->setObjectName(QStringLiteral("TEXT700"));
    // One array of the common base type lets radio buttons and ticks share the loop, in rows 0 to
    // 5; the path box comes after them on row 6.
    QWidget* const voci[] = {Option7, Option8, Option9, Check17, Check18, Check19};
    for (int i = 0; i < 6; ++i)
        g->addWidget(voci[i], i, 0, 1, 2);
    aggiungiriga(g, 6, nullptr, QStringLiteral("Percorso"), TEXT700);
    return p;
}

QWidget* Parges::paginaposta() {
    auto* p = new QWidget;
    auto* g = new QGridLayout(p);
    auto* posta = new QButtonGroup(p);
    Option242 = creaopzione(posta, p, "Option242", QStringLiteral("Outlook"));
    Option243 = creaopzione(posta, p, "Option243", QStringLiteral("Thunderbird"));
    Option244 = creaopzione(posta, p, "Option244", QStringLiteral("Altro (senza allegati)"));
    // This page has no browse button, so the label shows the stored path and gives the same text
    // back to leggi.
    Label38 = percorso(p, "Label38");
    g->addWidget(Option242, 0, 0);
    g->addWidget(Option243, 1, 0);
    g->addWidget(Option244, 2, 0);
    g->addWidget(etichetta(p, QStringLiteral("Nome e percorso"), Label38), 3, 0);
    g->addWidget(Label38, 4, 0);
    return p;
}

QWidget* Parges::paginaexcel() {
    auto* p = new QWidget;
    auto* g = new QGridLayout(p);
    Check25 =
        creaspunta(p, "Check25",
                   QStringLiteral("Carica dati in Excel al posto del foglio elettronico di Tarvo"));
    // Each of the two programs has its own button and label; the pairing is made in the
    // constructor's connections, not here.
    Command12 = creapulsante(p, "Command12", QStringLiteral("Sfoglia"), false);
    Label32 = percorso(p, "Label32");
    Label39 = etichetta(p, QStringLiteral("Percorso completo del programma Excel.exe "), Command12,
                        "Label39");
    XPButton204xx = creapulsante(p, "XPButton204xx", QStringLiteral("Sfoglia"), false);
    Label48xx = percorso(p, "Label48xx");
    Label49xx = etichetta(
        p, QStringLiteral("Percorso completo del programma AcroRd32.exe per lettura file PDF"),
        XPButton204xx, "Label49xx");
    g->addWidget(Check25, 0, 0, 1, 2);
    g->addWidget(Label39, 1, 0, 1, 2);
    g->addWidget(Label32, 2, 0);
    g->addWidget(Command12, 2, 1);
    g->addWidget(Label49xx, 3, 0, 1, 2);
    g->addWidget(Label48xx, 4, 0);
    g->addWidget(XPButton204xx, 4, 1);
    return p;
}

// Copies the parameters into the widgets, apart from the network page. stilesfondo must be 0 to 3
// and formatoimmagine 1 to 3, because both serve directly as array positions.
void Parges::mostra(const DatiParametri& d) {
    colore = coloreparametro(d.coloresfondo);
    mostracolore();
    QRadioButton* const stili[] = {Option5, Option6, Option19, Option20};
    // The array order is the meaning of the number: 0 is Option5, 1 is Option6, 2 is Option19 and
    // 3 is Option20. leggi has to give back the same numbers.
    stili[d.stilesfondo]->setChecked(true);
    (d.notes == QLatin1String("1") ? Option3 : Option4)->setChecked(true);
    Check21->setChecked(d.immaginesfondo);
    Check11->setChecked(d.barrastato);
    Check12->setChecked(d.agenda);
    Check4A->setChecked(d.completamento);
    Check55->setChecked(d.toolbar);
    check60->setChecked(d.liquidazionealternativa);
    text800->setText(QString::number(d.giornibackup));

    // Only an entry of exactly that name is selected. A font the machine lacks shows the one
    // the font system prints with in its place.
    const auto voce = [this](const QString& nome) {
        return Combo77->findText(nome, Qt::MatchExactly | Qt::MatchCaseSensitive);
    };
    // -1 means the stored font is not in the list. The family Qt would really use is then looked
    // up, and selected if listed. Since leggi takes the combo's text, pressing OK hands that
    // substitute to the save in place of the stored name.
    int carattere = voce(d.carattere);
    const QString usato = carattere < 0 && !d.carattere.isEmpty()
                              ? QFontInfo(QFont(d.carattere)).family()
                              : QString();
    if (carattere < 0) carattere = voce(usato);
    Combo77->setCurrentIndex(carattere);
    // Must come after setCurrentIndex, because selecting -1 clears the edit line. With no stored
    // font, usato is empty and so is the box.
    if (carattere < 0) Combo77->setEditText(usato);
    text50->setText(QString::number(d.dimensione));
    text51->setText(QString::number(d.righe));
    text801->setText(QString::number(d.marginealto));
    text802->setText(QString::number(d.marginesinistro));
    (d.orientamento == 1 ? Option11 : Option10)->setChecked(true);
    // A stored zoom that is not among the entries selects nothing, and leggi then returns an empty
    // text for it.
    Combo5->setCurrentIndex(Combo5->findText(d.zoom, Qt::MatchExactly | Qt::MatchCaseSensitive));

    text1->setText(formattaimporto(Importo::dadouble(d.importoliquidazione)));
    Check28->setChecked(d.indetraibile);
    check7->setChecked(d.notacredito);
    Check80->setChecked(d.ritenutacassa);

    QRadioButton* const formati[] = {Option7, Option8, Option9};
    // The stored format counts from 1 and the array from 0, so 2 picks position 1, BMP.
    formati[d.formatoimmagine - 1]->setChecked(true);
    Check17->setChecked(d.immagineacquisto);
    Check18->setChecked(d.immaginevendita);
    Check19->setChecked(d.immagineconferma);
    TEXT700->setText(d.percorsoimmagine);
    (d.programmaposta == 1   ? Option242
     : d.programmaposta == 2 ? Option243
                             : Option244)
        ->setChecked(true);
    Label38->setText(d.percorsoposta);

    Check25->setChecked(d.testexcel);
    Label32->setText(d.percorsoexcel);
    Label48xx->setText(d.percorsoacrobat);
}

// Builds the parameters from the widgets, including those on the two disabled tabs, so values that
// cannot be edited go through the save as mostra set them. The window itself is not changed.
DatiParametri Parges::leggi() const {
    DatiParametri d;
    // Turns the colour back into its stored form, the counterpart of coloreparametro in mostra.
    d.coloresfondo = valorecolore(colore);
    // Option6 has no test of its own: style 1 is what remains when none of the other three is
    // checked.
    d.stilesfondo = Option5->isChecked()    ? 0
                    : Option19->isChecked() ? 2
                    : Option20->isChecked() ? 3
                                            : 1;
    d.notes = Option3->isChecked() ? QStringLiteral("1") : QStringLiteral("2");
    d.immaginesfondo = Check21->isChecked();
    d.barrastato = Check11->isChecked();
    d.agenda = Check12->isChecked();
    d.completamento = Check4A->isChecked();
    d.toolbar = Check55->isChecked();
    d.liquidazionealternativa = check60->isChecked();
    // An empty box converts to 0, here and for the other whole numbers below.
    d.giornibackup = text800->text().toInt();

    d.carattere = Combo77->currentText();
    d.dimensione = text50->text().toInt();
    d.righe = text51->text().toInt();
    d.marginealto = text801->text().toInt();
    d.marginesinistro = text802->text().toInt();
    // 1 is horizontal and 0 vertical; mostra shows any value other than 1 as vertical.
    d.orientamento = Option11->isChecked() ? 1 : 0;
    d.zoom = Combo5->currentText();

    // Text that cannot be read as an amount counts as zero.
    d.importoliquidazione = leggiimporto(text1->text()).value_or(Importo()).adouble();
    d.indetraibile = Check28->isChecked();
    d.notacredito = check7->isChecked();
    d.ritenutacassa = Check80->isChecked();

    // The path is passed on in single-user mode too, since greying the label does not clear it.
    d.rete = Option2->isChecked();
    d.percorsorete = Label29->text();

    // Gives back the 1-based number that mostra expects: BMP is 2, TIF is 3, and 1 stands for JPEG
    // when neither is checked.
    d.formatoimmagine = Option8->isChecked() ? 2 : Option9->isChecked() ? 3 : 1;
    d.immagineacquisto = Check17->isChecked();
    d.immaginevendita = Check18->isChecked();
    d.immagineconferma = Check19->isChecked();
    d.percorsoimmagine = TEXT700->text();
    // Outlook is 1, Thunderbird 2 and the remaining choice 0. mostra shows any other number as
    // that remaining choice, so a stored 3 would come back as 0.
    d.programmaposta = Option242->isChecked() ? 1 : Option243->isChecked() ? 2 : 0;
    d.percorsoposta = Label38->text();

    d.testexcel = Check25->isChecked();
    d.percorsoexcel = Label32->text();
    d.percorsoacrobat = Label48xx->text();
    return d;
}

// The colour shows because Label22 fills its own background from the palette's Window role. Call
// this after each change of colore, which does not repaint the sample by itself.
void Parges::mostracolore() {
    QPalette tavolozza = Label22->palette();
    tavolozza.setColor(QPalette::Window, colore);
    Label22->setPalette(tavolozza);
}

// Shared by the three browse buttons. The chosen path goes into the label alone, and leggi picks
// it up from there when the user confirms.
void Parges::scegliprogramma(QLabel* destinazione, const QString& filtrofile,
                             const QString& cartella) {
    // A cancelled dialog leaves the path that was there.
    const QString scelto = dialoghi().apri(nullptr, {QString(), cartella, filtrofile, QString()});
    if (!scelto.isEmpty()) destinazione->setText(scelto);
}

// Enables the path and its button in network mode and greys them otherwise, leaving the text in
// place so that switching back finds it again.
void Parges::aggiornarete() {
    const bool rete = Option2->isChecked();
    Command9->setEnabled(rete);
    Label29->setEnabled(rete);
    Label28->setEnabled(rete);
}

void Parges::salva() {
    // Kept in a variable because giornibackup is read from it again after the save.
    DatiParametri dati = leggi();
    const EsitoParametri esito = salvaparametri(dati, cartellaprogramma());
    // Too many lines per page sends the user to that box. This and other unsuccessful outcomes
    // leave the window open with the entries as typed.
    if (esito == EsitoParametri::TroppeRighe) text51->setFocus();
    if (esito != EsitoParametri::Salvati) return;
    // Shows the number of days held in dati after the save, before the window closes.
    text800->setText(QString::number(dati.giornibackup));
    chiudi();
}

// Reached from Annulla and after a successful save. On a cancel nothing has to be undone, since
// edits live in the widgets and in colore until salva runs.
void Parges::chiudi() {
    chiudifinestrafiglia(this);
}

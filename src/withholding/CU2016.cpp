/*
 * Builds the window for the 2015 withholding certificates, with tabs for the taxpayer, the
 * recipients, the file, the printout and a guide. Each page function creates its own boxes and
 * wires its buttons; the constructor calls them in order, then applies the settings that span the
 * pages. That order matters, because the recipients' page hooks checks onto boxes made by the
 * taxpayer's page, and the constructor's sweep finds only boxes that already exist. A recipient is
 * a row of 44 columns, and a hidden panel holds controls for the columns not displayed.
 */
#include "withholding/CU2016.h"

#include "common/allauscita.h"
#include "common/archivi.h"
#include "common/caselladata.h"
#include "common/codicefiscale.h"
#include "common/controlli.h"
#include "common/impaginazione.h"
#include "common/menupopup.h"
#include "common/messaggio.h"
#include "common/rec_installazione.h"
#include "common/shared.h"
#include "company/preparafinestra.h"
#include "withholding/causali.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

// One column of the recipient list. A width of 0 hides the column without removing it, so the
// positions of the columns after it don't move.
struct Colonna {
    const char* intestazione;
    int larghezza; // 0: hidden
};

// The 44 columns of the recipient list; the file's "cells" 1 to 44 are these columns plus one.
const Colonna colonne[colonnecertificazione] = {
    {"Cod. fiscale", 90},
    {"Cognome", 90},
    {"Nome", 90},
    {"Sesso", 40},
    {"Data nasc.", 80},
    {"Comune", 80},
    {"Prov.", 70},
    {"Categ.", 0},
    {"Eventi", 0},
    {"Dom. fiscale 1/01/2014 Comune", 0},
    {"Prov.", 0},
    {"Codice", 0},
    {"Dom. fiscale 1/01/2015 Comune", 0},
    {"Prov.", 0},
    {"Codice", 0},
    {"C.F. rappresentante", 0},
    {"Codice identif. estero", 80},
    {"Residenza estera", 80},
    {"Via e numero civico", 80},
    {"Cod. stato", 80},
    {"Causale", 65},
    {"Anno", 0},
    {"Anticipaz.", 0},
    {"Ammontare lordo corrisposto", 130},
    {"Somme non soggette per regime convenz.", 130},
    {"Cod.", 40},
    {"Altre somme non soggette", 130},
    {"Imponibile", 130},
    {"Ritenute a titolo di acconto", 130},
    {"Ritenute a titolo di imposta", 0},
    {"Ritenute sospese", 0},
    {"Addiz. regionale a titolo d'acconto", 0},
    {"Addiz. regionale a titolo d'imposta", 0},
    {"Addizionale regionale sospesa", 0},
    {"Addiz. comunale a titolo d'acconto", 0},
    {"Addiz. comunale a titolo d'imposta", 0},
    {"Addizionale comunale sospesa", 0},
    {"Imponibile anni precedenti", 0},
    {"Ritenute operate anni precedenti", 0},
    {"Contrib. prev. a carico soggetto erogante", 0},
    {"Contr. prev. a carico del percepiente", 0},
    {"Spese rimborsate", 0},
    {"Ritenute rimborsate", 0},
    {"", 30},
};

// Each array element is one line of the guide; neighbouring literals without a comma between them
// join into the same line. A comma added or lost therefore changes the line breaks, and an empty
// string gives a blank line.
const char* const guida[] = {
    "Il programma genera il file per la trasmissione telematica e la stampa della Certificazione "
    "Unica 2016 ",
    "secondo le specifiche tecniche rilasciate dall'agenzia delle entrate.",
    "Per la corretta compilazione della comunicazione l'utente deve fare riferimento alle "
    "istruzioni, circolari,",
    "comunicazioni rilasciate dall'Agenzia delle entrate (presenti e future).",
    "",
    "La procedura da seguire è la seguente:",
    "1) Compilare la scheda con i dati del contribuente",
    "2) Compilare la scheda con i dati delle certificazioni caricando i dati dalle registrazioni "
    "oppure inserendoli",
    "   manualmente",
    "3) Generare il file per la trasmissione telematica",
    "4) Stampare, eventualmente, la comunicazione",
    "",
    "I dati inseriti della certificazione possono essere salvati con il pulsante Salva. Il nome "
    "della comunicazione ",
    "salvata corrisponde al codice fiscale del contribuente. Per esempio si può compilare "
    "parzialmente, salvare i dati",
    "e poi riprenderli. Il salvataggio dei dati NON corrisponde alla generazione del file "
    "telematico.",
    "Con il pulsante Apri si può richiamare una certificazione precedentemente salvata.",
    "",
    "INSERIMENTO DATI MANUALE:",
    "Inserire i dati richiesti nei rispettivi campi, quindi premere il pulsante Inserisci.",
    "",
    "VARIAZIONE DATI INSERITI:",
    "Selezionare il rigo da variare, i dati saranno riportati nei rispettivi campi, variare i "
    "campi, quindi",
    "premere il pulsante Varia dati.",
    "",
    "CANCELLAZIONE RIGA DATI:",
    "Selezionare la riga da cancellare, quindi premere il pulsante Elimina riga.",
    "",
    "IMPORTAZIONE DATI REGISTRATI:",
    "Premere il pulsante Carica dati",
    "",
    "GENERAZIONE FILE:",
    "Per generare il file telematico selezionare il relativo pulsante. Il file viene salvato nel "
    "percorso ",
    "specificato. Il nome del file corrisponde al codice fiscale del contribuente. ",
    "Il file telematico NON corrisponde al salvataggio dei dati inseriti che deve essere "
    "effettuato con il ",
    "pulsante Salva.",
    "Il file deve essere sottoposto alla procedura di controllo tramite il software fornito "
    "dall'Agenzia ",
    "delle entrate e poi successivamente trasmesso secondo le procedure stabilite.",
    "",
    "STAMPA:",
    "Dopo aver generato il file telematico, la comunicazione può essere stampata. E' possibile "
    "stampare anche",
    "una comunicazione selezionando direttamente il file, con il pulsante Sfoglia, senza doverla "
    "prima aprire.",
    "La stampa direttamente dal file è possibile solo da un file generato da questo programma.",
    "E' possibile generare un file PDF della stampa, in tal caso deve essere selezionata "
    "l'opzione di Anteprima",
    "di stampa e successivamente di generazione del file.",
    "Per stampare solo alcune pagine: generare il file PDF e poi stampare le singole pagine "
    "direttamente dal PDF.",
    "",
    "ANNULLAMENTO CERTIFICAZIONE:",
    "In caso di annullamento deve essere inserito un solo nominativo corrispondente alla "
    "certificazione",
    "da annullare. Deve essere generato un file per ogni certificazione da annullare.",
};

// The position of an entry equals the number it begins with: index 0 is the empty choice, index 1
// is "01" and index 15 is "15". Inserting or reordering entries would break this match and change
// the default that paginacontribuente selects by index.
const QStringList ruoli = {
    QString(),
    QStringLiteral("01 Rappresentante legale, negoziale o di fatto, socio amministratore"),
    QStringLiteral("02 Rappresentante di minore, inabilitato o interdetto, ovvero curatore "
                   "dell’eredità giacente"),
    QStringLiteral("03 Curatore fallimentare"),
    QStringLiteral("04 Commissario liquidatore (liquidazione coatta amministrativa ovvero "
                   "amministrazione straordinaria)"),
    QStringLiteral("05 Commissario giudiziale"),
    QStringLiteral("06 Rappresentante fiscale di soggetto non residente"),
    QStringLiteral("07 Erede"),
    QStringLiteral("08 Liquidatore (liquidazione volontaria"),
    QStringLiteral("09 Soggetto tenuto a presentare la dichiarazione ai fini IVA per conto del "
                   "soggetto estinto a seguito di operazioni straordinarie o altre trasformazioni "
                   "sostanziali soggettive (cessionario d’azienda, società beneficiaria, "
                   "incorporante, conferitaria, ecc.)"),
    QStringLiteral("10 Rappresentante fiscale di soggetto non residente con le limitazioni di cui "
                   "all’art. 44, comma 3, del D.L. n. 331/1993"),
    QStringLiteral("11 Soggetto esercente l’attività tutoria del minore o interdetto in relazione "
                   "alla funzione istituzionale rivestita"),
    QStringLiteral("12 Liquidatore (liquidazione volontaria di ditta individuale - periodo ante "
                   "messa in liquidazione)"),
    QStringLiteral("13 Amministratore di condominio"),
    QStringLiteral("14 Soggetto che sottoscrive la dichiarazione per conto di una pubblica "
                   "amministrazione"),
    QStringLiteral("15 Commissario liquidatore di una pubblica amministrazione"),
};

// Decodes the literals as UTF-8 and keeps their order, so an entry's index in the combo box is its
// place in the braces.
QStringList elenco(std::initializer_list<const char*> voci) {
    QStringList l;
    for (const char* v : voci)
        l << QString::fromUtf8(v);
    return l;
}

} // namespace

CU2016::CU2016(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CU2016"));
    setWindowTitle(QStringLiteral("Certificazione Unica 2016"));

    TabPro1 = new QTabWidget(this);
    TabPro1->setObjectName(QStringLiteral("TabPro1"));
    // The taxpayer's page must come before the recipients' page, which attaches exit checks to
    // Text601, Text602, text7, text9 and Text9x. Built the other way round, those pointers would
    // not yet be set. The order of the calls is also the order of the tabs.
    TabPro1->addTab(paginacontribuente(), QStringLiteral("Dati contribuente"));
    TabPro1->addTab(paginapercipienti(), QStringLiteral("Certificazione lavoro autonomo"));
    TabPro1->addTab(paginagenerazione(), QStringLiteral("Generazione file"));
    TabPro1->addTab(paginastampa(), QStringLiteral("Stampa"));
    Text1ww = new QPlainTextEdit(TabPro1);
    Text1ww->setObjectName(QStringLiteral("Text1ww"));
    Text1ww->setReadOnly(true);
    QStringList righeguida;
    // The guide is stored as UTF-8 bytes, so it is decoded line by line before being joined; its
    // accented letters depend on this.
    for (const char* r : guida)
        righeguida << QString::fromUtf8(r);
    Text1ww->setPlainText(righeguida.join(QLatin1Char('\n')));
    TabPro1->addTab(Text1ww, QStringLiteral("Guida"));

    XPButton201 = creapulsante(this, "XPButton201", QStringLiteral("Apri"));
    XPButton202 = creapulsante(this, "XPButton202", QStringLiteral("Salva"));
    // This combo box is filled further down with the recipients but is hidden and placed in no
    // layout, so it works as a store of entries and not as something the user picks from.
    Combo1 = creacombo(this, "Combo1");
    Combo1->hide();
    auto* g = new QGridLayout(this);
    g->addWidget(TabPro1, 0, 0);
    g->addLayout(rigapulsanti({XPButton201, XPButton202}), 1, 0);

    // Runs after the pages are built because findChildren returns only the widgets existing at
    // that moment. The search is recursive, so it also reaches the boxes of the hidden panel; a
    // box created later would need these settings applied by hand.
    for (QLineEdit* c : findChildren<QLineEdit*>()) {
        // The keypad's decimal key types the comma in every box of the window.
        installavirgoladecimale(c);
        if (c != Text650 && c != Text651) installamenupopup(c, mostramenumodifica);
    }
    // The two protocol boxes get neither the window's edit menu nor the standard one of the line
    // edit: with this policy the box leaves the right click to its parent.
    for (QLineEdit* c : {Text650, Text651})
        c->setContextMenuPolicy(Qt::NoContextMenu);
    // These six boxes accept only digits from the keyboard; eventFilter does the refusing. It
    // judges every key press it receives, so a box that must take letters can't be added here.
    for (QLineEdit* c : {Text6, Text602, Text650, Text651, Text8b, Text9a})
        c->installEventFilter(this);

    // The message is a warning only: with another year the window goes on opening and its buttons
    // are connected as usual. The year is compared as text, so annolavoro must be exactly the four
    // characters "2015".
    if (annolavoro != QLatin1String("2015"))
        messaggio(QStringLiteral("Questa procedura è solo per la CU2016 relativa ai dati "
                                 "dell'anno 2015. Non può essere utilizzata per altri anni."),
                  48, QStringLiteral("Attenzione"));
    lunghecedevoli(this);
    installaguida(this, QStringLiteral("CU2016"));
    preparafinestra(this);
    TabPro1->setCurrentIndex(0);

    text1->setText(letturadataz.partita_iva);
    text3->setText(letturadataz.ragione_sociale);
    Text4->setText(letturadataz.citta);
    // The label with the destination folder starts hidden; the fixed text above it on the page
    // stays visible.
    Label555->hide();

    Combo1->addItems(percipienticertificazione());

    // mkpath also creates missing parent folders and accepts one that is already there, so both
    // calls can be repeated at each opening.
    QDir().mkpath(cartellacertificazione());
    QDir().mkpath(cartellasalvataggicu());

    connect(XPButton201, &QPushButton::clicked, this, &CU2016::apri);
    connect(XPButton202, &QPushButton::clicked, this, &CU2016::salva);
}

// Lays out the taxpayer's page from top to bottom: the kind of communication, the party that
// withheld, the signing representative and the commitment to transmit. RighePaia keeps the current
// row, so the order of the calls is the order on the screen. The starting choices are set at the
// end, before the options are connected.
QWidget* CU2016::paginacontribuente() {
    auto* p = new QWidget(TabPro1);
    p->setObjectName(QStringLiteral("Picture1"));
    RighePaia r{new QGridLayout(p)};
    r.g->setVerticalSpacing(2);
    // The group makes the three kinds exclusive, so exactly one stays chosen once the first has
    // been checked below.
    auto* tipo = new QButtonGroup(p);
    Option10 = creaopzione(tipo, p, "Option10", QStringLiteral("Comunicazione ordinaria"));
    Option11 = creaopzione(tipo, p, "Option11", QStringLiteral("Comunicazione sostitutiva"));
    Option12 = creaopzione(tipo, p, "Option12", QStringLiteral("Comunicazione di annullamento"));
    auto* opzioni = new QHBoxLayout;
    for (QRadioButton* o : {Option10, Option11, Option12})
        opzioni->addWidget(o);
    r.tutta(opzioni);
    Text650 = creacasella(p, "Text650", 17);
    Text651 = creacasella(p, "Text651", 6);
    r.metti("Label650", QStringLiteral("Protocollo della comunicazione da sostituire o annullare:"),
            Text650);
    r.metti("Label651", QStringLiteral("Progressivo attribuito  da sostituire o da annullare:"),
            Text651);

    r.tutta(new QLabel(QStringLiteral("Dati relativi al sostituto:"), p));
    text1 = creacasella(p, "text1", 16);
    text3 = creacasella(p, "text3", 60);
    text500 = creacasella(p, "text500", 24);
    Text501 = creacasella(p, "Text501", 20);
    Text4 = creacasella(p, "Text4", 31);
    Text5 = creacasella(p, "Text5", 2);
    Text6 = creacasella(p, "Text6", 5);
    Text8 = creacasella(p, "Text8", 31);
    Text9a = creacasella(p, "Text9a", 12);
    Text9b = creacasella(p, "Text9b", 50);
    Text8A = creacasella(p, "Text8A", 6);
    Text8b = creacasella(p, "Text8b", 3);
    r.metti("Label1", QStringLiteral("Codice fiscale"), text1);
    r.metti("Label3", QStringLiteral("Denominazione"), text3);
    r.metti("Label500", QStringLiteral("Cognome:"), text500);
    r.metti("Label501", QStringLiteral("Nome"), Text501);
    r.metti("Label4", QStringLiteral("Comune"), Text4);
    r.metti("Label5", QStringLiteral("Prov."), Text5);
    r.metti("Label6", QStringLiteral("CAP"), Text6);
    r.metti("Label8", QStringLiteral("Indirizzo"), Text8);
    r.metti("Label9a", QStringLiteral("Telefono"), Text9a);
    r.metti("Label9b", QStringLiteral("Email"), Text9b);
    r.metti("Label8A", QStringLiteral("Cod. attività"), Text8A);
    r.metti("Label8b", QStringLiteral("Cod. sede"), Text8b);

    r.tutta(new QLabel(
        QStringLiteral("Dati relativi al rappresentante firmatario della comunicazione:"), p));
    Text601 = creacasella(p, "Text601", 16);
    Combo601 = creacombo(p, "Combo601", ruoli);
    Text602 = creacasella(p, "Text602", 11);
    Text605 = creacasella(p, "Text605", 24);
    Text606 = creacasella(p, "Text606", 20);
    r.metti("Label601", QStringLiteral("Codice fiscale"), Text601);
    r.metti("Label6011", QStringLiteral("Codice carica"), Combo601);
    r.metti("Label602", QStringLiteral("Cod. fiscale società"), Text602);
    r.metti("Label605", QStringLiteral("Cognome"), Text605);
    r.metti("Label606", QStringLiteral("Nome"), Text606);

    r.tutta(new QLabel(QStringLiteral("Impegno alla presentazione telematica (nel caso non si "
                                      "trasmette direttamente):"),
                       p));
    text7 = creacasella(p, "text7", 16);
    combo2 = creacombo(p, "combo2",
                       {QString(), QStringLiteral("Comunicazione predisposta dal contribuente"),
                        QStringLiteral("Comunicazione predisposta da chi effettua l'invio")});
    text9 = creacasella(p, "text9", 10);
    preparacaselladata(text9);
    r.metti("Label7", QStringLiteral("Codice fiscale intermediario"), text7);
    r.acapo();
    r.metti("Label2", QStringLiteral("Impegno a presentare in via telematica la comunicazione:"),
            combo2, true);
    r.metti("Label9", QStringLiteral("Data impegno"), text9);
    Text9x = creadata(p, "Text9x");
    r.metti("Label9x", QStringLiteral("Data della certificazione:"), Text9x);
    // The empty row under the last one takes the spare height; without it the rows would spread
    // apart when the window grows.
    r.g->setRowStretch(r.riga + 1, 1);

    Option10->setChecked(true);
    // Called by hand because setChecked doesn't emit clicked, the signal connected below. Code
    // that changes the option by itself must likewise call this, or the protocol boxes keep the
    // state of the previous choice.
    regolaprotocolli();
    // Index 1 is the entry "01" of ruoli, since index 0 is the empty one.
    Combo601->setCurrentIndex(1);
    vocilunghe(Combo601, 24);
    // No entry at all is selected, which differs from index 0, the empty entry. Code reading
    // currentIndex has to expect -1 as well as 0.
    combo2->setCurrentIndex(-1);
    for (QRadioButton* o : {Option10, Option11, Option12})
        connect(o, &QRadioButton::clicked, this, [this] { regolaprotocolli(); });
    // The taxpayer's code has its own exit step, which is why text1 isn't among the boxes given
    // the common code check in paginapercipienti.
    allauscita(text1, [this] { codicelasciato(); });
    return p;
}

// Puts the list of recipients above the boxes used to edit one row, then the buttons, then the
// hidden panel with the remaining fields. Clicking a row hands it to rigaincampi; the buttons
// insert, change, delete and load. The exit checks for both this page and the taxpayer's page are
// attached at the end.
QWidget* CU2016::paginapercipienti() {
    auto* p = new QWidget(TabPro1);
    p->setObjectName(QStringLiteral("Picture2"));
    auto* g = new QGridLayout(p);
    XPLV1 = new QTreeWidget(p);
    XPLV1->setObjectName(QStringLiteral("XPLV1"));
    XPLV1->setRootIsDecorated(false);
    XPLV1->setColumnCount(colonnecertificazione);
    // Rows keep the order in which they are added, since a click on a heading can't rearrange
    // them.
    XPLV1->setSortingEnabled(false);
    XPLV1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    XPLV1->setSelectionMode(QAbstractItemView::SingleSelection);
    XPLV1->setStyleSheet(
        QStringLiteral("QTreeWidget::item:selected { background: rgb(192, 192, 192); }"));
    QStringList intestazioni;
    for (const Colonna& c : colonne)
        intestazioni << QString::fromUtf8(c.intestazione);
    XPLV1->setHeaderLabels(intestazioni);
    // The table and the widget share the same index. Columns 7 to 15, 21, 22 and 29 to 42 have
    // width 0 and are hidden, 25 of the 44, but they remain available to hold a row's data.
    for (int i = 0; i < colonnecertificazione; ++i) {
        XPLV1->setColumnWidth(i, colonne[i].larghezza);
        XPLV1->setColumnHidden(i, colonne[i].larghezza == 0);
    }
    g->addWidget(XPLV1, 0, 0, 1, 4);
    g->setRowStretch(0, 1); // the list takes the height the boxes leave

    // The pairs start from row 1 because the list fills row 0 of the same grid.
    RighePaia r{g, 1};
    g->setVerticalSpacing(2);
    Text701 = creacasella(p, "Text701", 16);
    Text702 = creacasella(p, "Text702", 31);
    Text703 = creacasella(p, "Text703", 31);
    // The first choice is a single blank, not an empty string as in the other lists of this page,
    // so a test with isEmpty doesn't recognise it without trimming first.
    Combo700 =
        creacombo(p, "Combo700", {QStringLiteral(" "), QStringLiteral("M"), QStringLiteral("F")});
    Text704 = creadata(p, "Text704");
    Text705 = creacasella(p, "Text705", 31);
    Text706 = creacasella(p, "Text706", 2);
    Text716 = creacasella(p, "Text716", 16);
    Text717 = creacasella(p, "Text717", 31);
    Text718 = creacasella(p, "Text718", 31);
    Text719 = creacasella(p, "Text719", 3);
    r.metti("Label701", QStringLiteral("Codice fiscale"), Text701);
    r.metti("Label702", QStringLiteral("Cognome o Denominazione"), Text702);
    r.metti("Label703", QStringLiteral("Nome"), Text703);
    r.metti("Label700", QStringLiteral("Sesso"), Combo700);
    r.metti("Label704", QStringLiteral("Data nascita"), Text704);
    r.metti("Label705", QStringLiteral("Comune"), Text705);
    r.metti("Label706", QStringLiteral("Prov."), Text706);
    r.metti("Label716", QStringLiteral("Codice identif. estero"), Text716);
    r.metti("Label717", QStringLiteral("Località residenza estera"), Text717);
    r.metti("Label718", QStringLiteral("Via e numero civico"), Text718);
    r.metti("Label719", QStringLiteral("Cod.stato"), Text719);
    Combo801 = creacombocausali(p, "Combo801", ElencoCausali::Certificazione);
    r.metti("Label801", QStringLiteral("Causale"), Combo801, true);
    // Every amount box on the page comes from this helper, so the visible ones and those of the
    // hidden panel share one format. It creates the box as a child of p, which matters for the
    // hidden ones below.
    const auto importo = [p](const char* nome) {
        QLineEdit* c = creanumero(p, nome, 11, 2);
        installaformatoimporto(c, false); // the list and the file take the text as shown
        return c;
    };
    Text804 = importo("Text804");
    Text805 = importo("Text805");
    Combo806 = creacombo(p, "Combo806", elenco({"", "1", "2", "3"}));
    Text807 = importo("Text807");
    Text808 = importo("Text808");
    Text809 = importo("Text809");
    r.metti("Label804", QStringLiteral("Ammontare lordo corrisposto"), Text804);
    r.metti("Label805", QStringLiteral("Somme non soggette per regime convenz."), Text805);
    r.metti("Label806", QStringLiteral("Cod."), Combo806);
    r.metti("Label807", QStringLiteral("Altre somme non soggette"), Text807);
    r.metti("Label808", QStringLiteral("Imponibile"), Text808);
    r.metti("Label809", QStringLiteral("Ritenute a titolo di acconto"), Text809);
    Check1xx =
        creaspunta(p, "Check1xx", QStringLiteral("Non azzerare dati anagrafici dopo inserimento"));
    r.tutta(Check1xx);
    command3 = creapulsante(p, "command3", QStringLiteral("Inserisci"));
    Command4 = creapulsante(p, "Command4", QStringLiteral("Varia dati"));
    Command5 = creapulsante(p, "Command5", QStringLiteral("Elimina riga"));
    command6 = creapulsante(p, "command6", QStringLiteral("Carica dati"));
    r.tutta(rigapulsanti({command3, Command4, Command5, command6}));

    // The hidden panel: the rest of a row, never shown.
    Picture3 = new QWidget(p);
    // The panel has one control for each hidden column: category, events, six for the tax
    // domicile, the representative's code, year, advance and fourteen amounts, 25 in total. Adding
    // or hiding a column means keeping the two sides matched.
    Picture3->setObjectName(QStringLiteral("Picture3"));
    Combo707 = creacombo(
        Picture3, "Combo707",
        elenco({"",  "A", "B", "C", "D",  "E",  "F",  "G",  "H", "K", "L", "M", "N", "P",
                "Q", "R", "S", "T", "T1", "T2", "T3", "T4", "U", "V", "W", "Y", "Z", "Z2"}));
    Combo708 = creacombo(Picture3, "Combo708", elenco({"", "1", "3", "8"}));
    // The array holds the addresses of the members, so the loop sets Text709 to Text714 themselves
    // and not copies of their pointers. It runs in step with the array of names, so both need the
    // same order and length.
    QLineEdit** domicilio[] = {&Text709, &Text710, &Text711, &Text712, &Text713, &Text714};
    const char* nomidomicilio[] = {"Text709", "Text710", "Text711",
                                   "Text712", "Text713", "Text714"};
    for (int i = 0; i < 6; ++i)
        *domicilio[i] = creacasella(Picture3, nomidomicilio[i], 31);
    Text715 = creacasella(Picture3, "Text715", 16);
    Combo802 = creacombo(Picture3, "Combo802", elenco({"", "2015", "2014", "2013"}));
    // Starts with no year selected, not even the empty entry at index 0.
    Combo802->setCurrentIndex(-1);
    Check803 = creaspunta(Picture3, "Check803", QStringLiteral("Anticipaz."));
    // Names run from Text810 for i = 0 to Text823 for i = 13, matching the fourteen amount columns
    // 29 to 42 in number. The name's bytes belong to a temporary that lasts until the call ends,
    // so importo must not keep the pointer.
    for (int i = 0; i < 14; ++i)
        Text810[i] = importo(QStringLiteral("Text%1").arg(810 + i).toLatin1().constData());
    // importo made these boxes children of the page, outside its layout. Moving them into the
    // panel keeps them out of sight; otherwise they would lie over the other widgets in the page's
    // corner.
    for (QLineEdit* c : Text810)
        c->setParent(Picture3);
    // An explicit hide is needed: showing the page would otherwise show its child panel too.
    Picture3->hide();

    connect(command3, &QPushButton::clicked, this, &CU2016::inserisci);
    connect(Command4, &QPushButton::clicked, this, &CU2016::variadati);
    connect(Command5, &QPushButton::clicked, this, &CU2016::eliminariga);
    connect(command6, &QPushButton::clicked, this, &CU2016::caricadati);
    // Only a mouse click on a row fills the boxes: itemClicked isn't emitted when the arrow keys
    // change the current row. The signal's second argument, the column, is dropped.
    connect(XPLV1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* r) { rigaincampi(r); });
    // Three of these boxes belong to the taxpayer's page and must exist by now. Each lambda copies
    // its own pointer c; capturing by reference would leave it tied to a loop variable that is
    // gone when the user leaves the box.
    for (QLineEdit* c : {Text601, Text602, text7, Text701, Text715})
        allauscita(c, [c] { controllacodicelasciato(c->text()); });
    // The date check receives the box itself and not its text, unlike the code check above. It
    // covers two dates of the taxpayer's page and the recipient's birth date.
    for (QLineEdit* c : {Text704, text9, Text9x})
        allauscita(c, [this, c] { controlladatalasciata(c); });
    return p;
}

// Label555 is created without text, and the constructor hides it, so it must exist before the
// constructor reaches that step. The stretch on row 3 keeps the button and the labels at the top.
QWidget* CU2016::paginagenerazione() {
    auto* p = new QWidget(TabPro1);
    auto* g = new QGridLayout(p);
    Command50 = creapulsante(p, "Command50", QStringLiteral("Generazione file"));
    Label555 = new QLabel(p);
    Label555->setObjectName(QStringLiteral("Label555"));
    g->addWidget(Command50, 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Il file sarà salvato nella cartella: "), p), 1, 0);
    g->addWidget(Label555, 2, 0);
    g->setRowStretch(3, 1);
    connect(Command50, &QPushButton::clicked, this, &CU2016::generafile);
    return p;
}

// The page offers the choice of a file, of one of two models and of the preview. It starts with
// the ordinary model and the preview on, so unless the user clears the box the print begins with
// the preview option set.
QWidget* CU2016::paginastampa() {
    auto* p = new QWidget(TabPro1);
    auto* g = new QGridLayout(p);
    g->addWidget(new QLabel(QStringLiteral("Il file della comunicazione deve essere prima generato "
                                           "e poi stampato. Si può anche stampare una file già "
                                           "salvato."),
                            p),
                 0, 0, 1, 3);
    Label999 = new QLabel(p);
    Label999->setObjectName(QStringLiteral("Label999"));
    g->addWidget(new QLabel(QStringLiteral("File comunicazione"), p), 1, 0);
    g->addWidget(Label999, 1, 1, 1, 2);
    XPButton2028 = creapulsante(p, "XPButton2028", QStringLiteral("Sfoglia"));
    g->addWidget(XPButton2028, 2, 0);
    // This group is separate from the one on the taxpayer's page, so choosing a print model
    // doesn't touch the kind of communication.
    auto* modello = new QButtonGroup(p);
    Option3 = creaopzione(modello, p, "Option3", QStringLiteral("Modello ordinario"));
    Option4 = creaopzione(modello, p, "Option4", QStringLiteral("Modello sintetico"));
    Option3->setChecked(true);
    g->addWidget(Option3, 3, 0);
    g->addWidget(Option4, 3, 1);
    Check999 =
        creaspunta(p, "Check999", QStringLiteral("Anteprima di stampa (selezionare per file PDF)"));
    Check999->setChecked(true);
    g->addWidget(Check999, 4, 0, 1, 3);
    XXButton = creapulsante(p, "XXButton", QStringLiteral("Stampa"));
    g->addWidget(XXButton, 5, 0);
    g->setRowStretch(6, 1);
    connect(XPButton2028, &QPushButton::clicked, this, &CU2016::sfoglia);
    connect(XXButton, &QPushButton::clicked, this, &CU2016::stampa);
    return p;
}

// Brings the two protocol boxes in line with the chosen kind: an ordinary communication clears and
// disables them on grey, the other two enable them on white. It depends only on Option10, so it
// can be called repeatedly with the same result.
void CU2016::regolaprotocolli() {
    const bool ordinaria = Option10->isChecked();
    for (QLineEdit* c : {Text650, Text651}) {
        // Clearing happens only for the ordinary kind. Passing from replacement to cancellation
        // keeps the numbers typed, while going through the ordinary kind loses them; without this
        // a number would remain in a box the user can no longer edit.
        if (ordinaria) c->clear();
        c->setEnabled(!ordinaria);
        QPalette p = c->palette();
        const QColor colore = ordinaria ? QColor(224, 224, 224) : QColor(255, 255, 255);
        p.setColor(QPalette::Base, colore);
        p.setColor(QPalette::Disabled, QPalette::Base, colore);
        c->setPalette(p);
    }
}

// Stops printable keys other than 0 to 9 in the boxes where the constructor installed it.
// Returning true ends the event, so the character never reaches the box; other events take the
// normal path.
bool CU2016::eventFilter(QObject* oggetto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress) {
        const QString testo = static_cast<QKeyEvent*>(evento)->text();
        // Keys with no text, such as the arrows, and control characters, such as Backspace or
        // Enter, must pass or the box couldn't be edited. So "5" goes through, while "A", a blank
        // or a comma beeps and is dropped. The range test is used because a digit test by Unicode
        // class would also admit digits of other scripts.
        if (!testo.isEmpty() && testo.at(0).isPrint() &&
            !(testo.at(0) >= QLatin1Char('0') && testo.at(0) <= QLatin1Char('9'))) {
            QApplication::beep();
            return true;
        }
    }
    return QWidget::eventFilter(oggetto, evento);
}

// The ten pages of the invoice window and the buttons outside them, in their tab order.
#include "common/controlli.h"
#include "common/impaginazione.h"
#include "einvoice/FATTELETTR.h"
#include "einvoice/tabelle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Shared by the invoice line page and the VAT summary page, so the hint beside both Natura boxes
// reads the same.
const QString naturasolo = QStringLiteral("(selezionare solo se aliquota iva = 0)");

// The caption of a box is itself a named widget: the box Text310 gets the caption LabelText310.
// Code that hides a box after placing it finds the caption again through this name, so metti and
// those lookups must both go through here.
QString nomeetichetta(const char* nome) {
    return QStringLiteral("Label") + QString::fromLatin1(nome);
}

// A page of the tab control, scrolled when the window is smaller than it.
QWidget* nuovapagina(QTabWidget* schede, const QString& titolo) {
    // The widget returned is the content of the page, not the tab's own widget, which is whatever
    // creascorrimento wraps around it. Tabs are appended, so the order in which the page functions
    // run is the order of the tabs.
    auto* pagina = new QWidget;
    schede->addTab(creascorrimento(schede, nullptr, pagina), titolo);
    // The page functions cast this layout to QBoxLayout with static_cast, which checks nothing. It
    // must stay a box layout, or those casts become undefined behaviour.
    new QVBoxLayout(pagina);
    return pagina;
}

} // namespace

// Starts a grid of captioned boxes, coppie pairs of caption and field to the row, hence 2 * coppie
// grid columns. The grid goes into dove when one is given, else to the end of the widget's box
// layout, else it becomes the widget's own layout. Called twice on one page it gives two grids one
// under the other, with whatever was added between them in the middle.
FATTELETTR::Griglia FATTELETTR::griglia(QWidget* pagina, int coppie, QBoxLayout* dove) {
    auto* g = new QGridLayout;
    // Rows close together, so that the longest page fits a small screen.
    g->setVerticalSpacing(2);
    // The last branch is for a widget that has no layout yet, such as Picture1. A second call on
    // that widget would find a grid and not a box, and Qt refuses to replace a layout already set.
    if (dove)
        dove->addLayout(g);
    else if (auto* colonna = qobject_cast<QBoxLayout*>(pagina->layout()))
        colonna->addLayout(g);
    else
        pagina->setLayout(g);
    return {pagina, g, coppie};
}

// Closes a row that is partly filled. At the start of a row it does nothing, so a call right after
// metti has filled and closed a row leaves no empty row behind.
void FATTELETTR::acapo(Griglia& g) {
    if (g.colonna == 0) return;
    ++g.riga;
    g.colonna = 0;
}

// Places a captioned field at the cursor of the grid (riga, colonna) and moves the cursor on.
// colonna counts pairs, not grid columns: pair 1 has its caption in grid column 2 and its field in
// column 3.
void FATTELETTR::metti(Griglia& g, QWidget* w, const QString& didascalia, const char* nome,
                       int campata) {
    // A span wider than the row is cut to the row. Without this, a two-pair field in a one-pair
    // grid would ask for more columns than the grid has.
    campata = std::min(campata, g.coppie);
    // A field that does not fit in what is left of the row goes to the next one. With two pairs to
    // the row, a field of span 2 met at colonna 1 gives 1 + 2 > 2, so the rest of that row stays
    // blank.
    if (g.colonna + campata > g.coppie) acapo(g);
    auto* etichetta = new QLabel(didascalia, g.pagina);
    etichetta->setObjectName(nomeetichetta(nome));
    // The buddy link sends a shortcut key in the caption to the field and lets assistive tools
    // read the caption as the field's name.
    etichetta->setBuddy(w);
    g.griglia->addWidget(etichetta, g.riga, g.colonna * 2);
    // The caption takes one grid column of the span and the field the rest: a span of 1 gives the
    // field 1 column, a span of 2 gives it 3.
    g.griglia->addWidget(w, g.riga, g.colonna * 2 + 1, 1, campata * 2 - 1);
    g.colonna += campata;
    if (g.colonna >= g.coppie) acapo(g);
}

QLineEdit* FATTELETTR::testo(Griglia& g, const char* nome, const QString& didascalia,
                             int lunghezza) {
    QLineEdit* c = creacasella(g.pagina, nome, lunghezza);
    // Up to 60 characters a field takes one pair; the fields of 80, 100 and 200 take two. Changing
    // a length across this limit therefore also moves the fields after it.
    metti(g, c, didascalia, nome, lunghezza > 60 ? 2 : 1);
    return c;
}

// Builds a numeric box and enters it in numeri_. A null caption, QString(), means a box without a
// label that the caller hides itself: this method does not call hide.
QLineEdit* FATTELETTR::numero(Griglia& g, const char* nome, const QString& didascalia, int interi,
                              int decimali) {
    // The percentages of early payment and the penalty are never negative.
    const QString n = QString::fromLatin1(nome);
    // A minus sign is allowed where there are decimals, apart from the two named boxes. Whole
    // numbers such as Text1n, Text852 and Text990 are created with decimali 0, so they take no
    // sign either. The comparison is on the exact name, so renaming one of those two boxes would
    // let it go negative.
    const bool consegno =
        decimali > 0 && n != QLatin1String("Text861") && n != QLatin1String("Text863");
    QLineEdit* c = creanumero(g.pagina, nome, interi, decimali, consegno);
    installaavvisocifre(c);
    c->setAlignment(Qt::AlignRight);
    // The width is that of interi + 5 zeros and a small margin: 5 whole digits give room for ten.
    // The decimals are not counted, so a box with many of them needs a look at this line.
    c->setMaximumWidth(c->fontMetrics().horizontalAdvance(QString(interi + 5, u'0')) + 12);
    // A numeric box made directly with creanumero misses this step and must be entered by hand, as
    // Text950 is on the document page.
    numeri_.insert(n);
    // The box goes in the column just past the last pair and the cursor does not move, so the next
    // field lands where it would have without it.
    if (didascalia.isNull())
        g.griglia->addWidget(c, g.riga, 2 * g.coppie); // a hidden box, beside the grid
    else
        metti(g, c, didascalia, nome);
    return c;
}

// The sample has one digit more than a full date, which leaves some slack at the end of the box.
// Dates are not entered in numeri_.
QLineEdit* FATTELETTR::data(Griglia& g, const char* nome, const QString& didascalia) {
    QLineEdit* c = creadata(g.pagina, nome);
    c->setMaximumWidth(c->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 12);
    metti(g, c, didascalia, nome);
    return c;
}

// Builds a drop-down list and decides its width and its place from the text of its entries.
QComboBox* FATTELETTR::elenco(Griglia& g, const char* nome, const QString& didascalia,
                              const QStringList& voci) {
    // As wide as its longest entry; a list of long entries takes a row of its own.
    QComboBox* c = creacombo(g.pagina, nome, voci);
    // A combo box selects its first entry by itself once it is filled. Clearing the choice keeps a
    // value nobody picked from looking like a decision.
    c->setCurrentIndex(-1);
    qsizetype piulunga = 0;
    for (const QString& v : voci)
        piulunga = std::max(piulunga, v.size());
    // The limit is on characters: a longest entry of 30 still shares a row, one of 31 takes the
    // whole row. The same test decides the span below, so the two must change together.
    if (piulunga > 30) {
        vocilunghe(c, 30);
    } else {
        c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    }
    metti(g, c, didascalia, nome, piulunga > 30 ? g.coppie : 1);
    return c;
}

// A check box takes a whole row. The row in progress is closed first and the cursor is left at the
// start of the next one, so callers need no acapo on either side.
QCheckBox* FATTELETTR::spunta(Griglia& g, const char* nome, const QString& didascalia) {
    QCheckBox* c = creaspunta(g.pagina, nome, didascalia);
    acapo(g);
    g.griglia->addWidget(c, g.riga, 0, 1, 2 * g.coppie);
    ++g.riga;
    return c;
}

// A wrapped remark placed with the same row-breaking rule as metti, but filling caption and field
// columns alike. With a campata of 1 it can sit beside the field it explains when the row still
// has a pair free.
QLabel* FATTELETTR::nota(Griglia& g, const QString& testo, int campata) {
    auto* l = new QLabel(testo, g.pagina);
    l->setWordWrap(true);
    campata = std::min(campata, g.coppie);
    if (g.colonna + campata > g.coppie) acapo(g);
    g.griglia->addWidget(l, g.riga, g.colonna * 2, 1, campata * 2);
    g.colonna += campata;
    if (g.colonna >= g.coppie) acapo(g);
    return l;
}

// The button is created but not placed: the caller adds it to a layout.
QPushButton* FATTELETTR::pulsante(QWidget* genitore, const char* nome, const QString& didascalia) {
    QPushButton* b = creapulsante(genitore, nome, didascalia);
    // Enter presses the button that has the focus.
    b->setAutoDefault(true);
    return b;
}

// Builds an empty table from pairs of heading and width. A column of width 0 is hidden but keeps
// its index, so it can hold data for a row that the user does not see.
QTreeWidget* FATTELETTR::lista(QWidget* genitore, const char* nome,
                               const std::vector<std::pair<QString, int>>& colonne) {
    auto* l = new QTreeWidget(genitore);
    l->setObjectName(QString::fromLatin1(nome));
    l->setRootIsDecorated(false);
    // The operations on the lists take a row by its number, so the rows must stay in the order in
    // which they were filled in.
    l->setSortingEnabled(false);
    l->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Several rows can be marked at once, but the operations that change, delete or load a row
    // take a single number, the first selected row.
    l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    l->setUniformRowHeights(true);
    l->setColumnCount(static_cast<int>(colonne.size()));
    QStringList intestazioni;
    for (const auto& c : colonne)
        intestazioni.append(c.first);
    l->setHeaderLabels(intestazioni);
    l->header()->setSectionsMovable(false);
    // Many lists end in a narrow column without a heading. Stretching the last section would give
    // it all the spare width.
    l->header()->setStretchLastSection(false);
    for (int i = 0; i < static_cast<int>(colonne.size()); ++i) {
        l->setColumnWidth(i, colonne[i].second);
        l->setColumnHidden(i, colonne[i].second == 0);
    }
    l->setMinimumHeight(120);
    return l;
}

// Page 1, the seller. Picture1 has no layout of its own, so griglia installs the grid directly on
// it, and the page's box layout holds Picture1 as a whole.
void FATTELETTR::paginacedente() {
    QWidget* pagina = nuovapagina(TabPro1, QStringLiteral("Dati del cedente/prestatore"));
    auto* Picture1 = new QWidget(pagina);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    pagina->layout()->addWidget(Picture1);
    Griglia g = griglia(Picture1);
    Option1 = new QRadioButton(QStringLiteral("Persona giuridica"), Picture1);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(QStringLiteral("Persona fisica"), Picture1);
    Option2->setObjectName(QStringLiteral("Option2"));
    // The pair may show neither chosen: the handlers keep it exclusive.
    Option1->setAutoExclusive(false);
    Option2->setAutoExclusive(false);
    // The two options are placed by hand, each across one pair, which counts on at least two pairs
    // to the row. colonna is still 0 here, so moving riga on is enough to keep the cursor right.
    g.griglia->addWidget(Option1, g.riga, 0, 1, 2);
    g.griglia->addWidget(Option2, g.riga, 2, 1, 2);
    ++g.riga;
    // Lookups by object name tell capitals from small letters, and this page mixes text1 with
    // Text4a. The spelling has to be kept exactly as it is.
    testo(g, "text2", QStringLiteral("Partita IVA:"), 11);
    testo(g, "text3", QStringLiteral("Ragione sociale:"), 60);
    acapo(g);
    testo(g, "text1", QStringLiteral("Codice fiscale:"), 16);
    nota(g, QStringLiteral("(persona fisica)"), 1);
    acapo(g);
    testo(g, "text500", QStringLiteral("Cognome:"), 60);
    testo(g, "text501", QStringLiteral("Nome:"), 60);
    acapo(g);
    testo(g, "Text4a", QStringLiteral("Indirizzo:"), 60);
    testo(g, "text4", QStringLiteral("CAP:"), 5);
    testo(g, "text5", QStringLiteral("Città:"), 60);
    testo(g, "text6", QStringLiteral("Prov.:"), 2);
    testo(g, "Text9a", QStringLiteral("Telefono:"), 12);
    testo(g, "Text9b", QStringLiteral("Email:"), 80);
    testo(g, "Text9c", QStringLiteral("Rif. amministrazione:"), 20);
    acapo(g);
    testo(g, "Text401", QStringLiteral("Albo professionale:"), 60);
    testo(g, "Text402", QStringLiteral("N. iscrizione albo:"), 60);
    testo(g, "Text403", QStringLiteral("Provincia iscrizione:"), 2);
    data(g, "Text405", QStringLiteral("Data iscrizione:"));
    testo(g, "Text451", QStringLiteral("N. iscrizione REA:"), 20);
    testo(g, "Text452", QStringLiteral("Prov. iscrizione REA:"), 2);
    numero(g, "Text453", QStringLiteral("Capitale sociale:"));
    acapo(g);
    Combo1 = elenco(g, "Combo1", QStringLiteral("Regime fiscale:"), regimifiscali());
    elenco(g, "Combo2", QStringLiteral("Socio unico:"), sociounico());
    elenco(g, "Combo3", QStringLiteral("Stato liquidazione:"), statoliquidazione());
    acapo(g);
    testo(g, "Text900", QStringLiteral("C.F. del soggetto trasmittente:"), 16);
    testo(g, "Text9t", QStringLiteral("Telefono soggetto trasmittente:"), 12);
    testo(g, "Text9z", QStringLiteral("Email soggetto trasmittente:"), 80);
    elenco(g, "Combo13", QStringLiteral("Soggetto emittente:"), soggettoemittente());
    // The stretch takes up the spare height, so the fields stay together at the top when the
    // window is taller than the page.
    static_cast<QBoxLayout*>(pagina->layout())->addStretch();
}

// Page 2, the document and the buyer. The grid is added straight to the page, and the attachment
// row and the hidden boxes are made by hand outside the usual helpers.
void FATTELETTR::paginadocumento() {
    QWidget* pagina = nuovapagina(TabPro1, QStringLiteral("Dati fattura e dati committente"));
    Griglia g = griglia(pagina);
    elenco(g, "Combo4", QStringLiteral("Tipo documento:"), tipidocumento());
    numero(g, "Text1n", QStringLiteral("Numero:"), 5, 0);
    data(g, "Text210", QStringLiteral("Data:"));
    testo(g, "Text200a", QStringLiteral("Partita IVA:"), 11);
    testo(g, "Text200", QStringLiteral("Codice fiscale:"), 11);
    acapo(g);
    testo(g, "Text201", QStringLiteral("Denominazione:"), 80);
    testo(g, "Text202", QStringLiteral("Indirizzo:"), 60);
    testo(g, "Text203", QStringLiteral("CAP:"), 5);
    testo(g, "Text204", QStringLiteral("Città:"), 60);
    testo(g, "Text205", QStringLiteral("Prov.:"), 2);
    acapo(g);
    testo(g, "Text250", QStringLiteral("Codice destinatario:"), 6);
    nota(g, QStringLiteral("(codice dell'ufficio dell’amministrazione dello Stato destinatario "
                           "della fattura)"));
    acapo(g);
    testo(g, "Text220", QStringLiteral("Descrizione della causale del documento:"), 200);
    // The rule that this box and the next do not stand ticked together is not kept here:
    // applicaregole and cliccaspunta see to it.
    spunta(g, "Check10x", QStringLiteral("Split payment"));
    spunta(g, "Check10", QStringLiteral("IVA ad esigibilità differita"));
    spunta(g, "Check8",
           QStringLiteral("Art. 73. Indica se il documento è stato emesso secondo modalità e "
                          "termini stabiliti con decreto ministeriale ai sensi dell'articolo 73 "
                          "del DPR 633/72"));
    spunta(g, "Check750", QStringLiteral("Allegato da inserire"));
    // Built without metti because it shares its row with a button and has no caption. Without a
    // buddy label it needs the accessible name set below. Qt's keyboard order follows creation, so
    // the button is made right after it.
    QLineEdit* Text750 = creacasella(pagina, "Text750", 200);
    Text750->setAccessibleName(QStringLiteral("Allegato da inserire"));
    // The field takes all the grid columns but the last, which goes to Sfoglia: with two pairs,
    // columns 0 to 2 and column 3. The row is then moved on by hand, since neither call touches
    // the cursor.
    g.griglia->addWidget(Text750, g.riga, 0, 1, 2 * g.coppie - 1);
    Command12 = pulsante(pagina, "Command12", QStringLiteral("Sfoglia"));
    g.griglia->addWidget(Command12, g.riga, 2 * g.coppie - 1, Qt::AlignLeft);
    ++g.riga;
    testo(g, "Text751", QStringLiteral("Nome allegato:"), 60);
    testo(g, "Text752", QStringLiteral("Formato (pdf txt doc):"), 3);
    testo(g, "Text753", QStringLiteral("Descrizione:"), 100);
    // Kept for the saved invoices and the file, never shown.
    acapo(g);
    // These three boxes are children of the page but belong to no layout. They must be hidden, or
    // they would be drawn over its top left corner.
    QLineEdit* Text2n = creacasella(pagina, "Text2n", 1);
    QCheckBox* Check2 = creaspunta(
        pagina, "Check2",
        QStringLiteral("Inserisci anche numero del registro nel campo numero fattura (p.e. "
                       "100005)"));
    QLineEdit* Text950 = creanumero(pagina, "Text950", 12, 2, true);
    numeri_.insert(QStringLiteral("Text950"));
    for (QWidget* w : std::initializer_list<QWidget*>{Text2n, Check2, Text950})
        w->hide();
    static_cast<QBoxLayout*>(pagina->layout())->addStretch();
}

// Page 3, the invoice lines: the list on top, the line being typed below it, then the buttons. The
// order in which these are added to the page's layout is their order on screen.
void FATTELETTR::paginarighe() {
    QWidget* pagina = nuovapagina(TabPro1, QStringLiteral("Righe fattura"));
    // Sixteen columns: thirteen with a heading, a narrow one without, and two of width 0 that
    // lista hides, at indexes 14 and 15. Code that reads cells by index depends on this order.
    XPLV4 = lista(pagina, "XPLV4",
                  {{QStringLiteral("Descrizione"), 150},
                   {QStringLiteral("U.M."), 60},
                   {QStringLiteral("Quantità"), 80},
                   {QStringLiteral("Prezzo"), 80},
                   {QStringLiteral("Sconto/Magg."), 95},
                   {QStringLiteral("Importo"), 80},
                   {QStringLiteral("Aliq. IVA"), 80},
                   {QStringLiteral("Natura IVA"), 100},
                   {QStringLiteral("Data inizio periodo"), 100},
                   {QStringLiteral("Data fine periodo"), 100},
                   {QStringLiteral("Soggetto r.a."), 100},
                   {QStringLiteral("Tipo"), 100},
                   {QStringLiteral("Rifer. amministrazione"), 150},
                   {QString(), 20},
                   {QString(), 0},
                   {QString(), 0}});
    pagina->layout()->addWidget(XPLV4);
    Griglia g = griglia(pagina);
    testo(g, "Text700", QStringLiteral("Descrizione"), 100);
    testo(g, "Text701", QStringLiteral("Unità misura"), 10);
    numero(g, "Text702", QStringLiteral("Quantità"));
    numero(g, "Text703", QStringLiteral("Prezzo unitario"));
    numero(g, "Text704", QStringLiteral("Sconto/maggioraz."));
    // Created between Text704 and Text705 so that the keyboard reaches them there. With
    // auto-exclusion off, both can be unticked, which Qt would not let the user do otherwise; it
    // also means that clicking one does not clear the other by itself.
    Option5 = new QRadioButton(QStringLiteral("Sconto"), pagina);
    Option5->setObjectName(QStringLiteral("Option5"));
    Option6 = new QRadioButton(QStringLiteral("Maggiorazione"), pagina);
    Option6->setObjectName(QStringLiteral("Option6"));
    Option5->setAutoExclusive(false);
    Option6->setAutoExclusive(false);
    auto* opzioni = new QHBoxLayout;
    opzioni->addWidget(Option5);
    opzioni->addWidget(Option6);
    acapo(g);
    // Column 1 lines the options up under the fields, past the captions, and the span of 3 reaches
    // the end of a two-pair row. The acapo before it matters: with a row half filled, the next
    // field would start at pair 1 of the following row.
    g.griglia->addLayout(opzioni, g.riga++, 1, 1, 3);
    // The null caption puts this box beside the grid with no label, so hiding the box alone is
    // enough.
    numero(g, "Text704x", QString())->hide();
    numero(g, "Text705", QStringLiteral("Importo"));
    numero(g, "Text706", QStringLiteral("Aliquota IVA"));
    elenco(g, "Combo8", QStringLiteral("Natura"), nature());
    nota(g, naturasolo);
    data(g, "Text707", QStringLiteral("Data inizio periodo"));
    data(g, "Text708", QStringLiteral("Data fine periodo"));
    acapo(g);
    spunta(g, "Check7", QStringLiteral("Importo soggetto a rit. acconto"));
    elenco(g, "Combo9", QStringLiteral("Tipo (solo per sconto, premio, abbuono, spesa access.)"),
           tipiriga());
    testo(g, "Text709", QStringLiteral("Riferimento amministrazione"), 20);
    XPButton208 = pulsante(pagina, "XPButton208", QStringLiteral("Inserisci"));
    XPButton209 = pulsante(pagina, "XPButton209", QStringLiteral("Varia riga"));
    XPButton206 = pulsante(pagina, "XPButton206", QStringLiteral("Elimina riga"));
    // No stretch follows the buttons on this page, so the list is what grows with the window.
    static_cast<QBoxLayout*>(pagina->layout())
        ->addLayout(rigapulsanti({XPButton208, XPButton209, XPButton206}));
}

// Page 4, four frames of the same make: order, contract, agreement and linked invoices. They are
// built in one loop from a table, so a change to the fields or columns reaches all four.
void FATTELETTR::paginariferimenti() {
    QWidget* pagina = nuovapagina(TabPro1, QStringLiteral("Dati ordine/contratto/conv./fatt."));
    // The seven columns with a heading follow the order of the seven boxes below, from base + 0 to
    // base + 6. Adding a field means changing both.
    const std::vector<std::pair<QString, int>> colonne = {
        {QStringLiteral("N.riga fatt."), 90},
        {QStringLiteral("N. documento"), 100},
        {QStringLiteral("Data doc."), 80},
        {QStringLiteral("NumItem"), 100},
        {QStringLiteral("Codice commessa convenz."), 140},
        {QStringLiteral("CodiceCUP"), 150},
        {QStringLiteral("CodiceCIG"), 150},
        {QString(), 10}};
    // One row of the table per frame. base is the number of the frame's first box: 600 gives
    // Text600 to Text606, 610 gives Text610 to Text616, so the bases must stay at least seven
    // apart. The last three fields are addresses of the window's own pointers, which the loop
    // fills in.
    struct Membro {
        const char* titolo;
        const char* lista;
        int base;
        const char* inserisci;
        const char* elimina;
        QTreeWidget** elenco;
        QPushButton** pinserisci;
        QPushButton** pelimina;
    };
    // The rows stand in the order of the enum Riferimenti. The fourth list is XPLV5, since XPLV4
    // is the list of invoice lines.
    const Membro membri[] = {
        {"Dati ordine", "XPLV1", 600, "command10", "command11", &XPLV1, &command10, &command11},
        {"Dati contratto", "XPLV2", 610, "XPButton201", "XPButton202", &XPLV2, &XPButton201,
         &XPButton202},
        {"Dati convenzione", "XPLV3", 620, "XPButton203", "XPButton204", &XPLV3, &XPButton203,
         &XPButton204},
        {"Dati fatture collegate", "XPLV5", 630, "XPButton207", "XPButton2010", &XPLV5,
         &XPButton207, &XPButton2010},
    };
    // The four frames, each as tall as the page, one at a time.
    auto* riferimenti = new QTabWidget(pagina);
    riferimenti->setObjectName(QStringLiteral("TabRiferimenti"));
    pagina->layout()->addWidget(riferimenti);
    for (const Membro& m : membri) {
        auto* foglio = new QWidget(riferimenti);
        auto* riquadro = new QGroupBox(QString::fromUtf8(m.titolo), foglio);
        (new QVBoxLayout(foglio))->addWidget(riquadro);
        riferimenti->addTab(foglio, QString::fromUtf8(m.titolo));
        // This box layout must exist before griglia is called on the frame: griglia finds it and
        // adds the grid under the list, and the buttons then come under the grid.
        auto* colonna = new QVBoxLayout(riquadro);
        *m.elenco = lista(riquadro, m.lista, colonne);
        colonna->addWidget(*m.elenco);
        Griglia g = griglia(riquadro);
        // Returns a temporary. The pointer from constData() lives until the end of the call it is
        // passed to, so it must not be kept in a variable.
        const auto nome = [&m](int k) { return "Text" + QByteArray::number(m.base + k); };
        testo(g, nome(0).constData(), QStringLiteral("N. riga fatt."), 4);
        testo(g, nome(1).constData(), QStringLiteral("N. documento"), 20);
        data(g, nome(2).constData(), QStringLiteral("Data docum."));
        testo(g, nome(3).constData(), QStringLiteral("NumItem"), 20);
        testo(g, nome(4).constData(), QStringLiteral("Codice commessa convenzione"), 100);
        testo(g, nome(5).constData(), QStringLiteral("CodiceCUP"), 15);
        testo(g, nome(6).constData(), QStringLiteral("CodiceCIG"), 15);
        // The line number is made as a text box of four characters, not through numero, so it goes
        // into cifre_ by hand and is not in numeri_: Text600, Text610, Text620 and Text630.
        cifre_.insert(QString::fromLatin1(nome(0)));
        *m.pinserisci = pulsante(riquadro, m.inserisci, QStringLiteral("&Inserisci"));
        *m.pelimina = pulsante(riquadro, m.elimina, QStringLiteral("Elimina riga"));
        colonna->addLayout(rigapulsanti({*m.pinserisci, *m.pelimina}));
    }
}

// Page 5: withholding and stamp duty in a full-width grid, then the two welfare funds next to each
// other.
void FATTELETTR::paginaritenute() {
    QWidget* pagina = nuovapagina(TabPro1, QStringLiteral("R.A./Bollo/Cassa prev."));
    auto* Picture2 = new QWidget(pagina);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    pagina->layout()->addWidget(Picture2);
    // Unlike Picture1, this frame needs a box layout of its own, because the row with the two
    // funds is added under the first grid. The cast further down relies on it.
    new QVBoxLayout(Picture2);
    Griglia g = griglia(Picture2);
    spunta(g, "Check3", QStringLiteral("Ritenuta acconto"));
    elenco(g, "Combo5", QStringLiteral("Tipo:"), tipiritenuta());
    numero(g, "Text300", QStringLiteral("Importo:"));
    numero(g, "text301", QStringLiteral("Aliquota:"));
    // Two characters: the reason codes include L1, M1, M2, O1, V1, ZO.
    testo(g, "Text302", QStringLiteral("Codice:"), 2);
    nota(g, QStringLiteral("(codice causale come da mod. 770)"));
    spunta(g, "Check4", QStringLiteral("Bollo"));
    numero(g, "Text311", QStringLiteral("Importo:"));
    QLineEdit* Text310 = testo(g, "Text310", QStringLiteral("Numero:"), 14);
    QLabel* notabollo =
        nota(g, QStringLiteral("(estremi della relativa autorizzazione rilasciata dall’Ufficio "
                               "delle Entrate per l’assolvimento in modo virtuale)"));
    // The authorisation number is built but not shown, so the box can still be found by name. Box,
    // caption and note are three widgets and are hidden one by one.
    Text310->hide();
    notabollo->hide();
    // findChild gives null when no widget has that name, and the result is used at once. The
    // caption must keep the name nomeetichetta gives it.
    Picture2->findChild<QLabel*>(nomeetichetta("Text310"))->hide();
    // The two welfare funds side by side.
    auto* casse = new QHBoxLayout;
    static_cast<QBoxLayout*>(Picture2->layout())->addLayout(casse);
    // The suffix goes at the very end of the name: Check5a becomes Check5aw and Text321x becomes
    // Text321xw. The pass with no suffix builds the first fund, cassa 0 in the operations, and the
    // one with w builds the second, cassa 1.
    for (const char* w : {"", "w"}) {
        const auto nome = [w](const char* base) { return (QByteArray(base) + w); };
        // A new grid that hides the outer g inside the loop. It has one pair to the row, so the
        // fields stack in a single column, and it is added to casse, which sets the two grids side
        // by side.
        Griglia g = griglia(Picture2, 1, casse);
        spunta(g, nome("Check5").constData(), QStringLiteral("Cassa previdenziale"));
        elenco(g, nome("Combo6").constData(), QStringLiteral("Tipo:"), casseprevidenza());
        numero(g, nome("Text320").constData(), QStringLiteral("Aliq. cassa:"));
        numero(g, nome("Text322").constData(), QStringLiteral("Imponibile:"));
        nota(g, QStringLiteral("(importo sul quale applicare il contributo cassa previdenziale)"));
        numero(g, nome("Text321").constData(), QStringLiteral("Importo del contributo:"));
        numero(g, nome("Text323").constData(), QStringLiteral("Aliq. IVA:"));
        nota(g, QStringLiteral("(aliquota IVA applicata sul contributo)"));
        elenco(g, nome("Combo7").constData(), QStringLiteral("Natura:"), nature());
        nota(g, QStringLiteral("(selezionare se aliquota iva = 0)"));
        spunta(g, nome("Check5a").constData(),
               QStringLiteral("Selezionare se il contributo cassa è soggetto a ritenuta"));
        numero(g, nome("Text321x").constData(), QString())->hide();
        // An empty row below the last field takes the spare height, so the rows of the fund stay
        // close together at the top.
        g.griglia->setRowStretch(g.riga + 1, 1);
    }
    static_cast<QBoxLayout*>(pagina->layout())->addStretch();
}

// Page 6, the VAT summary: the list, the row being typed, the buttons, and under them a second
// grid with the invoice totals.
void FATTELETTR::paginariepilogo() {
    QWidget* pagina = nuovapagina(TabPro1, QStringLiteral("Riepilogo"));
    XPLV6 = lista(pagina, "XPLV6",
                  {{QStringLiteral("Aliq. IVA"), 80},
                   {QStringLiteral("Natura"), 140},
                   {QStringLiteral("Spese accessorie"), 130},
                   {QStringLiteral("Imponibile"), 120},
                   {QStringLiteral("Imposta"), 120},
                   {QStringLiteral("Rif. normativa"), 120},
                   {QString(), 10}});
    pagina->layout()->addWidget(XPLV6);
    Griglia g = griglia(pagina);
    numero(g, "Text800", QStringLiteral("Aliquota IVA"));
    elenco(g, "Combo10", QStringLiteral("Natura"), nature());
    nota(g, naturasolo, 1);
    numero(g, "Text801", QStringLiteral("Spese accessorie"));
    numero(g, "Text802", QStringLiteral("Imponibile"));
    numero(g, "Text803", QStringLiteral("Imposta"));
    testo(g, "Text804", QStringLiteral("Rif. normativa"), 100);
    nota(g, QStringLiteral("(specificare se campo Natura è valorizzato)"), 1);
    XPButton2013 = pulsante(pagina, "XPButton2013", QStringLiteral("Carica riepilogo"));
    XPButton2014 = pulsante(pagina, "XPButton2014", QStringLiteral("Elimina riga"));
    XPButton2011 = pulsante(pagina, "XPButton2011", QStringLiteral("Inserisci"));
    XPButton2012 = pulsante(pagina, "XPButton2012", QStringLiteral("Varia riga"));
    static_cast<QBoxLayout*>(pagina->layout())
        ->addLayout(rigapulsanti({XPButton2013, XPButton2014, XPButton2011, XPButton2012}));
    // Made after the buttons were added, since griglia appends to the page's layout. Moving this
    // call up would put the totals above the buttons.
    Griglia t = griglia(pagina);
    numero(t, "Text960", QStringLiteral("Totale imponibile:"));
    numero(t, "Text961", QStringLiteral("Totale IVA:"));
    numero(t, "Text963", QStringLiteral("Cassa prev,:"));
    numero(t, "Text964", QStringLiteral("IVA su cassa prev.:"));
    numero(t, "Text965", QStringLiteral("Ritenuta acconto:"));
    numero(t, "Text966", QStringLiteral("Totale fattura:"));
    // This box has a caption, so unlike Text704x it needs its label hidden as well. Being the last
    // in the grid, the pair leaves no gap.
    numero(t, "Text962", QStringLiteral("Bollo:"))->hide();
    pagina->findChild<QLabel*>(nomeetichetta("Text962"))->hide();
    // The totals are shown and not typed, and Text962 is locked too although it is hidden. A box
    // added to the totals grid has to be added to this list as well.
    for (const char* n :
         {"Text960", "Text961", "Text962", "Text963", "Text964", "Text965", "Text966"})
        casella(QString::fromLatin1(n))->setReadOnly(true);
    static_cast<QBoxLayout*>(pagina->layout())->addStretch();
}

// Page 7. The payment terms apply to the whole payment and stand in a grid of their own above the
// list; the details of a single row are typed in the second grid, under it.
void FATTELETTR::paginapagamento() {
    QWidget* pagina = nuovapagina(TabPro1, QStringLiteral("Pagamento"));
    Griglia c = griglia(pagina);
    elenco(c, "Combo11", QStringLiteral("Condizioni pagamento"), condizionipagamento());
    // With the fifteen added below, seventeen columns have a heading, in the order of Combo12 and
    // then Text850 to Text865. The headings are read as UTF-8 because of accented letters such as
    // the one in Penalità; Latin-1 would garble them.
    std::vector<std::pair<QString, int>> colonne = {{QStringLiteral("Modalità pagamento"), 80},
                                                    {QStringLiteral("Beneficiario"), 60}};
    for (const char* h :
         {"Data riferimento termini pagamento", "Giorni termini pagamento", "Data scadenza",
          "Importo", "Codice ufficio postale", "Cognome quietanzante", "Nome quietanzante",
          "C.F. quietanzante", "Titolo quietanzante", "IBAN", "Sconto pagamento anticipato",
          "Data limite pag. anticipato", "Penalità pagamenti ritardati", "Data decorrenza penale",
          "Codice pagamento"})
        colonne.emplace_back(QString::fromUtf8(h), 80);
    colonne.emplace_back(QString(), 20);
    XPLV7 = lista(pagina, "XPLV7", colonne);
    pagina->layout()->addWidget(XPLV7);
    Griglia g = griglia(pagina);
    Combo12 = elenco(g, "Combo12", QStringLiteral("Modalità pagamento"), modalitapagamento());
    testo(g, "Text850", QStringLiteral("Beneficiario"), 100);
    data(g, "Text851", QStringLiteral("Data riferimento termini pagamento"));
    numero(g, "Text852", QStringLiteral("Giorni termini pagamento"), 3, 0);
    data(g, "Text853", QStringLiteral("Data scadenza"));
    // The number of whole digits comes from the state class, for this amount and for the penalty,
    // so the limit is changed there and not here.
    numero(g, "Text854", QStringLiteral("Importo"), StatoFattura::cifreimportipagamento);
    testo(g, "Text855", QStringLiteral("Codice ufficio postale"), 20);
    testo(g, "Text856", QStringLiteral("Cognome quietanzante"), 60);
    testo(g, "Text857", QStringLiteral("Nome quietanzante"), 60);
    testo(g, "Text858", QStringLiteral("C.F. quietanzante"), 16);
    testo(g, "Text859", QStringLiteral("Titolo quietanzante"), 10);
    // 34 characters is the greatest length the IBAN standard allows; an Italian one has 27.
    testo(g, "Text860", QStringLiteral("IBAN"), 34);
    numero(g, "Text861", QStringLiteral("Sconto pagamento anticipato"), 2);
    data(g, "Text862", QStringLiteral("Data limite pag. anticipato"));
    numero(g, "Text863", QStringLiteral("Penalità pagamenti ritardati"),
           StatoFattura::cifreimportipagamento);
    data(g, "Text864", QStringLiteral("Data decorrenza penale"));
    testo(g, "Text865", QStringLiteral("Codice pagamento"), 15);
    XPButton2016 = pulsante(pagina, "XPButton2016", QStringLiteral("Inserisci"));
    XPButton2015 = pulsante(pagina, "XPButton2015", QStringLiteral("Elimina riga"));
    static_cast<QBoxLayout*>(pagina->layout())
        ->addLayout(rigapulsanti({XPButton2016, XPButton2015}));
}

// Page 8, the transport documents. The three boxes follow the order of the three columns.
void FATTELETTR::paginaddt() {
    QWidget* pagina = nuovapagina(TabPro1, QStringLiteral("Dati DDT"));
    XPLV8 = lista(pagina, "XPLV8",
                  {{QStringLiteral("N. DDT"), 120},
                   {QStringLiteral("Data DDT"), 120},
                   {QStringLiteral("N. riga fatt."), 120}});
    pagina->layout()->addWidget(XPLV8);
    Griglia g = griglia(pagina);
    testo(g, "Text880", QStringLiteral("N. DDT"), 10);
    data(g, "Text881", QStringLiteral("Data DDT"));
    testo(g, "Text882", QStringLiteral("N. riga fatt."), 4);
    XPButton2017 = pulsante(pagina, "XPButton2017", QStringLiteral("&Inserisci"));
    XPButton2018 = pulsante(pagina, "XPButton2018", QStringLiteral("Elimina riga"));
    static_cast<QBoxLayout*>(pagina->layout())
        ->addLayout(rigapulsanti({XPButton2017, XPButton2018}));
    static_cast<QBoxLayout*>(pagina->layout())->addStretch();
}

// Page 9, where the file is generated and opened. The note tells the user that a progressive
// number already used is not detected.
void FATTELETTR::paginafile() {
    QWidget* pagina = nuovapagina(TabPro1, QStringLiteral("Generazione file"));
    Griglia g = griglia(pagina);
    // At most five whole digits, to match the five-digit progressive that the guide page describes
    // as the end of the file name.
    numero(g, "Text990", QStringLiteral("Progressivo invio:"), 5, 0);
    nota(g, QStringLiteral("(Progressivo univoco che il soggetto trasmittente attribuisce ad ogni "
                           "file che inoltra al sistema di interscambio. Il programma non "
                           "controlla se è stato già utilizzato)"));
    Command50 = pulsante(pagina, "Command50", QStringLiteral("Generazione file xml"));
    // The sentence stops at the colon: the folder is not filled in here. Wrapping is on so that a
    // longer text can run over several lines.
    LabelXXX = new QLabel(QStringLiteral("Il file sarà salvato nella cartella: "), pagina);
    LabelXXX->setObjectName(QStringLiteral("LabelXXX"));
    LabelXXX->setWordWrap(true);
    XPButton2019 = pulsante(pagina, "XPButton2019", QStringLiteral("Visualizza fattura xml"));
    auto* colonna = static_cast<QBoxLayout*>(pagina->layout());
    // Aligned left, because a vertical layout would otherwise stretch the button across the whole
    // page.
    colonna->addWidget(Command50, 0, Qt::AlignLeft);
    colonna->addWidget(LabelXXX);
    auto* riga = new QHBoxLayout;
    riga->addWidget(XPButton2019);
    riga->addWidget(new QLabel(
        QStringLiteral("(si apre con il programma predefinito per i file xml)"), pagina));
    riga->addStretch();
    colonna->addLayout(riga);
    colonna->addStretch();
}

// Page 10, the instructions for the user. They quote page titles and button captions word for
// word, so renaming a tab or a button means changing this text too. Without a stretch, the text
// box fills the page.
void FATTELETTR::paginaguida() {
    QWidget* pagina = nuovapagina(TabPro1, QStringLiteral("Guida"));
    Text1ww = new QPlainTextEdit(pagina);
    Text1ww->setObjectName(QStringLiteral("Text1ww"));
    Text1ww->setReadOnly(true);
    Text1ww->setFont(caratterefisso());
    Text1ww->setPlainText(QStringLiteral(
        "FATTURA ELETTRONICA ALLA PUBBLICA AMMINISTRAZIONE\n\n"
        "Le fatture elettroniche seguono la numerazione del registro IVA vendite sezionale.\n"
        "La procedura non registra la fattura nel registro IVA vendite né in contabilità: la "
        "fattura va registrata successivamente con l'apposita funzione. Queste fatture non "
        "compaiono tra i documenti emessi.\n"
        "Il programma genera il file XML per l'invio telematico secondo le specifiche tecniche "
        "dell'ente competente; il file deve superare il servizio di controllo dell'ente e poi "
        "essere inviato nei modi che l'ente prescrive.\n\n"
        "Procedura:\n"
        "1) inserire i dati del cedente/prestatore;\n"
        "2) nella pagina \"Dati fattura e dati committente\" indicare il tipo documento, il "
        "numero fattura e gli altri dati;\n"
        "3) nella pagina \"Riepilogo\" caricare il riepilogo IVA con \"Carica riepilogo\", da "
        "ripetere dopo ogni modifica, e confrontarne i totali con la fattura;\n"
        "4) nella pagina \"Dati ordine/contratto/conv./fatt.\" inserire i riferimenti: ognuno "
        "si riferisce a una riga della fattura o, senza numero di riga, all'intera fattura;\n"
        "5) inserire ritenuta d'acconto, bollo, cassa previdenziale e documenti di trasporto "
        "dove previsti;\n"
        "6) inserire i dati del pagamento;\n"
        "7) nella pagina \"Generazione file\" indicare il progressivo univoco di invio: il nome "
        "del file è formato da \"IT\", dal codice fiscale del soggetto trasmittente, da \"_\" e "
        "dal progressivo di cinque cifre; il file può poi essere visualizzato e stampato. Il "
        "programma non può controllare se un progressivo è già stato usato;\n"
        "8) controllare il file con il servizio dell'ente competente.\n\n"
        "Il sistema di interscambio controlla il file inviato: se è scartato invia una notifica "
        "di scarto, altrimenti lo recapita all'amministrazione e invia la ricevuta di "
        "consegna.\n\n"
        "\"Salva\" e \"Apri\" conservano e richiamano soltanto i dati a video: non registrano la "
        "fattura e non generano il file da inviare.\n"));
    pagina->layout()->addWidget(Text1ww);
}

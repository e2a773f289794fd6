/*
 * Drives the label window: the controls hold the sheet layout, and layout() gathers them into one
 * LayoutEtichette that preview, printing and saving start from. The preview is composed each time
 * its tab comes to the front, on the same surface that stampa later sends to the printer. Choosing
 * clients or suppliers fills the list and turns the typed lines off; choosing manual entry turns
 * them on again. Opening a file works the other way round: the values read go back into the
 * controls through applica. The font is the one setting kept outside the controls, in carattere_.
 */
#include "parties/ETIC.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/chiusura.h"
#include "common/controlli.h"
#include "common/dialoghi.h"
#include "common/menupopup.h"
#include "common/messaggio.h"
#include "common/rec_conti.h"
#include "common/stato.h"
#include "company/preparafinestra.h"
#include "printing/ANTEP.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {

// These are tab indexes and must match the order of the addTab calls in the constructor; the first
// tab, 0, needs no name.
constexpr int paginanominativi = 1;
constexpr int paginaanteprima = 2;

const QColor grigio(224, 224, 224);

// Shared by salva and apri, so that both dialogs work with the same pattern and extension and
// differ only in the title.
RichiestaFile fileeti(const QString& titolo) {
    return {titolo, QString(), QStringLiteral("*.eti"), QStringLiteral("eti")};
}

void rifiuta(const QString& testo) {
    QApplication::beep();
    messaggio(testo, 48, QString());
}

} // namespace

// Builds the three tabs, then sets the starting state, and connects the signals last, so that
// setting the first values runs none of the handlers. The starting state must therefore be set by
// hand and agree with what sceglitipocarta(1) and sceglimanuale would leave: A4, custom height
// off, manual entry, single run, names tab disabled.
ETIC::ETIC(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ETIC"));
    setWindowTitle(QStringLiteral("Etichette"));

    TabPro1 = new QTabWidget(this);
    TabPro1->setObjectName(QStringLiteral("TabPro1"));

    // "Etichette"
    auto* foglio = new QWidget(TabPro1);
    auto* carta = new QGroupBox(QStringLiteral("Foglio"), foglio);
    Option8 = creaopzione(nullptr, carta, "Option8", QStringLiteral("A4"));
    Option9 = creaopzione(nullptr, carta, "Option9", QStringLiteral("11 pollici"));
    Option10 = creaopzione(nullptr, carta, "Option10", QStringLiteral("12 pollici"));
    Option11 = creaopzione(nullptr, carta, "Option11", QStringLiteral("Altezza mm:"));
    text25 = creanumero(carta, "text25", 3);
    text25->setAccessibleName(QStringLiteral("Altezza mm:"));
    // Each set of options has an exclusive group of its own, so a choice of paper does not undo
    // the choice of source or of run.
    auto* gruppocarta = new QButtonGroup(this);
    for (QRadioButton* r : {Option8, Option9, Option10, Option11})
        gruppocarta->addButton(r);
    auto* gcarta = new QGridLayout(carta);
    gcarta->addWidget(Option8, 0, 0);
    gcarta->addWidget(Option9, 1, 0);
    gcarta->addWidget(Option10, 2, 0);
    gcarta->addWidget(Option11, 3, 0);
    gcarta->addWidget(text25, 3, 1);

    auto* misure = new QGroupBox(QStringLiteral("Etichette"), foglio);
    text1 = creanumero(misure, "text1", 2);
    text2 = creanumero(misure, "text2", 2);
    text3 = creanumero(misure, "text3", 3, 2);
    text4 = creanumero(misure, "text4", 3, 2);
    text5 = creanumero(misure, "text5", 3, 2);
    text6 = creanumero(misure, "text6", 3, 2);
    auto* gmisure = new QGridLayout(misure);
    const std::pair<const char*, QLineEdit*> voci[] = {
        {"Colonne:", text1},    {"Righe:", text2},          {"Larghezza mm:", text3},
        {"Altezza mm:", text4}, {"Margine sn. mm:", text5}, {"Margine alto mm:", text6}};
    int riga = 0;
    for (const auto& [testo, c] : voci) {
        gmisure->addWidget(creaetichetta(misure, nullptr, QString::fromUtf8(testo), c), riga, 0);
        // The row number grows only here, after the label has used it, so label and box share a
        // row.
        gmisure->addWidget(c, riga++, 1);
    }

    command1 = creapulsante(foglio, "command1", QStringLiteral("Font"), false);
    Label2 = new QLabel(foglio);
    Label2->setObjectName(QStringLiteral("Label2"));
    Combo1 = creacombo(foglio, "Combo1");
    auto* allineamento =
        creaetichetta(foglio, nullptr, QStringLiteral("Allineamento testo"), Combo1);

    auto* fonte = new QGroupBox(QStringLiteral("Nominativi"), foglio);
    Option1 = creaopzione(nullptr, fonte, "Option1", QStringLiteral("Manuale"));
    Option2 = creaopzione(nullptr, fonte, "Option2", QStringLiteral("Clienti"));
    Option12 = creaopzione(nullptr, fonte, "Option12", QStringLiteral("Fornitori"));
    auto* gruppofonte = new QButtonGroup(this);
    for (QRadioButton* r : {Option1, Option2, Option12})
        gruppofonte->addButton(r);
    testo1 = creacasella(fonte, "testo1", 32767);
    testo2 = creacasella(fonte, "testo2", 32767);
    testo3 = creacasella(fonte, "testo3", 32767);
    testo4 = creacasella(fonte, "testo4", 32767);
    testo5 = creacasella(fonte, "testo5", 32767);
    auto* gfonte = new QGridLayout(fonte);
    gfonte->addWidget(Option1, 0, 0);
    gfonte->addWidget(Option2, 1, 0);
    gfonte->addWidget(Option12, 2, 0);
    int n = 0;
    for (QLineEdit* t : {testo1, testo2, testo3, testo4, testo5}) {
        // The limit also holds for setText: a longer line loaded from a file is cut to 30
        // characters.
        t->setMaxLength(30);
        t->setAccessibleName(QStringLiteral("Riga %1 dell'etichetta").arg(++n));
        gfonte->addWidget(t, n - 1, 1);
    }

    auto* giro = new QGroupBox(QStringLiteral("Stampa"), foglio);
    Option6 = creaopzione(nullptr, giro, "Option6", QStringLiteral("Singola"));
    Option7 = creaopzione(nullptr, giro, "Option7", QStringLiteral("Circolare"));
    auto* gruppogiro = new QButtonGroup(this);
    gruppogiro->addButton(Option6);
    gruppogiro->addButton(Option7);
    text7 = creanumero(giro, "text7", 3);
    Label13 = creaetichetta(giro, nullptr, QStringLiteral("Numero totale:"), text7);
    Label13->setObjectName(QStringLiteral("Label13"));
    auto* ggiro = new QGridLayout(giro);
    ggiro->addWidget(Option6, 0, 0);
    ggiro->addWidget(Option7, 0, 1);
    ggiro->addWidget(Label13, 1, 0);
    ggiro->addWidget(text7, 1, 1);

    Command3 = creapulsante(foglio, "Command3", QStringLiteral("Apri"), false);
    Command2 = creapulsante(foglio, "Command2", QStringLiteral("Salva"), false);

    auto* gfoglio = new QGridLayout(foglio);
    gfoglio->addWidget(carta, 0, 0);
    gfoglio->addWidget(misure, 0, 1);
    auto* rigacarattere = new QHBoxLayout;
    rigacarattere->addWidget(command1);
    rigacarattere->addWidget(Label2, 1);
    rigacarattere->addWidget(allineamento);
    rigacarattere->addWidget(Combo1);
    gfoglio->addLayout(rigacarattere, 1, 0, 1, 2);
    gfoglio->addWidget(fonte, 2, 0);
    gfoglio->addWidget(giro, 2, 1);
    auto* file = new QHBoxLayout;
    file->addStretch();
    file->addWidget(Command3);
    file->addWidget(Command2);
    gfoglio->addLayout(file, 3, 0, 1, 2);
    TabPro1->addTab(foglio, QStringLiteral("Etichette"));

    // "Nominativi"
    auto* nominativi = new QWidget(TabPro1);
    List1 = crealista(nominativi, "List1");
    List1->setSelectionMode(QAbstractItemView::MultiSelection);
    Command6 = creapulsante(nominativi, "Command6", QStringLiteral("Deseleziona tutto"), false);
    auto* cnominativi = new QVBoxLayout(nominativi);
    cnominativi->addWidget(List1, 1);
    cnominativi->addWidget(Command6, 0, Qt::AlignLeft);
    TabPro1->addTab(nominativi, QStringLiteral("Nominativi"));

    // "Anteprima"
    VSPrinter1 = new VistaPagine(superficie_, TabPro1);
    VSPrinter1->setObjectName(QStringLiteral("VSPrinter1"));
    VSPrinter1->impostazoom(50);
    TabPro1->addTab(VSPrinter1, QStringLiteral("Anteprima"));
    // The callback uses this window and its view, so the destructor has to take it away.
    superficie_.impostaavviso([this] { VSPrinter1->aggiorna(); });

    Command4 = creapulsante(this, "Command4", QStringLiteral("&Stampa"), false);
    Command5 = creapulsante(this, "Command5", QStringLiteral("&Annulla"), false);
    Label39 = new QLabel(
        QStringLiteral("ATTENZIONE: DEVE ESSERE IN PRIMO PIANO LA SCHEDA ANTEPRIMA"), this);
    Label39->setObjectName(QStringLiteral("Label39"));
    auto* sotto = new QHBoxLayout;
    sotto->addWidget(Label39, 1);
    sotto->addWidget(Command4);
    sotto->addWidget(Command5);
    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(TabPro1, 1);
    colonna->addLayout(sotto);

    // Load.
    coloraschede(TabPro1);
    resize(760, 560);
    preparafinestra(this);
    // The order matters: layout() passes on the bare index and applica sets it back from a file,
    // so moving an entry would change the meaning of saved layouts.
    Combo1->addItems({QStringLiteral("in alto a sinistra"), QStringLiteral("in alto e centrato"),
                      QStringLiteral("in alto a destra"), QStringLiteral("in basso a sinistra"),
                      QStringLiteral("in basso e centrato"), QStringLiteral("in basso a destra"),
                      QStringLiteral("centrato a sinistra"), QStringLiteral("centrato"),
                      QStringLiteral("centrato a destra")});
    Combo1->setCurrentIndex(6);
    mostracarattere();
    Option8->setChecked(true);
    text25->setEnabled(false);
    Option1->setChecked(true);
    Option6->setChecked(true);
    Option7->setEnabled(false);
    TabPro1->setTabEnabled(paginanominativi, false);

    for (QLineEdit* c :
         {testo1, testo2, testo3, testo4, testo5, text1, text2, text3, text4, text5, text7})
        installamenumodifica(c);
    // The keypad comma in the other boxes too; those of the measures have it already.
    for (QLineEdit* c : {testo1, testo2, testo3, testo4, testo5, text25, text1, text2, text7})
        installavirgoladecimale(c);
    installaguida(this, QStringLiteral("ETIC"));

    // clicked fires only for the user, not for setChecked, so sceglitipocarta can check a button
    // itself, also when called from applica, without being called again.
    connect(Option8, &QRadioButton::clicked, this, [this] { sceglitipocarta(1); });
    connect(Option9, &QRadioButton::clicked, this, [this] { sceglitipocarta(2); });
    connect(Option10, &QRadioButton::clicked, this, [this] { sceglitipocarta(3); });
    connect(Option11, &QRadioButton::clicked, this, [this] { sceglitipocarta(4); });
    connect(Option1, &QRadioButton::clicked, this, &ETIC::sceglimanuale);
    connect(Option2, &QRadioButton::clicked, this, [this] { sceglifonte(Parte::Cliente); });
    connect(Option12, &QRadioButton::clicked, this, [this] { sceglifonte(Parte::Fornitore); });
    // toggled covers the case where sceglifonte checks this option by code. Going from clients to
    // suppliers leaves it checked, so nothing fires and the number typed stays.
    connect(Option7, &QRadioButton::toggled, this, [this](bool scelto) {
        if (scelto) text7->setText(QStringLiteral("1"));
    });
    // A click on the option when it is already checked does not toggle it; this puts the number
    // back to 1 in that case too.
    connect(Option7, &QRadioButton::clicked, this, [this] { text7->setText(QStringLiteral("1")); });
    connect(command1, &QPushButton::clicked, this, &ETIC::sceglicarattere);
    connect(Command6, &QPushButton::clicked, this, &ETIC::selezionatutto);
    // Composed anew on every entry, because the settings are edited on the other tabs and changing
    // them does not touch the preview by itself.
    connect(TabPro1, &QTabWidget::currentChanged, this, [this](int pagina) {
        if (pagina == paginaanteprima) anteprima();
    });
    connect(Command4, &QPushButton::clicked, this, &ETIC::stampa);
    pulsantechiusura(Command5, this);
    connect(Command2, &QPushButton::clicked, this, &ETIC::salva);
    connect(Command3, &QPushButton::clicked, this, &ETIC::apri);
}

// Members are destroyed before the QWidget base deletes the child widgets, so the tabs outlive
// superficie_. Both links between them must be cut here, while the two still exist.
ETIC::~ETIC() {
    // The pages going away must not compose a preview on a surface that is gone.
    TabPro1->disconnect(this);
    superficie_.impostaavviso({});
}

// The inverse of sceglitipocarta: the numbers must follow the order of its opzioni array. A4 is
// the fallback, so the result is always 1 to 4.
int ETIC::tipocarta() const {
    if (Option9->isChecked()) return 2;
    if (Option10->isChecked()) return 3;
    if (Option11->isChecked()) return 4;
    return 1;
}

// A snapshot of the controls at the time of the call. Columns and rows stay as the text typed,
// while the measures are turned into numbers.
LayoutEtichette ETIC::layout() const {
    LayoutEtichette l;
    l.tipocarta = tipocarta();
    l.altezzapersonalizzata = valorenumero(text25);
    l.colonne = text1->text();
    l.righe = text2->text();
    l.larghezza = valorenumero(text3);
    l.altezza = valorenumero(text4);
    l.marginesinistro = valorenumero(text5);
    l.marginealto = valorenumero(text6);
    l.carattere = carattere_;
    l.allineamento = Combo1->currentIndex();
    l.testi = {testo1->text(), testo2->text(), testo3->text(), testo4->text(), testo5->text()};
    return l;
}

void ETIC::sceglitipocarta(int tipo) {
    QRadioButton* opzioni[] = {Option8, Option9, Option10, Option11};
    // A type outside 1 to 4, as a file might hold, changes nothing; without this the array below
    // would be read out of bounds.
    if (tipo < 1 || tipo > 4) return;
    opzioni[tipo - 1]->setChecked(true);
    if (tipo == 4) {
        text25->setEnabled(true);
    } else {
        // Only type 4 has a height of its own; the others clear it, so a height typed before does
        // not stay in the layout.
        text25->setText(QStringLiteral("0"));
        text25->setEnabled(false);
    }
}

void ETIC::sceglimanuale() {
    for (QLineEdit* t : {testo1, testo2, testo3, testo4, testo5}) {
        t->setEnabled(true);
        QPalette tavolozza = t->palette();
        // Takes the application's own base colour, which undoes the grey set by sceglifonte.
        tavolozza.setColor(QPalette::Base, QApplication::palette().color(QPalette::Base));
        t->setPalette(tavolozza);
    }
    Option6->setEnabled(true);
    // Checking this option unchecks Option7, whose toggled handler acts only when it becomes
    // checked, so the number in text7 is kept.
    Option6->setChecked(true);
    Option7->setEnabled(false);
    Label13->setText(QStringLiteral("Numero totale:"));
    TabPro1->setTabEnabled(paginanominativi, false);
}

// Turns the typed lines off, makes the circular run the only choice and fills the list with the
// clients or the suppliers, all selected. The number in text7 now counts labels for each name
// instead of labels in all.
void ETIC::sceglifonte(Parte parte) {
    for (QLineEdit* t : {testo1, testo2, testo3, testo4, testo5}) {
        t->setEnabled(false);
        QPalette tavolozza = t->palette();
        tavolozza.setColor(QPalette::Base, grigio);
        t->setPalette(tavolozza);
    }
    Option7->setEnabled(true);
    Option7->setChecked(true);
    Option6->setEnabled(false);
    Label13->setText(QStringLiteral("Numero per nominativo:"));
    TabPro1->setTabEnabled(paginanominativi, true);
    TabPro1->setTabText(paginanominativi, parte == Parte::Cliente ? QStringLiteral("Clienti")
                                                                  : QStringLiteral("Fornitori"));
    List1->clear();
    List1->addItems(vocinominativi(parte));
    List1->selectAll();
    // NoUpdate moves the current row without touching the selection; a plain setCurrentRow could
    // alter what selectAll has just done. An empty list has no row to go to.
    if (List1->count() > 0) List1->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    List1->scrollToTop();
}

// The caption of the button is the state of the switch: it is compared here and replaced at the
// end, so the texts must stay identical in both places and in the constructor.
void ETIC::selezionatutto() {
    const bool deseleziona = Command6->text() == QLatin1String("Deseleziona tutto");
    if (deseleziona)
        List1->clearSelection();
    else
        List1->selectAll();
    if (List1->count() > 0) List1->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    List1->scrollToTop();
    Command6->setText(deseleziona ? QStringLiteral("Seleziona tutto")
                                  : QStringLiteral("Deseleziona tutto"));
}

// The label is drawn in the chosen family but at its own size; the size appears as a number. The
// 'g' format drops useless zeros, so 10.5 shows as "10.5" and 9 as "9".
void ETIC::mostracarattere() {
    QFont fonte = Label2->font();
    fonte.setFamily(carattere_.nome);
    Label2->setFont(fonte);
    Label2->setText(carattere_.nome + QStringLiteral("  ") +
                    QString::number(carattere_.dimensione, 'g', 15));
}

void ETIC::sceglicarattere() {
    QFont attuale(carattere_.nome);
    attuale.setPointSizeF(carattere_.dimensione);
    attuale.setBold(carattere_.grassetto);
    attuale.setItalic(carattere_.corsivo);
    attuale.setStrikeOut(carattere_.barrato);
    attuale.setUnderline(carattere_.sottolineato);
    // No value means the dialog was cancelled, and carattere_ stays as it was.
    if (const std::optional<QFont> scelto = dialoghi().carattere(this, attuale)) {
        carattere_.nome = scelto->family();
        // Qt returns -1 for a font whose size was set in pixels; the previous size is then kept.
        if (scelto->pointSizeF() > 0) carattere_.dimensione = scelto->pointSizeF();
        carattere_.grassetto = scelto->bold();
        carattere_.corsivo = scelto->italic();
    }
    mostracarattere();
}

void ETIC::anteprima() {
    anteprimaetichette(superficie_, layout());
}

// The checks run from cheap to costly: a number of 0 ends quietly, then a wrong layout is refused
// before the printer dialog opens, and the labels are gathered only once a printer is chosen.
void ETIC::stampa() {
    if (parteintera(text7->text()) == 0) return;
    const LayoutEtichette l = layout();
    if (const QString errore = erroreetichette(l); !errore.isEmpty()) {
        rifiuta(errore);
        return;
    }
    if (!superficie_.sceltastampante()) return;
    // Held in an optional so that it can be ended early, before the message below waits for the
    // user; otherwise it lasts until the function returns.
    std::optional<Clessidra> clessidra(std::in_place);
    QStringList codici;
    // Going back to manual entry does not empty the list, so codes may be gathered then too; the
    // Option1 flag passed below tells the two cases apart.
    for (int i = 0; i < List1->count(); ++i)
        if (List1->item(i)->isSelected()) codici.append(codicedavoce(List1->item(i)->text()));
    std::optional<QStringList> etichette =
        etichettedastampare(l, Option1->isChecked(), codici, parteintera(text7->text()));
    // No value means more labels than massimoetichette: nothing is printed, not even a part.
    if (!etichette) {
        clessidra.reset();
        messaggio(QStringLiteral("Le etichette da stampare sono più di %1: ridurre i "
                                 "nominativi selezionati o il numero per nominativo")
                      .arg(massimoetichette),
                  48, QString());
        return;
    }
    stampaetichette(superficie_, windowTitle(), l, *etichette);
}

void ETIC::salva() {
    const QString percorso = dialoghi().salva(this, fileeti(QStringLiteral("Salva")));
    if (percorso.isEmpty()) return;
    scrivieti(percorso, layout());
}

void ETIC::apri() {
    const QString percorso = dialoghi().apri(this, fileeti(QStringLiteral("Apri")));
    if (percorso.isEmpty()) return;
    // Starts from what the window shows, so that a value the file does not supply keeps its
    // current setting.
    LayoutEtichette l = layout();
    const RigheEti lette = leggieti(percorso, l);
    applica(l, lette);
}

// Writes back only the values whose flag in lette is set. The indexes are fixed: 0 to 3 for paper
// type, custom height, columns and rows, 4 to 7 for the measures, 8 to 13 for the font, 14 for the
// alignment, 15 to 19 for the text lines.
void ETIC::applica(const LayoutEtichette& l, RigheEti lette) {
    // Must come before the height: for types 1 to 3 it sets text25 to 0 and would wipe out the
    // value just loaded.
    if (lette[0]) sceglitipocarta(l.tipocarta);
    if (lette[1]) text25->setText(testocasella(l.altezzapersonalizzata));
    if (lette[2]) text1->setText(l.colonne);
    if (lette[3]) text2->setText(l.righe);
    QLineEdit* misure[] = {text3, text4, text5, text6};
    const double valori[] = {l.larghezza, l.altezza, l.marginesinistro, l.marginealto};
    for (int i = 0; i < 4; ++i)
        if (lette[4 + i]) misure[i]->setText(testocasella(valori[i]));
    if (lette[8]) carattere_.nome = l.carattere.nome;
    if (lette[9]) carattere_.dimensione = l.carattere.dimensione;
    // The label shows only name and size, so the style flags below need no refresh.
    if (lette[8] || lette[9]) mostracarattere();
    if (lette[10]) carattere_.grassetto = l.carattere.grassetto;
    if (lette[11]) carattere_.corsivo = l.carattere.corsivo;
    if (lette[12]) carattere_.barrato = l.carattere.barrato;
    if (lette[13]) carattere_.sottolineato = l.carattere.sottolineato;
    if (lette[14]) Combo1->setCurrentIndex(l.allineamento);
    QLineEdit* testi[] = {testo1, testo2, testo3, testo4, testo5};
    // The first text line has flag 15 and the fifth flag 19, in the same order in which layout()
    // fills testi.
    for (int i = 0; i < 5; ++i)
        if (lette[15 + i]) testi[i]->setText(l.testi[i]);
}

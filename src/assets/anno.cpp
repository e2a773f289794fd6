/*
 * Builds the two windows that post a year's depreciation or cancel it, and the window that
 * summarises it. One class serves both posting and cancellation: the flag given to its constructor
 * picks the title, the rows listed and the value written. Its list shows the rows that the
 * register button would change for the same year and filters, and the archive work is left to
 * righeanno and contabilizzaanno. The summary window fills its list from righeriepilogo, and its
 * print takes the lines from that list.
 */
#include "assets/beni.h"
#include "assets/finestrebeni.h"
#include "assets/stampebeni.h"
#include "common/chiusura.h"
#include "common/controlli.h"
#include "common/guida.h"
#include "common/menupopup.h"
#include "common/messaggio.h"
#include "common/shared.h"
#include "common/stato.h"
#include "company/preparafinestra.h"
#include "printing/rapporto.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The year box of the posting windows; false (silent) when empty, false with a beep and the
// focus back when out of range.
bool leggianno(QLineEdit* casella, int& anno) {
    // An empty box is not signalled as a mistake. anno stays as the caller set it.
    if (casella->text().isEmpty()) return false;
    anno = static_cast<int>(valorenumero(casella));
    // Both limits are included: 1940 and 2100 pass, 1939 beeps. anno already holds the refused
    // number by then, so a caller must go by the answer and not by anno.
    if (annoammortamentovalido(anno)) return true;
    QApplication::beep();
    casella->setFocus();
    return false;
}

} // namespace

FinestraAnno::FinestraAnno(bool annullamento, QWidget* parent)
    : QWidget(parent), annullamento_(annullamento) {
    // The same name becomes the object name and the key given to installaguida, so the two modes
    // of this one class stay distinct in both places.
    const char* nome = annullamento ? "ANNAMM" : "AMMBENE";
    setObjectName(QString::fromLatin1(nome));
    setWindowTitle(annullamento ? QStringLiteral("Annullamento ammortamento beni ammortizzabili")
                                : QStringLiteral("Ammortamento beni ammortizzabili"));
    text1 = creanumero(this, "text1", 4);
    text1->setText(annolavoro);
    text2 = creacasella(this, "text2", 30);
    text3 = creacasella(this, "text3", 30);
    auto* g = new QGridLayout;
    aggiungiriga(g, 0, "Label1", QStringLiteral("Anno"), text1);
    aggiungiriga(g, 1, "Label2", QStringLiteral("Categoria"), text2);
    aggiungiriga(g, 2, "Label3", QStringLiteral("Classe"), text3);
    List1 = crealista(this, "List1", 45);
    auto* testata = creaetichetta(
        this, "Label4", QStringLiteral("Bene ammortizzabile                   Importo"), List1);
    // The rows are columns padded with spaces, 31 characters and then 14, so they line up with
    // this heading only when every character has the same width.
    testata->setFont(caratterefisso());
    command2 = creapulsante(this, "command2", QStringLiteral("&Registra"));
    command3 = creapulsante(this, "command3", QStringLiteral("&Visualizza"));
    command1 = creapulsante(this, "command1", QStringLiteral("&Annulla"));
    auto* disposizione = new QVBoxLayout(this);
    disposizione->addLayout(g);
    disposizione->addWidget(testata);
    // The stretch of 1 gives the list the extra height when the window grows; the boxes and
    // buttons keep theirs.
    disposizione->addWidget(List1, 1);
    disposizione->addLayout(rigapulsanti({command2, command3, command1}));
    resize(480, 420);
    installaguida(this, QString::fromLatin1(nome));
    installamenumodifica(this);
    preparafinestra(this);
    connect(command2, &QPushButton::clicked, this, &FinestraAnno::registra);
    connect(command3, &QPushButton::clicked, this, &FinestraAnno::visualizza);
    pulsantechiusura(command1, this);
}

bool FinestraAnno::annovalido(int& anno) {
    return leggianno(text1, anno);
}

void FinestraAnno::visualizza() {
    // Emptied before the year is checked, so a refused year leaves an empty list and not the rows
    // of an earlier one.
    List1->clear();
    int anno = 0;
    if (!annovalido(anno)) return;
    // A cancellation lists rows already posted (flag 1), a posting those still to post (flag 0).
    for (const RigaAnno& riga :
         righeanno(anno, text2->text(), text3->text(), annullamento_ ? 1 : 0))
        List1->addItem(rigalistaammortamento(riga));
}

void FinestraAnno::registra() {
    int anno = 0;
    if (!annovalido(anno)) return;
    // A cancellation is asked twice, a posting once. Any answer other than RispostaSi returns
    // before the archive is touched, and the window stays open with its boxes as typed.
    if (annullamento_) {
        const QString attenzione = QStringLiteral("Attenzione");
        if (messaggio(QStringLiteral("Viene effettuato l'annullamento dell'ammortamento "
                                     "registrato dei beni per l'anno indicato. Confermare "
                                     "l'operazione?"),
                      292, attenzione) != RispostaSi)
            return;
        if (messaggio(QStringLiteral("Riconfermare l'operazione?"), 292, attenzione) != RispostaSi)
            return;
    } else if (messaggio(QStringLiteral("Viene effettuato l'ammortamento dei beni per l'anno "
                                        "indicato. Confermare l'operazione?"),
                         292, QString()) != RispostaSi) {
        return;
    }
    // The value written is the opposite of the flag that visualizza lists: posting turns 0 into 1,
    // cancelling turns 1 into 0. The two conditions must stay opposite, or the list would no
    // longer show what this call changes.
    contabilizzaanno(anno, text2->text(), text3->text(), annullamento_ ? 0 : 1);
    chiudifinestrafiglia(this);
}

RIEPBENE::RIEPBENE(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("RIEPBENE"));
    setWindowTitle(QStringLiteral("Riepilogo ammortamenti"));
    text1 = creanumero(this, "text1", 4);
    text1->setText(annolavoro);
    auto* g = new QGridLayout;
    aggiungiriga(g, 0, "Label1", QStringLiteral("Anno"), text1);
    auto* gruppo = new QButtonGroup(this);
    Option1 = creaopzione(gruppo, this, "Option1", QStringLiteral("Generale"));
    Option2 = creaopzione(gruppo, this, "Option2", QStringLiteral("Per categoria"));
    Option3 = creaopzione(gruppo, this, "Option3", QStringLiteral("Per classe"));
    // The button group is exclusive, so with one option checked from the start there is one in
    // force at any time.
    Option1->setChecked(true);
    Check1 = creaspunta(this, "Check1", QStringLiteral("Solo beni effettivamente ammortizzati"));
    List1 = crealista(this, "List1", 45);
    command3 = creapulsante(this, "command3", QStringLiteral("OK"));
    command2 = creapulsante(this, "command2", QStringLiteral("&Stampa"));
    Command1 = creapulsante(this, "Command1", QStringLiteral("&Annulla"));
    auto* opzioni = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(Option1), static_cast<QWidget*>(Option2),
                       static_cast<QWidget*>(Option3)})
        opzioni->addWidget(w);
    auto* disposizione = new QVBoxLayout(this);
    disposizione->addLayout(g);
    disposizione->addLayout(opzioni);
    disposizione->addWidget(Check1);
    disposizione->addWidget(List1, 1);
    disposizione->addLayout(rigapulsanti({command3, command2, Command1}));
    resize(480, 400);
    installaguida(this, QStringLiteral("RIEPBENE"));
    installamenumodifica(this);
    preparafinestra(this);
    connect(command3, &QPushButton::clicked, this, &RIEPBENE::ok);
    connect(command2, &QPushButton::clicked, this, &RIEPBENE::stampa);
    pulsantechiusura(Command1, this);
}

void RIEPBENE::costruisci() {
    // addItems appends, so without this a second OK would add its lines below the first ones.
    List1->clear();
    // Generale is what remains when neither of the other two is checked, so Option1 itself need
    // not be read.
    const ModoRiepilogo modo = Option2->isChecked()   ? ModoRiepilogo::PerCategoria
                               : Option3->isChecked() ? ModoRiepilogo::PerClasse
                                                      : ModoRiepilogo::Generale;
    // The lines as they are: an "&" shows as written in a plain list.
    List1->addItems(
        righeriepilogo(static_cast<int>(valorenumero(text1)), modo, Check1->isChecked()));
}

void RIEPBENE::ok() {
    // Cleared here as well as in costruisci, because a refused year returns before costruisci runs
    // and must not leave old lines on show.
    List1->clear();
    int anno = 0;
    if (!leggianno(text1, anno)) return;
    costruisci();
}

void RIEPBENE::stampa() {
    // A filled list is printed as it stands, so the paper carries the lines on the screen; only an
    // empty one is built first.
    if (List1->count() == 0) costruisci();
    QStringList righe{QStringLiteral("Ammortamento anno: ") + text1->text(), QString()};
    for (int i = 0; i < List1->count(); ++i)
        righe << List1->item(i)->text();
    // One list however long: the surface carries it on.
    stampapagine(windowTitle(), {righe}, false, std::nullopt, Fogli::ConBordo);
}

/*
 * Lets the user choose what to back up and where the zip goes, then runs the backup with a
 * progress bar. Choosing a company refills the list of its years, while the drive box and the
 * folder tree are kept in step through impostacartella. conferma gathers the choices into one
 * DatiBackup and passes them to effettuabackup. The constructor fixes the order in which signals
 * are connected and first values set, because some of those values must trigger the handlers and
 * others must not.
 */
#include "company/BACK1.h"

#include "common/controlli.h"
#include "common/errori.h"
#include "common/shared.h"
#include "company/archivimanutenzione.h"
#include "company/backup.h"
#include "company/preparafinestra.h"
#include "engine/vmx.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeView>

namespace {

// Creates a control owned by genitore, so Qt deletes it with the window.
template <typename W> W* controllo(QWidget* genitore, const char* nome) {
    auto* w = new W(genitore);
    w->setObjectName(QString::fromLatin1(nome));
    return w;
}

// Returns the first drive whose path begins the given one: with the single root "/", "/mnt/dati"
// gives "/". A path under no drive, an empty one included, falls back to the system's root.
QString unitadi(const QString& percorso) {
    for (const QFileInfo& unita : QDir::drives())
        if (percorso.startsWith(unita.absoluteFilePath())) return unita.absoluteFilePath();
    return QDir::rootPath();
}

} // namespace

BACK1::BACK1(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("BACK1"));
    installaguida(this, QStringLiteral("BACK1"));
    setWindowTitle(QStringLiteral("Backup archivi"));

    Combo1 = controllo<QComboBox>(this, "Combo1");
    Combo1->setMinimumContentsLength(40);
    Combo2 = controllo<QComboBox>(this, "Combo2");
    Drive1 = controllo<QComboBox>(this, "Drive1");
    for (const QFileInfo& unita : QDir::drives())
        Drive1->addItem(unita.absoluteFilePath());
    Dir1 = controllo<QTreeView>(this, "Dir1");
    cartelle = new QFileSystemModel(this);
    // Lists folders only, without the "." and ".." entries.
    cartelle->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    // The tree starts at the folder holding the user's home folder, the home folder one of its
    // rows, chosen, in sight even when it holds no folders the tree shows; a drive chosen in
    // Drive1 shows its whole tree.
    cartelle->setRootPath(QDir::homePath());
    Dir1->setModel(cartelle);
    Dir1->setRootIndex(cartelle->index(QDir::homePath()).parent());
    // Keeps only column 0, the name; size, type and date would be of no use for choosing a folder.
    for (int colonna = 1; colonna < cartelle->columnCount(); ++colonna)
        Dir1->hideColumn(colonna);
    Dir1->header()->hide();
    Dir1->setMinimumHeight(fontMetrics().height() * 10);
    text1 = controllo<QLineEdit>(this, "text1");
    Check3 = controllo<QCheckBox>(this, "Check3");
    Check3->setText(QStringLiteral("Backup di tutti gli archivi della cartella di Tarvo "));
    check2 = controllo<QCheckBox>(this, "check2");
    check2->setText(QStringLiteral("Backup degli archivi comuni"));
    ProgressBar1 = controllo<QProgressBar>(this, "ProgressBar1");
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    command1 = creapulsante(this, "command1", QStringLiteral("OK"), false);
    Command2 = creapulsante(this, "Command2", QStringLiteral("&Annulla"), false);
    Label1 = creaetichetta(this, "Label1", QStringLiteral("Azienda"), Combo1);
    Label2 = creaetichetta(this, "Label2", QStringLiteral("Anno"), Combo2);
    Label3 = creaetichetta(this, "Label3", QStringLiteral("Unità"), Drive1);
    Label4 = creaetichetta(this, "Label4", QStringLiteral("Directory"), Dir1);
    Label5 = creaetichetta(this, "Label5", QStringLiteral("Nome file di backup"), text1);

    auto* griglia = new QGridLayout;
    QLabel* const etichette[] = {Label1, Label2, Label3, Label4, Label5};
    QWidget* const campi[] = {Combo1, Combo2, Drive1, Dir1, text1};
    for (int i = 0; i < 5; ++i) {
        griglia->addWidget(etichette[i], i, 0, Qt::AlignTop);
        griglia->addWidget(campi[i], i, 1);
    }
    auto* pulsanti = rigapulsanti({command1, Command2});
    auto* principale = new QVBoxLayout(this);
    principale->addLayout(griglia);
    principale->addWidget(Check3);
    principale->addWidget(check2);
    principale->addWidget(ProgressBar1);
    principale->addLayout(pulsanti);

    std::vector<AziendaElencata> aziende;
    statoarchivio = elencaaziende(aziende);
    erroriarchivio(OpLettura, 3, 1294);
    for (const auto& a : aziende)
        Combo1->addItem(a.ragionesociale, a.codice);
    rileggiaziendacorrente();
    connect(Combo1, &QComboBox::currentIndexChanged, this, &BACK1::sceltaazienda);
    // The combo box selects its first row by itself as rows are added, before the signal was
    // connected. Going through -1 makes the next line a real change even when the working company
    // is in row 0; otherwise sceltaazienda would not run and the years would stay empty.
    Combo1->setCurrentIndex(-1);
    Combo1->setCurrentIndex(Combo1->findData(codiceazienda));
    // Must follow the choice of company, which fills Combo2 and selects today's year; this
    // replaces it with the working year, or with no choice if that year is not listed.
    Combo2->setCurrentIndex(Combo2->findText(annolavoro));
    // The home folder stands for the drive's root the zip went to.
    impostacartella(QDir::homePath());
    // The name and the ticks are set before toggled is connected: otherwise ticking Check3 would
    // run propostanome and replace this first name.
    text1->setText(QStringLiteral("Backup archivi"));
    Check3->setChecked(true);
    check2->setChecked(true);

    connect(Check3, &QCheckBox::toggled, this, &BACK1::propostanome);
    // activated fires only when the user picks a row, so the setCurrentIndex in impostacartella
    // does not call sceltaunita back.
    connect(Drive1, &QComboBox::activated, this, &BACK1::sceltaunita);
    connect(command1, &QPushButton::clicked, this, &BACK1::conferma);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    adjustSize();
    preparafinestra(this, AltoFinestra::Meta);
}

// Empty when no folder is selected in the tree.
QString BACK1::cartella() const {
    const QModelIndex corrente = Dir1->currentIndex();
    return corrente.isValid() ? cartelle->filePath(corrente) : QString();
}

// A path the model does not know changes nothing.
void BACK1::impostacartella(const QString& percorso) {
    const QModelIndex indice = cartelle->index(percorso);
    if (!indice.isValid()) return;
    // The folder chosen is always a row of the tree: for one outside it, or its top, the tree
    // starts at the folder's drive, or above the drive when the drive is the one chosen.
    bool dentro = false;
    // Climbs from the folder's parent looking for the tree's top. The comparison comes before the
    // validity test because the top can itself be the invalid index, when the tree starts above
    // the drives. With the tree at /home, /mnt/dati passes /mnt, then /, then the invalid index,
    // and counts as outside.
    for (QModelIndex sopra = indice.parent(); !dentro; sopra = sopra.parent()) {
        dentro = sopra == Dir1->rootIndex();
        if (!sopra.isValid()) break;
    }
    if (!dentro) {
        const QModelIndex unita = cartelle->index(unitadi(cartelle->filePath(indice)));
        // For /mnt/dati the tree restarts at "/"; for "/" itself it starts one level higher, so
        // that "/" is still a row that can be selected.
        Dir1->setRootIndex(unita == indice ? unita.parent() : unita);
    }
    Dir1->setCurrentIndex(indice);
    Dir1->scrollTo(indice);
    Drive1->setCurrentIndex(Drive1->findText(unitadi(cartelle->filePath(indice))));
}

// The years are cleared first, so with no company chosen the list is left empty. The last four
// characters of dataodierna serve as the year; if the company has no such year, none is selected.
void BACK1::sceltaazienda() {
    Combo2->clear();
    if (Combo1->currentIndex() < 0) return;
    Combo2->addItems(anniazienda(Combo1->currentData().toString()));
    Combo2->setCurrentIndex(Combo2->findText(dataodierna.right(4)));
}

void BACK1::sceltaunita() {
    const QString unita = Drive1->currentText();
    if (QDir(unita).isReadable()) {
        impostacartella(unita);
        return;
    }
    // The drive cannot be read, so the box goes back to the drive of the folder still selected.
    Drive1->setCurrentIndex(Drive1->findText(unitadi(cartella())));
}

// Replaces whatever name was typed. It runs only when Check3 changes, so choosing another company
// or year later leaves the name alone. Unticked, company "Alfa" and year 2024 give "Backup Alfa
// 2024".
void BACK1::propostanome() {
    text1->setText(Check3->isChecked() ? QStringLiteral("Backup archivi directory Tarvo")
                                       : QStringLiteral("Backup ") + Combo1->currentText() +
                                             QLatin1Char(' ') + Combo2->currentText());
}

// The window stays open whatever the outcome; a missing or invalid name also moves the focus to
// its box. check2 is not passed on and has no effect on the backup.
void BACK1::conferma() {
    const DatiBackup dati{Combo1->currentIndex() < 0 ? QString() : Combo1->currentData().toString(),
                          Combo1->currentText(),
                          Combo2->currentText(),
                          Check3->isChecked(),
                          cartella(),
                          text1->text()};
    const EsitoBackup esito =
        effettuabackup(dati, [this](int percento) { ProgressBar1->setValue(percento); });
    if (esito == EsitoBackup::NomeMancante || esito == EsitoBackup::NomeNonValido)
        text1->setFocus();
}

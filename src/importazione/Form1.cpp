/*
 * Drives an import from the choice of a source file to the registration of its last row. connetti
 * opens the source and lists its tables, sceglitabella reads one into the grid and sceglizienda
 * fills the years of the company picked; ok then checks the choices, asks for the password, opens
 * the archives and hands over to importarighe. There each grid row is copied into the shared
 * rigaimportazione and shown in a modal registration window built from it. Those windows work on
 * the same archive handles, which must stay open while rows run, and a set programmaterminato
 * stops the loop.
 */
#include "importazione/Form1.h"

#include "common/accesso.h"
#include "common/lingua.h"
#include "common/rec_conti.h"
#include "common/rec_installazione.h"
#include "engine/vmx.h"
#include "importarchivi/messaggi.h"
#include "importarchivi/prx1.h"
#include "importarchivi/scelte.h"
#include "importazione/RCLIENTE.h"
#include "importazione/griglia.h"
#include "importazione/sorgente.h"
#include "importazione/statoimport.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>
#include <cmath>

namespace {

QPushButton* pulsante(QWidget* genitore, const char* nome, const QString& testo) {
    auto* b = new QPushButton(testo, genitore);
    b->setObjectName(QString::fromLatin1(nome));
    b->setAutoDefault(false);
    return b;
}

QComboBox* lista(QWidget* genitore, const char* nome) {
    auto* c = new QComboBox(genitore);
    c->setObjectName(QString::fromLatin1(nome));
    return c;
}

// Shared by the catch blocks of connetti and sceglitabella. The override cursor is dropped before
// the message box runs, since a wait cursor set during a read would otherwise stay over the box;
// restoring when none is set does nothing.
void erroresorgente(const QString& testo) {
    importa::beep();
    QApplication::restoreOverrideCursor();
    importa::messaggiosistema(testo, 48, QStringLiteral("Errore"));
}

} // namespace

FormImportazione::FormImportazione(const QString& cartella, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Importazione dati"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint |
                   Qt::WindowTitleHint);

    auto* tutto = new QVBoxLayout(this);
    auto* tipo = new QHBoxLayout;
    Option10 = new QRadioButton(QStringLiteral("mdb"), this);
    Option10->setObjectName(QStringLiteral("Option10"));
    option11 = new QRadioButton(QStringLiteral("Excel"), this);
    option11->setObjectName(QStringLiteral("option11"));
    Option10->setChecked(true);
    // Both pairs of radio buttons are children of the same window, and Qt makes such siblings
    // exclude one another by default. A group for each pair keeps the choice of file kind from
    // unchecking Clienti or Fornitori.
    auto* gruppotipo = new QButtonGroup(this);
    gruppotipo->addButton(Option10);
    gruppotipo->addButton(option11);
    tipo->addWidget(Option10);
    tipo->addWidget(option11);
    tipo->addStretch();
    tutto->addLayout(tipo);
    auto* connessione =
        new QLabel(QStringLiteral("Connessione al Database dal quale importare i dati"), this);
    tutto->addWidget(connessione);
    auto* file = new QHBoxLayout;
    text99 = new QLineEdit(this);
    text99->setObjectName(QStringLiteral("text99"));
    connessione->setBuddy(text99);
    command3 = pulsante(this, "command3", QStringLiteral("Sfoglia"));
    command4 = pulsante(this, "command4", QStringLiteral("Connetti"));
    file->addWidget(text99);
    file->addWidget(command3);
    file->addWidget(command4);
    tutto->addLayout(file);

    auto* scelte = new QGridLayout;
    Label1 = new QLabel(QStringLiteral("Tabella dati da importare"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    combo1 = lista(this, "combo1");
    combo5 = lista(this, "combo5");
    combo4 = lista(this, "combo4");
    Label1->setBuddy(combo1);
    auto* azienda =
        new QLabel(QStringLiteral("Azienda di Tarvo  Contabilità professionisti"), this);
    azienda->setBuddy(combo5);
    auto* anno = new QLabel(QStringLiteral("Anno lavoro"), this);
    anno->setBuddy(combo4);
    scelte->addWidget(Label1, 0, 0);
    scelte->addWidget(combo1, 1, 0);
    scelte->addWidget(azienda, 0, 1);
    scelte->addWidget(combo5, 1, 1);
    scelte->addWidget(anno, 0, 2);
    scelte->addWidget(combo4, 1, 2);
    Option1 = new QRadioButton(QStringLiteral("Clienti"), this);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(QStringLiteral("Fornitori"), this);
    Option2->setObjectName(QStringLiteral("Option2"));
    Option1->setChecked(true);
    auto* gruppoparte = new QButtonGroup(this);
    gruppoparte->addButton(Option1);
    gruppoparte->addButton(Option2);
    scelte->addWidget(Option1, 1, 3);
    scelte->addWidget(Option2, 1, 4);
    tutto->addLayout(scelte);

    Grid1 = new GrigliaImportazione(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    tutto->addWidget(Grid1, 1);

    auto* riquadro = new QGroupBox(
        QStringLiteral("Inserire il numero di colonna corrispondente al dato da importare"), this);
    auto* colonne = new QGridLayout(riquadro);
    // Entry 0 is a filler, so that a caption, its FF box and its slot in rigaimportazione share
    // one number from 1 to 12. RegistrazioneImportata reads the slots by these numbers, so
    // changing the order here means changing it there too.
    const std::array<QString, 13> etichette = {QString(),
                                               QStringLiteral("Ragione sociale"),
                                               QStringLiteral("2° riga ragione soc. "),
                                               QStringLiteral("Indirizzo"),
                                               QStringLiteral("Città"),
                                               QStringLiteral("Provincia"),
                                               QStringLiteral("CAP"),
                                               QStringLiteral("Partita iva"),
                                               QStringLiteral("Codice fiscale"),
                                               QStringLiteral("Telefono"),
                                               QStringLiteral("Fax"),
                                               QStringLiteral("Email"),
                                               QStringLiteral("Note")};
    for (int i = 1; i <= 12; ++i) {
        auto* box = new QSpinBox(riquadro);
        box->setObjectName(QStringLiteral("FF%1").arg(i));
        // Columns are counted from 1 and 0, the starting value, means that the field is not
        // imported. The upper end is loose because no table has been read yet; importarighe
        // compares the number with the real width of the grid.
        box->setRange(0, 999);
        FF[static_cast<size_t>(i)] = box;
        // Five boxes go in a column. Box 7 gets colonna 1 and riga 1, so its caption lands in
        // layout column 2 and the box itself in column 3; boxes 11 and 12 form a short third
        // column.
        const int colonna = i <= 5 ? 0 : (i <= 10 ? 1 : 2);
        const int riga = i <= 5 ? i - 1 : (i <= 10 ? i - 6 : i - 11);
        // Its own caption, not the frame's title, names the box.
        auto* didascalia = new QLabel(etichette[static_cast<size_t>(i)], riquadro);
        didascalia->setBuddy(box);
        colonne->addWidget(didascalia, riga, colonna * 2);
        colonne->addWidget(box, riga, colonna * 2 + 1);
    }
    tutto->addWidget(riquadro);
    auto* bottoni = new QHBoxLayout;
    command1 = pulsante(this, "command1", QStringLiteral("OK"));
    command2 = pulsante(this, "command2", QStringLiteral("Termina"));
    bottoni->addStretch();
    bottoni->addWidget(command1);
    bottoni->addWidget(command2);
    bottoni->addStretch();
    tutto->addLayout(bottoni);

    // clicked and activated fire on what the user does, not on setChecked, addItems or
    // setCurrentIndex, so filling the lists from code does not start a read.
    connect(Option10, &QRadioButton::clicked, this, &FormImportazione::cambiatipo);
    connect(option11, &QRadioButton::clicked, this, &FormImportazione::cambiatipo);
    connect(command3, &QPushButton::clicked, this, &FormImportazione::sfoglia);
    connect(command4, &QPushButton::clicked, this, &FormImportazione::connetti);
    connect(combo1, &QComboBox::activated, this, &FormImportazione::sceglitabella);
    connect(combo5, &QComboBox::activated, this, &FormImportazione::sceglizienda);
    connect(command1, &QPushButton::clicked, this, &FormImportazione::ok);
    connect(command2, &QPushButton::clicked, this, &FormImportazione::termina);

    resize(695, 495); // 10425 by 7425 twips
    if (const QScreen* schermo = QApplication::primaryScreen()) {
        const QRect area = schermo->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }

    using namespace importa;
    impostacartella(cartella);
    // The flag is shared state that outlives a window. Left true, it would make closeEvent accept
    // without asking and importarighe stop at its first row.
    programmaterminato = false;
    elencaaziendedestinazione(combo5);
}

// The company archive is closed here and not in chiudiarchivi, because sceglizienda and ok look up
// company codes through hdataz for as long as the window lives, also between one import and the
// next.
FormImportazione::~FormImportazione() {
    chiudiarchivi();
    VmxClose(importa::hdataz);
    importa::hdataz = 0;
}

// Zeroing the handles makes a repeated call harmless: ok calls this before opening and after the
// rows, and the destructor calls it once more.
void FormImportazione::chiudiarchivi() {
    using namespace importa;
    if (hpc) VmxClose(hpc);
    if (hpr) VmxClose(hpr);
    hpc = hpr = 0;
}

// The names in the list belong to the source connected before the click, so they are dropped. With
// no table chosen, ok refuses to go on even if the grid still shows rows.
void FormImportazione::cambiatipo() {
    Label1->setText(option11->isChecked() ? QStringLiteral("Foglio Excel da importare")
                                          : QStringLiteral("Tabella dati da importare"));
    combo1->clear();
}

// Puts a path in text99 without opening it, which is left to connetti. Leaving the dialog without
// a choice empties the box, so an earlier path is not kept.
void FormImportazione::sfoglia() {
    const bool excel = option11->isChecked();
    const QString filtro = excel ? QStringLiteral("Excel(*.xls)") : QStringLiteral("Access(*.mdb)");
    if (sceltafile) {
        text99->setText(sceltafile());
        return;
    }
    QFileDialog dialogo(this, QString(), QString(), filtro);
    dialogo.setProxyModel(new DateFileItaliane(&dialogo));
    if (auto* vista = dialogo.findChild<QTreeView*>(QStringLiteral("treeView")))
        adattacolonnefile(vista);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    const bool scelto = dialogo.exec() == QDialog::Accepted && !dialogo.selectedFiles().isEmpty();
    text99->setText(scelto ? dialogo.selectedFiles().constFirst() : QString());
}

// List, grid and source are dropped before the path is even tested, so a failed attempt leaves
// nothing of the previous connection to import.
void FormImportazione::connetti() {
    combo1->clear();
    Grid1->svuota(1);
    sorgente_.reset();
    if (text99->text().trimmed().isEmpty())
        return importa::rifiuta(QStringLiteral(
            "Non è stato indicato il file da cui importare: scriverne il percorso o sceglierlo con "
            "Sfoglia"));
    try {
        // The new source stays in a local until its tables have been listed. If either call
        // throws, sorgente_ remains null, as the reset above left it.
        auto sorgente = aprisorgente(option11->isChecked(), text99->text());
        const QStringList tabelle = sorgente->tabelle();
        importa::messaggiosistema(QStringLiteral("Connessione effettuata"), 64);
        // The path is stored as connected, because text99 can be edited afterwards while
        // sceglitabella may still have to reopen the same file.
        filesorgente_ = text99->text();
        sorgente_ = std::move(sorgente);
        excelsorgente_ = option11->isChecked();
        combo1->addItems(tabelle);
        // Adding items to an empty list makes the first one current, and ok would take it for a
        // choice although no table has been read. With -1 the current text is empty and the user
        // has to pick.
        combo1->setCurrentIndex(-1);
    } catch (const ErroreSorgente& e) {
        combo1->clear();
        erroresorgente(e.testo());
    }
}

void FormImportazione::sceglitabella() {
    if (combo1->currentText().trimmed().isEmpty()) return;
    try {
        // The open source is reused from table to table; it is opened again, from the stored path,
        // when there is none or when the kind now checked differs from the kind it was opened as.
        if (!sorgente_ || excelsorgente_ != option11->isChecked()) {
            sorgente_ = aprisorgente(option11->isChecked(), filesorgente_);
            excelsorgente_ = option11->isChecked();
        }
        Grid1->mostra(sorgente_->leggi(combo1->currentText()));
        // The warning does not stop the import: the rows are already in the grid when it appears.
        if (!sorgente_->avviso().isEmpty()) importa::messaggiosistema(sorgente_->avviso(), 48);
    } catch (const ErroreSorgente& e) {
        // Nothing of the table before stays to be imported in its place: OK asks for a table.
        Grid1->svuota(1);
        combo1->setCurrentIndex(-1);
        erroresorgente(e.testo());
    }
}

// The years are cleared before the lookup, so a name that gives no code leaves the list empty and
// ok refuses for want of a year.
void FormImportazione::sceglizienda() {
    using namespace importa;
    if (combo5->currentText().isEmpty()) return;
    combo4->clear();
    const QString codice = codicedinome(hdataz, combo5->currentText());
    if (!codice.isEmpty()) elencaanni(cartelladati, codice, combo4);
}

void FormImportazione::ok() {
    using namespace importa;
    if (combo1->currentText().isEmpty())
        return rifiuta(QStringLiteral("Non è stata selezionata la tabella"));
    if (combo5->currentText().isEmpty())
        return rifiuta(QStringLiteral("Non è stata selezionata l'azienda"));
    if (combo4->currentText().isEmpty())
        return rifiuta(QStringLiteral("Non è stato selezionato l'anno"));
    if (Grid1->rowCount() < 1) return;
    const QString codice = codicedinome(hdataz, combo5->currentText());
    if (codice.isEmpty()) return;
    // Company and year go into the shared state before the password question and before apripc and
    // apripr, which take no arguments to say whose archives to open.
    codiceazienda = codice;
    annolavoro = combo4->currentText();
    if (!passwordaccettata(this)) return;
    chiudiarchivi();
    apripc();
    apripr();
    // importarighe has several early returns; closing the archives after the call covers them
    // along with the normal end.
    importarighe(Option2->isChecked());
    chiudiarchivi();
}

// Checks the column numbers, then registers the grid rows one at a time, each in its own window.
// The name column is the one mapping that cannot be left at 0.
void FormImportazione::importarighe(bool fornitori) {
    using namespace importa;
    if (FF[1]->value() <= 0) {
        beep();
        messaggiosistema(QStringLiteral("Non è stata inserita la colonna per la Ragione sociale. "
                                        "Senza questo dato non è possibile effettuare "
                                        "l'importazione."),
                         48);
        return;
    }
    // The width itself is still a good number: with 8 columns, 8 passes and is read at index 7,
    // while 9 is refused. Checking before the loop means no row is registered under a wrong
    // mapping.
    const int ultima = Grid1->columnCount();
    for (int i = 1; i <= 12; ++i) {
        if (FF[static_cast<size_t>(i)]->value() > ultima) {
            beep();
            messaggiosistema(QStringLiteral("E' stato inserito un valore di colonna errato"), 48);
            return;
        }
    }
    // Done once, not for each row: mapped slots are overwritten row by row, and unmapped ones must
    // stay empty instead of keeping what an earlier run with another mapping put there.
    for (int i = 1; i <= 40; ++i)
        rigaimportazione[static_cast<size_t>(i)].clear();
    for (int r = 0; r < Grid1->rowCount(); ++r) {
        for (int i = 1; i <= 12; ++i) {
            const int colonna = FF[static_cast<size_t>(i)]->value();
            if (colonna <= 0) continue;
            rigaimportazione[static_cast<size_t>(i)] = Grid1->testo(r, colonna - 1);
        }
        // The constructor copies rigaimportazione into its boxes, so the slots must be filled by
        // now. The result of exec is not looked at: a cancelled row is skipped and the next one
        // opens.
        RegistrazioneImportata finestra(fornitori, this);
        if (primadimostrare) primadimostrare(&finestra);
        // Tested before and after the window, since the hook or the window may end the program.
        // The run then stops without the closing message.
        if (!programmaterminato) finestra.exec();
        if (programmaterminato) return;
    }
    messaggiosistema(QStringLiteral("Importazione terminata"), 64);
}

void FormImportazione::termina() {
    if (importa::confermauscita(QStringLiteral("Uscire dal programma?")))
        importa::terminaprogramma();
}

// A program already ending closes the window without a second question; otherwise a refusal keeps
// it open and a confirmation ends the whole program, not just this window.
void FormImportazione::closeEvent(QCloseEvent* evento) {
    if (importa::programmaterminato) {
        evento->accept();
        return;
    }
    if (!importa::confermauscita(QStringLiteral("Uscire dal programma?"))) {
        evento->ignore();
        return;
    }
    evento->accept();
    importa::terminaprogramma();
}

/*
 * Stores named lists of lines in the archive "shh" and edits them in a window. The free functions
 * open the archive, do one thing and close it before they return, so it does not stay open between
 * calls. In the window, leaving the name box loads the stored lines into List1, where they are
 * added and removed in memory only. The archive changes when the schema is registered or deleted,
 * and the list of names is then read again.
 */
#include "documents/REGSCHE2.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/chiusura.h"
#include "common/controlli.h"
#include "common/errori.h"
#include "common/messaggio.h"
#include "common/rec_installazione.h"
#include "common/shared.h"
#include "common/stato.h"
#include "company/preparafinestra.h"
#include "documents/trovadocumento.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

constexpr int16_t archivioschemi = 26;

// Returns nothing, so that registra() can leave with "return rifiuta(...)" in one statement.
void rifiuta(const QString& testo) {
    QApplication::beep();
    messaggio(testo, 48, QStringLiteral("Errore"));
}

// Opens "shh" for a write: a missing archive is reported rather than passed over.
bool aprischemi(int16_t posizione) {
    // On failure the archive is closed here already: a caller closes it only after a true.
    // posizione tells the callers apart in the error report.
    aprishh();
    if (statoarchivio == 0) return true;
    // Reported before closing, while statoarchivio still holds the result of the opening.
    erroriarchivio(OpApertura, archivioschemi, posizione);
    chiudishh();
    return false;
}

} // namespace

QStringList nomischemi() {
    QStringList nomi;
    aprishh();
    if (statoarchivio == 0) {
        // Placed before the first record, so that the first ModeNext returns it and the loop meets
        // the names in key order.
        VmxBOF(hshh, 0);
        RecShh letto;
        QString chiave;
        // Any status other than 0 ends the loop, the end of the archive and a read error alike:
        // after an error the names read so far are returned.
        while (leggirecord(hshh, 0, vmx::ModeNext, QString(), letto, &chiave) == 0)
            nomi << chiave;
    }
    chiudishh();
    return nomi;
}

QStringList leggischema(const QString& nome, bool* trovato) {
    QStringList righe;
    aprishh();
    // The read is tried only if the opening succeeded. The record stays in the shared letturashh
    // after the archive is closed, and its lines are used only when letto is true.
    const bool letto =
        statoarchivio == 0 && leggirecord(hshh, 0, vmx::ModeEqual, nome, letturashh) == 0;
    chiudishh();
    if (trovato) *trovato = letto;
    if (!letto) return righe;
    // Empty slots are skipped and the rest close up: "A", "", "B" comes back as two lines.
    for (int i = 0; i < righeschema; ++i)
        if (!letturashh.righe[static_cast<size_t>(i)].isEmpty())
            righe << letturashh.righe[static_cast<size_t>(i)];
    return righe;
}

bool registraschema(const QString& nome, const QStringList& righe) {
    // Starts from a blank record, so a schema of 3 lines that replaces one of 10 leaves slots 3 to
    // 49 empty instead of keeping old lines.
    scritturashh = RecShh{};
    // Lines past the fiftieth are dropped without a word; REGSCHE2::registra() refuses such a list
    // before it gets here.
    for (int i = 0; i < righe.size() && i < righeschema; ++i)
        scritturashh.righe[static_cast<size_t>(i)] = righe[i];
    if (!aprischemi(1601)) return false;
    statoarchivio = scrivirecord(hshh, nome, scritturashh, vmx::PutInsertOrReplace);
    erroriarchivio(OpRegistrazione, archivioschemi, 1602);
    // Taken before the closing, which may change statoarchivio.
    const bool ok = statoarchivio == 0;
    chiudishh();
    return ok;
}

bool eliminaschema(const QString& nome) {
    if (!aprischemi(1603)) return false;
    statoarchivio = cancellarecord(hshh, nome);
    // Turned into a success before the report: deleting a name that has no schema shows no error
    // and returns true.
    if (statoarchivio == vmx::NotFound) statoarchivio = 0;
    erroriarchivio(OpCancellazione, archivioschemi, 1604);
    const bool ok = statoarchivio == 0;
    chiudishh();
    return ok;
}

REGSCHE2::REGSCHE2(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("REGSCHE2"));
    setWindowTitle(QStringLiteral("Registrazione schema documento"));
    auto* g = new QGridLayout(this);
    combo1 = creacombo(this, "combo1", {}, true);
    combo1->lineEdit()->setMaxLength(30);
    // Enter in the name box must not add the typed text to the list, which shows stored names
    // only.
    combo1->setInsertPolicy(QComboBox::NoInsert);
    List1 = crealista(this, "List1");
    text1 = creacasella(this, "text1", 100);
    Command1 = creapulsante(this, "Command1", QStringLiteral("&Inserisci"));
    Command2 = creapulsante(this, "Command2", QStringLiteral("&Elimina"));
    Command3 = creapulsante(this, "Command3", QStringLiteral("&Registra"));
    Command5 = creapulsante(this, "Command5", QStringLiteral("E&limina schema"));
    Command4 = creapulsante(this, "Command4", QStringLiteral("&Annulla"));
    g->addWidget(creaetichetta(this, "Label1", QStringLiteral("Nome schema documento"), combo1), 0,
                 0);
    g->addWidget(combo1, 1, 0);
    g->addWidget(List1, 2, 0);
    g->addWidget(creaetichetta(this, "Label2", QStringLiteral("Descrizione "), text1), 3, 0);
    g->addWidget(text1, 4, 0);
    g->addLayout(rigapulsanti({Command1, Command2, Command3, Command5, Command4}), 5, 0);
    List1->setAccessibleName(QStringLiteral("Righe dello schema"));
    resize(720, 460);
    installaguida(this, QStringLiteral("REGSCHE2"));
    preparafinestra(this);
    caricanomi();

    // Both are watched, because a key press can reach the combo or the edit box inside it.
    combo1->installEventFilter(this);
    combo1->lineEdit()->installEventFilter(this);
    allauscitadocumento(combo1, [this] { caricaschema(); });
    connect(Command1, &QPushButton::clicked, this, &REGSCHE2::inserisci);
    connect(Command2, &QPushButton::clicked, this, &REGSCHE2::eliminariga);
    connect(Command3, &QPushButton::clicked, this, &REGSCHE2::registra);
    connect(Command5, &QPushButton::clicked, this, &REGSCHE2::eliminaschema);
    pulsantechiusura(Command4, this);
}

bool REGSCHE2::eventFilter(QObject* oggetto, QEvent* evento) {
    // The name is a key of its own archive: no apostrophe in it.
    if ((oggetto == combo1 || oggetto == combo1->lineEdit()) &&
        evento->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(evento)->text() == QLatin1String("'")) {
        QApplication::beep();
        return true;
    }
    return QWidget::eventFilter(oggetto, evento);
}

void REGSCHE2::caricanomi() {
    combo1->clear();
    combo1->addItems(nomischemi());
    // Filling an empty combo selects its first entry; this and the next line leave the box blank,
    // so no schema seems chosen.
    combo1->setCurrentIndex(-1);
    combo1->setEditText(QString());
}

// Replaces the lines on screen with the stored ones each time it runs. A name without a schema
// leaves the list empty, ready for a new one; an empty name leaves it untouched.
void REGSCHE2::caricaschema() {
    const QString nome = combo1->currentText();
    if (nome.isEmpty()) return;
    List1->clear();
    text1->clear();
    List1->addItems(leggischema(nome));
}

void REGSCHE2::inserisci() {
    if (List1->count() >= righeschema) {
        rifiuta(QStringLiteral("Non si possono registrare più di 50 righe"));
        return;
    }
    if (text1->text().isEmpty()) return;
    // The current item can be one that is no longer selected, so both are asked. With row 2
    // selected the new line goes in at row 3; with none selected it goes to the end.
    const int scelta =
        List1->currentItem() && List1->currentItem()->isSelected() ? List1->currentRow() : -1;
    List1->insertItem(scelta >= 0 ? scelta + 1 : List1->count(), text1->text());
    List1->setCurrentRow(List1->count() - 1);
    text1->clear();
    text1->setFocus();
}

void REGSCHE2::eliminariga() {
    QListWidgetItem* riga = List1->currentItem();
    if (!riga || !riga->isSelected()) {
        QApplication::beep();
        return;
    }
    // Deleting a QListWidgetItem also takes it out of its list.
    delete riga;
    text1->clear();
    text1->setFocus();
}

void REGSCHE2::registra() {
    const QString nome = combo1->currentText();
    if (nome.isEmpty()) return rifiuta(QStringLiteral("Non è stato inserito il nome dello schema"));
    if (List1->count() > righeschema)
        return rifiuta(QStringLiteral("Non si possono registrare più di 50 righe"));
    if (List1->count() == 0) return rifiuta(QStringLiteral("Non è stato inserito nessun dato"));
    QStringList righe;
    for (int i = 0; i < List1->count(); ++i)
        righe << List1->item(i)->text();
    // A failed write keeps the schema on screen, as typed.
    if (!registraschema(nome, righe)) return;
    List1->clear();
    text1->clear();
    caricanomi();
    combo1->setFocus();
}

void REGSCHE2::eliminaschema() {
    const QString nome = combo1->currentText();
    if (nome.isEmpty()) return;
    if (messaggio(QStringLiteral("Eliminare lo schema registrato ?"), 292, QString()) != RispostaSi)
        return;
    // The "::" reaches the free function; the bare name would find this method. On a failure the
    // window stays as it is.
    if (!::eliminaschema(nome)) return;
    List1->clear();
    caricanomi();
}

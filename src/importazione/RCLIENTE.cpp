/*
 * Shows one imported row as an editable client or supplier form and writes it as a new account.
 * The constructor fills the boxes from rigaimportazione and loads the payment terms, eventFilter
 * checks or corrects fields as the focus leaves them, and registra tests the name again and writes
 * account and counter together. The work goes through hpc and hpr, which must already be open, and
 * statoarchivio carries the result of the last archive call between steps. The ways out set
 * chiusuraprogramma_ before closing, so that closeEvent does not ask again and eventFilter does
 * not check a field being abandoned.
 */
#include "importazione/RCLIENTE.h"

#include "common/accesso.h"
#include "common/rec_conti.h"
#include "common/rec_installazione.h"
#include "importarchivi/contatore.h"
#include "importarchivi/messaggi.h"
#include "importarchivi/prx1.h"
#include "importarchivi/scelte.h"
#include "importazione/statoimport.h"

#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>
#include <functional>

namespace {

// Compared letter for letter with the descriptions read from the payment archive, so it must match
// the stored text exactly.
const QString predefinito = QStringLiteral("Rimessa diretta a vista");
// What text201 displays when its input mask is on and no digit has been typed. It has to agree
// with the mask and blank character set in eventFilter, or an untouched date would be taken for a
// wrong one.
const QString mascheravuota = QStringLiteral("__/__/____");

// The length limits typing and also cuts text set from code: a name of 35 characters imported into
// text1 keeps its first 30.
QLineEdit* casella(QWidget* genitore, const char* nome, int larghezza) {
    auto* c = new QLineEdit(genitore);
    c->setObjectName(QString::fromLatin1(nome));
    c->setMaxLength(larghezza);
    return c;
}

// Buttons in a QDialog are auto-default unless told otherwise, and Enter in a text box would then
// press one of them, for example registering a row half corrected.
QPushButton* pulsante(QWidget* genitore, const char* nome, const QString& testo) {
    auto* b = new QPushButton(testo, genitore);
    b->setObjectName(QString::fromLatin1(nome));
    b->setAutoDefault(false);
    return b;
}

// A caption measured once a run for its text and font: every row's window has the same
// captions, and laying out their text to size them was a good part of making each window.
class Didascalia : public QLabel {
public:
    Didascalia(const QString& testo, QWidget* compagno) : QLabel(testo) { setBuddy(compagno); }
    QSize sizeHint() const override { return misure().first; }
    QSize minimumSizeHint() const override { return misure().second; }

private:
    // The table is static, so it is shared by the windows of successive rows. Font, resolution and
    // pixel ratio are part of the key, so a caption shown on a screen with another scale is
    // measured anew instead of getting a wrong size.
    std::pair<QSize, QSize> misure() const {
        static QHash<QString, std::pair<QSize, QSize>> note;
        const QString chiave = QStringLiteral("%1|%2|%3|%4")
                                   .arg(font().key())
                                   .arg(logicalDpiY())
                                   .arg(devicePixelRatio())
                                   .arg(text());
        auto trovata = note.constFind(chiave);
        if (trovata == note.constEnd())
            trovata = note.insert(chiave, {QLabel::sizeHint(), QLabel::minimumSizeHint()});
        return *trovata;
    }
};

// The addRow overload that takes a widget as label does not tie it to the field, as the one taking
// a string does; Didascalia sets the buddy itself for that reason.
void riga(QFormLayout* modulo, const QString& didascalia, QWidget* campo) {
    modulo->addRow(new Didascalia(didascalia, campo), campo);
}

// The payment terms are read again when the list opens, before the user picks one.
class ListaPagamenti : public QComboBox {
public:
    using QComboBox::QComboBox;
    // May be left empty, in which case the list opens as it is. Here it is bound to
    // riempipagamenti, which also drops the current choice.
    std::function<void()> primadiaprire;
    void showPopup() override {
        if (primadiaprire) primadiaprire();
        QComboBox::showPopup();
    }
};

} // namespace

// Needs rigaimportazione filled for the current row and copies it once; later changes to the slots
// do not reach the window. fornitore fixes the title, the extra tab and, in registra, the kind of
// account written.
RegistrazioneImportata::RegistrazioneImportata(bool fornitore, QWidget* parent)
    : QDialog(parent), fornitore_(fornitore) {
    using importa::rigaimportazione;
    setObjectName(fornitore ? QStringLiteral("regforn") : QStringLiteral("RCLIENTE"));
    setWindowTitle(fornitore ? QStringLiteral("Registrazione fornitore")
                             : QStringLiteral("Registrazione cliente"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint |
                   Qt::WindowTitleHint);

    TabPro1 = new QTabWidget(this);
    TabPro1->setObjectName(QStringLiteral("TabPro1"));
    auto* anagrafica = new QWidget(TabPro1);
    auto* modulo = new QFormLayout(anagrafica);
    text1 = casella(anagrafica, "text1", 30);
    text2 = casella(anagrafica, "text2", 30);
    text3 = casella(anagrafica, "text3", 30);
    text5 = casella(anagrafica, "text5", 25);
    text6 = casella(anagrafica, "text6", 2);
    text4 = casella(anagrafica, "text4", 5);
    TEXT7 = casella(anagrafica, "TEXT7", 11);
    text9 = casella(anagrafica, "text9", 16);
    text13 = casella(anagrafica, "text13", 24);
    text14 = casella(anagrafica, "text14", 24);
    text30 = casella(anagrafica, "text30", 40);
    auto* lista = new ListaPagamenti(anagrafica);
    lista->primadiaprire = [this] { riempipagamenti(); };
    combo1 = lista;
    combo1->setObjectName(QStringLiteral("combo1"));
    riga(modulo, QStringLiteral("Ragione sociale"), text1);
    modulo->addRow(QString(), text2);
    riga(modulo, QStringLiteral("Indirizzo"), text3);
    riga(modulo, QStringLiteral("Città"), text5);
    riga(modulo, QStringLiteral("Prov."), text6);
    riga(modulo, QStringLiteral("CAP"), text4);
    riga(modulo, QStringLiteral("Partita iva"), TEXT7);
    riga(modulo, QStringLiteral("Codice fiscale"), text9);
    riga(modulo, QStringLiteral("Tel."), text13);
    riga(modulo, QStringLiteral("Fax"), text14);
    riga(modulo, QStringLiteral("Email"), text30);
    riga(modulo, QStringLiteral("Condizioni di pagamento"), combo1);
    TabPro1->addTab(anagrafica, QStringLiteral("Anagrafica"));

    auto* note = new QWidget(TabPro1);
    auto* Picture1 = new QWidget(note);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    XPButton203 = pulsante(Picture1, "XPButton203", QStringLiteral("A"));
    XPButton203->setToolTip(QStringLiteral("Font e colore"));
    XPButton201 = pulsante(Picture1, "XPButton201", QStringLiteral("⇤"));
    XPButton201->setToolTip(QStringLiteral("Allinea a sinistra"));
    XPButton202 = pulsante(Picture1, "XPButton202", QStringLiteral("≡"));
    XPButton202->setToolTip(QStringLiteral("Centra"));
    XPButton204 = pulsante(Picture1, "XPButton204", QStringLiteral("⇥"));
    XPButton204->setToolTip(QStringLiteral("Allinea a destra"));
    RichTextBox1 = new QTextEdit(Picture1);
    RichTextBox1->setObjectName(QStringLiteral("RichTextBox1"));
    auto* barra = new QHBoxLayout;
    for (QPushButton* b : {XPButton203, XPButton201, XPButton202, XPButton204})
        barra->addWidget(b);
    barra->addStretch();
    auto* colonna = new QVBoxLayout(Picture1);
    colonna->addLayout(barra);
    colonna->addWidget(RichTextBox1);
    (new QVBoxLayout(note))->addWidget(Picture1);
    TabPro1->addTab(note, QStringLiteral("Note"));
    connect(XPButton201, &QPushButton::clicked, this,
            [this] { RichTextBox1->setAlignment(Qt::AlignLeft); });
    connect(XPButton202, &QPushButton::clicked, this,
            [this] { RichTextBox1->setAlignment(Qt::AlignHCenter); });
    connect(XPButton204, &QPushButton::clicked, this,
            [this] { RichTextBox1->setAlignment(Qt::AlignRight); });
    connect(XPButton203, &QPushButton::clicked, this, &RegistrazioneImportata::fontecolore);

    // The three birth fields are created for a supplier alone, so code that touches them must test
    // fornitore_ first or, as eventFilter does, act on an event that came from text201.
    if (fornitore_) {
        auto* rit = new QWidget(TabPro1);
        auto* m = new QFormLayout(rit);
        text201 = casella(rit, "text201", 10);
        text202 = casella(rit, "text202", 25);
        text203 = casella(rit, "text203", 2);
        riga(m, QStringLiteral("Data di nascita"), text201);
        riga(m, QStringLiteral("Comune di nascita"), text202);
        riga(m, QStringLiteral("Prov."), text203);
        TabPro1->addTab(rit, QStringLiteral("Dati per rit. d'acconto"));
        text201->installEventFilter(this);
    }

    command1 = pulsante(this, "command1", QStringLiteral("&Registra"));
    Command2 = pulsante(this, "Command2", QStringLiteral("&Annulla"));
    XPButton205 = pulsante(this, "XPButton205", QStringLiteral("&Termina"));
    auto* bottoni = new QHBoxLayout;
    bottoni->addWidget(command1);
    bottoni->addWidget(Command2);
    bottoni->addWidget(XPButton205);
    auto* tutto = new QVBoxLayout(this);
    tutto->addWidget(TabPro1);
    tutto->addLayout(bottoni);
    connect(command1, &QPushButton::clicked, this, &RegistrazioneImportata::registra);
    connect(Command2, &QPushButton::clicked, this, &RegistrazioneImportata::annulla);
    connect(XPButton205, &QPushButton::clicked, this, &RegistrazioneImportata::termina);

    for (QWidget* w :
         {static_cast<QWidget*>(text1), static_cast<QWidget*>(text6), static_cast<QWidget*>(text9),
          static_cast<QWidget*>(text4), static_cast<QWidget*>(TEXT7),
          static_cast<QWidget*>(RichTextBox1), static_cast<QWidget*>(combo1)})
        w->installEventFilter(this);
    // Mouse presses on a text edit are delivered to its viewport, not to the edit, so the viewport
    // needs the filter as well.
    RichTextBox1->viewport()->installEventFilter(this);

    // The list must be loaded before the default can be found in it. If the default is missing,
    // the first entry stays current, because a combo box selects the first item added to it.
    caricapagamenti();
    sceglipredefinito();
    // Slot numbers follow the FF boxes of the import window, not the names of the boxes here: slot
    // 4 is the city in text5 and slot 6 the postal code in text4.
    text1->setText(rigaimportazione[1]);
    text2->setText(rigaimportazione[2]);
    text3->setText(rigaimportazione[3]);
    text5->setText(rigaimportazione[4]);
    text6->setText(rigaimportazione[5]);
    text4->setText(rigaimportazione[6]);
    TEXT7->setText(rigaimportazione[7]);
    text9->setText(rigaimportazione[8]);
    text13->setText(rigaimportazione[9]);
    text14->setText(rigaimportazione[10]);
    text30->setText(rigaimportazione[11]);
    // A new box is empty already; putting in nothing would rebuild its document for nothing.
    if (!rigaimportazione[12].isEmpty()) RichTextBox1->setPlainText(rigaimportazione[12]);

    adjustSize();
    if (const QScreen* schermo = QApplication::primaryScreen()) {
        const QRect area = schermo->availableGeometry();
        // Centred across, but only an eighth of the spare height from the top: with 1040 pixels
        // available and a window 400 high, it starts 80 pixels down.
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 8);
    }
    TabPro1->setCurrentIndex(0);
    text1->setFocus();
}

// Leaves a selection behind when the archive has entries, since the first item added becomes
// current; both callers settle the choice afterwards.
void RegistrazioneImportata::caricapagamenti() {
    using namespace importa;
    combo1->clear();
    apricpag();
    {
        // The walk takes the installation's lock once, not once a read.
        const vmx::ReadLock lettura(hcpag);
        statoarchivio = VmxBOF(hcpag, 1);
        // Starts before the first record and reads forward until the status is no longer 0, so an
        // empty archive gives an empty list. The failing read adds nothing, because the status is
        // tested again before addItem.
        while (statoarchivio == 0) {
            RecCpag pagamento;
            QString descrizione;
            statoarchivio =
                leggirecord(hcpag, 1, vmx::ModeNext, QString(), pagamento, &descrizione);
            if (statoarchivio == 0) combo1->addItem(descrizione);
        }
    }
    chiudicpag();
}

// Runs as the list is about to open. Removing the selection means that closing it without picking
// leaves no terms chosen; registra then falls back on the default.
void RegistrazioneImportata::riempipagamenti() {
    caricapagamenti();
    combo1->setCurrentIndex(-1);
}

// Without a match the current selection is left as it was; if the description occurs twice, the
// last one is taken.
void RegistrazioneImportata::sceglipredefinito() {
    for (int i = 0; i < combo1->count(); ++i)
        if (combo1->itemText(i) == predefinito) combo1->setCurrentIndex(i);
}

// Looks for an account with exactly this name; status 0 means one was found. It then shows the
// message and brings the user back to the name, switching tab first because a box on a hidden page
// cannot take the focus.
bool RegistrazioneImportata::giaregistrato(const QString& nome) {
    using namespace importa;
    RecPc trovato;
    QString valore;
    statoarchivio = leggirecord(hpc, 1, vmx::ModeEqual, nome, trovato, &valore);
    if (statoarchivio != 0) return false;
    beep();
    messaggiosistema(QStringLiteral("Già registrato"), 48, QStringLiteral("Errore"));
    TabPro1->setCurrentIndex(0);
    text1->setFocus();
    return true;
}

// An empty name passes here, so that the user can move about the form; registra is where it is
// refused.
bool RegistrazioneImportata::uscitanome() {
    if (text1->text().isEmpty()) return true;
    return !giaregistrato(text1->text());
}

// Returns true when the date may be left as it is. A date refused by verificadatanascita brings
// its tab and the focus back.
bool RegistrazioneImportata::uscitadata() {
    if (text201->displayText() == mascheravuota) {
        // With the mask on, the box would go on showing underscores and slashes. Removing it
        // leaves a plainly empty box, and the mask returns when the focus does.
        text201->setInputMask(QString());
        text201->clear();
        return true;
    }
    QString data = text201->displayText();
    if (importa::verificadatanascita(data)) return true;
    TabPro1->setCurrentWidget(text201->parentWidget());
    text201->setFocus();
    return false;
}

// Both dialogs start from the format at the cursor. Cancelling the font changes nothing, while
// cancelling the colour still applies the font. The format is merged, so properties not set here,
// and an unchosen colour, stay as they were.
void RegistrazioneImportata::fontecolore() {
    const QTextCharFormat formato = RichTextBox1->currentCharFormat();
    bool scelto = false;
    const QFont fonte = QFontDialog::getFont(&scelto, formato.font(), this);
    if (!scelto) return;
    QTextCharFormat nuovo;
    nuovo.setFont(fonte);
    const QColor colore = QColorDialog::getColor(formato.foreground().color(), this);
    if (colore.isValid()) nuovo.setForeground(colore);
    RichTextBox1->mergeCurrentCharFormat(nuovo);
}

// One filter serves all the watched widgets and tells them apart by pointer. Returning true
// swallows the event, which happens just for a refused key; the rest goes on to the widget, so its
// normal handling still takes place.
bool RegistrazioneImportata::eventFilter(QObject* oggetto, QEvent* evento) {
    if (evento->type() == QEvent::FocusOut) {
        // Only a move to another control of the window is a leaving: not the window losing
        // the focus, nor its closing.
        const auto motivo = static_cast<QFocusEvent*>(evento)->reason();
        if (chiusuraprogramma_ || motivo == Qt::ActiveWindowFocusReason ||
            motivo == Qt::PopupFocusReason)
            return QDialog::eventFilter(oggetto, evento);
        if (oggetto == text1) {
            uscitanome();
        } else if (oggetto == text6 || oggetto == text9) {
            auto* c = static_cast<QLineEdit*>(oggetto);
            c->setText(c->text().toUpper());
        } else if (oggetto == text201) {
            uscitadata();
        }
    } else if (evento->type() == QEvent::FocusIn && oggetto == text201) {
        // Set on entry and only if missing, so coming back to a date already typed does not reset
        // it.
        if (text201->inputMask().isEmpty()) text201->setInputMask(QStringLiteral("99/99/9999;_"));
    } else if (evento->type() == QEvent::KeyPress && (oggetto == text4 || oggetto == TEXT7)) {
        const auto* tasto = static_cast<QKeyEvent*>(evento);
        const QString t = tasto->text();
        // Refuses a single printable character that is not a digit, such as "a" or a space. Tab,
        // Enter, the arrows and Ctrl+C give no printable character and pass, so moving and copying
        // keep working.
        if (tasto->key() != Qt::Key_Backspace && t.size() == 1 && t[0].isPrint() &&
            !(t[0] >= QLatin1Char('0') && t[0] <= QLatin1Char('9'))) {
            importa::beep();
            return true;
        }
    } else if (evento->type() == QEvent::MouseButtonPress && oggetto == RichTextBox1->viewport()) {
        RichTextBox1->setFocus();
    }
    return QDialog::eventFilter(oggetto, evento);
}

// Checks the name, gathers the form into a record and writes it under the next free account
// number. On a failure the window stays open with its contents, so the user can try again.
void RegistrazioneImportata::registra() {
    using namespace importa;
    const QString nome = text1->text().trimmed();
    if (nome.isEmpty()) {
        beep();
        messaggiosistema(QStringLiteral("Non è stata inserita la ragione sociale"), 48);
        return;
    }
    // Checked again here, trimmed: leaving the box looks the name up as typed.
    if (giaregistrato(nome)) return;
    // Opening the payment list clears the selection, so none may be left here. If the default is
    // not in the list either, the account is stored with empty terms.
    if (combo1->currentIndex() < 0 || combo1->currentText().isEmpty()) sceglipredefinito();

    RecPc conto;
    conto.descrizione = nome;
    conto.descrizione2 = text2->text();
    conto.indirizzo = text3->text();
    conto.citta = text5->text();
    conto.provincia = text6->text();
    conto.cap = text4->text();
    conto.partita_iva = TEXT7->text();
    conto.codice_fiscale = text9->text();
    // toHtml returns a whole HTML document even for an empty note, so emptiness is judged on the
    // plain text and such a note is stored as an empty string.
    conto.note = RichTextBox1->toPlainText().isEmpty() ? QString() : RichTextBox1->toHtml();
    conto.mastro = fornitore_ ? QStringLiteral("00002") : QStringLiteral("00001");
    conto.tipo = fornitore_ ? QStringLiteral("f") : QStringLiteral("c");
    conto.pagamento = combo1->currentIndex() >= 0 ? combo1->currentText() : QString();
    conto.telefono = text13->text();
    conto.fax = text14->text();
    conto.email = text30->text();
    if (fornitore_) {
        // The box shows the bare mask if it was entered and not left through uscitadata; that is
        // stored as no date, not as underscores.
        conto.data_nascita =
            text201->displayText() == mascheravuota ? QString() : text201->displayText();
        conto.comune_nascita = text202->text();
        conto.provincia_nascita = text203->text();
    }

    // The counter and the account are one transaction: a failure leaves neither written.
    if (!bloccaconto()) {
        // A lock held elsewhere, or a status of 0, brings up no archive error from here; other
        // statuses do. Either way nothing has been written yet.
        if (statoarchivio != vmx::Locked && statoarchivio != 0) mostraerrorearchivio(5, 4, 1150);
        return;
    }
    bool scritto = false;
    statoarchivio = VmxBegin(hpr);
    mostraerrorearchivio(4, 4, 1151);
    if (statoarchivio == 0) {
        RecPr contatore;
        // The counter holds the last number given out. Clients and suppliers draw on this same
        // record, so their numbers come from one series.
        statoarchivio = leggirecord(hpr, 0, vmx::ModeEqual, QStringLiteral("conto"), contatore);
        mostraerrorearchivio(5, 4, 1150);
        if (statoarchivio == 0) {
            // The insert itself finds the free number. From a counter of 41 the code is "00042"
            // and, for a client, codice_completo is "0000100042"; if 00042 is taken the insert
            // answers Duplicate and 00043 is tried. Any other status ends the loop.
            do {
                ++contatore.valore;
                const QString codice =
                    QStringLiteral("%1").arg(contatore.valore, 5, 10, QChar('0'));
                conto.codice_completo = conto.mastro + codice;
                statoarchivio = scrivirecord(hpc, codice, conto, vmx::PutInsert);
            } while (statoarchivio == vmx::Duplicate);
            mostraerrorearchivio(4, 1, 1152);
            if (statoarchivio == 0) {
                contatore.testo.clear();
                // Stores the number actually used, past the duplicates skipped, so the next
                // registration starts after it.
                statoarchivio =
                    scrivirecord(hpr, QStringLiteral("conto"), contatore, vmx::PutInsertOrReplace);
                mostraerrorearchivio(4, 4, 1151);
            }
            if (statoarchivio == 0) {
                statoarchivio = VmxCommit(hpr);
                mostraerrorearchivio(4, 1, 1153);
                scritto = statoarchivio == 0;
            }
        }
        // Reached only when the transaction began. It covers a failed read, insert, counter write
        // or commit, since scritto becomes true after a good commit alone.
        if (!scritto) VmxRollback(hpr);
    }
    // The outcome of the write is kept aside and put back after the unlocking, so whatever
    // sbloccaconto leaves in statoarchivio does not replace it.
    const int16_t stato = statoarchivio;
    sbloccaconto();
    statoarchivio = stato;
    if (!scritto) return;
    registrato_ = true;
    // Set before accept, so that a focus change or close event caused by the closing neither
    // checks a field nor asks for confirmation.
    chiusuraprogramma_ = true;
    accept();
}

// Skips this row and lets the import go on to the next. It calls QDialog::reject by name because
// the override below would go through closeEvent and ask about leaving the program.
void RegistrazioneImportata::annulla() {
    chiusuraprogramma_ = true;
    QDialog::reject();
}

// Ends the whole import and not just this row: once the window has closed, the row loop that
// opened it tests programmaterminato.
void RegistrazioneImportata::termina() {
    if (!importa::confermauscita(
            QStringLiteral("Uscire dal programma senza terminare l'importazione dati ?")))
        return;
    chiusuraprogramma_ = true;
    importa::terminaprogramma();
    QDialog::reject();
}

// Escape arrives here in a QDialog. Passing it to close gives it the same question as the window's
// close button, where the base version would drop the row without asking.
void RegistrazioneImportata::reject() {
    close();
}

// Closing the window from its frame means leaving the program, unlike Annulla. A refusal ignores
// the event and the form stays as it was.
void RegistrazioneImportata::closeEvent(QCloseEvent* evento) {
    if (chiusuraprogramma_) {
        evento->accept();
        return;
    }
    if (!importa::confermauscita(QStringLiteral("Uscire dal programma?"))) {
        evento->ignore();
        return;
    }
    chiusuraprogramma_ = true;
    importa::terminaprogramma();
    evento->accept();
    // The base version is named outright, since the override would call close again from inside
    // the close event. It ends exec with the rejected result.
    QDialog::reject();
}

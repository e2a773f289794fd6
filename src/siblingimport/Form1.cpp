/*
 * Imports the client and supplier records of one company and year from another program's folder
 * into a company and year of this one. Confirming a folder fills the list of source companies, and
 * choosing a company on either side fills the years beside it. The import needs all four choices;
 * it turns the company names into codes, asks for the password and only then copies. letta_ holds
 * the folder last read, and the source paths are built from it rather than from the text box. The
 * handle, codes and status in the importa namespace are shared with the functions called here.
 */
#include "siblingimport/Form1.h"

#include "common/accesso.h"
#include "common/rec_conti.h"
#include "common/rec_installazione.h"
#include "importarchivi/messaggi.h"
#include "importarchivi/prx1.h"
#include "importarchivi/scelte.h"
#include "siblingimport/SCANN2.h"
#include "siblingimport/copia.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QFocusEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

QComboBox* lista(QWidget* genitore, const char* nome) {
    auto* c = new QComboBox(genitore);
    c->setObjectName(QString::fromLatin1(nome));
    c->setFont(QFont(QStringLiteral("Courier New")));
    return c;
}

QPushButton* pulsante(QWidget* genitore, const char* nome, const QString& testo) {
    auto* b = new QPushButton(testo, genitore);
    b->setObjectName(QString::fromLatin1(nome));
    b->setAutoDefault(false);
    return b;
}

} // namespace

FormSibling::FormSibling(const QString& cartella, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Importazione dati da Tarvo Contabilità Semplificata "));
    // These flags replace the default ones: the window asks for a title bar and a close button,
    // but not for buttons to minimise or maximise it.
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint |
                   Qt::WindowTitleHint);
    auto* tutto = new QVBoxLayout(this);
    Label3 = new QLabel(QStringLiteral("Il programma importa solo le anagrafiche clienti e "
                                       "fornitori. Eseguire la procedura per ogni azienda ed anno "
                                       "di lavoro,"),
                        this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setWordWrap(true);
    tutto->addWidget(Label3);
    auto* installazione = new QLabel(
        QStringLiteral("Cartella d'installazione di Tarvo Contabilità Semplificata"), this);
    tutto->addWidget(installazione);
    auto* cartellariga = new QHBoxLayout;
    text250 = new QLineEdit(this);
    text250->setObjectName(QStringLiteral("text250"));
    installazione->setBuddy(text250);
    Command10 = pulsante(this, "Command10", QStringLiteral("&Sfoglia"));
    cartellariga->addWidget(text250);
    cartellariga->addWidget(Command10);
    tutto->addLayout(cartellariga);
    auto* griglia = new QGridLayout;
    Combo8 = lista(this, "Combo8");
    Combo2 = lista(this, "Combo2");
    Combo6 = lista(this, "Combo6");
    Combo7 = lista(this, "Combo7");
    // Each list under its caption, which names it.
    const auto didascalia = [&](const QString& testo, QComboBox* elenco, int riga, int colonna) {
        auto* etichetta = new QLabel(testo, this);
        etichetta->setBuddy(elenco);
        griglia->addWidget(etichetta, riga, colonna);
        griglia->addWidget(elenco, riga + 1, colonna);
    };
    // The first number is the caption's grid row and the list goes on the next one, so the two
    // pairs take rows 0-1 and 2-3.
    didascalia(QStringLiteral("Azienda di Tarvo Contabilità Semplificata"), Combo8, 0, 0);
    didascalia(QStringLiteral("Anno lavoro"), Combo2, 0, 1);
    didascalia(QStringLiteral("Azienda di Tarvo 9 Cont. Professionisti"), Combo6, 2, 0);
    didascalia(QStringLiteral("Anno lavoro"), Combo7, 2, 1);
    griglia->setColumnStretch(0, 3);
    griglia->setColumnStretch(1, 1);
    tutto->addLayout(griglia);
    auto* bottoni = new QHBoxLayout;
    Command1 = pulsante(this, "Command1", QStringLiteral("OK"));
    Command2 = pulsante(this, "Command2", QStringLiteral("&Termina"));
    bottoni->addStretch();
    bottoni->addWidget(Command1);
    bottoni->addWidget(Command2);
    bottoni->addStretch();
    tutto->addLayout(bottoni);

    connect(Command10, &QPushButton::clicked, this, &FormSibling::sfoglia);
    connect(text250, &QLineEdit::returnPressed, this, &FormSibling::confermacartella);
    text250->installEventFilter(this);
    // activated is sent for a user's choice only, not when the code sets the index. Code that
    // selects a company itself must therefore call the method that lists its years.
    connect(Combo8, &QComboBox::activated, this, &FormSibling::anniorigine);
    connect(Combo6, &QComboBox::activated, this, &FormSibling::annidestinazione);
    connect(Command1, &QPushButton::clicked, this, &FormSibling::importaanagrafiche);
    connect(Command2, &QPushButton::clicked, this, &FormSibling::termina);

    resize(520, 260);
    if (const QScreen* schermo = QApplication::primaryScreen()) {
        const QRect area = schermo->geometry();
        // Centres the window: on a screen of 1920 by 1080 at the origin, a window of 520 by 260
        // goes to 700, 410.
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }

    using namespace importa;
    impostacartella(cartella);
    // With a destination company to offer, the window is ready. Combo7 is not filled here: its
    // years wait for a choice in Combo6.
    if (elencaaziendedestinazione(Combo6)) return;
    // Nothing to import into: only the way out.
    for (QWidget* w : std::initializer_list<QWidget*>{text250, Command10, Combo8, Combo2, Combo6,
                                                      Combo7, Command1})
        w->setEnabled(false);
    // The other controls have just been disabled and can no longer take the focus.
    Command2->setFocus();
}

bool FormSibling::eventFilter(QObject* oggetto, QEvent* evento) {
    if (oggetto != text250 || evento->type() != QEvent::FocusOut)
        return QWidget::eventFilter(oggetto, evento);
    // Left for another program, a menu or a message, the box is not left. Left for "Sfoglia" or
    // "Termina" by a click or by its key (the picker or the question then takes the focus), a
    // half-typed folder is no folder confirmed; left by Tab, whatever comes next, it is.
    const Qt::FocusReason motivo = static_cast<QFocusEvent*>(evento)->reason();
    if (motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason) return false;
    // Qt has already recorded the new focus widget when it delivers FocusOut, so this tells where
    // the focus is going.
    const QWidget* verso = QApplication::focusWidget();
    const bool mirato = motivo == Qt::MouseFocusReason || motivo == Qt::ShortcutFocusReason;
    if (mirato && (verso == Command10 || verso == Command2)) return false;
    confermacartella();
    // Returning false lets the text box handle the event too, or it would go on as if it still had
    // the focus.
    return false;
}

// Enter and the loss of focus both end here. Comparing with the folder last read keeps the second
// of the two from reading it again and resetting the lists.
void FormSibling::confermacartella() {
    if (text250->text() != letta_) leggicartella();
}

// The handle on the destination companies is shared and stays open as long as the window lives. It
// is set to zero so that no later code uses a closed handle.
FormSibling::~FormSibling() {
    VmxClose(importa::hdataz);
    importa::hdataz = 0;
}

// Adds the final slash when it is missing: "C:/Dati" gives "C:/Dati/". Callers can then append a
// name directly.
QString FormSibling::radice() const {
    QString r = letta_;
    if (!r.endsWith(QLatin1Char('/'))) r += QLatin1Char('/');
    return r;
}

void FormSibling::sfoglia() {
    using namespace importa;
    SCANN2 picker(this);
    if (primadiscegliere) primadiscegliere(&picker);
    // A cancelled picker changes nothing: the folder and both lists stay as they were.
    if (picker.exec() != QDialog::Accepted || cartellascelta.isEmpty()) return;
    text250->setText(cartellascelta);
    // Called directly, not through confermacartella, so choosing the same folder again reads it
    // afresh.
    leggicartella();
}

void FormSibling::leggicartella() {
    using namespace importa;
    // Set before anything else because radice() builds the path from it. A folder that lists no
    // company is remembered too, so leaving the box again does not repeat the message.
    letta_ = text250->text();
    Combo8->clear();
    Combo2->clear();
    // Both lists are already empty here, so a blank folder leaves no companies of the previous one
    // to choose from.
    if (letta_.trimmed().isEmpty()) return;
    int32_t hdatazorigine = 0;
    // A folder of no company lists nothing and says so: another can be chosen.
    const bool elencate = elencaaziendecartella(
        radice(), hdatazorigine, Combo8,
        QStringLiteral("nessuna azienda di Tarvo Contabilità Semplificata da importare: "
                       "scegliere la cartella d'installazione del programma."));
    // Closed before the answer is tested, so that both outcomes release the handle.
    VmxClose(hdatazorigine);
    if (!elencate) return;
    Combo8->setCurrentIndex(0);
    // Setting the index in code does not send activated, so the years of the first company are
    // listed by this call.
    anniorigine();
}

// Opens the source's company archive just long enough to turn the chosen name into its code, and
// closes it before listing the years. If the archive cannot be opened or the name gives no code,
// the list of years stays empty.
void FormSibling::anniorigine() {
    using namespace importa;
    if (Combo8->currentText().isEmpty()) return;
    Combo2->clear();
    int32_t hdatazorigine = 0;
    statoarchivio = apri(radice() + QStringLiteral("dataz"), hdatazorigine);
    mostraerrorearchivio(2, 3, 113);
    if (statoarchivio != 0) return;
    const QString codice = codicedinome(hdatazorigine, Combo8->currentText());
    VmxClose(hdatazorigine);
    if (!codice.isEmpty()) elencaanni(radice(), codice, Combo2);
}

void FormSibling::annidestinazione() {
    using namespace importa;
    if (Combo6->currentText().isEmpty()) return;
    Combo7->clear();
    // Uses the shared handle that is already open, so unlike the source side there is nothing to
    // open or close here.
    const QString codice = codicedinome(hdataz, Combo6->currentText());
    if (!codice.isEmpty()) elencaanni(cartelladati, codice, Combo7);
}

// Checks the four choices in the order they appear in the window and stops at the first one
// missing. Both company names must give a code before the password is asked, and nothing is copied
// until it is accepted.
void FormSibling::importaanagrafiche() {
    using namespace importa;
    // The importa:: prefix is needed because the lambda has the same name as the function it
    // calls. It returns nothing, which lets the checks below refuse and leave in one statement.
    const auto rifiuta = [](const char* testo) { importa::rifiuta(QString::fromUtf8(testo)); };
    if (Combo8->currentText().isEmpty()) return rifiuta("Non è stata selezionata l'azienda");
    if (Combo2->currentText().isEmpty()) return rifiuta("Non è stato selezionato l'anno");
    if (Combo6->currentText().isEmpty()) return rifiuta("Non è stata selezionata l'azienda");
    if (Combo7->currentText().isEmpty()) return rifiuta("Non è stato selezionato l'anno");
    const QString destinazione = codicedinome(hdataz, Combo6->currentText());
    if (destinazione.isEmpty()) return;
    // The destination reaches the copy through these shared variables, as copiaanagrafiche is
    // given only the source path. They must be set before that call.
    codiceazienda = destinazione;
    annolavoro = Combo7->currentText();
    int32_t hdatazorigine = 0;
    statoarchivio = apri(radice() + QStringLiteral("dataz"), hdatazorigine);
    mostraerrorearchivio(2, 3, 113);
    if (statoarchivio != 0) return;
    const QString origine = codicedinome(hdatazorigine, Combo8->currentText());
    VmxClose(hdatazorigine);
    if (origine.isEmpty()) return;
    if (!passwordaccettata(this)) return;
    // The source folder is root, year, code and "PC" joined: "C:/Dati/", "2024" and "001" give
    // "C:/Dati/2024001PC". A false answer ends the method without the closing message.
    if (!copiaanagrafiche(radice() + Combo2->currentText() + origine + QStringLiteral("PC")))
        return;
    messaggiosistema(QStringLiteral("Importazione terminata"), 64);
}

// exit leaves the event loop without sending the window a close event, so the question in
// closeEvent is not asked a second time.
void FormSibling::termina() {
    if (importa::confermauscita(QStringLiteral("Uscire dal programma?"))) QCoreApplication::exit(0);
}

void FormSibling::closeEvent(QCloseEvent* evento) {
    if (!importa::confermauscita(QStringLiteral("Uscire dal programma?"))) {
        // An ignored close event keeps the window open, and the program goes on running.
        evento->ignore();
        return;
    }
    evento->accept();
    QCoreApplication::exit(0);
}

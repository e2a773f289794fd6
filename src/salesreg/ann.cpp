/*
 * Lists the VAT register rows from a chosen date and opens the window that revises the selected
 * one. Leaving the date box fills the list, while entering it or changing register empties it.
 * "Varia" takes the registration's key from the end of the chosen line, reads that record again
 * and picks the window by its values. The key is left in the shared chiavericerca before a window
 * opens, as the calls that open one do not carry it.
 */
#include "salesreg/ann.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/controlli.h"
#include "common/controllodata.h"
#include "common/date.h"
#include "common/menupopup.h"
#include "common/messaggio.h"
#include "common/rec_iva.h"
#include "common/shared.h"
#include "common/stato.h"
#include "company/preparafinestra.h"
#include "salesreg/mcfv.h"
#include "salesreg/rigaregistrazione.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <memory>

namespace {

// The columns are held by spaces, so Label2 shows them in the fixed-width font; a space added or
// lost moves a heading off its column.
const QString intestazioneacquisti =
    QStringLiteral("Data reg.    Prot. Data fatt.   Descrizione                    Imponibile  "
                   "Cod.iva      Iva");
const QString intestazionevendite =
    QStringLiteral("Data reg.   N.fatt.Data fatt.   Descrizione                   Imponibile  "
                   "Cod.iva      Iva  ");

// A date box left untouched still shows its mask, which counts as empty here: uscitadata then puts
// dataodierna in it instead of checking underscores as a date.
bool vuota(const QString& data) {
    return data.isEmpty() || data == mascheradata || data == QLatin1String("__/__/____");
}

// Shows a revision window modally over the chooser.
template <typename W> void mostrarevisione(QWidget* genitore) {
    // The window may refuse itself while it is being built, and then it is not run. The unique_ptr
    // destroys it on return, so closed windows do not pile up under the parent.
    auto finestra = std::make_unique<W>(genitore);
    if (finestra->rifiutata()) return;
    finestra->exec();
}

} // namespace

ANN::ANN(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ANN"));
    setWindowTitle(QStringLiteral("Revisione/annullamento registrazioni"));

    text1 = creadata(this, "text1");
    text1->setFont(caratterefisso());
    auto* gruppo = new QButtonGroup(this);
    Option1 = creaopzione(gruppo, this, "Option1", QStringLiteral("Acquisti"));
    Option2 = creaopzione(gruppo, this, "Option2", QStringLiteral("Vendite"));
    Label2 = new QLabel(intestazioneacquisti + QStringLiteral("  "), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(caratterefisso());
    Label2->setTextFormat(Qt::PlainText);
    List1 = crealista(this, "List1", 116);
    Label2->setBuddy(List1);
    command1 = creapulsante(this, "command1", QStringLiteral("&Varia"));
    Command2 = creapulsante(this, "Command2", QStringLiteral("&Annulla"));

    auto* griglia = new QGridLayout;
    aggiungiriga(griglia, 0, "Label1", QStringLiteral("Dalla data registraz.:"), text1);
    griglia->addWidget(Option1, 0, 2);
    griglia->addWidget(Option2, 0, 3);
    auto* colonna = new QVBoxLayout(this);
    colonna->addLayout(griglia);
    colonna->addWidget(Label2);
    colonna->addWidget(List1, 1);
    colonna->addLayout(rigapulsanti({command1, Command2}));

    text1->installEventFilter(this);
    installamenumodifica(this);
    installaguida(this, QStringLiteral("ANN"));
    preparafinestra(this, AltoFinestra::Meta);

    connect(Option1, &QRadioButton::clicked, this, [this] {
        // varia chooses the archive by the radio button, so a line left from the other register
        // would be looked up in the wrong one.
        List1->clear();
        Label2->setText(intestazioneacquisti);
    });
    connect(Option2, &QRadioButton::clicked, this, [this] {
        List1->clear();
        Label2->setText(intestazionevendite);
    });
    connect(command1, &QPushButton::clicked, this, &ANN::varia);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);

    text1->setText(dataodierna);
    // setChecked does not emit clicked, so the handler above does not run; Label2 already has the
    // purchase heading. The list stays empty until the date is left.
    Option1->setChecked(true);
}

void ANN::caricaelenco() {
    List1->clear();
    List1->setUpdatesEnabled(false);
    const QString dalla =
        dataaaaammgg(testodata(text1).isEmpty() ? text1->text() : testodata(text1));
    List1->addItems(
        elencoregistrazioni(Option1->isChecked() ? Registro::Acquisti : Registro::Vendite, dalla));
    List1->setUpdatesEnabled(true);
}

void ANN::uscitadata() {
    if (vuota(text1->displayText())) text1->setText(dataodierna);
    QString data = text1->displayText();
    // The check tells the user; the list is filled from the date as typed all the same.
    if (!controlladataanno(data)) text1->setFocus(Qt::OtherFocusReason);
    // Filled after setFocus, because the FocusIn which that call causes in the date box empties
    // the list.
    caricaelenco();
}

void ANN::varia() {
    QListWidgetItem* scelta = List1->currentItem();
    if (!scelta) {
        QApplication::beep();
        return;
    }
    // The last eight characters of a line are the registration's key: "00000123" reads as 123 and
    // goes on, while blanks or words there give 0 and a beep.
    const QString registrazione = scelta->text().right(8);
    if (registrazione.toLongLong() == 0) {
        QApplication::beep();
        return;
    }
    chiavericerca = registrazione;
    if (Option1->isChecked()) {
        apriia();
        RecIa riga;
        QString trovata;
        // A failed open skips the read, and the key found is compared with the one asked for, so
        // riga is used only when it is this registration.
        const bool letta =
            statoarchivio == 0 &&
            leggirecord(hia, 15, vmx::ModeEqual, registrazione, riga, &trovata) == 0 &&
            trovata == registrazione;
        chiudiia();
        if (letta) {
            if (riga.imponibile == 0.0 && riga.importo_indetraibile != 0.0) {
                // It carries its invoice's payment and goes with it.
                QApplication::beep();
                messaggio(QStringLiteral("La registrazione dell'iva indetraibile si revisiona o "
                                         "si elimina insieme alla sua fattura"),
                          48, QString());
                return;
            }
            // senza_conto 0 opens MCFA2, or MCCA2 for a negative total; 1 opens MCFAW2 when the
            // total is not negative. A total of -50 with senza_conto 1 leaves the pointer null and
            // opens nothing.
            const char* finestra = nullptr;
            if (riga.senza_conto == 0.0)
                finestra = riga.totale_documento < 0 ? "MCCA2" : "MCFA2";
            else if (riga.senza_conto == 1.0 && riga.totale_documento >= 0)
                finestra = "MCFAW2";
            if (finestra) riaprifinestra(QString::fromLatin1(finestra));
        }
    } else {
        apriiv();
        RecIv riga;
        QString trovata;
        const bool letta =
            statoarchivio == 0 &&
            leggirecord(hiv, 14, vmx::ModeEqual, registrazione, riga, &trovata) == 0 &&
            trovata == registrazione;
        chiudiiv();
        if (letta) {
            // origine decides: 2 and 1 are refused with a message, 0 opens a revision chosen by
            // the sign of the total, and another value opens nothing.
            if (riga.origine == 2.0) {
                messaggio(QStringLiteral("La registrazione è stata effettuata con emissione "
                                         "documento, non può essere eliminata con questa funzione"),
                          48, QString());
                return;
            }
            if (riga.origine == 1.0) {
                // The self-invoice goes with the purchase that wrote it.
                QApplication::beep();
                messaggio(QStringLiteral("L'autofattura si revisiona o si elimina insieme alla "
                                         "registrazione di acquisto che l'ha generata"),
                          48, QString());
                return;
            }
            if (riga.origine == 0.0) {
                if (riga.totale_documento < 0)
                    mostrarevisione<mccv2>(this);
                else
                    mostrarevisione<mcfv2>(this);
            }
        }
    }
    // The revision may have changed or removed the row, so the list is read again. The refusals
    // above return before this, as nothing has changed.
    caricaelenco();
}

bool ANN::eventFilter(QObject* oggetto, QEvent* evento) {
    if (oggetto == text1) {
        if (evento->type() == QEvent::FocusIn) List1->clear();
        // Opening the box's menu or switching window is not leaving the date, so uscitadata does
        // not run for them.
        if (evento->type() == QEvent::FocusOut &&
            static_cast<QFocusEvent*>(evento)->reason() != Qt::PopupFocusReason &&
            static_cast<QFocusEvent*>(evento)->reason() != Qt::ActiveWindowFocusReason)
            uscitadata();
    }
    return QDialog::eventFilter(oggetto, evento);
}

void ANN::keyPressEvent(QKeyEvent* evento) {
    // Esc closes nothing here; Enter moves on, and presses the button that has the focus.
    if (evento->key() == Qt::Key_Escape) return;
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        // The return after this keeps the key from QDialog, which would press its default button.
        if (auto* pulsante = qobject_cast<QPushButton*>(focusWidget()))
            pulsante->click();
        else
            focusNextChild();
        return;
    }
    QDialog::keyPressEvent(evento);
}

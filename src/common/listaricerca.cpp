/*
 * Carries a lookup from a text box to a modal list and back. ricercadacasella puts the typed text
 * in chiavericerca, calls the function that shows the list and writes the outcome into the box.
 * The list answers through the shared risultatoricerca, not through a return value. A derived
 * dialog calls riempi before exec, because riempi empties the old answer and stores the message
 * for an empty list.
 */
#include "common/listaricerca.h"

#include "common/chiusura.h"
#include "common/messaggio.h"
#include "common/shared.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QVBoxLayout>

// Pairs are replaced from left to right: "Rossi && C." becomes "Rossi & C.", and a single "&"
// stays.
QString rispostaricerca(const QString& riga) {
    QString risposta = riga;
    return risposta.replace(QLatin1String("&&"), QLatin1String("&"));
}

void ricercadacasella(QLineEdit* casella, const std::function<bool()>& mostra) {
    if (inchiusura(casella)) return;
    // mostra may run a dialog's event loop, in which the box can be destroyed; the guarded pointer
    // then turns null and the final write is skipped.
    const QPointer<QLineEdit> guardia(casella);
    const QString prima = casella->text();
    chiavericerca = prima;
    casella->clear();
    bool elencata = false;
    {
        const AttesaAnnidata attesa;
        elencata = mostra();
    }
    // A list closed with Esc still counts as shown, so the box ends up empty rather than with its
    // earlier text.
    if (guardia) guardia->setText(elencata ? risultatoricerca : prima);
}

ListaRicerca::ListaRicerca(const char* nome, const QString& titolo, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QString::fromLatin1(nome));
    setWindowTitle(titolo);
    setModal(true);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    QFont carattere(QStringLiteral("Courier New"));
    carattere.setStyleHint(QFont::TypeWriter);
    List1->setFont(carattere);
    disposizione_ = new QVBoxLayout(this);
    disposizione_->setContentsMargins(0, 0, 0, 0);
    disposizione_->addWidget(List1);
    resize(420, 300);
    // The keys reach the list before the dialog, so Enter and Esc have to be caught here.
    List1->installEventFilter(this);
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { scegli(); });
}

QString messaggioricercavuota(const QString& voce, const QString& dove, const QString& testo) {
    // Past the last name typed, the archive may still hold some before it.
    if (testo.trimmed().isEmpty()) return QStringLiteral("Non c'è ancora %1: %2.").arg(voce, dove);
    // The three-argument form of arg fills the markers in one pass, so a "%2" typed by the user is
    // not taken for a marker.
    return QStringLiteral("In ordine alfabetico dopo \"%1\" non c'è %2: %3.")
        .arg(testo.trimmed(), voce, dove);
}

int ListaRicerca::exec() {
    if (List1->count() == 0 && !vuota_.isEmpty()) {
        risultatoricerca.clear();
        messaggio(vuota_, 64, QStringLiteral("Ricerca"));
        return Rejected;
    }
    return QDialog::exec();
}

bool ListaRicerca::elencata() const {
    // This is the opposite of the test in exec and has to change with it: an empty list without a
    // message is shown, and so counts as listed.
    return List1->count() > 0 || vuota_.isEmpty();
}

void ListaRicerca::riempi(const QStringList& righe, const QString& vuota) {
    vuota_ = vuota;
    // Closing the window by its title bar sets no answer, so the lookup relies on this being empty
    // already.
    risultatoricerca.clear();
    List1->addItems(righe);
    if (List1->count() > 0) List1->setCurrentRow(0);
}

void ListaRicerca::scegli() {
    QListWidgetItem* riga = List1->currentItem();
    risultatoricerca = riga ? rispostaricerca(riga->text()) : QString();
    accept();
}

bool ListaRicerca::eventFilter(QObject* oggetto, QEvent* evento) {
    if (oggetto == List1 && evento->type() == QEvent::KeyPress) {
        const int tasto = static_cast<QKeyEvent*>(evento)->key();
        if (tasto == Qt::Key_Return || tasto == Qt::Key_Enter) {
            scegli();
            return true;
        }
        if (tasto == Qt::Key_Escape) {
            risultatoricerca.clear();
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(oggetto, evento);
}

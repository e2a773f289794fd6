#include "tastiera.h"

#include "common/messaggio.h"

#include <QTest>

namespace annata {

namespace {

QStringList elenco;

void eventi() {
    QApplication::processEvents();
    QApplication::processEvents();
}

} // namespace

void guasto(const QString& dove, const QString& cosa) {
    elenco << dove + QStringLiteral(": ") + cosa;
}

const QStringList& guasti() {
    return elenco;
}

void mostra(QWidget* finestra) {
    finestra->show();
    finestra->activateWindow();
    if (!QTest::qWaitForWindowActive(finestra))
        guasto(finestra->objectName(), QStringLiteral("la finestra non diventa attiva"));
    eventi();
}

void scrivi(QLineEdit* casella, const QString& testo) {
    casella->setFocus(Qt::TabFocusReason);
    eventi();
    QTest::keyClick(casella, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(casella, Qt::Key_Backspace);
    QTest::keyClicks(casella, testo);
    QTest::keyClick(casella, Qt::Key_Tab);
    eventi();
}

void scrivi(QWidget* finestra, const QString& nome, const QString& testo) {
    auto* casella = finestra->findChild<QLineEdit*>(nome);
    if (!casella) {
        guasto(nome, QStringLiteral("casella mancante"));
        return;
    }
    scrivi(casella, testo);
}

bool clicca(QListWidget* lista, const QString& contiene) {
    for (int i = 0; i < lista->count(); ++i) {
        QListWidgetItem* riga = lista->item(i);
        if (!riga->text().contains(contiene)) continue;
        lista->setFocus(Qt::MouseFocusReason);
        lista->scrollToItem(riga);
        eventi();
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {},
                          lista->visualItemRect(riga).center());
        eventi();
        return true;
    }
    return false;
}

void nessunmessaggio(const QString& dove, const QStringList& attesi) {
    const QStringList mostrati = messaggiotest::prendi();
    for (const QString& m : mostrati)
        if (!attesi.contains(m)) guasto(dove, QStringLiteral("messaggio inatteso \"%1\"").arg(m));
}

} // namespace annata

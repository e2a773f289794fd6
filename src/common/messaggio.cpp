/*
 * Puts a message to the user through one installed presenter, with the question and the answer in
 * shared variables, while avvisosistema opens a Qt message box directly. With the test hook active
 * neither opens a window: both record the message in gancio, and messaggio also takes its answer
 * from the queue there. attiva empties that state, so answers are queued after it and before the
 * message that uses them.
 */
#include "common/messaggio.h"

#include "common/chiusura.h"
#include "common/shared.h"

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>

namespace {

PresentatoreMessaggio presentatore;

struct Risposta {
    int16_t risposta;
    std::function<void()> mentre;
};

struct Gancio {
    bool attivo = false;
    std::deque<Risposta> risposte;
    std::vector<messaggiotest::Mostrato> mostrati;
} gancio;

} // namespace

void impostapresentatoremessaggio(PresentatoreMessaggio p) {
    presentatore = std::move(p);
}

int16_t messaggio(const QString& testo, int16_t stile, const QString& titolo) {
    // Cleared first, so that a presenter that sets no answer, or an empty test queue, gives 0 and
    // not the previous message's answer.
    messaggiorisposta = RispostaNessuna;
    messaggiotesto = testo;
    messaggiostile = stile;
    messaggiotitolo = titolo;
    const AttesaAnnidata attesa;
    if (gancio.attivo) {
        QApplication::beep();
        gancio.mostrati.push_back({testo, stile, titolo});
        if (gancio.risposte.empty()) return messaggiorisposta;
        // The answer leaves the queue before its action runs: a message raised by that action
        // takes the next one.
        Risposta r = std::move(gancio.risposte.front());
        gancio.risposte.pop_front();
        if (r.mentre) {
            // As the message's window does: its own event loop runs what comes meanwhile, and
            // once more over what that posted, before the answer.
            QEventLoop ciclo;
            QTimer::singleShot(0, &ciclo, [&] {
                r.mentre();
                QTimer::singleShot(0, &ciclo, [&ciclo] {
                    QCoreApplication::sendPostedEvents();
                    ciclo.quit();
                });
            });
            ciclo.exec();
        }
        // Set after the loop, because a message raised inside it overwrites messaggiorisposta.
        messaggiorisposta = r.risposta;
        return messaggiorisposta;
    }
    // A window that cannot be shown answers 0.
    if (presentatore) presentatore();
    return messaggiorisposta;
}

void avvisosistema(const QString& testo) {
    if (gancio.attivo) {
        gancio.mostrati.push_back({testo, 48, titoloprogramma});
        return;
    }
    const AttesaAnnidata attesa;
    QMessageBox box(QMessageBox::Warning, titoloprogramma, testo, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

namespace messaggiotest {

void attiva() {
    gancio = Gancio{};
    gancio.attivo = true;
}
void disattiva() {
    gancio = Gancio{};
}
void accoda(int16_t risposta, std::function<void()> mentre) {
    gancio.risposte.push_back({risposta, std::move(mentre)});
}
const std::vector<Mostrato>& mostrati() {
    return gancio.mostrati;
}
void pulisci() {
    gancio.mostrati.clear();
}

QStringList testi() {
    QStringList t;
    for (const Mostrato& m : mostrati())
        t.append(m.testo);
    return t;
}

QStringList prendi() {
    // The texts are copied before pulisci empties the list they come from.
    QStringList t = testi();
    pulisci();
    return t;
}

} // namespace messaggiotest

#include "common/messaggio.h"

#include "common/shared.h"

#include <QApplication>
#include <QMessageBox>

namespace {

PresentatoreMessaggio presentatore;

struct Gancio {
    bool attivo = false;
    std::deque<int16_t> risposte;
    std::vector<messaggiotest::Mostrato> mostrati;
} gancio;

} // namespace

void impostapresentatoremessaggio(PresentatoreMessaggio p) {
    presentatore = std::move(p);
}

int16_t messaggio(const QString& testo, int16_t stile, const QString& titolo) {
    messaggiorisposta = RispostaNessuna;
    messaggiotesto = testo;
    messaggiostile = stile;
    messaggiotitolo = titolo;
    if (gancio.attivo) {
        QApplication::beep();
        gancio.mostrati.push_back({testo, stile, titolo});
        if (!gancio.risposte.empty()) {
            messaggiorisposta = gancio.risposte.front();
            gancio.risposte.pop_front();
        }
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
void accoda(int16_t risposta) {
    gancio.risposte.push_back(risposta);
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
    QStringList t = testi();
    pulisci();
    return t;
}

} // namespace messaggiotest

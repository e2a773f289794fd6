/*
 * Shows the message boxes and sounds the beeps, or, in test mode, records them and answers from a
 * queue. One flag, attivo, chooses between the two paths on each call. The record, the queue and
 * the beep count are shared by the whole program and are emptied whenever test mode is switched on
 * or off, so results must be read before it ends.
 */
#include "importarchivi/messaggi.h"

#include <QApplication>
#include <QMessageBox>
#include <deque>

namespace importa {
namespace {

bool attivo = false;
std::vector<messaggitest::Mostrato> registro;
std::deque<int16_t> risposte;
int beepsuonati = 0;

} // namespace

void beep() {
    if (attivo) {
        ++beepsuonati;
        return;
    }
    QApplication::beep();
}

// The pair is replaced before the lone carriage return, or "\r\n" would become two line breaks:
// "a\r\nb\rc" gives three lines.
int16_t messaggiosistema(const QString& scritto, int16_t stile, const QString& titolo) {
    // Archive reports and the readers' errors may break their lines with a carriage return,
    // which the box would show as it is.
    const QString testo = QString(scritto)
                              .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                              .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QString titolovero = titolo.isEmpty() ? titoloprogramma : titolo;
    // The low four bits choose the buttons and the next four the icon: 292 is 256 + 32 + 4, a
    // question with Yes and No, while 48 leaves 0 here and gets a single OK.
    const bool domanda = (stile & 0x0F) == 4;
    if (attivo) {
        registro.push_back({testo, stile, titolovero});
        // Only questions consume the queue, so a test queues no answer for a plain OK box.
        if (!domanda) return RispostaOk;
        if (risposte.empty()) return RispostaNo;
        const int16_t r = risposte.front();
        risposte.pop_front();
        return r;
    }
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(titolovero);
    box.setText(testo);
    switch (stile & 0xF0) {
    case 16:
        box.setIcon(QMessageBox::Critical);
        break;
    case 32:
        box.setIcon(QMessageBox::Question);
        break;
    case 48:
        box.setIcon(QMessageBox::Warning);
        break;
    case 64:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    if (domanda) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::No);
        // Closing the box or pressing Escape therefore counts as No.
        box.setEscapeButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes ? RispostaSi : RispostaNo;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return RispostaOk;
}

namespace messaggitest {

void attiva() {
    attivo = true;
    pulisci();
}
void disattiva() {
    attivo = false;
    pulisci();
}
void accoda(int16_t risposta) {
    risposte.push_back(risposta);
}
// A live reference: later boxes are added to it and pulisci empties it.
const std::vector<Mostrato>& mostrati() {
    return registro;
}
QStringList testi() {
    QStringList t;
    for (const auto& m : registro)
        t << m.testo;
    return t;
}
int beep() {
    return beepsuonati;
}
void pulisci() {
    registro.clear();
    risposte.clear();
    beepsuonati = 0;
}

} // namespace messaggitest
} // namespace importa

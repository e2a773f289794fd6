/*
 * Polls on the calling thread, sleeping between tries, until the answer is free or the user
 * declines to wait.
 */
#include "common/attesa.h"

#include "common/messaggio.h"

#include <QElapsedTimer>
#include <QThread>

int16_t attendialtrui(const std::function<int16_t()>& prova,
                      const std::function<bool(int16_t)>& altrui, const QString& domanda,
                      int pausams, int attesams) {
    QElapsedTimer tempo;
    tempo.start();
    for (;;) {
        const int16_t stato = prova();
        if (!altrui(stato)) return stato;
        if (tempo.elapsed() >= attesams) {
            if (messaggio(domanda, 36, QString()) != RispostaSi) return stato;
            // Restarted only after the reply, so the time the question stayed open does not count
            // towards the next attesams.
            tempo.restart();
        }
        QThread::msleep(static_cast<unsigned long>(pausams));
    }
}

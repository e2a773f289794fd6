/*
 * Takes and releases the "conto" lock on the archive open in hpr, polling while another holder has
 * it. Each result goes to the shared statoarchivio, so "pr" must be open first and a caller must
 * test an earlier status before calling.
 */
#include "importarchivi/contatore.h"

#include "engine/vmx.h"
#include "importarchivi/messaggi.h"
#include "importarchivi/prx1.h"

#include <QElapsedTimer>
#include <QThread>

namespace importa {
namespace {

int pausa = 100;
int attesa = 10000;

} // namespace

void impostaattesaconto(int pausams, int attesams) {
    pausa = pausams;
    attesa = attesams;
}

bool bloccaconto() {
    QElapsedTimer tempo;
    tempo.start();
    for (;;) {
        statoarchivio = VmxLock(hpr, "conto");
        if (statoarchivio == 0) return true;
        if (statoarchivio != vmx::Locked) return false;
        // With the defaults, about a hundred attempts pass before the question; a Yes starts
        // another full wait.
        if (tempo.elapsed() >= attesa) {
            if (messaggiosistema(QStringLiteral("Il contatore dei conti è in uso da un'altra "
                                                "postazione. Attendere ancora?"),
                                 292) != RispostaSi)
                return false;
            tempo.restart();
        }
        QThread::msleep(static_cast<unsigned long>(pausa));
    }
}

void sbloccaconto() {
    statoarchivio = VmxUnlock(hpr, "conto");
}

} // namespace importa

/*
 * Takes the program through its exit. esci asks for confirmation when more than one window is
 * counted, then runs ricordabackup, chiudisessione and terminaprogramma in that order.
 * ricordabackup compares the date in the file named by filebackup with dataodierna, so the shared
 * folder, year and company code must still be those of the session.
 */
#include "mainwindow/uscita.h"

#include "common/archivi.h"
#include "common/filesicuro.h"
#include "common/messaggio.h"
#include "common/rec_installazione.h"
#include "common/rec_param.h"
#include "common/shared.h"
#include "common/stato.h"
#include "mainwindow/MDIForm1.h"
#include "mainwindow/fineprogramma.h"
#include "mainwindow/finestre.h"

#include <QApplication>
#include <QDate>
#include <QFile>

namespace {

// The two forms are tried in turn; when neither matches, the returned date is invalid, which the
// caller tests with isValid.
QDate leggidata(const QString& testo) {
    const QString t = testo.trimmed();
    for (const char* formato : {"dd/MM/yyyy", "d/M/yyyy"}) {
        const QDate data = QDate::fromString(t, QLatin1String(formato));
        if (data.isValid()) return data;
    }
    return {};
}

void mostrabackup() {
    MDIForm1* principale = MDIForm1::istanza();
    mostrafinestra(QStringLiteral("BACK1"), principale ? principale->area : nullptr, principale);
}

// The reminder stands over the whole main window.
void ingrandisci() {
    if (MDIForm1* principale = MDIForm1::istanza()) {
        principale->showMaximized();
        principale->repaint();
    }
    QCoreApplication::processEvents();
}

} // namespace

QString filebackup() {
    return cartelladati + annolavoro + codiceazienda + QStringLiteral("BK.DAT");
}

std::optional<int> giornidalbackup(QString* riga) {
    QFile file(filebackup());
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QString letta = QString::fromUtf8(file.readLine());
    // readLine keeps the line end, which would otherwise land in the middle of the question.
    while (letta.endsWith(QLatin1Char('\n')) || letta.endsWith(QLatin1Char('\r')))
        letta.chop(1);
    if (riga) *riga = letta;
    const QDate backup = leggidata(letta);
    const QDate oggi = leggidata(dataodierna);
    if (!backup.isValid() || !oggi.isValid()) return std::nullopt;
    return static_cast<int>(backup.daysTo(oggi));
}

void ricordabackup() {
    QString riga;
    // With pg_giorni_backup at 7, a backup of 5 March is passed over on 11 March (6 days) and
    // asked about on the 12th (7 days).
    const std::optional<int> giorni = giornidalbackup(&riga);
    QString domanda;
    if (!giorni) {
        domanda = QStringLiteral("Il backup degli archivi non è stato mai effettuato.") +
                  QStringLiteral(" Effettuarlo ora?");
    } else if (*giorni >= letturaparam.pg_giorni_backup) {
        domanda = QStringLiteral("L'ultimo backup degli archivi è stato effettuato il ") + riga +
                  QStringLiteral(". Effettuarlo ora?");
    } else {
        return;
    }
    ingrandisci();
    if (messaggio(domanda, 36, QStringLiteral("Attenzione")) == RispostaSi) mostrabackup();
}

void chiudisessione() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The name written to "www" below is read from letturadataz after chiudidataz, so the close
    // has to leave that record filled.
    chiudidataz(85);
    chiudiciva(86);
    chiudict(87);
    chiudipc(88);
    chiudipr(89);
    // A folder that cannot be written leaves the file as it was.
    salvacontenuto(cartelladati + QStringLiteral("www"),
                   letturadataz.ragione_sociale.toUtf8() + "\r\n");
    QApplication::restoreOverrideCursor();
}

void esci() {
    if (contafinestre() > 1) {
        QApplication::beep();
        if (messaggio(QStringLiteral("Le finestre non risultano tutte chiuse. Terminare Tarvo"),
                      292, QStringLiteral("Tarvo")) != RispostaSi)
            return;
    }
    // From here the exit goes on whatever the answer: a no to the backup only skips it.
    ricordabackup();
    chiudisessione();
    terminaprogramma();
}

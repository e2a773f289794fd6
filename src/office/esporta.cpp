#include "office/esporta.h"

#include "common/archivi.h"
#include "common/guida.h"
#include "common/rec_param.h"
#include "common/shared.h"
#include "office/Foglio.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>

namespace {

// The export folder, made when missing; empty when it cannot be.
QString cartellaesportazione() {
    const QString cartella = cartelladati + QStringLiteral("Temp/");
    return QDir().mkpath(cartella) ? cartella : QString();
}

bool scrivi(Foglio* foglio, const QString& percorso) {
    return foglio->scrivifile(percorso);
}

// The spreadsheet program of the parameters, or the desktop's own for the file when none is set.
bool apriconfoglioelettronico(const QString& percorso) {
    const QString programma = letturaparam.pg_percorso_excel;
    if (programma.isEmpty()) return apridocumento(percorso);
    return avviaprogramma(programma, {QDir::toNativeSeparators(percorso)});
}

} // namespace

QString nomefilefoglio(const QString& nome) {
    QString risultato;
    for (const QChar ch : nome.trimmed()) {
        const bool tenuto = ch.isLetter() || ch.isDigit() || ch == u'_' || ch == u'-' || ch == u'.';
        risultato += tenuto ? ch : QChar(u'_');
    }
    if (risultato.isEmpty() || risultato == u"." || risultato == u"..")
        return QStringLiteral("Foglio1");
    return risultato;
}

void nascondifoglio() {
    QWidget* finestra = caricafoglio()->cornice();
    finestra->setWindowState(Qt::WindowMinimized);
    finestra->setVisible(false);
    QCoreApplication::processEvents();
}

void esportaelencoexcel() {
    Foglio* foglio = caricafoglio();
    const QString cartella = cartellaesportazione();
    const QString percorso = cartella + QStringLiteral("Foglio1.xlsx");
    if (cartella.isEmpty() || !scrivi(foglio, percorso) || !apriconfoglioelettronico(percorso)) {
        // The list stays in the built-in window.
        QWidget* finestra = foglio->cornice();
        finestra->setWindowState(Qt::WindowNoState);
        finestra->setVisible(true);
        return;
    }
    scaricafoglio();
}

void esportafoglioexcel() {
    Foglio* foglio = foglioaperto();
    if (!foglio) return;
    // A failed step does not stop the next: the spreadsheet program reports a missing file.
    const QString cartella = cartelladati + QStringLiteral("Temp/");
    QDir().mkpath(cartella);
    const QString percorso =
        cartella + nomefilefoglio(foglio->text1->text()) + QStringLiteral(".xlsx");
    scrivi(foglio, percorso);
    apriconfoglioelettronico(percorso);
}

/*
 * Holds the steps of the program's start. avvio puts the splash on screen, then creates the main
 * window and hands its carica the program folder, the update library's entry point and the splash.
 * The other functions are separate steps that work on shared settings such as cartelladati,
 * letturaparam and caratterestampa, which must be filled before the step that reads them.
 */
#include "mainwindow/avvio.h"

#include "common/archivi.h"
#include "common/messaggio.h"
#include "common/parametristampa.h"
#include "common/rec_param.h"
#include "common/shared.h"
#include "company/parametri.h"
#include "mainwindow/MDIForm1.h"
#include "mainwindow/Splash.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLibrary>

namespace {

const QByteArray codiceprodotto = QByteArrayLiteral("QM5208");

// Metric-compatible stand-ins of "Courier New" that the font system may substitute for it.
const QStringList sostitutiCourier = {QStringLiteral("Liberation Mono"), QStringLiteral("Cousine")};

// QFontInfo names the font really used for the request: if "Courier New" comes out as "Liberation
// Mono" the answer is true, if it comes out as an unrelated font it is false.
bool couriersostituito() {
    QFont carattere(QStringLiteral("Courier New"));
    const QString famiglia = QFontInfo(carattere).family();
    return sostitutiCourier.contains(famiglia);
}

} // namespace

QString cartellaprogramma() {
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

QString leggicartelladati(const QString& programma) {
    const QString cartella = cartellarr(programma);
    return cartella.isEmpty() ? programma : cartella;
}

void creacartelle() {
    // mkdir makes one level at a time, so "CU2015" must stand before "CU2015/Dati". The names are
    // joined straight to cartelladati, which therefore has to end with "/".
    const char* const cartelle[] = {"Temp", "Immagini", "Spesometro", "CU2015", "CU2015/Dati"};
    QDir dati;
    for (const char* c : cartelle)
        dati.mkdir(cartelladati + QString::fromLatin1(c));
}

QString leggiversionewindows() {
    // The names distinguish the older system's versions; every other platform is "Failed".
    return QStringLiteral("Failed");
}

void impostastampa() {
    impostaparametristampa(letturaparam);
    impostacostanti();
    nomeanagrafica.clear();
}

QStringList caratteristampante() {
    QStringList caratteri = QFontDatabase::families();
    if (!caratteri.contains(QStringLiteral("Courier New")) && couriersostituito())
        caratteri << QStringLiteral("Courier New");
    return caratteri;
}

void controllacaratterestampa(const QStringList& caratteri) {
    if (caratteri.contains(caratterestampa, Qt::CaseSensitive)) return;
    if (caratteri.contains(QStringLiteral("Courier New"), Qt::CaseSensitive)) {
        caratterestampa = QStringLiteral("Courier New");
        return;
    }
    messaggio(QStringLiteral("Prima di effettuare una stampa selezionare il carattere di stampa"),
              64, QStringLiteral("ATTENZIONE"));
}

ChiamataAggiornamento libreriaaggiornamento() {
    using Funzione = int32_t (*)(int32_t, int32_t, const char*, const char*, const char*);
    // By name only: the system's library paths, never the program or data folder.
    static QLibrary libreria(QStringLiteral("DravelLU"));
    if (!libreria.isLoaded() && !libreria.load()) return {};
    // resolve gives an untyped pointer and nothing checks the cast, so Funzione must match the
    // library's entry point exactly.
    auto funzione = reinterpret_cast<Funzione>(libreria.resolve("DravelLiveUpdateEx"));
    if (!funzione) return {};
    return [funzione](int32_t istanza, int32_t modo, const QByteArray& prodotto,
                      const QByteArray& titolo, const QByteArray& cartella) {
        return funzione(istanza, modo, prodotto.constData(), titolo.constData(),
                        cartella.constData());
    };
}

// The library is called twice with the same product, title and folder. The first call, with 0 and
// 0, asks; a result other than 1 ends the check without a message. The second, made after a "SI",
// passes this process's id. The folder goes without its final "/", so "/opt/x/" is sent as
// "/opt/x".
void controllaaggiornamento(const ChiamataAggiornamento& chiamata, const QString& cartella) {
    if (!chiamata) return;
    const QByteArray titolo = titoloprogramma.toLocal8Bit();
    QString senzabarra = cartella;
    if (senzabarra.endsWith(QLatin1Char('/'))) senzabarra.chop(1);
    const QByteArray programma = QFile::encodeName(senzabarra);
    if (chiamata(0, 0, codiceprodotto, titolo, programma) != 1) return;
    const int16_t risposta = messaggio(
        QStringLiteral("E' disponibile un aggiornamento del programma. Scaricare "
                       "l'aggiornamento? (Se si sceglie di scaricare l'aggiornamento si deve "
                       "chiudere il programma)"),
        36, QString());
    if (risposta != RispostaSi) return;
    const auto istanza = static_cast<int32_t>(QCoreApplication::applicationPid());
    chiamata(istanza, -1, codiceprodotto, titolo, programma);
}

void avvio() {
    auto* splash = new Splash;
    splash->show();
    // The splash is painted and pending events handled at once, because carica runs next without a
    // return to the event loop in between.
    splash->repaint();
    QCoreApplication::processEvents();
    // The main window lives until the program ends.
    auto* principale = new MDIForm1;
    principale->carica({cartellaprogramma(), libreriaaggiornamento(), splash});
}

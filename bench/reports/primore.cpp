// primore CARTELLA programma|grezzo: the RE summary of the year as the first report of a fresh
// process, over a folder that riempianno filled: "programma" opens the company as the company
// choice does and composes the summary (raccogliquadrore and its pages), "grezzo" computes it
// through plain SQLite (riepilogogrezzo.h). It prints the thread's CPU time and the wall time
// of that alone, in milliseconds; then, untimed, the program's summary is compared with the
// baseline's (a difference fails the run). primore.sh runs it for the sizes, process after
// process.
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/rec_installazione.h"
#include "common/shared.h"
#include "riepilogogrezzo.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <ctime>
#include <exception>
#include <optional>

namespace {

double millisecondi(clockid_t orologio) {
    timespec t{};
    clock_gettime(orologio, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The company-year of the folder, as the program has it after the company choice; its file's
// name.
QString aprianno(const QString& cartella) {
    const QStringList anni = QDir(cartella).entryList({QStringLiteral("2026??.db")});
    check(anni.size() == 1, "one company-year in the folder");
    cartelladati = cartella;
    annolavoro = QStringLiteral("2026");
    codiceazienda = anni.front().mid(4, 2);
    dataodierna = QStringLiteral("16/12/2026");
    impostacostanti();
    riempiquadrore();
    apridataz(0);
    apriciva(0);
    check(leggirecord(hdataz, 0, vmx::ModeEqual, codiceazienda, letturadataz) == 0, "dataz");
    apripc(0);
    return anni.front();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList argomenti = app.arguments();
    if (argomenti.size() != 3 ||
        (argomenti[2] != QLatin1String("programma") && argomenti[2] != QLatin1String("grezzo"))) {
        std::fprintf(stderr, "uso: primore CARTELLA programma|grezzo\n");
        return 2;
    }
    const QString dal = QStringLiteral("20260101"), al = QStringLiteral("20261231");
    try {
        // The baseline's connection is open before the timing, as the program's is.
        const Grezzo g(aprianno(QDir(argomenti[1]).absolutePath() + u'/'));
        const bool programma = argomenti[2] == QLatin1String("programma");
        std::optional<DatiQuadroRE> dati;
        std::optional<SommeRE> somme;
        const double cpu = millisecondi(CLOCK_THREAD_CPUTIME_ID);
        const double muro = millisecondi(CLOCK_MONOTONIC);
        if (programma) {
            dati = raccogliquadrore(dal, al);
            const auto pagine =
                paginequadrore(*dati, {dataodierna, "01/01/2026", "31/12/2026"}, true, 60);
            check(!pagine.empty(), "pages");
        } else {
            somme = riepilogogrezzo(g, dal, al);
        }
        const double tempocpu = millisecondi(CLOCK_THREAD_CPUTIME_ID) - cpu;
        const double tempomuro = millisecondi(CLOCK_MONOTONIC) - muro;
        if (!dati) dati = raccogliquadrore(dal, al);
        if (!somme) somme = riepilogogrezzo(g, dal, al);
        confronta(*dati, *somme);
        std::printf("%.2f %.2f\n", tempocpu, tempomuro);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "primore: fallito al passo \"%s\"\n", e.what());
        return 1;
    }
    return 0;
}

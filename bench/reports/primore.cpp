// primore CARTELLA programma|grezzo [REPORT]: a report as the first of a fresh process, over a
// folder that riempianno filled. "programma" opens the company as the company choice does and
// computes the report as its window does, "grezzo" computes it through plain SQLite. REPORT is
// riepilogo, the RE summary of the year (raccogliquadrore and its pages, riepilogogrezzo.h; the
// default), pagamenti or incassi, the cash book's period list of the payments of 1-14 March or
// of the collections of 1-7 March (vociperiodo, elencogrezzo.h), or vendite or acquisti, the
// sales or purchase VAT register of March (registrigrezzo.h). It prints the thread's CPU time and
// the wall time of that alone, in milliseconds; then, untimed, the program's result is compared
// with the baseline's (a difference fails the run). primore.sh runs it for the sizes, process
// after process.
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/rec_installazione.h"
#include "common/shared.h"
#include "elencogrezzo.h"
#include "registrigrezzo.h"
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
    const QString rapporto = argomenti.size() == 4 ? argomenti[3] : QStringLiteral("riepilogo");
    const QStringList rapporti{QStringLiteral("riepilogo"), QStringLiteral("pagamenti"),
                               QStringLiteral("incassi"), QStringLiteral("vendite"),
                               QStringLiteral("acquisti")};
    if ((argomenti.size() != 3 && argomenti.size() != 4) ||
        (argomenti[2] != QLatin1String("programma") && argomenti[2] != QLatin1String("grezzo")) ||
        !rapporti.contains(rapporto)) {
        std::fprintf(stderr, "uso: primore CARTELLA programma|grezzo "
                             "[riepilogo|pagamenti|incassi|vendite|acquisti]\n");
        return 2;
    }
    const QString dal = QStringLiteral("20260101"), al = QStringLiteral("20261231");
    try {
        // The baseline's connections are open before the timing, as the program's are.
        const Grezzo g(aprianno(QDir(argomenti[1]).absolutePath() + u'/'));
        const Grezzo installazione(QStringLiteral("installazione.db"));
        const bool programma = argomenti[2] == QLatin1String("programma");
        double tempocpu = 0, tempomuro = 0;
        // Times the side asked for alone, then computes the other untimed and compares the two.
        const auto confrontati = [&](auto&& delprogramma, auto&& grezzo, auto&& confronto) {
            std::optional<decltype(delprogramma())> fatto;
            std::optional<decltype(grezzo())> atteso;
            const double cpu = millisecondi(CLOCK_THREAD_CPUTIME_ID);
            const double muro = millisecondi(CLOCK_MONOTONIC);
            if (programma)
                fatto = delprogramma();
            else
                atteso = grezzo();
            tempocpu = millisecondi(CLOCK_THREAD_CPUTIME_ID) - cpu;
            tempomuro = millisecondi(CLOCK_MONOTONIC) - muro;
            if (!fatto) fatto = delprogramma();
            if (!atteso) atteso = grezzo();
            confronto(*fatto, *atteso);
        };
        if (rapporto == QLatin1String("riepilogo")) {
            confrontati(
                [&] {
                    DatiQuadroRE dati = raccogliquadrore(dal, al);
                    const auto pagine =
                        paginequadrore(dati, {dataodierna, "01/01/2026", "31/12/2026"}, true, 60);
                    check(!pagine.empty(), "pages");
                    return dati;
                },
                [&] { return riepilogogrezzo(g, dal, al); }, confronta);
        } else if (rapporto == QLatin1String("vendite") || rapporto == QLatin1String("acquisti")) {
            const bool vendite = rapporto == QLatin1String("vendite");
            OpzioniRegistro o;
            o.mese = 3;
            confrontati(
                [&] {
                    return vendite ? componiregistrovendite(o, 60) : componiregistroacquisti(o, 60);
                },
                [&] {
                    return vendite ? registrogrezzo(g, installazione)
                                   : acquistigrezzo(g, installazione);
                },
                confrontaregistro);
        } else {
            const bool incassi = rapporto == QLatin1String("incassi");
            const char* finoal = incassi ? "20260307" : "20260314";
            confrontati(
                [&] {
                    return vociperiodo(QStringLiteral("20260301"), QString::fromLatin1(finoal),
                                       incassi)
                        .value();
                },
                [&] { return vocigrezze(g, "20260301", finoal, incassi); },
                [](const auto& voci, const auto& attese) {
                    check(stessevoci(voci, attese), "period entries");
                });
        }
        std::printf("%.2f %.2f\n", tempocpu, tempomuro);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "primore: fallito al passo \"%s\"\n", e.what());
        return 1;
    }
    return 0;
}

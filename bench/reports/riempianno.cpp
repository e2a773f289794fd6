// riempianno CARTELLA [N]: a real installation in CARTELLA with one company, "Studio di
// prova", made by the program's own procedures, and its year 2026 filled as the reports'
// benchmarks fill theirs (annoprova.h, N rows, 10,000 when not given). CARTELLA is then a
// program folder to try the reports in by hand: copy tarvo9prof there and start it. A folder
// that already holds an installation is refused, so that a second run adds no second company.
#include "../support/azienda.h"
#include "../support/cartella.h"
#include "annoprova.h"
#include "common/archivi.h"
#include "common/shared.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {

void riempi(const QString& cartella, int n) {
    aziendaprova(cartella, QStringLiteral("Studio di prova"));
    apripp();
    apriiv();
    apriia();
    {
        vmx::Transaction riempimento({hpc, hpp, hiv, hia});
        check(riempimento.status() == 0, "begin");
        scriviannoprova(n);
        check(riempimento.commit() == 0, "commit");
    }
    chiudiia();
    chiudiiv();
    chiudipp();
    std::printf("azienda %s, anno 2026: %d righe vendite, %d acquisti, %d clienti, %d "
                "fornitori\n",
                qPrintable(codiceazienda), n, n / 2, kClienti, kFornitori);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "uso: riempianno CARTELLA [N]\n");
        return 2;
    }
    const int n = argc == 3 ? std::atoi(argv[2]) : 10000;
    if (n < 20) {
        std::fprintf(stderr, "N deve essere almeno 20\n");
        return 2;
    }
    const QString cartella = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + u'/';
    if (!QDir().mkpath(cartella)) {
        std::fprintf(stderr, "non posso creare %s\n", qPrintable(cartella));
        return 1;
    }
    if (QFileInfo::exists(cartella + QStringLiteral("installazione.db"))) {
        std::fprintf(stderr, "%s contiene già un'installazione\n", qPrintable(cartella));
        return 1;
    }
    QElapsedTimer tempo;
    tempo.start();
    try {
        riempi(cartella, n);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "riempianno: fallito al passo \"%s\"\n", e.what());
        return 1;
    }
    std::printf("%s in %.1f s\n", qPrintable(cartella), tempo.elapsed() / 1000.0);
    return 0;
}

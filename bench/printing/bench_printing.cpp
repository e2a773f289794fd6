// A 10,000-line list report in the standard frame: its composition on the page surface, and
// its PDF. Both are given in pages per second.
#include "../support/principale.h"
#include "common/archivi.h"
#include "common/rec_installazione.h"
#include "common/rec_param.h"
#include "common/shared.h"
#include "printing/disegno.h"
#include "printing/rapporto.h"
#include "printing/superficie.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Both benchmarks set the print globals through impostazioni and compose the same heading and
// account lines on a Superficie. Composizione times that composition, while Pdf composes once
// beforehand and times only the writing of the file. Pages are summed over the iterations and
// reported as a rate.
constexpr int kRighe = 10000;

// The settings are globals, so each benchmark calls this before composing and does not depend on
// which ran first.
void impostazioni() {
    dataodierna = QStringLiteral("16/12/2026");
    letturadataz.ragione_sociale = QStringLiteral("STUDIO ASSOCIATO ROSSI E BIANCHI");
    marginesinistro = marginealto = QStringLiteral("15mm");
    caratterestampa = QStringLiteral("Courier New");
    dimensionecarattere = 10;
    righepagina = 65;
    letturaparam.pg_orientamento = 0;
}

const SchemaRapporto& schema() {
    static const SchemaRapporto s = [] {
        SchemaRapporto r;
        r.titolo = QStringLiteral("PIANO DEI CONTI");
        r.lunghezzariga = 88;
        r.spaziprimatitolo = 22;
        r.spazidopotitolo = 28;
        r.colonne = QStringLiteral("Mastro Conto Descrizione                              Saldo");
        return r;
    }();
    return s;
}

// Account lines as a report builds them: fixed widths padded with blanks.
const QStringList& corpo() {
    // Built on the first call and shared afterwards. A negative width pads on the right and a
    // positive one on the left, so each line has 75 characters; i = 123 ends in "861,23".
    static const QStringList righe = [] {
        QStringList r;
        r.reserve(kRighe);
        for (int i = 0; i < kRighe; ++i)
            r << QStringLiteral("00001  %1  %2  %3")
                     .arg(i % 100000, 5, 10, QLatin1Char('0'))
                     .arg(QStringLiteral("Cliente numero %1").arg(i), -45)
                     .arg(QStringLiteral("%1,%2")
                              .arg(i * 7 % 100000)
                              .arg(i % 100, 2, 10, QLatin1Char('0')),
                          14);
        return r;
    }();
    return righe;
}

void Composizione(benchmark::State& state) {
    impostazioni();
    int pagine = 0;
    for (auto _ : state) {
        // A new surface for each pass, so numeropagine counts the pages of one report only.
        Superficie superficie;
        componirapporto(superficie, schema(), corpo(), true);
        pagine += superficie.numeropagine();
        benchmark::DoNotOptimize(superficie.documento().pagine.data());
    }
    state.counters["pagine"] = pagine / static_cast<double>(state.iterations());
    // kIsRate divides the total by the elapsed time, which UseRealTime below makes wall-clock
    // time.
    state.counters["pagine/s"] = benchmark::Counter(pagine, benchmark::Counter::kIsRate);
}

void Pdf(benchmark::State& state) {
    impostazioni();
    Superficie superficie;
    componirapporto(superficie, schema(), corpo(), true);
    QTemporaryDir cartella;
    // Every iteration writes to this same path; the temporary folder is removed when the function
    // ends.
    const QString file = cartella.filePath(QStringLiteral("rapporto.pdf"));
    int pagine = 0;
    for (auto _ : state) {
        if (!scrivipdf(file, superficie.documento())) state.SkipWithError("PDF non scritto");
        pagine += superficie.numeropagine();
    }
    // The document does not change between iterations, so its page count needs no averaging as in
    // Composizione.
    state.counters["pagine"] = superficie.numeropagine();
    state.counters["pagine/s"] = benchmark::Counter(pagine, benchmark::Counter::kIsRate);
}

BENCHMARK(Composizione)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Pdf)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // Qt's fonts need a QGuiApplication; a QCoreApplication would not be enough.
    return mainqt<QGuiApplication>(argc, argv);
}

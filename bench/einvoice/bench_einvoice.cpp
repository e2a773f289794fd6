// The invoice file of 200 lines with a 3.5 MB attachment, about the most that keeps the file
// within the exchange system's 5 MB (checks, bytes and the atomic save)
// beside its baseline in the same run: the same attachment encoded in base64 and written with
// one write to a file in the same folder.
#include "../support/insiemi.h"
#include "../support/principale.h"
#include "common/messaggio.h"
#include "common/shared.h"
#include "einvoice/daticedente.h"
#include "einvoice/filexml.h"
#include "einvoice/salvataggi.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <stdexcept>

namespace {

// Times two pairs: the invoice's XML file against a base64 encoding and write of its attachment
// alone, and the saving of the invoice's set of files through insiemi::salva against
// insiemi::salvaprima. Each benchmark makes its own Cartella first, which sets the global folder,
// company and year that the program's functions work from, and writes the attachment. The object
// has to live as long as the benchmark, because its temporary folder is removed with it. fattura()
// supplies the same invoice to both pairs.
struct Cartella {
    Cartella() {
        // Members are initialised before the constructor's body, so dir already exists here
        // although it is declared last.
        cartelladati = dir.path() + QLatin1Char('/');
        codiceazienda = QStringLiteral("AB");
        annolavoro = QStringLiteral("2024");
        messaggiotest::attiva();
        creacartellefatturepa();
        // 3,670,016 bytes, which base64 turns into 4,893,356 characters, four for every three
        // bytes. The buffer may start uninitialised because the loop below writes each byte.
        QByteArray dati(7 * 512 * 1024, Qt::Uninitialized);
        // A fixed seed gives the same attachment in each run and in each of the four benchmarks.
        QRandomGenerator g(5);
        for (char& c : dati)
            c = static_cast<char>(g.bounded(256));
        // The file is closed, and so flushed, when f goes out of scope at the end of the
        // constructor, before a benchmark reads it.
        QFile f(allegato());
        f.open(QIODevice::WriteOnly);
        f.write(dati);
    }
    QString allegato() const { return cartelladati + QStringLiteral("allegato.pdf"); }
    QTemporaryDir dir;
};

StatoFattura fattura(const QString& allegato) {
    // The values are texts in Italian form: a decimal comma, and dates as day/month/year.
    StatoFattura s;
    s.text2 = QStringLiteral("01404480202");
    s.Text900 = s.text2;
    s.text3 = QStringLiteral("Studio Tecnico Rossi");
    s.Text4a = QStringLiteral("Via Dante 3");
    s.text4 = QStringLiteral("47121");
    s.text5 = QStringLiteral("Forlì");
    s.Text1n = QStringLiteral("7");
    s.Text210 = QStringLiteral("15/03/2024");
    s.Text200 = QStringLiteral("00595000217");
    s.Text201 = QStringLiteral("Comune di Forlì");
    s.Text202 = QStringLiteral("Piazza Saffi 8");
    s.Text203 = QStringLiteral("47121");
    s.Text204 = QStringLiteral("Forlì");
    s.Text250 = QStringLiteral("UFABCD");
    s.Check750 = true;
    s.Text750 = allegato;
    s.Text751 = QStringLiteral("allegato.pdf");
    s.Text752 = QStringLiteral("PDF");
    // The 200 lines of 10,00 have to agree with the totals below: 2000,00 taxable, 440,00 of tax
    // at 22 percent, 2440,00 in all. Change the count and those change with it.
    for (int i = 0; i < 200; ++i)
        s.XPLV4.push_back({QStringLiteral("Prestazione n. %1 à è ì").arg(i + 1), QString(),
                           QStringLiteral("1,00"), QStringLiteral("10,00"), QString(),
                           QStringLiteral("10,00"), QStringLiteral("22,00"), QString(), QString(),
                           QString(), QString(), QString(), QString(), QString(), QString(),
                           QString()});
    s.XPLV6 = {{QStringLiteral("22,00"), QString(), QString(), QStringLiteral("2000,00"),
                QStringLiteral("440,00"), QString(), QString()}};
    s.XPLV7 = {{QStringLiteral("MP05 bonifico"), QString(), QString(), QString(), QString(),
                QStringLiteral("2000,00"), QString(), QString(), QString(), QString(), QString(),
                QStringLiteral("IT60X0542811101000000123456"), QString(), QString(), QString(),
                QString(), QString(), QString()}};
    s.Text960 = QStringLiteral("2000,00");
    s.Text961 = QStringLiteral("440,00");
    s.Text966 = QStringLiteral("2440,00");
    s.Text990 = QStringLiteral("7");
    return s;
}

void verificasalvataggio(bool riuscito) {
    if (!riuscito) throw std::runtime_error("salvataggio");
}

void Fattura(benchmark::State& state) {
    const Cartella cartella;
    const StatoFattura base = fattura(cartella.allegato());
    for (auto _ : state) {
        // Each pass works on its own copy, so whatever generafilexml does to it cannot reach the
        // next. The copying is inside the time measured.
        StatoFattura s = base;
        if (generafilexml(s) != EsitoXml::Scritto) state.SkipWithError("file non scritto");
        messaggiotest::pulisci();
    }
}

void FatturaBase(benchmark::State& state) {
    const Cartella cartella;
    for (auto _ : state) {
        // The attachment is read from the disk again at each pass, so the baseline carries the
        // cost of reading it as well as encoding it.
        QFile in(cartella.allegato());
        in.open(QIODevice::ReadOnly);
        const QByteArray codice = in.readAll().toBase64();
        // Opening with WriteOnly empties the file of the previous pass. A plain QFile neither
        // syncs to the disk nor replaces the file atomically, so this is a floor rather than an
        // equal.
        QFile out(cartellafatture() + QStringLiteral("/base.xml"));
        if (!out.open(QIODevice::WriteOnly) || out.write(codice) != codice.size())
            state.SkipWithError("file non scritto");
    }
}

// The twelve files of the saved invoice, as its "Salva" writes them.
insiemi::Insieme salvataggio(const Cartella& cartella) {
    messaggiotest::pulisci();
    // The program saves the invoice once, and the files are then read back as pairs of path and
    // bytes. The benchmarks get finished contents, with no invoice to build while they are timed.
    verificasalvataggio(salvadatifattura(fattura(cartella.allegato())));
    insiemi::Insieme file;
    // 000007 is the invoice's number, the 7 of Text1n, padded to six digits; the two have to
    // change together.
    for (const QString& n : nomisalvataggio(QStringLiteral("000007"))) {
        const QString percorso = cartellasalvataggi() + QLatin1Char('/') + n;
        QFile f(percorso);
        f.open(QIODevice::ReadOnly);
        file.emplace_back(percorso, f.readAll());
    }
    return file;
}

void SalvaFattura(benchmark::State& state) {
    const Cartella cartella;
    // The argument is evaluated before the call, so preparing the set is not timed. The paths in
    // it lie inside cartella.
    insiemi::salva(state, salvataggio(cartella));
}

void SalvaFatturaPrima(benchmark::State& state) {
    const Cartella cartella;
    // The set is prepared in the same way as for SalvaFattura, so the way of writing is what
    // differs.
    insiemi::salvaprima(state, salvataggio(cartella), insiemi::primaqsavefile);
}

// The number of passes is left to the library. The first pair is reported in milliseconds, the
// second in microseconds.
BENCHMARK(Fattura)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FatturaBase)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SalvaFattura)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(SalvaFatturaPrima)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return mainqt(argc, argv);
}

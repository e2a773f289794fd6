// The communication file and its printout, each beside its baseline in the same run: the file
// of 100,000 invoices issued and 20,000 received against the same number of ready-made records
// written through the same file class; the printout of 5,000 detail records against the same
// texts placed at the same positions directly on the surface.
#include "../support/principale.h"
#include "common/messaggio.h"
#include "common/shared.h"
#include "printing/modello.h"
#include "printing/superficie.h"
#include "vatfile/comunicazione.h"
#include "vatfile/stampacomunicazione.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// These values end up in the file whose digest is checked below: changing one means a new
// impronta.
DatiComunicazione dichiarante() {
    DatiComunicazione d;
    d.text1 = QStringLiteral("MRTNTN23M02D969P");
    d.text2 = QStringLiteral("01404480202");
    d.text1xx = QStringLiteral("691000");
    d.Text9a = QStringLiteral("0612345678");
    d.Option1 = false;
    d.text500 = QStringLiteral("MARTINI");
    d.text501 = QStringLiteral("ANTONIO");
    d.Combo500 = QStringLiteral("M");
    d.text502 = QStringLiteral("02/08/1923");
    d.text503 = QStringLiteral("GENOVA");
    d.text504 = QStringLiteral("GE");
    d.text10 = QStringLiteral("2015");
    return d;
}

// Rows depend only on their index, so each run gives the same bytes. Row 7 has number 7 and
// amounts 1007 and 227, and is one of the rows, every seventh from 0, that carry a last cell.
RigheElenco emesse(int n) {
    RigheElenco r;
    r.reserve(n);
    for (int i = 0; i < n; ++i)
        r.push_back({QStringLiteral("Cliente %1").arg(i), QStringLiteral("00618280499"), QString(),
                     QStringLiteral("05/03/2015"), QString::number(i), QString::number(1000 + i),
                     QString::number(220 + i), QString(), QString(),
                     i % 7 == 0 ? QStringLiteral("C - Altri veicoli") : QString()});
    return r;
}

// Seven cells against the ten of the issued rows, in a different order. Every fifth row from 0
// carries the "X", 4,000 of 20,000.
RigheElenco ricevute(int n) {
    RigheElenco r;
    r.reserve(n);
    for (int i = 0; i < n; ++i)
        r.push_back({QStringLiteral("Fornitore %1").arg(i), QStringLiteral("00618280499"),
                     QStringLiteral("10/01/2015"), QString::number(500 + i),
                     QString::number(110 + i), QString(),
                     i % 5 == 0 ? QStringLiteral("X") : QString()});
    return r;
}

// Points the program at a temporary folder and turns on the message hook. It must be the first
// local of a benchmark, because the paths of the file depend on cartelladati, and must outlive the
// use of the file: the folder goes with it.
struct Cartella {
    Cartella() {
        cartelladati = dir.path() + QLatin1Char('/');
        messaggiotest::attiva();
    }
    QTemporaryDir dir;
};

// The digest of the file these data give, taken from the writer whose bytes the tests check,
// before it was made faster: a writer that changes one byte stops the run before it is timed.
constexpr char impronta[] = "7da5edc0b95b33892a1eb858b2eb8ee7bd001e691ca28dee11a2864f960e48d8";

// A file that cannot be opened reads as empty, which then fails the digest comparison in
// Scrittura.
QByteArray letto(const QString& percorso) {
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Scrittura(benchmark::State& state) {
    const Cartella cartella;
    DatiComunicazione d = dichiarante();
    d.XPLV1 = emesse(100000);
    d.FXPLV1 = ricevute(20000);
    // An untimed write comes first, to check the result before any round is measured.
    const QByteArray scritto = letto(generacomunicazione(d));
    const QByteArray hash = QCryptographicHash::hash(scritto, QCryptographicHash::Sha256).toHex();
    // Two checks: the file on disk has the known digest, and the bytes built in memory by
    // scrivicomunicazione equal it. The second matters to ScritturaBase, which takes its records
    // from memory.
    if (hash != impronta || scritto != scrivicomunicazione(d)) {
        state.SkipWithError(("file diverso, " + hash).constData());
        return;
    }
    // The hook is cleared after the check and after each round, so messages do not carry over from
    // one write to the next.
    messaggiotest::pulisci();
    for (auto _ : state) {
        if (generacomunicazione(d).isEmpty()) state.SkipWithError("file non scritto");
        messaggiotest::pulisci();
    }
}

void ScritturaBase(benchmark::State& state) {
    const Cartella cartella;
    DatiComunicazione d = dichiarante();
    d.XPLV1 = emesse(100000);
    d.FXPLV1 = ricevute(20000);
    const QByteArray file = scrivicomunicazione(d);
    std::vector<QByteArray> record;
    // Cuts the finished bytes into records of 1,900, starting at 0, 1900, 3800 and so on. The
    // copies are made before the loop, so only the writing is timed.
    for (qsizetype i = 0; i < file.size(); i += 1900)
        record.push_back(file.mid(i, 1900));
    // The folder is new and generacomunicazione has not run in it, and QSaveFile does not create
    // missing folders.
    QDir().mkpath(cartellacomunicazione());
    for (auto _ : state) {
        QSaveFile f(percorsocomunicazione(d));
        if (!f.open(QIODevice::WriteOnly)) state.SkipWithError("file non aperto");
        for (const QByteArray& r : record)
            f.write(r);
        if (!f.commit()) state.SkipWithError("file non scritto");
    }
    state.counters["record"] = static_cast<double>(record.size());
}

// The unused parameter makes the caller have a Cartella alive, without which the file would be
// written wherever cartelladati last pointed.
QString filestampa(const Cartella&) {
    DatiComunicazione d = dichiarante();
    d.XPLV1 = emesse(30000);
    return generacomunicazione(d);
}

void Stampa(benchmark::State& state) {
    const Cartella cartella;
    const QString percorso = filestampa(cartella);
    int pagine = 0;
    for (auto _ : state) {
        // A new surface each round, so pages do not add up over the rounds and the count kept is
        // that of one printout.
        Superficie s;
        if (componicomunicazione(s, percorso, true) != EsitoStampa::Composto)
            state.SkipWithError("stampa non composta");
        pagine = s.numeropagine();
        benchmark::DoNotOptimize(s.documento().pagine.data());
    }
    state.counters["pagine"] = pagine;
}

// The same pictures and texts at the same places, straight onto the surface.
void StampaBase(benchmark::State& state) {
    const Cartella cartella;
    Superficie composta;
    // The real printout is composed once, untimed, and taken apart below into pictures and texts.
    componicomunicazione(composta, filestampa(cartella), true);
    struct Testo {
        QString x, y, testo;
    };
    std::vector<std::pair<QImage, std::vector<Testo>>> pagine;
    for (const Pagina& p : composta.documento().pagine) {
        pagine.emplace_back();
        for (const ElementoPagina& e : p.elementi) {
            // One picture is kept for each page; were there more, the last would stay.
            if (const auto* i = std::get_if<ImmaginePagina>(&e)) pagine.back().first = i->immagine;
            // Positions are turned back into the text form the surface takes, 56.7 units to a
            // millimetre, rounded to whole millimetres: 1134 becomes "20mm".
            if (const auto* t = std::get_if<TestoPagina>(&e))
                pagine.back().second.push_back(
                    {QString::number(std::lround(t->x / 56.7)) + QStringLiteral("mm"),
                     QString::number(std::lround(t->y / 56.7)) + QStringLiteral("mm"), t->testo});
        }
    }
    for (auto _ : state) {
        Superficie s;
        iniziamodello(s, QStringLiteral("Comunicazione Operazioni IVA"), true);
        for (size_t i = 0; i < pagine.size(); ++i) {
            // The first page is already there after iniziamodello, so only later ones are added.
            if (i > 0) s.nuovapagina();
            disegnapaginamodello(s, pagine[i].first);
            for (const Testo& t : pagine[i].second) {
                s.impostaposizione(t.x, t.y);
                s.scrivitesto(t.testo);
            }
        }
        s.chiudidocumento();
        benchmark::DoNotOptimize(s.documento().pagine.data());
    }
    // To be compared with the "pagine" of Stampa: equal counts show that both did the same pages.
    state.counters["pagine"] = static_cast<double>(pagine.size());
}

// Real time, because waiting for the disk does not show in processor time.
BENCHMARK(Scrittura)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ScritturaBase)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Stampa)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(StampaBase)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // Pages need fonts and images but no widgets, so QGuiApplication is enough.
    return mainqt<QGuiApplication>(argc, argv);
}

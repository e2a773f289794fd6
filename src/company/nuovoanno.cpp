/*
 * Opens the accounting year after the working one for the current company. aprinuovoanno makes the
 * checks, asks for confirmation and runs one Apertura, which creates the archives, opens the six
 * it fills and writes their records in a single transaction. The steps talk through shared state:
 * the engine's result goes into statoarchivio, records are read into the lettura buffers and
 * written from the scrittura buffers. Handles such as hpr and hpc belong to the working year,
 * those named nuovo to the next one. The first failing step stops the rest, and the run then
 * removes what it created.
 */
#include "company/nuovoanno.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/contatori.h"
#include "common/copiaannosuccessivo.h"
#include "common/copiarecord.h"
#include "common/date.h"
#include "common/errori.h"
#include "common/messaggio.h"
#include "common/rec_cassa.h"
#include "common/rec_catalogo.h"
#include "common/rec_conti.h"
#include "common/rec_iva.h"
#include "common/shared.h"

#include <QApplication>
#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Names of archives of a later year could never be chosen.
constexpr int ultimoanno = 2050;

// The next year's archives in creation order, with the position of the creation's report.
// "ct" is not among them: it is made last, inside the transaction.
struct ArchivioAnno {
    // The code is the end of the archive's name, after folder, year and company; the position is
    // the number handed to the error report if the creation fails.
    const char* codice;
    int16_t posizione;
};

constexpr ArchivioAnno archivianno[] = {
    {"pc", 662},   {"iv", 663}, {"ia", 664}, {"pp", 664}, {"ic", 665},
    {"tt", 666},   {"xx", 666}, {"cc", 678}, {"cx", 679}, {"ra", 2340},
    {"kra", 2340}, {"si", 873}, {"sd", 679}, {"sf", 681}, {"pr", 885},
};

// The archives whose records go across (copiapianoconti, copiaconti, copiascadenze).
constexpr const char* riportati[] = {"pc", "cc", "sd", "sf"};

// The tables above against the catalogue, once.
void verificatabelle() {
    static const bool verificate = [] {
        // "ct" is added by hand because creamarcatore creates it outside the table. A new archive
        // of the year needs its row in archivianno, or in riportati too when its records are
        // carried over.
        std::vector<const char*> codici{"ct"};
        for (const auto& a : archivianno)
            codici.push_back(a.codice);
        verificatabella(PerNuovoAnno, codici);
        verificatabella(PerRiportoAnno, riportati);
        return true;
    }();
    (void)verificate;
}

// Where a counter's first value comes from: nothing, the working year's value plus 10, the working
// year's value as it is, or a text. scrivicontatori has one case for each, and the two "PiuDieci"
// share theirs.
enum class Valore { Zero, ContoPiuDieci, IvPiuDieci, Ba, Versione };

struct ContatoreAnno {
    QString nome;
    Valore valore;
    int16_t posizione;
};

// The 73 counters of the next year, in the order they are written.
std::vector<ContatoreAnno> contatorianno() {
    std::vector<ContatoreAnno> c;
    auto zero = [&c](const QString& nome, int posizione) {
        c.push_back({nome, Valore::Zero, static_cast<int16_t>(posizione)});
    };
    const char* const primi[] = {"of", "co", "bp", "bv", "fp", "or", "bc", "rr", "mc", "mm", "ia"};
    // The positions run with the index: "of" reports at 887 and "ia", the eleventh, at 897. The
    // numbered groups below start at 1, so "fv1" is 914 and "fv9" is 922.
    for (int i = 0; i < 11; ++i)
        zero(QString::fromLatin1(primi[i]), 887 + i);
    zero(QStringLiteral("ic"), 899);
    zero(QStringLiteral("pp"), 899);
    c.push_back({QStringLiteral("conto"), Valore::ContoPiuDieci, 901});
    c.push_back({QStringLiteral("iv"), Valore::IvPiuDieci, 901});
    zero(QStringLiteral("dati"), 902);
    zero(QStringLiteral("xx"), 903);
    zero(QStringLiteral("yy"), 904);
    zero(QStringLiteral("scaclird"), 905); // rewritten once the client due dates are carried
    zero(QStringLiteral("scaclitr"), 906);
    zero(QStringLiteral("agente"), 907);
    zero(QStringLiteral("scafornrd"), 908); // rewritten after the supplier due dates
    zero(QStringLiteral("giornale"), 909);
    zero(QStringLiteral("mp"), 3200);
    zero(QStringLiteral("mcc"), 3200);
    c.push_back({QStringLiteral("ba"), Valore::Ba, 9139});
    zero(QStringLiteral("mra"), 7690);
    for (int i = 1; i <= 9; ++i)
        zero(QStringLiteral("fv%1").arg(i), 913 + i);
    for (int i = 1; i <= 9; ++i)
        zero(QStringLiteral("prot%1").arg(i), 922 + i);
    for (int i = 1; i <= 9; ++i)
        zero(QStringLiteral("co%1").arg(i), 2440 + i);
    for (int i = 1; i <= 9; ++i)
        zero(QStringLiteral("regiv%1").arg(i), 931 + i);
    for (int i = 1; i <= 9; ++i)
        zero(QStringLiteral("regia%1").arg(i), 940 + i);
    // Its write has no report of its own; a failure is reported where the counters end.
    c.push_back({QStringLiteral("versione"), Valore::Versione, 950});
    return c;
}

// Existence is judged by opening: true means that the archive opened with passwordarchivio. It is
// closed at once, so the caller holds no handle.
bool esiste(const QString& nome) {
    int32_t handle = 0;
    if (apriarchivio(nome, handle, passwordarchivio) != 0) return false;
    VmxClose(handle);
    return true;
}

// The error report of the last engine call; true when it succeeded.
bool riuscito(int16_t operazione, int16_t archivio, int16_t posizione) {
    // Looks at nothing but statoarchivio, so the result of the call to be judged must be assigned
    // to it just before.
    erroriarchivio(operazione, archivio, posizione);
    return statoarchivio == 0;
}

// One run of the operation. Archives are created first, each on its own; every record, and
// then the marker "ct" with its record, go into one transaction of the next year's database,
// which the engine extends to archives created while it is open. On failure the transaction
// is rolled back and the archives this run created are removed again.
class Apertura {
public:
    // The common start of the names: with year 2025 and a company code of, say, 01, "pc" becomes
    // the data folder followed by "202501pc".
    explicit Apertura(const QString& anno) : prefisso(cartelladati + anno + codiceazienda) {}

    bool esegui() {
        // Each step runs only if the one before it succeeded. The transaction is local to
        // scrivitutto, so it has ended by the time the archives are closed, and they are closed
        // before disfa removes them.
        bool ok = creaarchivi() && apriarchivi() && scrivitutto();
        chiudiarchivi();
        if (!ok) disfa();
        return ok;
    }

private:
    QString nome(const char* codice) const { return prefisso + QString::fromLatin1(codice); }

    bool creaarchivi() {
        verificatabelle();
        for (const auto& a : archivianno) {
            const QString n = nome(a.codice);
            // Asked before the creation, since afterwards the answer would be yes in either case.
            // Only names that were absent enter creati, which keeps disfa away from archives that
            // were there before this run.
            const bool esisteva = esiste(n);
            const DescrittoreArchivio& d = archiviocatalogo(a.codice);
            statoarchivio = creadalcatalogo(d, n);
            if (!riuscito(OpCreazione, d.numero, a.posizione)) return false;
            if (!esisteva) creati.push_back(n);
        }
        return true;
    }

    bool apri(const char* codice, int16_t archivio, int16_t posizione, int32_t& handle) {
        statoarchivio = apriarchivio(nome(codice), handle, passwordarchivio);
        if (!riuscito(OpApertura, archivio, posizione)) return false;
        // Noted only after a successful open, so chiudiarchivi never closes a handle that was not
        // obtained. The pointer refers to a member of this object, which therefore must not be
        // copied or moved while archives are open.
        aperti.push_back(&handle);
        return true;
    }

    bool apriarchivi() {
        // The chain stops at the first archive that does not open; those before it are already in
        // aperti and get closed by esegui.
        return apri("pr", 4, 886, nuovopr) && apri("si", 11, 874, nuovosi) &&
               apri("pc", 1, 951, nuovopc) && apri("cc", 35, 1318, nuovocc) &&
               apri("sd", 17, 2221, nuovosd) && apri("sf", 19, 2226, nuovosf);
    }

    void chiudiarchivi() {
        struct Chiusura {
            int32_t* handle;
            int16_t archivio;
            int16_t posizione; // 0: not reported
        };
        const Chiusura chiusure[] = {{&nuovosi, 11, 876},  {&nuovopc, 1, 954},
                                     {&nuovocc, 35, 0},    {&nuovosd, 17, 2225},
                                     {&nuovosf, 19, 2230}, {&nuovopr, 4, 950}};
        for (const auto& c : chiusure) {
            // After a partial opening some handles are still 0; these are passed over.
            if (std::find(aperti.begin(), aperti.end(), c.handle) == aperti.end()) continue;
            statoarchivio = VmxClose(*c.handle);
            if (c.posizione != 0) erroriarchivio(OpChiusura, c.archivio, c.posizione);
        }
        // Emptied so that a second call would find nothing to close.
        aperti.clear();
    }

    void disfa() {
        // The status of the run is kept across the removals, which are not reported. "ct" is not
        // in the list: it is created inside the transaction and goes with its rollback.
        const int16_t stato = statoarchivio;
        for (auto n = creati.rbegin(); n != creati.rend(); ++n)
            VmxKill(n->toStdString());
        statoarchivio = stato;
    }

    bool scrivitutto() {
        // A return before commit leaves the transaction uncommitted, and its end of scope rolls it
        // back. It is started on the handle of "pr", which apriarchivi has opened by now.
        vmx::Transaction transazione(nuovopr);
        statoarchivio = transazione.status();
        if (!riuscito(OpRegistrazione, 4, 886)) return false;
        // The order matters: scrivicontatori sets "scaclird" and "scafornrd" to 0, and the two due
        // date copies then replace them with their real values. The other way round the zeros
        // would win. The marker comes last, when the records it vouches for have been written.
        if (!scrivisaldi() || !scrivicontatori() || !copiapianoconti() || !copiaconti() ||
            !copiascadenzeclienti() || !copiascadenzefornitori() || !creamarcatore())
            return false;
        statoarchivio = transazione.commit();
        return riuscito(OpRegistrazione, 4, 950);
    }

    bool scrivisaldi() {
        // A single record under key "1" with its default values: the working year's figures are
        // not read.
        scritturasi = RecSi{};
        statoarchivio =
            scrivirecord(nuovosi, QStringLiteral("1"), scritturasi, vmx::PutInsertOrReplace);
        return riuscito(OpRegistrazione, 11, 875);
    }

    bool scrivicontatore(const QString& nomecontatore, int16_t posizione) {
        // Writes whatever scritturapr holds, so the caller fills it first. Replacing must be
        // allowed because "scaclird" and "scafornrd" are written twice in one run.
        statoarchivio = scrivirecord(nuovopr, nomecontatore, scritturapr, vmx::PutInsertOrReplace);
        return riuscito(OpRegistrazione, 4, posizione);
    }

    // A counter of the working year; a failed read stops, so no stale value is written.
    bool leggicontatore(const QString& nomecontatore) {
        statoarchivio = leggirecord(hpr, 0, vmx::ModeEqual, nomecontatore, letturapr);
        return riuscito(OpLettura, 4, 900);
    }

    bool scrivicontatori() {
        for (const auto& c : contatorianno()) {
            // The buffer is shared by the whole list; without the reset a value or text set for
            // one counter would pass to the next.
            scritturapr = RecPr{};
            switch (c.valore) {
            case Valore::Zero:
                break;
            case Valore::ContoPiuDieci:
            case Valore::IvPiuDieci:
                if (!leggicontatore(c.nome)) return false;
                // A working year's "conto" of 120 starts the next year at 130.
                scritturapr.valore = letturapr.valore + 10;
                break;
            case Valore::Ba:
                // A year whose assets were never opened has no "ba": the next starts at 0.
                letturapr.valore = 0;
                statoarchivio = leggirecord(hpr, 0, vmx::ModeEqual, c.nome, letturapr);
                // The missing record is turned into a success before riuscito sees it, otherwise
                // it would be reported and stop the run. Other read errors still do.
                if (statoarchivio == vmx::NotFound) {
                    statoarchivio = 0;
                    letturapr.valore = 0;
                }
                if (!riuscito(OpLettura, 4, c.posizione)) return false;
                scritturapr.valore = letturapr.valore;
                break;
            case Valore::Versione:
                scritturapr.testo = QStringLiteral("9.0.0");
                break;
            }
            if (!scrivicontatore(c.nome, c.posizione)) return false;
        }
        return true;
    }

    bool copiapianoconti() {
        // Back to the start of the archive, as the working year's handle is shared and may stand
        // anywhere.
        VmxBOF(hpc, 0);
        for (;;) {
            QString codice;
            statoarchivio =
                leggirecord(hpc, 0, vmx::ModeNext, QString(), letturapc, nullptr, &codice);
            // The end of the archive shows as NotFound and is the normal way out, so an empty
            // chart of accounts is a success too.
            if (statoarchivio == vmx::NotFound) return true;
            if (!riuscito(OpLettura, 1, 952)) return false;
            scritturapc = RecPc{}; // the fields the copier leaves out start empty
            copiarecordpc();
            // The record keeps its code. A plain insert makes a code that is already there an
            // error and does not overwrite it.
            statoarchivio = scrivirecord(nuovopc, codice, scritturapc, vmx::PutInsert);
            if (!riuscito(OpRegistrazione, 1, 952)) return false;
        }
    }

    // Every account by its code, so that one without a description is carried too.
    bool copiaconti() {
        // Unlike "pc", this archive is opened and closed here. If it does not open there is
        // nothing to close, hence the direct return.
        apricc();
        if (statoarchivio != 0) return false;
        bool ok = true;
        VmxBOF(hcc, 0);
        for (;;) {
            QString codice;
            statoarchivio =
                leggirecord(hcc, 0, vmx::ModeNext, QString(), letturacc, nullptr, &codice);
            if (statoarchivio == vmx::NotFound) break;
            if (!riuscito(OpLettura, 35, 1953)) {
                // The loop is left with break, not return, so that chiudicc is reached on failure
                // as well.
                ok = false;
                break;
            }
            scritturacc = letturacc;
            // The account moves over whole except for these two amounts: one with a saldo of 1500
            // arrives with 0.
            scritturacc.saldo = 0.0;
            scritturacc.rettifica_saldo = 0.0;
            statoarchivio = scrivirecord(nuovocc, codice, scritturacc, vmx::PutInsert);
            if (!riuscito(OpRegistrazione, 35, 1953)) {
                ok = false;
                break;
            }
        }
        // The close may change the shared status; the one that ended the loop is put back for the
        // caller.
        const int16_t stato = statoarchivio;
        chiudicc();
        statoarchivio = stato;
        return ok;
    }

    // The open due dates of one archive under new keys from 1, then the archive's counter at
    // their number plus 100.
    template <typename R>
    bool copiascadenze(void (*apri)(), void (*chiudi)(), const int32_t& vecchio, R& lettura,
                       R& scrittura, int32_t nuovo, int16_t archivio, int16_t posizione,
                       const std::function<bool(const R&)>& aperta,
                       const std::function<R(const R&)>& riportata, const QString& contatore,
                       int16_t poscontatore) {
        // The working year's handle comes in as a reference because this call opens the archive
        // behind it: a copy taken when the arguments were passed would be from before the opening.
        // nuovo is open already, so its value is enough.
        apri();
        if (statoarchivio != 0) return false;
        int32_t conteggio = 0;
        bool ok = true;
        VmxBOF(vecchio, 0);
        for (;;) {
            statoarchivio = leggirecord(vecchio, 0, vmx::ModeNext, QString(), lettura);
            if (statoarchivio == vmx::NotFound) break;
            if (!riuscito(OpLettura, archivio, posizione)) {
                ok = false;
                break;
            }
            // Skipped before the count is raised, so the new keys have no gaps: if the second and
            // fifth of five due dates are paid, the other three get keys 1, 2 and 3.
            if (!aperta(lettura)) continue;
            ++conteggio;
            scrittura = riportata(lettura);
            statoarchivio = scrivirecord(nuovo, chiaveotto(conteggio), scrittura, vmx::PutInsert);
            if (!riuscito(OpRegistrazione, archivio, posizione)) {
                ok = false;
                break;
            }
        }
        const int16_t stato = statoarchivio;
        chiudi();
        statoarchivio = stato;
        if (!ok) return false;
        scritturapr = RecPr{};
        // Three records carried give 103, none gives 100.
        scritturapr.valore = conteggio + 100;
        return scrivicontatore(contatore, poscontatore);
    }

    // A client's due date counts as open while its payment date is empty. The count replaces the 0
    // that scrivicontatori gave "scaclird".
    bool copiascadenzeclienti() {
        return copiascadenze<RecSd>(
            aprisd, chiudisd, hsd, letturasd, scritturasd, nuovosd, 17, 2224,
            [](const RecSd& s) { return s.scd_data_pag.isEmpty(); },
            [](const RecSd& s) { return copiariportata(s); }, QStringLiteral("scaclird"), 905);
    }

    // The same copy for suppliers, with the payment date of "sf" as the test and "scafornrd" as
    // the counter.
    bool copiascadenzefornitori() {
        return copiascadenze<RecSf>(
            aprisf, chiudisf, hsf, letturasf, scritturasf, nuovosf, 19, 2229,
            [](const RecSf& s) { return s.sfd_data_pag.isEmpty(); },
            [](const RecSf& s) { return copiariportata(s); }, QStringLiteral("scafornrd"), 955);
    }

    // The year marker, created inside the transaction so that it commits with everything
    // else or not at all. Its handle is closed before the transaction ends either way.
    bool creamarcatore() {
        const QString n = nome("ct");
        statoarchivio = creaarchivio<RecCt>(n);
        if (!riuscito(OpCreazione, 2, 863)) return false;
        // A local handle that is not entered in aperti, so it has to be closed in this method.
        int32_t handle = 0;
        statoarchivio = apriarchivio(n, handle, passwordarchivio);
        if (!riuscito(OpApertura, 2, 864)) return false;
        scritturact = RecCt{};
        scritturact.copie_riportate = QString::fromLatin1(copiesegnate);
        statoarchivio =
            scrivirecord(handle, QStringLiteral("1"), scritturact, vmx::PutInsertOrReplace);
        // Judged before the close, which overwrites statoarchivio. A failed close is reported but
        // does not change the result.
        const bool scritto = riuscito(OpRegistrazione, 2, 865);
        statoarchivio = VmxClose(handle);
        erroriarchivio(OpChiusura, 2, 866);
        return scritto;
    }

    QString prefisso;
    // Archives that this run brought into being, in creation order; disfa goes through them
    // backwards.
    std::vector<QString> creati;
    // The handle members below that are open at the moment.
    std::vector<int32_t*> aperti;
    int32_t nuovopr = 0, nuovosi = 0, nuovopc = 0, nuovocc = 0, nuovosd = 0, nuovosf = 0;
};

} // namespace

EsitoNuovoAnno aprinuovoanno() {
    const QString nuovo = annosuccessivo(annolavoro);
    // From the working year 2050 the next would be 2051, refused before anything is opened or
    // asked.
    if (nuovo.toInt() > ultimoanno) {
        messaggio(QStringLiteral("Non è possibile aprire l'anno contabile %1: l'ultimo anno "
                                 "gestito dal programma è il %2")
                      .arg(nuovo)
                      .arg(ultimoanno),
                  48, QString());
        return EsitoNuovoAnno::AnnoNonGestito;
    }
    // The marker decides, not the other archives: it is committed together with the records, so
    // its presence means that an earlier run was completed.
    if (esiste(cartelladati + nuovo + codiceazienda + QStringLiteral("ct"))) {
        messaggio(QStringLiteral("Archivi già aperti"), 48, QString());
        return EsitoNuovoAnno::GiaAperti;
    }
    if (messaggio(QStringLiteral("Confermare l'operazione?"), 292, QString()) != RispostaSi)
        return EsitoNuovoAnno::Annullato;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = Apertura(nuovo).esegui();
    // Restored before the messages, so that neither is shown under the wait cursor.
    QApplication::restoreOverrideCursor();
    if (!ok) {
        messaggio(QStringLiteral("Apertura archivi nuovo anno non effettuata"), 48, QString());
        return EsitoNuovoAnno::NonEffettuato;
    }
    messaggio(QStringLiteral("Operazione effettuata"), 64, QString());
    return EsitoNuovoAnno::Effettuato;
}

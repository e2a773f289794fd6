/*
 * Creates the archives of a new company and its first year, and writes the records they start
 * with. Two tables drive the work: one gives the archives in creation order, the other the
 * counters of "pr"; each is built on first use and kept until the program ends.
 * creaarchivinuovaazienda walks the first table and, right after creating "ct", "si", "pc", "cc"
 * or "pr", fills it before going on to the next row. Statuses pass through the shared
 * statoarchivio, and a failed step does not stop the sequence.
 */
#include "company/creazionearchivi.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/errori.h"
#include "common/rec_cassa.h"
#include "common/rec_conti.h"
#include "common/rec_iva.h"
#include "common/shared.h"
#include "company/pianopredefinito.h"

#include <vector>

namespace {

// The report position of each archive's creation, in the order of creation ("pr" last: its
// counters are written once everything else exists).
struct PosizioneCreazione {
    const char* codice;
    int16_t posizione;
};

// The row order is the creation order, so moving a row changes what exists when a later archive is
// filled. Positions are not unique: "ia" and "pp" both report at 664, so a position alone does not
// identify the archive.
constexpr PosizioneCreazione posizioni[] = {
    {"ct", 658}, {"pc", 662},  {"iv", 663},  {"ia", 664},   {"pp", 664}, {"ic", 665},
    {"tt", 666}, {"xx", 666},  {"si", 670},  {"sd", 679},   {"sf", 681}, {"cc", 678},
    {"cx", 679}, {"ba", 2339}, {"ra", 2340}, {"kra", 2340}, {"pr", 706},
};

std::vector<ArchivioNuovo> preparatabella() {
    std::vector<ArchivioNuovo> tabella;
    std::vector<const char*> codici;
    for (const auto& p : posizioni) {
        // The catalogue's descriptor fills the base part of ArchivioNuovo and the position its own
        // field, so number and scope come from the catalogue and are not repeated in this table.
        tabella.push_back({archiviocatalogo(p.codice), p.posizione});
        codici.push_back(p.codice);
    }
    verificatabella(PerCreazioneAzienda, codici);
    return tabella;
}

// The rows keep bare pointers to the names and texts, so each must be a literal or something else
// that outlives the table; a name composed in a temporary string would dangle.
std::vector<ContatoreIniziale> preparacontatori() {
    std::vector<ContatoreIniziale> c = {
        {"rr", 0, "", 715},       {"mc", 0, "", 716},       {"mm", 0, "", 717},
        {"ia", 0, "", 718},       {"ic", 0, "", 720},       {"iv", 0, "", 719},
        {"pp", 0, "", 719},       {"conto", 50, "", 721},   {"dati", 0, "", 722},
        {"scaclird", 0, "", 725}, {"scaclitr", 0, "", 726}, {"scafornrd", 0, "", 728},
        {"giornale", 0, "", 729}, {"codpag", 0, "", 731},
    };
    // Runs of numbered counters: the names live as long as the program.
    static const char* const fv[] = {"fv1", "fv2", "fv3", "fv4", "fv5", "fv6", "fv7", "fv8", "fv9"};
    static const char* const prot[] = {"prot1", "prot2", "prot3", "prot4", "prot5",
                                       "prot6", "prot7", "prot8", "prot9"};
    static const char* const co[] = {"co1", "co2", "co3", "co4", "co5", "co6", "co7", "co8", "co9"};
    static const char* const regiv[] = {"regiv1", "regiv2", "regiv3", "regiv4", "regiv5",
                                        "regiv6", "regiv7", "regiv8", "regiv9"};
    static const char* const regia[] = {"regia1", "regia2", "regia3", "regia4", "regia5",
                                        "regia6", "regia7", "regia8", "regia9"};
    // Positions run from 733 for fv1 to 741 for fv9.
    for (int i = 0; i < 9; ++i)
        c.push_back({fv[i], 0, "", static_cast<int16_t>(733 + i)});
    c.push_back({"fp", 0, "", 891});
    // Seven only, from 742 for prot1 to 748 for prot7: position 749 is skipped, so the last two
    // are added by hand with 750 and 751.
    for (int i = 0; i < 7; ++i)
        c.push_back({prot[i], 0, "", static_cast<int16_t>(742 + i)});
    c.push_back({prot[7], 0, "", 750});
    c.push_back({prot[8], 0, "", 751});
    for (int i = 0; i < 9; ++i)
        c.push_back({co[i], 0, "", static_cast<int16_t>(2431 + i)});
    // The first two share position 752. The loop that follows starts at index 2, which gives 753
    // to regiv3 and 759 to regiv9.
    c.push_back({regiv[0], 0, "", 752});
    c.push_back({regiv[1], 0, "", 752});
    for (int i = 2; i < 9; ++i)
        c.push_back({regiv[i], 0, "", static_cast<int16_t>(751 + i)});
    for (int i = 0; i < 9; ++i)
        c.push_back({regia[i], 0, "", static_cast<int16_t>(760 + i)});
    c.push_back({"mcc", 0, "", 3200});
    c.push_back({"ba", 0, "", 7689});
    c.push_back({"mra", 0, "", 7690});
    c.push_back({"xx", 0, "", 7689});
    c.push_back({"yy", 0, "", 7689});
    // The one row that carries a text; its position 0 means that its write is not reported.
    c.push_back({"versione", 0, "9.0.0", 0});
    return c;
}

// Opens a freshly created archive, writes one record under its key and closes it again, each
// step reported at its own position (0: not reported).
template <typename R>
void scriviunrecord(const QString& nome, int16_t numero, const QString& chiave, const R& record,
                    int16_t modo, int16_t posapertura, int16_t posscrittura, int16_t poschiusura) {
    // erroriarchivio is given no status, so each step must store its own in statoarchivio just
    // before calling this.
    auto riporta = [numero](int16_t operazione, int16_t posizione) {
        if (posizione != 0) erroriarchivio(operazione, numero, posizione);
    };
    int32_t handle = 0;
    statoarchivio = apriarchivio(nome, handle, passwordarchivio);
    riporta(OpApertura, posapertura);
    statoarchivio = scrivirecord(handle, chiave, record, modo);
    riporta(OpRegistrazione, posscrittura);
    statoarchivio = VmxClose(handle);
    riporta(OpChiusura, poschiusura);
}

// Opens "pr" once for the whole run of counters, where scriviunrecord would open and close it for
// each. Insert-or-replace sets a counter that is already there back to its starting value.
void scrivicontatori(const QString& nome) {
    const DescrittoreArchivio& pr = archiviocatalogo("pr");
    int32_t handle = 0;
    statoarchivio = apriarchivio(nome, handle, passwordarchivio);
    erroriarchivio(OpApertura, pr.numero, 707);
    for (const auto& c : contatoriiniziali()) {
        RecPr record;
        record.valore = c.valore;
        record.testo = QString::fromLatin1(c.testo);
        statoarchivio =
            scrivirecord(handle, QString::fromLatin1(c.nome), record, vmx::PutInsertOrReplace);
        if (c.posizione != 0) erroriarchivio(OpRegistrazione, pr.numero, c.posizione);
    }
    statoarchivio = VmxClose(handle);
    erroriarchivio(OpChiusura, pr.numero, 769);
}

} // namespace

std::span<const ArchivioNuovo> archivinuovaazienda() {
    // Built on the first call and never changed afterwards, so the returned span stays valid for
    // the life of the program.
    static const std::vector<ArchivioNuovo> tabella = preparatabella();
    return tabella;
}

std::span<const ContatoreIniziale> contatoriiniziali() {
    static const std::vector<ContatoreIniziale> contatori = preparacontatori();
    return contatori;
}

QString nomearchivionuovo(const ArchivioNuovo& archivio, const QString& anno,
                          const QString& codice) {
    return nomearchivio(archivio, cartelladati, anno, codice);
}

void creaarchivinuovaazienda(const QString& anno, const QString& codice) {
    for (const auto& a : archivinuovaazienda()) {
        const QString nome = nomearchivionuovo(a, anno, codice);
        statoarchivio = creadalcatalogo(a, nome);
        erroriarchivio(OpCreazione, a.numero, a.posizione);
        // Wrapped so that the comparisons below look at the characters; two plain const char
        // pointers would be compared by address.
        const QLatin1String c(a.codice);
        if (c == QLatin1String("ct")) {
            // A default-constructed record under key "1", reported at 659 for the opening, 660 for
            // the write and 661 for the closing.
            scriviunrecord(nome, a.numero, QStringLiteral("1"), RecCt{}, vmx::PutInsertOrReplace,
                           659, 660, 661);
        } else if (c == QLatin1String("si")) {
            scriviunrecord(nome, a.numero, QStringLiteral("1"), RecSi{}, vmx::PutInsertOrReplace,
                           671, 672, 673);
        } else if (c == QLatin1String("pc")) {
            scrivipianopredefinito(nome);
        } else if (c == QLatin1String("cc")) {
            RecCc cassa;
            cassa.descrizione = QStringLiteral("Cassa contante");
            // Plain insert: an account "99999" already present would not be overwritten. The three
            // zeros leave opening, write and closing unreported.
            scriviunrecord(nome, a.numero, QStringLiteral("99999"), cassa, vmx::PutInsert, 0, 0, 0);
        } else if (c == QLatin1String("pr")) {
            scrivicontatori(nome);
        }
    }
}

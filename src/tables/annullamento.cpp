// The checks and the deletion of a chart entry.
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/errori.h"
#include "common/messaggio.h"
#include "common/rec_cassa.h"
#include "common/rec_conti.h"
#include "common/rec_documenti.h"
#include "common/rec_iva.h"
#include "common/shared.h"
#include "tables/pianoconti.h"

namespace {

// An exact find of the code on each of the keys of an archive's account indexes.
template <typename R>
bool trovanegliindici(void (*apri)(), void (*chiudi)(), const int32_t& handle, R& buffer,
                      std::initializer_list<int16_t> chiavi, const QString& codice) {
    // The handle comes by reference, so its value is read after apri() has run. The loop below
    // leaves with break, not return, so that chiudi() runs on a hit as well.
    apri();
    bool trovato = false;
    for (const int16_t chiave : chiavi) {
        if (leggirecord(handle, chiave, vmx::ModeEqual, codice, buffer) == 0) {
            trovato = true;
            break;
        }
    }
    chiudi();
    return trovato;
}

// A walk of the whole archive on its primary key, for the fields no index holds.
template <typename R, typename F>
bool trovanellarchivio(void (*apri)(), void (*chiudi)(), const int32_t& handle, R& buffer, F usa) {
    apri();
    bool trovato = false;
    // Goes before the first record, so that the first ModeNext read returns it.
    VmxBOF(handle, 0);
    // The flag is tested before the read, so nothing more is read after a hit. Any status other
    // than 0 ends the walk.
    while (!trovato && leggirecord(handle, 0, vmx::ModeNext, QString(), buffer) == 0)
        trovato = usa(buffer);
    chiudi();
    return trovato;
}

void rifiuta(const char* testo, const char* titolo) {
    messaggio(QString::fromUtf8(testo), 48, QString::fromUtf8(titolo));
}

} // namespace

EsitoAnnullamentoPc controllapredefinito(const QString& nome) {
    // Finds the entry by name and leaves two results for the caller: the record in letturapc and
    // its code in chiavetrovata. The chart is not opened here, so hpc must already be open.
    statoarchivio = leggirecord(hpc, 1, vmx::ModeEqual, nome, letturapc, nullptr, &chiavetrovata);
    if (statoarchivio != 0) return EsitoAnnullamentoPc::Nessuna;
    // Code 49 is refused and code 50 passes. toInt() gives 0 for a code that is not a number, so
    // such an entry counts as predefined too.
    if (chiavetrovata.toInt() < 50) {
        rifiuta("Un conto predefinito non può essere annullato", "ATTENZIONE");
        return EsitoAnnullamentoPc::Predefinita;
    }
    return EsitoAnnullamentoPc::Permesso;
}

EsitoAnnullamentoPc controllaannullamento(const QString& nome) {
    const EsitoAnnullamentoPc esito = controllapredefinito(nome);
    if (esito != EsitoAnnullamentoPc::Permesso) return esito;
    // Both are copied because they are shared globals that the reads below may overwrite.
    const RecPc voce = letturapc;
    const QString codice = chiavetrovata;

    if (voce.tipo == QLatin1String("m")) {
        int associati = 0;
        // A local buffer, so the walk leaves the shared letturapc alone.
        RecPc letta;
        VmxBOF(hpc, 0);
        while (leggirecord(hpc, 0, vmx::ModeNext, QString(), letta) == 0)
            if (letta.mastro == voce.mastro) ++associati; // the mastro itself among them
        // A mastro without accounts counts 1, its own record, and passes; a single account makes
        // it 2 and the deletion is refused.
        if (associati >= 2) {
            rifiuta("Non può essere annullato - Risultano registrati conti associati",
                    "Attenzione");
            return EsitoAnnullamentoPc::ContiAssociati;
        }
    }
    // The name is needed besides the code because documents refer to some accounts by name.
    if (vocepcusata(codice, voce.descrizione)) {
        rifiuta("Non può essere annullato - Risultano effettuate delle registrazioni",
                "Attenzione");
        return EsitoAnnullamentoPc::Registrazioni;
    }
    // anpc::elimina takes the code from this global after a Permesso, so it is put back after the
    // searches.
    chiavetrovata = codice;
    return EsitoAnnullamentoPc::Permesso;
}

bool vocepcusata(const QString& codice, const QString& nome) {
    // The search stops at the first archive that uses the entry, and the later ones are not
    // opened. Each call opens and closes its own archive; the account fields without an index need
    // a full walk.
    return trovanegliindici(apriia, chiudiia, hia, letturaia, {12, 5}, codice) ||
           trovanegliindici(apriiv, chiudiiv, hiv, letturaiv, {11, 4}, codice) ||
           trovanegliindici(apriic, chiudiic, hic, letturaic, {9}, codice) ||
           trovanellarchivio(
               apripp, chiudipp, hpp, letturapp,
               [&](const RecPp& r) { return r.anagrafica == codice || r.conto == codice; }) ||
           trovanegliindici(aprisd, chiudisd, hsd, letturasd, {3}, codice) ||
           trovanegliindici(aprisf, chiudisf, hsf, letturasf, {3}, codice) ||
           trovanegliindici(aprixx, chiudixx, hxx, letturaxx, {15}, codice) ||
           // A document names the accounts of its summary rows by name.
           trovanellarchivio(aprixx, chiudixx, hxx, letturaxx,
                             [&](const RecXx& r) {
                                 // The comparison is exact: letter case and blanks count.
                                 return r.conto0 == nome || r.conto1 == nome || r.conto2 == nome ||
                                        r.conto3 == nome || r.conto4 == nome;
                             }) ||
           trovanegliindici(aprikra, chiudikra, hkra, letturakra, {2}, codice);
}

void annullavocepc(const QString& codice) {
    // Nothing is checked here, so controllaannullamento must have given Permesso for this code.
    // erroriarchivio receives no status as an argument, so each result is put in statoarchivio
    // before the call.
    statoarchivio = cancellarecord(hpc, codice);
    erroriarchivio(OpCancellazione, 1, 221);
    statoarchivio = VmxFlush(hpc);
    erroriarchivio(OpRegistrazione, 1, 222);
}

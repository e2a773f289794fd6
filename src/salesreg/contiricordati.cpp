/*
 * Remembers the accounts, VAT codes and percentages of a saved document's rows and offers them for
 * the next one. Writing takes two steps: leggiconticliente turns names into chart codes under the
 * caller's lock, then scriviconticliente stores the rows in "nx" once the save is committed.
 * ricordaconticliente does both for a caller with no save under way. proponiconti goes the other
 * way, from the stored codes to the names now in the chart.
 */
#include "salesreg/contiricordati.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/errori.h"
#include "common/letturacampi.h"
#include "common/rec_conti.h"
#include "common/rec_documenti.h"
#include "common/shared.h"
#include "salesreg/registrazione.h"

namespace {

using RigheRicordate = std::array<RigaRicordata, righeimporti>;

RigheRicordate righericordate(const std::array<RigaVendita, righeimporti>& righe,
                              const CodiciLetti* letti) {
    RigheRicordate ricordate;
    for (int riga = 0; riga < righeimporti; ++riga) {
        const RigaVendita& r = righe[static_cast<size_t>(riga)];
        RigaRicordata& d = ricordate[static_cast<size_t>(riga)];
        if (riga == RigaRitenuta) {
            d.ricordata = !r.percentuale.isEmpty();
        } else if (riga == RigaRicavi || !r.conto.isEmpty()) {
            d.ricordata = true;
            // A code the save has already read is reused only when it was read for the very name
            // now in the row; with no such code, or another name, the lookup by name below is
            // made.
            const auto& letto =
                letti ? letti->conti[static_cast<size_t>(riga)] : std::pair<QString, QString>{};
            if (!letto.first.isEmpty() && letto.first == r.conto) {
                d.conto = letto.second;
                continue;
            }
            RecPc voce; // only the account's code is wanted
            leggicampi(hpc, 1, vmx::ModeEqual, r.conto, {}, voce, nullptr, &d.conto);
        }
    }
    return ricordate;
}

void ricordaconti(const QString& codice, const std::array<RigaVendita, righeimporti>& righe,
                  const RigheRicordate& ricordate) {
    for (int riga = 0; riga < righeimporti; ++riga) {
        const RigaVendita& r = righe[static_cast<size_t>(riga)];
        if (!ricordate[static_cast<size_t>(riga)].ricordata) continue;
        RecNx& w = scritturanx;
        // Cleared for each row because scritturanx is shared: otherwise the percentage of row 4 in
        // the client's pass would still be there for row 0 of the company's pass, which sets none.
        w = RecNx{};
        w.conto = ricordate[static_cast<size_t>(riga)].conto;
        w.codice_iva = r.codiceiva;
        if (riga >= RigaCassa1) w.percentuale = r.percentuale;
        statoarchivio = scrivirecord(hnx, generericordo(riga) + codice, w, vmx::PutInsertOrReplace);
    }
}

} // namespace

// Reading and writing both build their key from this and the code: under "00", row 0 is "FV00" and
// row 1 is "FV100".
QString generericordo(int riga) {
    return riga == 0 ? QStringLiteral("FV") : QStringLiteral("FV") + QString::number(riga);
}

ContiRicordati proponiconti(const QString& codice) {
    ContiRicordati conti;
    aprinx();
    if (statoarchivio != 0) return conti;
    for (int riga = 0; riga < righeimporti; ++riga) {
        RecNx ricordo;
        if (leggirecord(hnx, 0, vmx::ModeEqual, generericordo(riga) + codice, ricordo) != 0)
            continue;
        ContoRicordato c;
        // The withholding record carries no account, so an empty one is accepted there. For the
        // other rows the code must still lead to an account, whose present name is offered.
        if (riga != RigaRitenuta || !ricordo.conto.isEmpty()) {
            RecPc voce;
            if (leggirecord(hpc, 0, vmx::ModeEqual, ricordo.conto, voce) != 0) continue;
            c.conto = voce.descrizione;
        }
        c.codiceiva = ricordo.codice_iva;
        if (riga >= RigaCassa1) c.percentuale = ricordo.percentuale;
        conti[static_cast<size_t>(riga)] = c;
    }
    chiudinx();
    return conti;
}

ContiDaRicordare leggiconticliente(const QString& cliente,
                                   const std::array<RigaVendita, righeimporti>& righe,
                                   const CodiciLetti* letti) {
    ContiDaRicordare conti;
    if (letti && !letti->cliente.isEmpty() && letti->cliente == cliente) {
        conti.codice = letti->codicecliente;
    } else {
        RecPc voce;
        if (leggicampi(hpc, 1, vmx::ModeEqual, cliente, {}, voce, nullptr, &conti.codice) != 0)
            return conti;
    }
    // Set only after the client's code is known: while it is false, scriviricordi returns before
    // opening "nx".
    conti.cliente = true;
    conti.righe = righericordate(righe, letti);
    return conti;
}

namespace {

void scriviricordi(const ContiDaRicordare& conti,
                   const std::array<RigaVendita, righeimporti>& righe,
                   const RicordoAggiunto& aggiunto) {
    if (!conti.cliente) return;
    aprinx();
    if (statoarchivio != 0) return;
    {
        // One commit for all the rows; a failed write leaves the earlier records.
        vmx::Transaction transazione(hnx);
        // The same rows go in twice, under the client's code and under "00", so the company's
        // default follows the last document saved.
        ricordaconti(conti.codice, righe, conti.righe);
        ricordaconti(codiceazienda00, righe, conti.righe);
        if (!aggiunto.chiave.isEmpty()) {
            scritturanx = RecNx{};
            scritturanx.conto = aggiunto.valore;
            statoarchivio =
                scrivirecord(hnx, aggiunto.chiave, scritturanx, vmx::PutInsertOrReplace);
        }
        // The end of the block closes the transaction before chiudinx closes the archive it was
        // opened on.
        transazione.commit();
    }
    chiudinx();
}

} // namespace

void scriviconticliente(const ContiDaRicordare& conti,
                        const std::array<RigaVendita, righeimporti>& righe,
                        const RicordoAggiunto& aggiunto) {
    // The registration is committed: an archive error here must not read as its failure.
    const NotaErrori nota(QStringLiteral("La registrazione è stata eseguita, ma i conti da "
                                         "proporre per il cliente non sono stati memorizzati."));
    scriviricordi(conti, righe, aggiunto);
}

void ricordaconticliente(const QString& cliente, const std::array<RigaVendita, righeimporti>& righe,
                         const RicordoAggiunto& aggiunto) {
    ContiDaRicordare conti;
    {
        // The client and each account read once, under one read lock of the year, ended
        // before the company's transaction begins.
        const vmx::ReadLock lettura(hpc);
        conti = leggiconticliente(cliente, righe);
    }
    scriviricordi(conti, righe, aggiunto);
}

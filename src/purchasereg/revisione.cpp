/*
 * Takes a registered purchase apart so that it can be shown again, replaced or deleted.
 * leggiacquisto gathers into one AcquistoLetto the typed rows, the keys of what was written beside
 * them, and an impronta of the records those keys lead to. cancellaacquisto works from that
 * revision: it asks the impronta for confirmation before the first deletion, and relies on its
 * caller for the locks, the open archives and the transaction. eliminaacquisto is a caller that
 * supplies all three and commits.
 */
#include "purchasereg/revisione.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/contatori.h"
#include "common/copiaannosuccessivo.h"
#include "common/documentoregistrazione.h"
#include "common/errori.h"
#include "common/importi.h"
#include "common/money.h"
#include "common/movimenti.h"
#include "common/rec_catalogo.h"
#include "common/rec_conti.h"
#include "common/rec_iva.h"
#include "common/shared.h"

namespace {

// Accepts every record, for walks where the index key alone selects the rows.
const auto tutte = [](const auto&) { return true; };

// A VAT row of the registration itself, not a non-deductible posting naming it.
bool rigaiva(const RecIa& r) {
    return !r.codice_iva.isEmpty();
}

// Answers the status of the supplier's lookup.
int16_t leggiintestazione(const RecIa& riga, AcquistoLetto& letta) {
    FatturaAcquisto& f = letta.fattura;
    RevisioneAcquisto& r = letta.revisione;
    f.dataregistrazione = riga.data_registrazione;
    f.numero = riga.numero_documento;
    f.datadocumento = riga.data_documento;
    // The passage through int drops padding: "000123" is shown as "123", and text that is no
    // number as "0".
    f.protocollo = QString::number(riga.protocollo.toInt());
    // The order of the tests matters: a row with senza_conto at 1 is SenzaConto even when its
    // total is negative, and only the others are told apart by the sign.
    f.tipo = riga.senza_conto == 1.0     ? TipoAcquisto::SenzaConto
             : riga.totale_documento < 0 ? TipoAcquisto::NotaCredito
                                         : TipoAcquisto::Fattura;
    Importo totale = Importo::dadouble(riga.totale_documento);
    // The minus of a credit note is already told by f.tipo, so the box gets the amount without
    // sign.
    if (totale < Importo()) totale = Importo() - totale;
    f.totale = formattaimporto(totale).remove(QLatin1Char('.'));
    r.tipo = f.tipo;
    // leggiacquisto and cancellaacquisto later find the due dates by documento and cliente.
    r.denaro.documento = documentodi(riga);
    r.denaro.cliente = riga.fornitore;
    r.denaro.incasso = riga.chiave_pp;
    RecPc voce;
    // On any status but 0 the name stays empty; the caller reports the status once ia is closed.
    const int16_t stato = leggirecord(hpc, 0, vmx::ModeEqual, riga.fornitore, voce);
    if (stato == 0) f.fornitore = voce.descrizione;
    return stato;
}

} // namespace

// The load, the impronta's test and the deletion all choose the due dates here. They have to agree
// on which ones belong to the purchase, so a change to this test must suit all three.
bool scadenzadellarevisione(const RevisioneAcquisto& r, const RecSf& s) {
    return dellaregistrazione(
        s, r.tipo == TipoAcquisto::SenzaConto ? QString() : r.denaro.registrazione,
        r.denaro.documento);
}

// Works in stages: VAT rows, self-invoice, typed rows, payment, due dates. A stage that opened an
// archive closes it before deciding whether to give up, so a refusal does not leave it open.
std::optional<AcquistoLetto> leggiacquisto(const QString& registrazione) {
    AcquistoLetto letta;
    RevisioneAcquisto& r = letta.revisione;
    r.denaro.registrazione = registrazione;

    apriia();
    EsitoRicerca righe; // the walk over the registration's rows: a failed read ends it
    // Starts as Ok because a number without VAT rows has no supplier to look up, and that must not
    // count as a failed search.
    EsitoRicerca fornitore{vmx::Ok};
    if (statoarchivio == 0) {
        RecIa riga;
        QString trovata;
        int16_t stato = leggirecord(hia, 15, vmx::ModeEqual, registrazione, riga, &trovata);
        if (stato == 0 && trovata == registrazione) {
            fornitore.stato = leggiintestazione(riga, letta);
            // Copied before the walk, which overwrites riga with the following rows and may leave
            // it on a row of another registration.
            const QString dataprotocollo = riga.data_protocollo;
            // The self-invoice of a reverse-charge purchase is named in every VAT row.
            while (stato == 0 && trovata == registrazione) {
                // The first VAT row that names a self-invoice decides; later rows do not replace
                // it.
                if (rigaiva(riga) && r.autofattura.isEmpty())
                    r.autofattura = riga.registrazione_collegata;
                stato = leggirecord(hia, 15, vmx::ModeNext, QString(), riga, &trovata);
            }
            // A non-deductible posting shares its invoice's date and protocol.
            r.indetraibili = chiaviindice<RecIa>(hia, 14, dataprotocollo, [&](const RecIa& p) {
                return !rigaiva(p) && p.registrazione_collegata == registrazione;
            });
            if (!r.indetraibili.empty())
                leggirecord(hia, 0, vmx::ModeEqual, r.indetraibili.front(), r.indetraibile);
            // registrazione is captured by value because the impronta runs this test again at the
            // save, after this function has returned.
            r.denaro.impronta.leggi<RecIa>(
                hia, 14, dataprotocollo, [registrazione](const RecIa& p) {
                    return !rigaiva(p) && p.registrazione_collegata == registrazione;
                });
        }
        // Outside the test above, so the impronta covers the VAT rows of this number even when
        // none was found.
        r.denaro.impronta.leggi<RecIa>(hia, 15, registrazione);
        // A walk that stopped at another registration's row has status 0, which would pass for a
        // row found. It becomes NotFound, the normal end of a search, while a real failure keeps
        // its code for the report below.
        righe.stato = stato == 0 ? int16_t{vmx::NotFound} : stato;
    }
    chiudiia();
    // A row not read would lose the self-invoice the purchase names.
    if (riportaricerca(righe, 6, 605) || riportaricerca(fornitore, 1, 605)) return std::nullopt;

    if (!r.autofattura.isEmpty()) {
        apriiv();
        RecIv riga;
        QString trovata;
        EsitoRicerca collegata;
        EsitoRicerca nome{vmx::Ok};
        if (statoarchivio == 0)
            collegata.stato = leggirecord(hiv, 14, vmx::ModeEqual, r.autofattura, riga, &trovata);
        if (collegata.trovata() && trovata == r.autofattura) {
            r.denaro.impronta.leggi<RecIv>(hiv, 14, r.autofattura);
            r.coppia.numero = QString::number(riga.numero_documento.toInt());
            r.coppia.codiceiva = riga.codice_iva;
            RecPc voce;
            nome.stato = leggirecord(hpc, 0, vmx::ModeEqual, riga.cliente, voce);
            if (nome.trovata()) r.coppia.cliente = voce.descrizione;
        }
        chiudiiv();
        // Not "L'autofattura collegata non risulta nel registro iva vendite" for a read that
        // failed, nor a self-invoice without its client.
        if (riportaricerca(collegata, 5, 606) || riportaricerca(nome, 1, 606)) return std::nullopt;
    }

    // Rows that could not be read are not shown as fewer rows, which the save would then keep.
    apritt();
    if (statoarchivio != 0) return std::nullopt; // reported by the opener
    RecTt t;
    QString chiave;
    int16_t stato = leggirecord(htt, 1, vmx::ModeEqual, registrazione, t, &chiave);
    for (size_t i = 0; i < righeacquisto && stato == 0 && chiave == registrazione; ++i) {
        letta.fattura.righe[i] = {t.conto, t.imponibile, t.codice_iva, t.iva};
        stato = leggirecord(htt, 1, vmx::ModeNext, QString(), t, &chiave);
    }
    chiuditt();
    // NotFound only means that there are no further typed rows, so it passes as Ok; any other
    // status but 0 is reported and refuses the load.
    if (riportaricerca({stato == vmx::NotFound ? int16_t{vmx::Ok} : stato},
                       archiviocatalogo("tt").numero, 605))
        return std::nullopt;

    // Has to come before the due dates: pagatocon below compares them with r.denaro.movimento,
    // which nothing above has set.
    if (!leggidenaro(r.denaro, Denaro::Pagamento)) return std::nullopt;

    // A due date paid later, from the cash book, takes its money with it only there.
    if (!r.denaro.cliente.isEmpty()) {
        aprisf();
        const auto pagata = primoindice<RecSf>(hsf, 3, r.denaro.cliente, [&](const RecSf& s) {
            return scadenzadellarevisione(r, s) && !s.sfd_data_pag.isEmpty() &&
                   !pagatocon(s, r.denaro.movimento);
        });
        // What tells its due dates apart, by value: the test runs again at the save.
        RevisioneAcquisto chiavi;
        // scadenzadellarevisione reads tipo, registrazione and documento. A further field used
        // there must be copied here too, or the test at the save would find it at its default.
        chiavi.denaro.cliente = r.denaro.cliente;
        chiavi.denaro.registrazione = r.denaro.registrazione;
        chiavi.tipo = r.tipo;
        chiavi.denaro.documento = r.denaro.documento;
        r.denaro.impronta.leggi<RecSf>(hsf, 3, r.denaro.cliente, [chiavi](const RecSf& s) {
            return scadenzadellarevisione(chiavi, s);
        });
        chiudisf();
        if (pagata) {
            rifiutascadenzapagata(pagata->sfd_scadenza, pagata->sfd_data_pag, Denaro::Pagamento);
            return std::nullopt;
        }
    }
    return letta;
}

// Adds iv only for a self-invoice, and cx and cc only for a movement: four archives for a plain
// purchase, seven for a reverse-charge one with a movement.
std::vector<ArchiviAperti::Passo> archivirevisione(const RevisioneAcquisto& r) {
    std::vector<ArchiviAperti::Passo> p = {
        {apriia, chiudiia}, {apritt, chiuditt}, {aprisf, chiudisf}, {apripp, chiudipp}};
    if (!r.autofattura.isEmpty()) p.emplace_back(apriiv, chiudiiv);
    if (!r.denaro.movimento.isEmpty()) {
        p.emplace_back(apricx, chiudicx);
        p.emplace_back(apricc, chiudicc);
    }
    return p;
}

// Each failing step returns at once and leaves the earlier deletions as they are, so on false the
// caller must not commit.
bool cancellaacquisto(const RevisioneAcquisto& r, CopiaAnnoSuccessivo& successivo) {
    if (!r.denaro.impronta.confermata()) return false;
    const QString& numero = r.denaro.registrazione;
    // The keys are all gathered before the first is deleted, so the walk does not follow an index
    // that is losing rows.
    if (!cancellachiavi(hia, chiaviindice<RecIa>(hia, 15, numero, tutte), 6)) return false;
    // These keys date from the load. They still hold because the impronta, which covers the same
    // postings, has just been confirmed.
    if (!cancellachiavi(hia, r.indetraibili, 6)) return false;
    if (!cancellachiavi(htt, chiaviindice<RecTt>(htt, 1, numero, tutte), 25)) return false;
    if (!r.denaro.cliente.isEmpty()) {
        const auto scadenze = chiaviindice<RecSf>(
            hsf, 3, r.denaro.cliente, [&](const RecSf& s) { return scadenzadellarevisione(r, s); });
        // The next year's copies are dealt with first, while the due dates can still be read
        // through hsf.
        if (!successivo.togli(hsf, scadenze) || !cancellachiavi(hsf, scadenze, 19)) return false;
    }
    if (!r.autofattura.isEmpty() && !cancellaautofattura(r.autofattura)) return false;
    return cancelladenaro(r.denaro);
}

// The order of the declarations matters: transazione is destroyed before successivo, archivi and
// blocchi, so a return without commit ends the transaction with the archives still open and the
// locks still held.
bool eliminaacquisto(const RevisioneAcquisto& r) {
    const bool movimento = !r.denaro.movimento.isEmpty();
    BlocchiContatori blocchi;
    if (!blocchi.prendi(QStringLiteral("iv"), 244)) return false;
    if (movimento && !blocchi.prendi(QStringLiteral("mcc"), 1137)) return false;
    ArchiviAperti archivi(archivirevisione(r));
    if (!archivi.ok()) return false;
    CopiaAnnoSuccessivo successivo(false);
    if (successivo.apertura() == StatoCopia::Errore) return false;
    vmx::Transaction transazione(successivo.ambiti({hpr}));
    // erroriarchivio is not handed the status, so it goes into the shared statoarchivio first,
    // here and after the commit.
    statoarchivio = transazione.status();
    erroriarchivio(OpCancellazione, 6, 601);
    if (statoarchivio != 0 || !cancellaacquisto(r, successivo)) return false;
    statoarchivio = transazione.commit();
    erroriarchivio(OpCancellazione, 6, 601);
    if (statoarchivio != 0) return false;
    // Told only after the commit, since until then the removals from the next year are not final.
    successivo.avvisa();
    return true;
}

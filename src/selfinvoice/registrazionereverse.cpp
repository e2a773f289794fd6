/*
 * Checks a purchase and its self-invoice, then writes both in a single transaction. The checks
 * work on a copy and run in a fixed order, stopping at the first refusal, before any lock is
 * taken. Then come the counter locks, the archives and the transaction, and each return ahead of
 * the commit leaves both halves uncommitted. The result names the box concerned or carries the two
 * registration numbers.
 */
#include "selfinvoice/registrazionereverse.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/contatori.h"
#include "common/errori.h"
#include "common/importi.h"
#include "common/messaggio.h"
#include "common/scadenze.h"
#include "common/shared.h"

#include <QApplication>
#include <vector>

namespace {

const QString contatoreiv = QStringLiteral("iv");

RisultatoReverse rifiutoacquisto(const RisultatoAcquisto& a, const QString& datadocumento) {
    RisultatoReverse r;
    r.esito = a.esito;
    r.campo = a.campo;
    r.riga = a.riga;
    r.datadocumento = datadocumento;
    return r;
}

// The outcome keeps its default, Rifiutata, and the purchase field stays Nessuno, so the window
// looks at the self-invoice field alone.
RisultatoReverse rifiutoautofattura(CampoAutofattura campo, const QString& datadocumento) {
    RisultatoReverse r;
    r.campoautofattura = campo;
    r.datadocumento = datadocumento;
    return r;
}

// An amount that cannot be read counts as zero: taxables of "100,00", an empty text and "50,00"
// give 150,00.
TotaliRighe totaliacquisto(const FatturaAcquisto& f) {
    std::vector<Importo> imponibili, iva;
    for (size_t r = 0; r < righereverse; ++r) {
        imponibili.push_back(leggiimporto(f.righe[r].imponibile).value_or(Importo()));
        iva.push_back(leggiimporto(f.righe[r].iva).value_or(Importo()));
    }
    return totalirighe(imponibili, iva);
}

} // namespace

Autofattura autofatturadi(const AcquistoReverse& reverse) {
    const TotaliRighe totali = totaliacquisto(reverse.acquisto);
    return {reverse.acquisto.dataregistrazione,
            reverse.numero,
            reverse.cliente,
            reverse.codiceiva,
            totali.imponibile,
            totali.iva};
}

RisultatoReverse registrareverse(const AcquistoReverse& reverse) {
    // A copy, so the caller's purchase keeps its rows and its payment flag. Rows from 5 on are
    // emptied because the shared purchase functions take the full set of rows.
    FatturaAcquisto f = reverse.acquisto;
    f.pagamento = false;
    for (size_t r = righereverse; r < righeacquisto; ++r)
        f.righe[r] = {};
    // Starts as the typed date and may be changed by the header check. Each later refusal carries
    // it back, so the window can show the date used.
    QString datadocumento = f.datadocumento;
    if (auto refuso = controllatestata(f, datadocumento))
        return rifiutoacquisto(*refuso, datadocumento);
    const Autofattura autofattura = autofatturadi(reverse);
    if (auto campo = controllaclientenumero(autofattura))
        return rifiutoautofattura(*campo, datadocumento);
    if (auto refuso = controllarighe(f)) return rifiutoacquisto(*refuso, datadocumento);
    if (auto campo = controllacodiceautofattura(autofattura))
        return rifiutoautofattura(*campo, datadocumento);
    QString pagamentofornitore;
    if (auto refuso = controllafornitore(f, &pagamentofornitore))
        return rifiutoacquisto(*refuso, datadocumento);
    // Due dates need both a payment from the supplier check and a total other than zero; an
    // unreadable total counts as zero.
    const bool scadenze =
        !pagamentofornitore.isEmpty() && leggiimporto(f.totale).value_or(Importo()) != Importo();

    RisultatoReverse risultato;
    // Set to failure beforehand, so that each early return below reports one unless it says
    // otherwise.
    risultato.esito = EsitoAcquisto::Fallita;
    risultato.datadocumento = datadocumento;
    {
        // C++ destroys these locals in reverse order: the transaction first, then the archives,
        // then the locks. Declaring them in another order would change that.
        BlocchiContatori blocchi;
        if (!blocchi.prendi(contatoreiv, 244)) return risultato;
        if (scadenze && !blocchi.prendi(contatorescadenze(QStringLiteral("f")), 66))
            return risultato;
        ArchiviAperti archivi(
            {{apriia, chiudiia}, {apriiv, chiudiiv}, {apritt, chiuditt}, {aprisf, chiudisf}});
        if (!archivi.ok()) return risultato;

        vmx::Transaction transazione(hpr);
        statoarchivio = transazione.status();
        erroriarchivio(OpRegistrazione, 6, 268);
        if (statoarchivio != 0) return risultato;

        // Looked up only now, with the counter lock held, so that the answer still holds when the
        // rows are written.
        const EsitoRicerca preso = protocolloregistrato(protocollomemorizzato(f.protocollo));
        if (riportaricerca(preso, 6, 267)) return risultato;
        if (preso.trovata()) {
            QApplication::beep();
            messaggio(QStringLiteral("Protocollo già registrato"), 48, QString());
            risultato.esito = EsitoAcquisto::Rifiutata;
            return risultato;
        }
        QString registrazione;
        if (!prendichiave(contatoreiv, 244, registrazione, true)) return risultato;
        ScritturaAcquisto scrittura;
        scrittura.registrazione = registrazione;
        scrittura.datadocumento = datadocumento;
        // The due dates are the taxable the supplier is paid: the VAT is the buyer's own.
        scrittura.scadenze = scadenze;
        scrittura.importoscadenze = autofattura.imponibile;
        if (!scrivirigheacquisto(f, scrittura)) return risultato;
        // The purchase rows are already written at this point but not committed. The self-invoice
        // is given the purchase's registration number and returns its own.
        const RisultatoAutofattura seconda = scriviautofattura(autofattura, registrazione);
        if (seconda.esito != EsitoAcquisto::Registrata) {
            risultato.esito = seconda.esito;
            if (seconda.esito == EsitoAcquisto::Rifiutata)
                risultato.campoautofattura = CampoAutofattura::Numero;
            return risultato;
        }
        statoarchivio = transazione.commit();
        erroriarchivio(OpRegistrazione, 6, 268);
        if (statoarchivio != 0) return risultato;
        // The numbers are filled in only after the commit has succeeded, so a failed save never
        // returns them.
        risultato.registrazione = registrazione;
        risultato.autofattura = seconda.registrazione;
    }
    risultato.esito = EsitoAcquisto::Registrata;
    return risultato;
}

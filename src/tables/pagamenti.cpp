/*
 * Builds, inserts, lists, reads and deletes payment terms in the archive behind hcpag. An
 * operation opens the archive, finds the term by its description on key 1, writes or deletes it by
 * its code, and closes the archive again. Progress is passed along in the shared statoarchivio,
 * with letturacpag and scritturacpag as record buffers. Insert, delete and read copy their outcome
 * to a local before closing, so that later changes of statoarchivio cannot alter the answer.
 */
#include "tables/pagamenti.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/errori.h"
#include "common/messaggio.h"
#include "common/rec_installazione.h"
#include "common/shared.h"

#include <QApplication>

RecCpag recordpagamento(const QString& descrizione, const SceltePagamento& scelte) {
    RecCpag r;
    r.pag_descrizione = descrizione;
    if (scelte.solodescrizione) return r; // no type, all numbers 0: no due dates
    r.pag_tipo = scelte.ricevutabancaria ? QStringLiteral("rb") : QStringLiteral("rd");
    r.pag_rate = static_cast<int16_t>(scelte.rate);
    // A term without instalments keeps no interval: rate 0 with the default salto 1 stores 0,
    // while rate 3 with salto 2 stores 3 and 2.
    r.pag_salto = static_cast<int16_t>(scelte.rate == 0 ? 0 : scelte.salto);
    r.pag_scadenza = static_cast<int16_t>(scelte.giorno);
    // The two August choices share one field, and month end wins when both are set.
    r.pag_agosto_fm = scelte.agostofinemese ? 1 : scelte.agostodicembre15 ? 2 : 0;
    r.pag_agosto_salta = scelte.saltaagosto ? 1 : 0;
    return r;
}

QStringList elencopagamenti() {
    QStringList descrizioni;
    apricpag();
    // Puts the index before its first entry, so that the first ModeNext read returns the first
    // description.
    statoarchivio = VmxBOF(hcpag, 1);
    QString descrizione;
    RecCpag letto;
    while ((statoarchivio = leggirecord(hcpag, 1, vmx::ModeNext, QString(), letto, &descrizione)) ==
           0)
        descrizioni.append(descrizione);
    chiudicpag();
    return descrizioni;
}

QString codicepagamentolibero() {
    RecCpag letto;
    for (int numero = 1; numero <= 2000; ++numero) {
        const QString codice = QStringLiteral("%1").arg(numero, 4, 10, QChar('0'));
        // The lowest gap is taken: with 0001 and 0003 held, the answer is 0002. A status other
        // than NotFound, a failed read included, does not count as free and the search moves on.
        if (leggirecord(hcpag, 0, vmx::ModeEqual, codice, letto) == vmx::NotFound) return codice;
    }
    return QString();
}

EsitoPagamento inseriscipagamento(const QString& descrizione, const SceltePagamento& scelte) {
    if (descrizione.isEmpty()) {
        messaggio(QStringLiteral("Non è stata inserita la descrizione"), 48, QString());
        return EsitoPagamento::Rifiutato;
    }
    apricpag();
    if (statoarchivio != 0) return EsitoPagamento::NonFatto; // reported by the opener
    statoarchivio = leggirecord(hcpag, 1, vmx::ModeEqual, descrizione, letturacpag);
    if (statoarchivio == 0) {
        messaggio(QStringLiteral("Descrizione già registrata"), 48, QString());
        chiudicpag();
        return EsitoPagamento::Rifiutato;
    }
    const QString codice = codicepagamentolibero();
    scritturacpag = recordpagamento(descrizione, scelte);
    // With every code taken there is nothing to insert under: reported as a refused insert.
    statoarchivio = codice.isEmpty() ? int16_t(vmx::Duplicate)
                                     : scrivirecord(hcpag, codice, scritturacpag, vmx::PutInsert);
    erroriarchivio(OpRegistrazione, 20, 1146);
    const bool inserito = statoarchivio == 0;
    chiudicpag();
    return inserito ? EsitoPagamento::Fatto : EsitoPagamento::NonFatto;
}

EsitoPagamento eliminapagamento(const QString& descrizione) {
    if (descrizione.isEmpty()) {
        messaggio(QStringLiteral("Non è stato selezionato nessun pagamento"), 48, QString());
        return EsitoPagamento::Rifiutato;
    }
    if (descrizione == pagamentopredefinito) {
        QApplication::beep();
        return EsitoPagamento::Rifiutato;
    }
    // Asked while the archive is still closed, so it is not held open while the user decides.
    if (messaggio(QStringLiteral("Confermare l'eliminazione della condizione di pagamento ") +
                      descrizione + QStringLiteral("?"),
                  292, QStringLiteral("ATTENZIONE")) != RispostaSi)
        return EsitoPagamento::Rifiutato;
    apricpag();
    if (statoarchivio != 0) return EsitoPagamento::NonFatto;
    QString codice;
    // Deletion needs the code, which this read by description hands back through its last
    // argument.
    statoarchivio =
        leggirecord(hcpag, 1, vmx::ModeEqual, descrizione, letturacpag, nullptr, &codice);
    // A term deleted meanwhile elsewhere leaves nothing to delete (and no stale code to use).
    if (statoarchivio == 0) statoarchivio = cancellarecord(hcpag, codice);
    erroriarchivio(OpCancellazione, 20, 1147);
    const bool eliminato = statoarchivio == 0;
    chiudicpag();
    return eliminato ? EsitoPagamento::Fatto : EsitoPagamento::NonFatto;
}

std::optional<RecCpag> leggipagamento(const QString& descrizione) {
    apricpag();
    if (statoarchivio != 0) return std::nullopt;
    statoarchivio = leggirecord(hcpag, 1, vmx::ModeEqual, descrizione, letturacpag);
    erroriarchivio(OpLettura, 20, 1149);
    const bool letto = statoarchivio == 0;
    chiudicpag();
    if (!letto) return std::nullopt;
    return letturacpag;
}

/*
 * Writes or deletes one movement and shifts its account's balance by the same amounts, in the
 * transaction the caller has open. Records pass through shared buffers, and the status of each
 * read, write or delete is kept in statoarchivio, where the callers of these functions can still
 * find it. Nothing is undone here: when a later step fails the earlier ones stay in the
 * transaction, so the caller must roll back.
 */
#include "common/movimenti.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/contatori.h"
#include "common/copiarecord.h"
#include "common/errori.h"
#include "common/rec_cassa.h"
#include "common/rec_conti.h"
#include "common/shared.h"

#include <algorithm>

namespace {

constexpr int16_t archiviocc = 35;
constexpr int16_t archiviocx = 36;

// The account's record, read in the caller's transaction, and its key.
bool leggiconto(const QString& conto, const PosizioniMovimento& posizioni, RecCc& letto,
                QString& chiave) {
    statoarchivio = leggirecord(hcc, 0, vmx::ModeEqual, conto, letto, nullptr, &chiave);
    erroriarchivio(OpLettura, archiviocc, posizioni.letturaconto);
    return statoarchivio == 0;
}

// The account's balance, as read in this transaction, moved by debit less credit.
bool muovisaldo(const RecCc& letto, const QString& chiave, Importo dare, Importo avere,
                const PosizioniMovimento& posizioni) {
    letturacc = letto;
    // Added in fixed point and rounded to cents, so that repeated movements do not build up binary
    // fractions in the stored double.
    const Importo saldo = (Importo::dadouble(letturacc.saldo) + dare - avere).arrotondato();
    letturacc.saldo = saldo.adouble();
    copiarecordcc();
    statoarchivio = scrivirecord(hcc, chiave, scritturacc, vmx::PutReplace);
    erroriarchivio(OpRegistrazione, archiviocc, posizioni.scritturaconto);
    return statoarchivio == 0;
}

} // namespace

void normalizzamovimento(Importo& dare, Importo& avere) {
    const Importo zero;
    dare = dare.arrotondato();
    avere = avere.arrotondato();
    // Each side takes its own positive part and the other's negative one: debit -10 with credit 3
    // becomes debit 0 and credit 13.
    const Importo entrata = std::max(dare, zero) + std::max(-avere, zero);
    const Importo uscita = std::max(avere, zero) + std::max(-dare, zero);
    dare = entrata;
    avere = uscita;
}

QString scrivimovimento(const Movimento& movimento, const PosizioniMovimento& posizioni) {
    Importo dare = movimento.dare;
    Importo avere = movimento.avere;
    normalizzamovimento(dare, avere);

    scritturacx = RecCx{};
    scritturacx.conto = movimento.conto;
    scritturacx.data = movimento.data;
    scritturacx.conto_data = movimento.conto + movimento.data;
    scritturacx.descrizione = movimento.descrizione;
    scritturacx.dare = dare.adouble();
    scritturacx.avere = avere.adouble();

    // The account is read first, so that no number is spent on a movement that cannot be
    // written; the movement's insert leaves its balance as read.
    RecCc conto;
    QString chiaveconto;
    if (!leggiconto(movimento.conto, posizioni, conto, chiaveconto)) return {};

    QString chiave;
    // A key already in use only means taking the next number, so Duplicate is not reported; any
    // other status ends the loop and is.
    do {
        if (!prendicontatore(QStringLiteral("mcc"), posizioni.contatore, false)) return {};
        chiave = chiaveotto(letturapr.valore);
        statoarchivio = scrivirecord(hcx, chiave, scritturacx, vmx::PutInsert);
    } while (statoarchivio == vmx::Duplicate);
    erroriarchivio(OpRegistrazione, archiviocx, posizioni.movimento);
    if (statoarchivio != 0) return {};

    // The movement is already inserted here, and the empty answer is what tells the caller to roll
    // it back.
    if (!muovisaldo(conto, chiaveconto, dare, avere, posizioni)) return {};
    return chiave;
}

// The record is read before it is deleted, because its account and amounts are needed afterwards.
// They go to muovisaldo with debit and credit exchanged: deleting a debit of 100 lowers the
// balance by 100.
bool cancellamovimento(const QString& chiave, const PosizioniMovimento& posizioni) {
    statoarchivio = leggirecord(hcx, 0, vmx::ModeEqual, chiave, letturacx);
    erroriarchivio(OpLettura, archiviocx, posizioni.movimento);
    if (statoarchivio != 0) return false;
    statoarchivio = cancellarecord(hcx, chiave);
    erroriarchivio(OpCancellazione, archiviocx, posizioni.movimento);
    if (statoarchivio != 0) return false;
    RecCc conto;
    QString chiaveconto;
    if (!leggiconto(letturacx.conto, posizioni, conto, chiaveconto)) return false;
    // Stored amounts are cents and never negative; older records are taken as they are.
    return muovisaldo(conto, chiaveconto, Importo::dadouble(letturacx.avere),
                      Importo::dadouble(letturacx.dare), posizioni);
}

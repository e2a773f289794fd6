/*
 * Registers and renames masters and accounts in the chart hpc and carries a new entry into the
 * next year's chart. registravocepc does its checks, completes the record, locks the counter, then
 * draws a code and inserts in one transaction. It leaves the new record in scritturapc, which
 * copiaannosuccessivopc writes through the handle from aprianosuccessivopc. A change starts from
 * leggivocedavariare, whose result lets variavocepc read the entry again by code. The steps share
 * statoarchivio, letturapc and scritturapc, so other archive work placed between two of them can
 * replace what the later one relies on.
 */
#include "tables/pianoconti.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/contatori.h"
#include "common/copiarecord.h"
#include "common/date.h"
#include "common/errori.h"
#include "common/messaggio.h"
#include "common/rec_conti.h"
#include "common/shared.h"

namespace {

const QString contatoreconto = QStringLiteral("conto");

// The fields a new entry takes: every text empty, not a natural person.
RecPc vocevuota(const QString& descrizione) {
    RecPc voce;
    voce.descrizione = descrizione;
    return voce;
}

// Takes the next code and inserts the entry under it until the code is free; statoarchivio
// ends with the insert's status. False when the counter failed (reported).
bool inseriscinuovavoce(RecPc& voce, bool mastro, QString& codice) {
    do {
        if (!prendicontatore(contatoreconto, 189)) return false;
        codice = chiavecinque(letturapr.valore);
        // Set inside the loop, because a retry brings another code. Code 00120 gives a mastro the
        // complete code 0012000000, while an account under mastro 00050 gets 0005000120.
        if (mastro) voce.mastro = codice;
        voce.codice_completo = mastro ? codice + QStringLiteral("00000") : voce.mastro + codice;
        scritturapc = voce;
        statoarchivio = scrivirecord(hpc, codice, scritturapc, vmx::PutInsert);
    } while (statoarchivio == vmx::Duplicate);
    // True says that a code was drawn; whether the insert worked is still in statoarchivio.
    return true;
}

} // namespace

QStringList righequadrore() {
    QStringList righe{QString()};
    for (int indice = 2; indice <= 19; ++indice) {
        // Index 6 has no row, so row numbers and array indexes drift apart: index 5 is row 4 and
        // index 7 is row 5.
        if (indice == 6) continue;
        righe.append(codiciquadrore[indice] + QLatin1Char(' ') + descrizioniquadrore[indice]);
    }
    return righe;
}

QString codicequadrore(const QString& riga) {
    return riga.left(4).remove(QLatin1Char(' '));
}

QStringList nomimastri() {
    QStringList nomi;
    statoarchivio = VmxBOF(hpc, 1);
    while ((statoarchivio = leggirecord(hpc, 1, vmx::ModeNext, QString(), letturapc)) == 0)
        if (letturapc.tipo == QLatin1String("m")) nomi.append(letturapc.descrizione);
    return nomi;
}

RisultatoVocePc registravocepc(const NuovaVocePc& dati) {
    const QString descrizione = dati.descrizione.trimmed();
    const auto rifiuta = [](const char* testo) {
        messaggio(QString::fromUtf8(testo), 48, QString());
        return RisultatoVocePc{EsitoVocePc::Rifiutata, {}};
    };
    if (descrizione.isEmpty()) return rifiuta("Non è stata inserita nessuna descrizione");
    // Key 1 spans the whole chart, clients and suppliers included, so their names are refused here
    // too.
    statoarchivio = leggirecord(hpc, 1, vmx::ModeEqual, descrizione, letturapc);
    if (statoarchivio == 0) return rifiuta("Descrizione già registrata");
    if (!dati.mastro && dati.nomemastro.isEmpty())
        return rifiuta("Non è stato associato nessun mastro");

    RecPc voce = vocevuota(descrizione);
    if (dati.mastro) {
        voce.tipo = QStringLiteral("m");
        voce.costi_ricavi = dati.ricavi ? QStringLiteral("r") : QStringLiteral("c");
        voce.quadro_re = dati.quadro;
    } else {
        // The mastro is read before a code is taken: an account whose mastro is gone (deleted
        // or renamed elsewhere) is not written, and takes no fields from another entry.
        statoarchivio = leggirecord(hpc, 1, vmx::ModeEqual, dati.nomemastro, letturapc);
        // The name may belong to an entry that is not a mastro; that counts as not found and is
        // reported the same way.
        if (statoarchivio == 0 && letturapc.tipo != QLatin1String("m"))
            statoarchivio = vmx::NotFound;
        erroriarchivio(OpLettura, 1, 192);
        if (statoarchivio != 0) return {EsitoVocePc::NonRegistrata, {}};
        voce.tipo = QStringLiteral("cc");
        voce.mastro = letturapc.mastro;
        voce.costi_ricavi = letturapc.costi_ricavi;
        voce.quadro_re = letturapc.quadro_re;
    }

    // Locked after the checks and the mastro read, so a refused entry never holds the counter.
    if (!bloccacontatore(contatoreconto)) {
        if (statoarchivio != vmx::Locked) erroriarchivio(OpLettura, 4, 189);
        return {EsitoVocePc::NonRegistrata, {}};
    }
    QString codice;
    bool riuscito = false;
    {
        // The counter and the entry are one transaction: a failed insert gives the code back.
        vmx::Transaction transazione(hpc);
        statoarchivio = transazione.status();
        erroriarchivio(OpRegistrazione, 1, 194);
        if (statoarchivio == 0 && inseriscinuovavoce(voce, dati.mastro, codice)) {
            erroriarchivio(OpRegistrazione, 1, 194);
            if (statoarchivio == 0) {
                statoarchivio = transazione.commit();
                erroriarchivio(OpRegistrazione, 1, 195);
                riuscito = statoarchivio == 0;
            }
        }
    }
    // The unlock and its report work on statoarchivio as well, so the transaction's status is set
    // aside and put back for the caller. The unlock comes after the block, when the transaction
    // has already ended.
    const int16_t stato = statoarchivio;
    sbloccacontatore(contatoreconto);
    erroriarchivio(OpCreazione, 1, 191);
    statoarchivio = stato;
    if (!riuscito) return {EsitoVocePc::NonRegistrata, {}};
    return {EsitoVocePc::Registrata, codice};
}

int32_t aprianosuccessivopc() {
    int32_t handle = 0;
    statoarchivio = apriarchivio(nomeannoazienda(QStringLiteral("pc"), annosuccessivo(annolavoro)),
                                 handle, passwordarchivio);
    if (statoarchivio == vmx::Missing) statoarchivio = 0;
    return handle;
}

int16_t copiaannosuccessivopc(int32_t handle, const QString& codice, const QString& nome) {
    RecPc letta;
    const EsitoRicerca ricerca{leggirecord(handle, 1, vmx::ModeEqual, nome, letta)};
    // A name already present ends with status 0, which tells the caller that nothing failed and
    // nothing had to be written.
    statoarchivio = ricerca.stato;
    // A read that failed tells nothing of an entry of that name already there.
    if (!ricerca.assente()) return statoarchivio;
    statoarchivio = scrivirecord(handle, codice, scritturapc, vmx::PutInsert);
    // A code the next year already uses for another entry is left to that entry.
    if (statoarchivio == vmx::Duplicate) statoarchivio = 0;
    return statoarchivio;
}

std::optional<VocePcScelta> leggivocedavariare(const QString& nome) {
    QString codice;
    statoarchivio = leggirecord(hpc, 1, vmx::ModeEqual, nome, letturapc, nullptr, &codice);
    if (statoarchivio != 0) return std::nullopt;
    // Clients and suppliers live in the same chart but cannot be changed through here.
    if (letturapc.tipo != QLatin1String("m") && letturapc.tipo != QLatin1String("cc"))
        return std::nullopt;
    return VocePcScelta{codice, nome, letturapc.tipo, letturapc.quadro_re};
}

EsitoVariazionePc variavocepc(const VocePcScelta& scelta, const QString& testo,
                              const QString& quadro) {
    if (scelta.codice.isEmpty()) return EsitoVariazionePc::NessunaVoce;
    if (testo.trimmed().isEmpty()) {
        messaggio(QStringLiteral("Non è stata inserita la descrizione"), 48, QString());
        return EsitoVariazionePc::Rifiutata;
    }
    // A change of capitals alone, such as Cassa to CASSA, skips the lookup, which could find the
    // entry itself and refuse it.
    if (testo.toUpper() != scelta.nome.toUpper()) {
        RecPc altra;
        statoarchivio = leggirecord(hpc, 1, vmx::ModeEqual, testo, altra);
        if (statoarchivio == 0) {
            messaggio(QStringLiteral("Descrizione già registrata"), 48, QString());
            return EsitoVariazionePc::Rifiutata;
        }
    }
    // Read again just before the update, so that the fields not changed here keep what is
    // stored now; an entry deleted meanwhile is not written back.
    statoarchivio = leggirecord(hpc, 0, vmx::ModeEqual, scelta.codice, letturapc);
    if (statoarchivio != 0) return EsitoVariazionePc::NessunaVoce;
    copiarecordpc();
    scritturapc.descrizione = testo;
    if (letturapc.tipo == QLatin1String("m")) {
        scritturapc.quadro_re = quadro;
        // Compared with the value just read, not with the one held in scelta. Nothing has been
        // written yet, so an answer other than Yes leaves the chart as it was. Accounts under the
        // mastro are not updated here; an account takes the new code when it is itself changed.
        if (quadro != letturapc.quadro_re &&
            messaggio(QStringLiteral("Se si varia il riferimento al quadro RE e sono stati già "
                                     "associati conti al mastro, l'operazione non deve essere "
                                     "effettuata. Confermare la variazione?"),
                      292, QStringLiteral("ATTENZIONE")) != RispostaSi)
            return EsitoVariazionePc::NonConfermata;
    } else {
        // If the mastro cannot be read, the account keeps its stored quadro_re and the renaming
        // still goes ahead.
        RecPc mastro;
        statoarchivio = leggirecord(hpc, 0, vmx::ModeEqual, letturapc.mastro, mastro);
        if (statoarchivio == 0) scritturapc.quadro_re = mastro.quadro_re;
    }
    statoarchivio = scrivirecord(hpc, scelta.codice, scritturapc, vmx::PutReplace);
    erroriarchivio(OpRegistrazione, 1, 199);
    // Taken before the flush overwrites statoarchivio: a failed flush is reported but does not
    // change the answer.
    const bool variata = statoarchivio == 0;
    statoarchivio = VmxFlush(hpc);
    erroriarchivio(OpRegistrazione, 1, 200);
    return variata ? EsitoVariazionePc::Variata : EsitoVariazionePc::NonVariata;
}

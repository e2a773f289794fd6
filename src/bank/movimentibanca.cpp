/*
 * Registers, transfers, cancels, lists and prints the movements of the accounts. Writes go through
 * intransazione, which opens the archives, holds the counter lock when asked and commits only if
 * the work passed to it succeeds. The list functions walk an index, compute running balances where
 * needed and finish in lette, which leaves in statoarchivio whether the read was whole; the prints
 * test that before making pages. A cancellation is planned first for the user's question, then
 * planned again inside the transaction and compared, so that what is deleted is what was
 * confirmed.
 */
#include "bank/movimentibanca.h"

#include "bank/conti.h"
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/contatori.h"
#include "common/copiaannosuccessivo.h"
#include "common/date.h"
#include "common/documentoregistrazione.h"
#include "common/errori.h"
#include "common/impronta.h"
#include "common/messaggio.h"
#include "common/rec_cassa.h"
#include "common/rec_catalogo.h"
#include "common/rec_conti.h"
#include "common/rec_installazione.h"
#include "common/shared.h"
#include "printing/rapporto.h"

#include <QApplication>
#include <QDate>
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

const QString contatoremcc = QStringLiteral("mcc");

// One transaction of the company year (and of the archives of altri, another year's) around
// lavoro, with "cx" and "cc" open and, when asked, the "mcc" lock held around it. lavoro
// answers false to roll back.
bool intransazione(bool blocco, const std::function<bool()>& lavoro,
                   const std::vector<int32_t>& altri = {}) {
    apricx();
    // Opening "cc" overwrites statoarchivio, so the outcome for "cx" is kept apart and both are
    // tested together.
    const int16_t aperturacx = statoarchivio;
    apricc();
    bool riuscito = false;
    if (aperturacx == 0 && statoarchivio == 0) {
        // Without blocco the lock is not attempted. With it, the lock outlives the inner block, so
        // another writer that takes the same lock cannot draw a number before this transaction has
        // ended.
        if (!blocco || bloccacontatore(contatoremcc)) {
            {
                // The handles of altri join the same transaction, so another year's archives are
                // committed or rolled back together with this year's.
                std::vector<int32_t> ambiti{hcx};
                ambiti.insert(ambiti.end(), altri.begin(), altri.end());
                vmx::Transaction transazione(ambiti);
                statoarchivio = transazione.status();
                erroriarchivio(OpRegistrazione, 36, 1148);
                // When lavoro answers false the commit is skipped, and statoarchivio keeps what
                // lavoro left there.
                if (statoarchivio == 0 && lavoro()) {
                    statoarchivio = transazione.commit();
                    erroriarchivio(OpRegistrazione, 36, 1148);
                    riuscito = statoarchivio == 0;
                }
            }
            const int16_t stato = statoarchivio;
            if (blocco) sbloccacontatore(contatoremcc);
            statoarchivio = stato;
        } else if (statoarchivio != vmx::Locked) {
            erroriarchivio(OpLettura, 4, 1137);
        }
    }
    // The closes may change statoarchivio; the caller gets the status of the work, not of the
    // closing.
    const int16_t stato = statoarchivio;
    chiudicc();
    chiudicx();
    statoarchivio = stato;
    return riuscito;
}

// The running balance and the account's description are not in the record: saldo and riferimento
// stay at their defaults until a walk fills them.
RigaMovimento riga(const RecCx& m, const QString& chiave) {
    RigaMovimento r;
    r.chiave = chiave;
    r.conto = m.conto;
    r.data = m.data;
    r.descrizione = m.descrizione;
    r.dare = Importo::dadouble(m.dare);
    r.avere = Importo::dadouble(m.avere);
    return r;
}

QString data(const QString& aaaammgg) {
    return dataconbarre(dataggmmaaaa(aaaammgg));
}

// Cuts and pads to exactly 41 characters, so that the amounts after it start in the same column on
// each line.
QString descrizione41(const QString& testo) {
    return testo.left(41).leftJustified(41);
}

QString colonna(Importo importo, int larghezza) {
    return colonnaimporto(importo2(importo), larghezza);
}

QString spazi(int n) {
    return QString(n, QLatin1Char(' '));
}

// Where a failed walk of "sd" and "sf" is told.
enum : int16_t { PosizionePagateClienti = 8509, PosizionePagateFornitori };

// The due dates of "sd" or "sf" that the movement paid: their keys and records. A read that
// fails ends the walk and is kept in esito, for the caller to tell: what it found is not all.
template <typename R>
std::vector<std::pair<QString, R>> pagatecon(int32_t handle, const QString& chiave,
                                             EsitoLettura& esito) {
    // The record type alone selects the archive number and the error position: RecSd means
    // customers, anything else suppliers.
    constexpr bool clienti = std::is_same_v<R, RecSd>;
    const int16_t archivio = clienti ? 17 : 19;
    const int16_t posizione = clienti ? PosizionePagateClienti : PosizionePagateFornitori;
    std::vector<std::pair<QString, R>> pagate;
    R scadenza;
    QString trovata;
    if (esito.letto(VmxBOF(handle, 5), archivio, posizione))
        while (esito.letto(
            leggirecord(handle, 5, vmx::ModeNext, QString(), scadenza, nullptr, &trovata), archivio,
            posizione))
            if (pagatocon(scadenza, chiave)) pagate.emplace_back(trovata, scadenza);
    return pagate;
}

// A due date open again is open in the next year too: its collection there took the copy away.
template <typename R>
bool riapri(int32_t handle, QString R::*datapagamento, QString R::*movimento, const QString& chiave,
            int16_t archivio, int16_t posizione, CopiaAnnoSuccessivo& copia, bool& incerta) {
    // The paid due dates are collected before the first one is rewritten, so the walk does not
    // read an index whose records are changing under it.
    EsitoLettura esito;
    const auto pagate = pagatecon<R>(handle, chiave, esito);
    if (esito.riporta()) return false;
    // Taken by value, so that the two payment fields can be cleared on a copy before it is written
    // back.
    for (auto [scadenza, r] : pagate) {
        r.*datapagamento = QString();
        r.*movimento = QString();
        statoarchivio = scrivirecord(handle, scadenza, r, vmx::PutReplace);
        erroriarchivio(OpRegistrazione, archivio, posizione);
        if (statoarchivio != 0) return false;
        // The next year is searched with the record already reopened. An error stops everything
        // and rolls back; only when no copy is there is one written, and an existing copy is left
        // alone.
        const StatoCopia stato = copia.cerca(handle, scadenza, r);
        if (stato == StatoCopia::Errore) return false;
        // A hand-typed due date not told there may have its copy there still: nothing is written
        // there, which the user is told.
        incerta = incerta || stato == StatoCopia::Incerta;
        if (stato == StatoCopia::Nessuna && !copia.riporta(r)) return false;
    }
    return true;
}

} // namespace

QString registramovimento(const Movimento& movimento) {
    QString chiave;
    const bool riuscito = intransazione(true, [&] {
        chiave = scrivimovimento(movimento);
        return !chiave.isEmpty();
    });
    // The key may have been assigned before the commit failed, so it is answered only when the
    // transaction went through.
    return riuscito ? chiave : QString();
}

// Writes the same amount twice, as dare on one account and as avere on the other, in one
// transaction: both movements remain or neither does.
ChiaviGiroconto registragiroconto(const Giroconto& g) {
    ChiaviGiroconto chiavi;
    const bool riuscito = intransazione(true, [&] {
        chiavi.dare = scrivimovimento({g.contodare, g.data, g.descrizione, g.importo, {}});
        if (chiavi.dare.isEmpty()) return false;
        // A second number already taken by another writer sends the counter 1000 on.
        RecCx presente;
        // Example: with the counter at 41, number 42 is looked up. If a movement already has it,
        // 42 + 1000 - 1 = 1041 is stored, so that the number following is 1042.
        const int32_t prossimo = letturapr.valore + 1;
        if (leggirecord(hcx, 0, vmx::ModeEqual, chiaveotto(prossimo), presente) == 0) {
            scritturapr.valore = prossimo + 1000 - 1;
            statoarchivio = scrivirecord(hpr, contatoremcc, scritturapr, vmx::PutInsertOrReplace);
            erroriarchivio(OpRegistrazione, 4, 1138);
            if (statoarchivio != 0) return false;
        }
        chiavi.avere = scrivimovimento({g.contoavere, g.data, g.descrizione, {}, g.importo});
        return !chiavi.avere.isEmpty();
    });
    // Drops the keys of movements that were rolled back, so the caller cannot mistake them for
    // written ones.
    if (!riuscito) chiavi = {};
    return chiavi;
}

namespace {

// Where the lists' reads are told when they fail.
enum : int16_t { PosizioneMovimenti = 2671, PosizioneConti };

// The rows of a walk that ended with esito's status: none once a read failed, told, its status
// left in statoarchivio; 0 there after a whole read.
std::vector<RigaMovimento> lette(std::vector<RigaMovimento>&& righe, EsitoLettura& esito) {
    if (esito.riporta()) {
        statoarchivio = esito.stato();
        return {};
    }
    // Set explicitly because the callers tell an empty but whole list from a failed read by this
    // status alone.
    statoarchivio = 0;
    return std::move(righe);
}

} // namespace

// The balance starts from the account's first movement, not from dal: 100 dare before the period
// and 30 avere inside it give a first row with balance 70. An empty al means no upper limit, and
// an empty dal shows the rows from the beginning.
std::vector<RigaMovimento> movimenticonto(const QString& codice, const QString& dal,
                                          const QString& al) {
    std::vector<RigaMovimento> righe;
    EsitoLettura esito;
    if (esito.apri(apricx)) {
        const int16_t archiviocx = archiviocatalogo("cx").numero;
        const auto letto = [&](int16_t stato) {
            return esito.letto(stato, archiviocx, PosizioneMovimenti);
        };
        // The bare code is never a whole key of index 3: the find leaves the reading at the
        // account's first movement.
        RecCx m;
        letto(leggirecord(hcx, 3, vmx::ModeEqual, codice, m));
        Importo saldo;
        QString chiave;
        while (!esito.fallita() &&
               letto(leggirecord(hcx, 3, vmx::ModeNext, QString(), m, nullptr, &chiave))) {
            // Index 3 keeps the movements of an account together and in date order; this stop and
            // the one on al depend on that order.
            if (m.conto != codice) break;
            if (!al.isEmpty() && m.data > al) break;
            RigaMovimento r = riga(m, chiave);
            saldo += r.dare - r.avere;
            // Tested after the balance has been updated; moving it above would leave the earlier
            // movements out of the balance.
            if (m.data < dal) continue;
            r.saldo = saldo;
            righe.push_back(r);
        }
        chiudicx();
    }
    return lette(std::move(righe), esito);
}

// Walks the movements of the accounts together in date order, so the balance runs across accounts.
// Unlike movimenticonto, al must be given: against an empty one the first dated movement already
// ends the walk.
std::vector<RigaMovimento> movimentiperdata(const QString& dal, const QString& al) {
    std::vector<RigaMovimento> righe;
    EsitoLettura esito;
    // Each opening has its own flag, so that when one fails the other archive is still closed.
    const bool movimenti = esito.apri(apricx), conti = esito.apri(apricc);
    if (!esito.fallita()) {
        const int16_t archiviocx = archiviocatalogo("cx").numero;
        const int16_t archiviocc = archiviocatalogo("cc").numero;
        Importo saldo;
        RecCx m;
        QString chiave;
        if (esito.letto(VmxBOF(hcx, 2), archiviocx, PosizioneMovimenti))
            while (!esito.fallita() &&
                   esito.letto(leggirecord(hcx, 2, vmx::ModeNext, QString(), m, nullptr, &chiave),
                               archiviocx, PosizioneMovimenti)) {
                if (m.data > al) break;
                RigaMovimento r = riga(m, chiave);
                saldo += r.dare - r.avere;
                if (m.data < dal) continue;
                r.saldo = saldo;
                // Read by the movement's account code for each row shown. A missing account leaves
                // riferimento empty; a failed read ends the walk at the next loop test, and lette
                // then discards the rows.
                RecCc conto;
                if (esito.letto(leggirecord(hcc, 0, vmx::ModeEqual, m.conto, conto), archiviocc,
                                PosizioneConti))
                    r.riferimento = conto.descrizione;
                righe.push_back(r);
            }
    }
    if (conti) chiudicc();
    if (movimenti) chiudicx();
    return lette(std::move(righe), esito);
}

// Has no upper date and computes no balance: saldo keeps its default in these rows.
std::vector<RigaMovimento> movimentidalla(const QString& dal) {
    std::vector<RigaMovimento> righe;
    EsitoLettura esito;
    if (esito.apri(apricx)) {
        const int16_t archiviocx = archiviocatalogo("cx").numero;
        RecCx m;
        QString chiave;
        // The positioning read may itself deliver a movement, which the ModeNext reads below would
        // pass by, so it is added here. The date and the key are checked because the read must
        // have brought a usable row.
        if (esito.letto(leggirecord(hcx, 2, vmx::ModeEqual, dal, m, nullptr, &chiave), archiviocx,
                        PosizioneMovimenti) &&
            m.data >= dal && !chiave.isEmpty())
            righe.push_back(riga(m, chiave));
        // Continues from the position left by the first read to the end of the index, testing the
        // date again on each row.
        while (!esito.fallita() &&
               esito.letto(leggirecord(hcx, 2, vmx::ModeNext, QString(), m, nullptr, &chiave),
                           archiviocx, PosizioneMovimenti))
            if (m.data >= dal) righe.push_back(riga(m, chiave));
        chiudicx();
    }
    return lette(std::move(righe), esito);
}

// With a ten-character date the line is 10 + 1 + 41 + 3 × 14 = 94 characters, the width
// schemaconto declares. Zero amounts print as blanks to hold their column; a zero balance adds
// nothing, being the last.
QString rigastampaconto(const RigaMovimento& r) {
    const Importo zero;
    return data(r.data) + u' ' + descrizione41(r.descrizione) +
           (r.dare == zero ? spazi(14) : colonna(r.dare, 14)) +
           (r.avere == zero ? spazi(14) : colonna(r.avere, 14)) +
           (r.saldo == zero ? QString() : colonna(r.saldo, 14));
}

QString rigastampacassa(const RigaMovimento& r, bool riferimento) {
    const Importo zero;
    QString linea = data(r.data) + u' ' + descrizione41(r.descrizione) +
                    (r.dare == zero ? spazi(14) : colonna(r.dare, 12)) +
                    (r.avere == zero ? spazi(14) : colonna(r.avere, 12)) +
                    (r.saldo == zero ? spazi(12) : colonna(r.saldo, 12));
    // The account's description comes last because its length is not limited here and would shift
    // any column after it.
    if (riferimento) linea += spazi(2) + r.riferimento;
    return linea;
}

// "Data" and seven blanks take 11 characters, as a ten-character date and its blank do, so
// "Descrizione" starts above the text. "Dare" ends at character 64, where a 12-wide amount after
// the 41 of the description ends too.
QString colonnestampacassa(bool riferimento) {
    QString colonne = QStringLiteral("Data") + spazi(7) + QStringLiteral("Descrizione") +
                      spazi(38) + QStringLiteral("Dare") + spazi(9) + QStringLiteral("Avere") +
                      spazi(7) + QStringLiteral("Saldo");
    if (riferimento) colonne += spazi(2) + QStringLiteral("Riferimento");
    return colonne;
}

// Blanks and amounts are both 12 wide, so with a ten-character date the key starts after 11 + 41 +
// 24 + 8 = 84 characters whichever side is filled.
QString rigaannullamento(const RigaMovimento& r) {
    const Importo zero;
    return data(r.data) + u' ' + descrizione41(r.descrizione) +
           (r.dare == zero ? spazi(12) : colonna(r.dare, 12)) +
           (r.avere == zero ? spazi(12) : colonna(r.avere, 12)) + spazi(8) + r.chiave;
}

namespace {

constexpr int16_t posizionevoci = 8507;
constexpr int16_t posizionecancellazionevoce = 8508;

// With "sd", "sf" and "pp" open: the due dates the movement paid, then the register's entry
// its save wrote, which keeps the movement's key. Without one, an entry of one of those
// documents that keeps no movement key may be it: which is not told.
AnnullamentoMovimento pianoannullamento(const QString& chiave) {
    AnnullamentoMovimento a;
    EsitoLettura esito;
    std::vector<std::string> documenti;
    for (const auto& [k, s] : pagatecon<RecSd>(hsd, chiave, esito))
        documenti.push_back(documentodi(s));
    // Counted between the two walks, because documenti then goes on to hold the suppliers'
    // documents too.
    const size_t clienti = documenti.size();
    for (const auto& [k, s] : pagatecon<RecSf>(hsf, chiave, esito))
        documenti.push_back(documentodi(s));
    a.fallita = esito.riporta();
    a.scadenze = static_cast<int>(documenti.size());
    // A movement that paid no due date needs no search in the register and is not marked uncertain
    // here.
    if (a.fallita || documenti.empty()) return a;
    // One customer due date is enough to treat the whole as a collection; the register is then
    // searched for type "c" entries only.
    a.incasso = clienti > 0;
    const QString tipo = a.incasso ? QStringLiteral("c") : QStringLiteral("f");
    // The document is compared in the combined form of documentoregistrazione, on both sides,
    // together with the type of entry.
    const auto didocumento = [&](const RecPp& v) {
        const std::string d =
            documentoregistrazione(v.anagrafica.toStdString(), v.numero_documento.toStdString(),
                                   v.data_documento.toStdString());
        return v.tipo == tipo &&
               std::find(documenti.begin(), documenti.end(), d) != documenti.end();
    };
    // The walk goes on after the first match in order to count. One entry naming the movement is
    // certain; two are not; none is uncertain only if an entry of a paid document has no movement
    // key. With none of either, voce stays empty and only the due dates are reopened.
    int nominate = 0;
    bool senzamovimento = false;
    const int16_t archivio = archiviocatalogo("pp").numero;
    RecPp v;
    QString k;
    VmxBOF(hpp, 0);
    while (esito.letto(leggirecord(hpp, 0, vmx::ModeNext, QString(), v, nullptr, &k), archivio,
                       posizionevoci)) {
        if (pagatocon(v, chiave)) {
            ++nominate;
            a.voce = k;
            a.registrata = v;
        } else if (v.movimento.isEmpty() && didocumento(v)) {
            senzamovimento = true;
        }
    }
    a.fallita = esito.riporta();
    a.incerta = a.incerta || nominate > 1 || (nominate == 0 && senzamovimento);
    return a;
}

QString denaro(const AnnullamentoMovimento& a, bool maiuscola = false) {
    if (a.incasso) return maiuscola ? QStringLiteral("L'incasso") : QStringLiteral("l'incasso");
    return maiuscola ? QStringLiteral("Il pagamento") : QStringLiteral("il pagamento");
}

} // namespace

// Reads the plan outside the transaction, for the question to the user. The caller can hand it
// back to annullamovimento as atteso.
AnnullamentoMovimento leggiannullamento(const QString& chiave) {
    ArchiviAperti archivi({{aprisd, chiudisd}, {aprisf, chiudisf}, {apripp, chiudipp}});
    AnnullamentoMovimento a;
    a.fallita = !archivi.ok();
    if (!a.fallita) a = pianoannullamento(chiave);
    return a;
}

// Has three forms: the bare question when no due date was paid, a sentence about the due dates
// when no register entry was found, and one that also gives the date and amount of the entry to be
// removed.
QString domandaannullamento(const AnnullamentoMovimento& a) {
    QString domanda = QStringLiteral("Cancellare il movimento selezionato?");
    if (a.scadenze == 0) return domanda;
    domanda += QStringLiteral("\nLe scadenze pagate con questo movimento tornano da pagare");
    if (a.voce.isEmpty()) return domanda + QLatin1Char('.');
    return domanda + QStringLiteral(" e ") + denaro(a) + QStringLiteral(" del ") +
           data(a.registrata.data_pagamento) + QStringLiteral(" di ") +
           formattaimporto(Importo::dadouble(a.registrata.importo_pagato)) +
           QStringLiteral(" viene eliminato dal registro incassi/pagamenti.");
}

QString rifiutoannullamento(const AnnullamentoMovimento& a) {
    return denaro(a, true) +
           QStringLiteral(" delle scadenze pagate con questo movimento non si riconosce con "
                          "certezza nel registro incassi/pagamenti: annullare prima ") +
           denaro(a) +
           QStringLiteral(" dal registro incassi/pagamenti, poi il movimento. Il movimento non "
                          "è stato cancellato.");
}

bool annullamovimento(const QString& chiave, const AnnullamentoMovimento* atteso) {
    ArchiviAperti archivi({{aprisd, chiudisd}, {aprisf, chiudisf}, {apripp, chiudipp}});
    if (!archivi.ok()) return false;
    // The next year's archives are opened before the transaction because their handles must be in
    // the list it starts with. The two ambiti calls are nested, so the list holds both sets; if
    // either opening fails, intransazione is not called.
    CopiaAnnoSuccessivo clienti(true);
    CopiaAnnoSuccessivo fornitori(false);
    bool incerta = false;
    // Set only for a refusal, which has its own message; technical failures leave it empty.
    std::optional<QString> rifiuto;
    const bool riuscito =
        clienti.apertura() != StatoCopia::Errore && fornitori.apertura() != StatoCopia::Errore &&
        intransazione(
            false,
            [&] {
                // The archives may have changed since the user answered, so the plan is rebuilt
                // inside the transaction. An uncertain plan is refused first; then one that
                // differs from atteso. A null atteso skips the comparison.
                const AnnullamentoMovimento piano = pianoannullamento(chiave);
                if (piano.fallita) return false;
                if (piano.incerta)
                    rifiuto = rifiutoannullamento(piano);
                else if (atteso && !(piano == *atteso))
                    rifiuto = registrazionemodificata;
                // The message waits until the transaction has ended, so that no dialog keeps it
                // open.
                if (rifiuto) return false;
                // The movement, its register entry and the due dates go in one transaction: a
                // failure at any step answers false and undoes the earlier ones.
                if (!cancellamovimento(chiave)) return false;
                if (!piano.voce.isEmpty()) {
                    statoarchivio = cancellarecord(hpp, piano.voce);
                    erroriarchivio(OpCancellazione, archiviocatalogo("pp").numero,
                                   posizionecancellazionevoce);
                    if (statoarchivio != 0) return false;
                }
                // The suppliers are reached only if the customers were reopened without error.
                // Both calls may raise incerta, told once at the end.
                return riapri<RecSd>(hsd, &RecSd::scd_data_pag, &RecSd::scd_movimento, chiave, 17,
                                     8505, clienti, incerta) &&
                       riapri<RecSf>(hsf, &RecSf::sfd_data_pag, &RecSf::sfd_movimento, chiave, 19,
                                     8506, fornitori, incerta);
            },
            fornitori.ambiti(clienti.ambiti({})));
    const int16_t stato = statoarchivio;
    if (rifiuto) {
        QApplication::beep();
        messaggio(*rifiuto, 48, QString());
    }
    // Told only after a successful commit: a cancellation rolled back has left nothing to check in
    // the next year.
    if (riuscito && incerta) messaggio(messaggiosoloannolavoro(), 48, QString());
    statoarchivio = stato;
    return riuscito;
}

namespace {

// The title, with the day's date and the first 30 characters of the account, is built once and
// captured by value, since the heading function is called after this one has returned. It ignores
// its argument, so the pages share one heading.
SchemaRapporto schemaconto(const QString& conto) {
    SchemaRapporto schema;
    schema.lunghezzariga = 94;
    schema.chiusurafinale = false;
    const QString titolo = QStringLiteral("Data: ") +
                           QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) + spazi(20) +
                           conto.left(30);
    schema.intestazione = [titolo](int) {
        const QString regola = rigarapporto(94);
        return QStringList{regola, titolo, letturadataz.ragione_sociale, regola,
                           colonnestampaconto};
    };
    return schema;
}

// Leaves the status of the walk in statoarchivio. Callers must test it right after, since an empty
// body may mean no movements or a failed read.
QStringList corpoconto(const QString& codice, const QString& dal, const QString& al) {
    QStringList corpo;
    for (const RigaMovimento& r : movimenticonto(codice, dal, al))
        corpo.append(rigastampaconto(r));
    return corpo;
}

// The Riferimento column widens the line from 94 to 122 characters and sets the orientation. The
// rule in the heading repeats the same widths, so the two must be changed together.
SchemaRapporto schemacassa(bool riferimento) {
    SchemaRapporto schema;
    schema.lunghezzariga = riferimento ? 122 : 94;
    schema.chiusurafinale = false;
    if (riferimento) schema.orientamento = 1;
    schema.intestazione = [riferimento](int) {
        const QString regola = rigarapporto(riferimento ? 122 : 94);
        return QStringList{regola, spazi(46) + QStringLiteral("MOVIMENTI CASSA"),
                           letturadataz.ragione_sociale, regola, colonnestampacassa(riferimento)};
    };
    return schema;
}

QStringList corpocassa(const QString& dal, const QString& al, bool riferimento) {
    QStringList corpo;
    for (const RigaMovimento& r : movimentiperdata(dal, al))
        corpo.append(rigastampacassa(r, riferimento));
    return corpo;
}

} // namespace

// A print's body read with a walk that failed (told) makes no page.
std::vector<QStringList> paginestampaconto(const QString& conto, const QString& codice,
                                           const QString& dal, const QString& al, int righe) {
    const QStringList corpo = corpoconto(codice, dal, al);
    // An empty body with status 0 still goes on to be paginated; only a failed read stops here.
    if (statoarchivio != 0) return {};
    return impaginarapporto(schemaconto(conto), corpo, righe);
}

std::vector<QStringList> paginestampacassa(const QString& dal, const QString& al, bool riferimento,
                                           int righe) {
    const QStringList corpo = corpocassa(dal, al, riferimento);
    if (statoarchivio != 0) return {};
    return impaginarapporto(schemacassa(riferimento), corpo, righe);
}

void stampamovimenticonto(const QString& titolo, const QString& conto, const QString& codice,
                          const QString& dal, const QString& al, bool anteprima) {
    SchemaRapporto schema = schemaconto(conto);
    schema.nomestampa = titolo;
    const QStringList corpo = corpoconto(codice, dal, al);
    // After a failed read, already told, neither the print nor the preview is started.
    if (statoarchivio != 0) return;
    stamparapporto(schema, corpo, anteprima);
}

// Same path as the account print, with the movements of the accounts together; riferimento must
// reach both the schema and the body, or heading and rows would differ.
void stampamovimenticassa(const QString& titolo, const QString& dal, const QString& al,
                          bool riferimento, bool anteprima) {
    SchemaRapporto schema = schemacassa(riferimento);
    schema.nomestampa = titolo;
    const QStringList corpo = corpocassa(dal, al, riferimento);
    if (statoarchivio != 0) return;
    stamparapporto(schema, corpo, anteprima);
}

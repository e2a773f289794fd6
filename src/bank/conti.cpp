/*
 * Lists, registers, changes and deletes the accounts and lays their balances out as text lines.
 * Each operation opens the archive, works through the shared buffers letturacc and scritturacc
 * with the outcome in statoarchivio, and closes before returning. The three writing operations run
 * in a transaction whose block ends before the archive is closed. Lookups by list text go through
 * trova, walks through perogniconto.
 */
#include "bank/conti.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/contatori.h"
#include "common/errori.h"
#include "common/rec_cassa.h"
#include "common/rec_conti.h"
#include "common/shared.h"

#include <functional>

namespace {

const QString contatoreconto = QStringLiteral("conto");

// Only the description is trimmed. The balance is not touched, so a caller rewriting an account
// must carry it over itself.
void riempi(RecCc& r, const DatiConto& d) {
    r.descrizione = d.descrizione.trimmed();
    r.indirizzo = d.indirizzo;
    r.citta = d.citta;
    r.numero_conto = d.numero;
    r.abi = d.abi;
    r.cab = d.cab;
    r.telefono = d.telefono;
    r.testo_libero = d.libero;
    r.fax = d.fax;
    r.note = d.note;
}

// The account of the list text, read on the open "cc"; the status in statoarchivio too.
EsitoRicerca trova(const QString& descrizione, QString& codice) {
    // The search text is cut to 30 characters, so a 35-character description is looked up by its
    // first 30. The record lands in letturacc, where leggiconto and variaconto take it from.
    statoarchivio =
        leggirecord(hcc, 1, vmx::ModeEqual, descrizione.left(30), letturacc, nullptr, &codice);
    return {statoarchivio};
}

// Every account of the open "cc" in description order into letturacc, with its index value
// and code; a failing read ends the list.
void perogniconto(const std::function<void(const QString&, const QString&)>& fai) {
    if (statoarchivio != 0) return;
    VmxBOF(hcc, 1);
    QString descrizione, codice;
    // The loop stops only on a nonzero status, so statoarchivio is nonzero afterwards even when
    // the whole list was read.
    while ((statoarchivio = leggirecord(hcc, 1, vmx::ModeNext, QString(), letturacc, &descrizione,
                                        &codice)) == 0)
        fai(descrizione, codice);
}

} // namespace

std::vector<VoceConto> elencoconti(bool concassa) {
    std::vector<VoceConto> voci;
    apricc();
    perogniconto([&](const QString& descrizione, const QString& codice) {
        if (concassa || codice != codicecassa) voci.push_back({descrizione, codice});
    });
    chiudicc();
    return voci;
}

bool contoregistrato(const QString& descrizione) {
    apricc();
    QString codice;
    const bool trovato = statoarchivio == 0 && trova(descrizione, codice).trovata();
    chiudicc();
    return trovato;
}

bool leggiconto(const QString& descrizione, RecCc& conto, QString& codice) {
    apricc();
    const bool trovato = statoarchivio == 0 && trova(descrizione, codice).trovata();
    // Copied out of the shared buffer only when found; otherwise the caller's conto stays as it
    // was.
    if (trovato) conto = letturacc;
    chiudicc();
    return trovato;
}

QString registraconto(const DatiConto& dati) {
    apricc();
    if (statoarchivio != 0) {
        chiudicc();
        return {};
    }
    // The counter lock is taken before the transaction and released after it. When another holder
    // has it, no message is given from here.
    if (!bloccacontatore(contatoreconto)) {
        if (statoarchivio != vmx::Locked) erroriarchivio(OpLettura, 4, 1150);
        chiudicc();
        return {};
    }
    QString codice;
    bool riuscito = false;
    {
        vmx::Transaction transazione(hcc);
        statoarchivio = transazione.status();
        erroriarchivio(OpRegistrazione, 35, 1152);
        if (statoarchivio == 0) {
            scritturacc = RecCc{};
            riempi(scritturacc, dati);
            bool numerato = true;
            // A number already in use answers Duplicate and the loop draws another; other statuses
            // end it. A counter that gives no number leaves through the break, and nothing is
            // committed.
            do {
                numerato = prendicontatore(contatoreconto, 1150, false);
                if (!numerato) break;
                codice = chiavecinque(letturapr.valore);
                statoarchivio = scrivirecord(hcc, codice, scritturacc, vmx::PutInsert);
            } while (statoarchivio == vmx::Duplicate);
            if (numerato) erroriarchivio(OpRegistrazione, 35, 1152);
            if (numerato && statoarchivio == 0) {
                statoarchivio = transazione.commit();
                erroriarchivio(OpRegistrazione, 35, 1152);
                riuscito = statoarchivio == 0;
            }
        }
    }
    // The unlock and the close may set statoarchivio too, so the outcome of the registration is
    // put back after them.
    const int16_t stato = statoarchivio;
    sbloccacontatore(contatoreconto);
    chiudicc();
    statoarchivio = stato;
    return riuscito ? codice : QString();
}

EsitoVariazioneConto variaconto(const QString& scelto, const DatiConto& dati) {
    apricc();
    if (statoarchivio != 0) {
        chiudicc();
        return EsitoVariazioneConto::Errore;
    }
    EsitoVariazioneConto esito = EsitoVariazioneConto::Errore;
    {
        // The balance is the one read in the transaction that writes the account back.
        vmx::Transaction transazione(hcc);
        statoarchivio = transazione.status();
        erroriarchivio(OpRegistrazione, 35, 1153);
        QString codice;
        // When the transaction did not start, the search is skipped and status 0 stands for it;
        // the test on statoarchivio below then keeps the change from running.
        const EsitoRicerca conto = statoarchivio == 0 ? trova(scelto, codice) : EsitoRicerca{0};
        if (conto.assente()) {
            esito = EsitoVariazioneConto::NonTrovato;
        } else if (!riportaricerca(conto, 35, 1153) && statoarchivio == 0) {
            scritturacc = RecCc{};
            riempi(scritturacc, dati);
            // scritturacc was just emptied and riempi sets no balance: without this line the
            // change would lose it.
            scritturacc.saldo = letturacc.saldo;
            statoarchivio = scrivirecord(hcc, codice, scritturacc, vmx::PutReplace);
            if (statoarchivio == 0) statoarchivio = transazione.commit();
            erroriarchivio(OpRegistrazione, 35, 1153);
            if (statoarchivio == 0) esito = EsitoVariazioneConto::Variato;
        }
    }
    chiudicc();
    return esito;
}

EsitoCancellazioneConto cancellaconto(const QString& scelto) {
    apricc();
    apricx();
    EsitoCancellazioneConto esito = EsitoCancellazioneConto::Errore;
    if (statoarchivio == 0) {
        vmx::Transaction transazione(hcc);
        statoarchivio = transazione.status();
        erroriarchivio(OpCancellazione, 35, 1154);
        QString codice;
        const EsitoRicerca conto = statoarchivio == 0 ? trova(scelto, codice) : EsitoRicerca{0};
        if (conto.assente()) {
            esito = EsitoCancellazioneConto::NonTrovato;
        } else if (!riportaricerca(conto, 35, 1154) && statoarchivio == 0) {
            RecCx movimento;
            // One movement found by the account's code is enough to refuse. The status is kept
            // apart because NotFound is the good case here: 0 refuses, NotFound deletes, anything
            // else is reported as a read error.
            const int16_t movimenti = leggirecord(hcx, 1, vmx::ModeEqual, codice, movimento);
            if (movimenti == 0) {
                esito = EsitoCancellazioneConto::Movimentato;
            } else if (movimenti == vmx::NotFound) {
                statoarchivio = cancellarecord(hcc, codice);
                if (statoarchivio == 0) statoarchivio = transazione.commit();
                erroriarchivio(OpCancellazione, 35, 1154);
                if (statoarchivio == 0) esito = EsitoCancellazioneConto::Cancellato;
            } else {
                statoarchivio = movimenti;
                erroriarchivio(OpLettura, 36, 1154);
            }
        }
    }
    chiudicx();
    chiudicc();
    return esito;
}

// In a width of 12, "1.234,50" gets four blanks in front, while a 14-character text loses its last
// two characters.
QString colonnaimporto(const QString& testo, int larghezza) {
    return testo.size() >= larghezza ? testo.left(larghezza) : testo.rightJustified(larghezza);
}

QString importo2(Importo importo) {
    return formattaimporto(importo, 2);
}

// One running sum serves both totals: with accounts of 100 and 50 and cash of 20, the subtotal is
// 150 and the total 170. The cash is skipped in the walk, where its description could place it
// anywhere, and read by its code after the subtotal.
QStringList righesituazione() {
    const auto riga = [](const QString& descrizione, Importo importo) {
        return descrizione.leftJustified(31) + colonnaimporto(importo2(importo), 12);
    };
    const auto saldo = [](const RecCc& r) {
        return Importo::dadouble(r.saldo) + Importo::dadouble(r.rettifica_saldo);
    };
    // Matches the 31 and 12 columns of riga, so the dashes stand under the amounts.
    const QString separatore = QString(31, QLatin1Char(' ')) + QString(12, QLatin1Char('-'));
    Importo somma;
    QStringList righe;
    apricc();
    perogniconto([&](const QString& descrizione, const QString& codice) {
        if (codice == codicecassa) return;
        righe.append(riga(descrizione, saldo(letturacc)));
        somma += saldo(letturacc);
    });
    righe << separatore << riga(QString(), somma) << QString();
    statoarchivio = leggirecord(hcc, 0, vmx::ModeEqual, codicecassa, letturacc);
    if (statoarchivio == 0) {
        righe.append(riga(letturacc.descrizione, saldo(letturacc)));
        somma += saldo(letturacc);
    }
    chiudicc();
    righe << separatore << riga(QString(), somma) << QString();
    return righe;
}

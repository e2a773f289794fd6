/*
 * Registers a withholding, lists the registrations of a period, formats them for grid and print,
 * and deletes one. A registration passes its checks first, then is built as a record and inserted
 * while the counter's lock, the open register and a transaction are held together. The listing
 * walks the register by date and takes the payees' names from the chart of accounts. Results of
 * archive calls travel in the shared statoarchivio, and the shared buffers scritturakra and
 * letturakra hold the record being written or read again, so these functions must not be
 * interleaved.
 */
#include "withholding/ritenute.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/contatori.h"
#include "common/controllodata.h"
#include "common/date.h"
#include "common/errori.h"
#include "common/messaggio.h"
#include "common/rec_catalogo.h"
#include "common/rec_conti.h"
#include "common/shared.h"
#include "withholding/causali.h"

#include <QApplication>
#include <map>

namespace {

const QString contatoremra = QStringLiteral("mra");

// Beeps, shows the message and answers a refusal with no key. It waits for the user, so
// registraritenuta calls it before taking the lock or after releasing it.
RisultatoRitenuta rifiuto(const char* testo, CampoRitenuta campo = CampoRitenuta::Nessuno) {
    QApplication::beep();
    messaggio(QString::fromUtf8(testo), 48, QStringLiteral("Errore"));
    return {EsitoRitenuta::Rifiutata, campo, {}};
}

bool percipiente(const RecPc& voce) {
    return voce.tipo == QLatin1String("f") || voce.tipo == QLatin1String("ag");
}

// The record keeps its amounts as doubles: the rounding is done on the Importo, before the
// conversion.
double centesimi(Importo importo) {
    return importo.arrotondato().adouble();
}

// Builds the record from data already checked. The date becomes yyyymmdd, whose text order is date
// order, as elencaritenute needs for its comparison with the end of the period. Payee key and date
// are also joined in one field: "00123" and 05/03/2015 give "0012320150305".
RecKra registrazione(const DatiRitenuta& d) {
    RecKra r;
    r.data = dataaaaammgg(d.data);
    r.fornitore = d.chiavefornitore;
    r.data_fornitore = r.fornitore + r.data;
    r.causale = codicecausale(d.vocecausale);
    r.importo_lordo = centesimi(d.lordo);
    r.somme_regime_convenzionale = centesimi(d.regimeconvenzionale);
    r.altre_somme_non_soggette = centesimi(d.altresomme);
    // Blanks go here as they do in the check of registraritenuta, so " 1 " is stored as "1".
    r.codice_altre_somme = QString(d.codicealtre).remove(u' ');
    r.imponibile = centesimi(d.imponibile);
    r.ritenuta = centesimi(d.ritenuta);
    return r;
}

// Inside the transaction: the record under the next number of "mra", or the one after while
// the key is taken. The key used, "" on a failure (reported).
QString inserisci(const RecKra& r) {
    scritturakra = r;
    QString chiave;
    // Every turn takes a further number: if 41 is already a key in the register, the next attempt
    // uses the number that follows. A failure to take one leaves at once, before any write under
    // it.
    do {
        if (!prendichiave(contatoremra, 8109, chiave, true)) return {};
        statoarchivio = scrivirecord(hkra, chiave, scritturakra, vmx::PutInsert);
    } while (statoarchivio == vmx::Duplicate);
    // The loop ends with 0 or an error other than a duplicate, so a taken key is not reported as a
    // failure.
    erroriarchivio(OpRegistrazione, archivioritenute, 8852);
    return statoarchivio == 0 ? chiave : QString();
}

} // namespace

// 1000 gross less 200 and 50 gives 750. Nothing stops the result from going below zero: 100 less
// 150 gives -50, which registraritenuta refuses.
Importo calcolaimponibile(Importo lordo, Importo regimeconvenzionale, Importo altresomme) {
    return lordo - regimeconvenzionale - altresomme;
}

QString chiavepercipiente(const QString& nome) {
    // The chart may hold the name twice (a client and a supplier): its entries of that name
    // follow one another in the name index.
    RecPc voce;
    QString indice, trovato, chiave;
    // Index 1 is by name. The index value of this first hit is kept in indice, and the walk goes
    // on while the following entries carry the same one, so an entry of another kind does not hide
    // a payee of the same name.
    int16_t stato = leggirecord(hpc, 1, vmx::ModeEqual, nome.trimmed(), voce, &indice, &chiave);
    trovato = indice;
    statoarchivio = 0;
    while (stato == 0 && trovato == indice) {
        if (percipiente(voce)) return chiave;
        stato = leggirecord(hpc, 1, vmx::ModeNext, QString(), voce, &trovato, &chiave);
    }
    // A name not found and the end of the index arrive here too, not just failed reads; in each
    // case the answer is an empty key.
    if (stato != 0) riportaricerca({stato}, 1, 8850);
    return {};
}

RisultatoRitenuta registraritenuta(const DatiRitenuta& d) {
    // The check works on this copy, which later replaces the typed text in dati and so is what
    // reaches the record.
    QString data = d.data;
    // The same check as the date box's: a date of the working year.
    if (!controlladataanno(data)) return {EsitoRitenuta::Rifiutata, CampoRitenuta::Data, {}};
    const Importo zero;
    if (d.lordo == zero)
        return rifiuto("Non è stato inserito l'importo lordo", CampoRitenuta::Lordo);
    // Sums not subject beyond the gross leave nothing to withhold on: a slip of the keys.
    if (d.imponibile < zero)
        return rifiuto("L'imponibile non può essere negativo: le somme non soggette superano "
                       "l'ammontare lordo corrisposto",
                       CampoRitenuta::Imponibile);
    // A taxable amount of zero may go without withholding: 1000 gross, all of it under the
    // conventional regime, is accepted with 0 and 0.
    if (d.imponibile != zero && d.ritenuta == zero)
        return rifiuto("Non è stato inserito l'importo r.a.");
    if (d.fornitore.trimmed().isEmpty()) return rifiuto("Non è stato inserito il fornitore");
    if (d.altresomme != zero && QString(d.codicealtre).remove(u' ').isEmpty())
        return rifiuto("Non è stato selezionato il codice per altre somme non soggette");

    DatiRitenuta dati = d;
    dati.data = data;
    // Starts as Fallita, so the early returns below answer a failure without setting anything.
    RisultatoRitenuta risultato;
    // Only noted inside the block: a message shown there would keep the lock for as long as the
    // user left it open.
    enum class Percipiente { Valido, Assente, Altro, Illeggibile } esitovoce = Percipiente::Valido;
    EsitoRicerca letta;
    {
        // The order of these three objects matters. They are destroyed in reverse, so the
        // transaction ends before the register is closed, and the lock goes last.
        BlocchiContatori blocchi;
        if (!blocchi.prendi(contatoremra, 8109)) return risultato;
        ArchiviAperti archivi({{aprikra, chiudikra}});
        if (!archivi.ok()) return risultato;
        vmx::Transaction transazione(hkra);
        statoarchivio = transazione.status();
        erroriarchivio(OpRegistrazione, archivioritenute, 8852);
        if (statoarchivio != 0) return risultato;
        // The payee may have been deleted or changed on another workstation since its box was
        // left.
        RecPc voce;
        // An empty key is not looked up; it ends as Altro below, with the message for a name that
        // is not a payee.
        if (!dati.chiavefornitore.isEmpty())
            letta.stato = leggirecord(hpc, 0, vmx::ModeEqual, dati.chiavefornitore, voce);
        if (letta.fallita())
            esitovoce = Percipiente::Illeggibile;
        else if (dati.chiavefornitore.isEmpty())
            esitovoce = Percipiente::Altro;
        else if (letta.assente())
            esitovoce = Percipiente::Assente;
        else if (!percipiente(voce))
            esitovoce = Percipiente::Altro;
        // For any other outcome the block ends without a commit, and neither record nor number is
        // kept.
        if (esitovoce == Percipiente::Valido) {
            const QString chiave = inserisci(registrazione(dati));
            if (chiave.isEmpty()) return risultato;
            statoarchivio = transazione.commit();
            erroriarchivio(OpRegistrazione, archivioritenute, 8852);
            if (statoarchivio != 0) return risultato;
            // Set after the commit has succeeded, so a key is handed out just for a record that is
            // really in the register.
            risultato = {EsitoRitenuta::Registrata, CampoRitenuta::Nessuno, chiave};
        }
    }
    // Told once the transaction is over and the lock released.
    if (riportaricerca(letta, 1, 8851)) return risultato;
    if (esitovoce == Percipiente::Assente)
        return rifiuto("Il fornitore non è più presente nel piano dei conti");
    if (esitovoce == Percipiente::Altro)
        return rifiuto("Il nominativo inserito non è un fornitore o un agente");
    return risultato;
}

std::vector<RitenutaRegistrata> elencaritenute(const QString& dal, const QString& al,
                                               const QString& causale) {
    std::vector<RitenutaRegistrata> righe;
    aprikra();
    if (statoarchivio != 0) return righe;
    EsitoLettura esito;
    const int16_t archiviokra = archiviocatalogo("kra").numero;
    // A payee's name is read once however many of its registrations the period holds.
    std::map<QString, QString> nomi;
    // An empty name is remembered as well, so a payee gone from the chart is looked up once. A
    // failed read is noted in esito, which stops the walk below.
    const auto nome = [&](const QString& chiave) {
        auto trovato = nomi.find(chiave);
        if (trovato != nomi.end()) return trovato->second;
        RecPc voce;
        QString letto;
        if (esito.letto(leggirecord(hpc, 0, vmx::ModeEqual, chiave, voce), 1, 2612))
            letto = voce.descrizione;
        nomi.emplace(chiave, letto);
        return letto;
    };
    {
        // The walk reads the register through one snapshot, closed by the end of this block before
        // chiudikra.
        const vmx::Snapshot lettura(hkra);
        RitenutaRegistrata r;
        int16_t stato =
            leggirecord(hkra, 1, vmx::ModeEqual, dal, r.registrazione, nullptr, &r.chiave);
        // No registration on the first day: the walk starts where that day would stand.
        if (stato == vmx::NotFound)
            stato =
                leggirecord(hkra, 1, vmx::ModeNext, QString(), r.registrazione, nullptr, &r.chiave);
        while (stato == 0 && !esito.fallita()) {
            // Both dates are yyyymmdd text: "20150331" <= "20150630" holds. An empty al sets no
            // upper limit.
            const bool periodo = al.isEmpty() || r.registrazione.data <= al;
            if (periodo && (causale.isEmpty() || r.registrazione.causale == causale)) {
                r.percipiente = nome(r.registrazione.fornitore);
                righe.push_back(r);
            }
            stato =
                leggirecord(hkra, 1, vmx::ModeNext, QString(), r.registrazione, nullptr, &r.chiave);
        }
        // The walk normally stops on a status that is not 0, the end of the index; esito tells
        // that from a failed read.
        esito.letto(stato, archiviokra, 2611);
    }
    chiudikra();
    // The status is set after the register is closed, so the caller finds the outcome of the
    // reading. Rows gathered before a failure are dropped, lest a partial list pass for a whole
    // one.
    if (esito.riporta()) {
        righe.clear();
        statoarchivio = esito.stato();
    } else {
        statoarchivio = 0;
    }
    return righe;
}

// The stored date "20150305" shows as 05/03/2015. A column outside 0 to 8 gives an empty text.
QString cellaritenuta(const RitenutaRegistrata& r, int colonna) {
    const RecKra& k = r.registrazione;
    const auto importo = [](double valore) { return formattaimporto(Importo::dadouble(valore)); };
    switch (colonna) {
    case 0:
        return dataconbarre(dataggmmaaaa(k.data));
    case 1:
        return r.percipiente;
    case 2:
        return k.causale;
    case 3:
        return importo(k.importo_lordo);
    case 4:
        return importo(k.somme_regime_convenzionale);
    case 5:
        return importo(k.altre_somme_non_soggette);
    case 6:
        return k.codice_altre_somme;
    case 7:
        return importo(k.imponibile);
    case 8:
        return importo(k.ritenuta);
    default:
        return {};
    }
}

// Adds as Importo, not as double, so binary fractions do not build up over many rows; no rows give
// zero.
Importo totaleritenute(const std::vector<RitenutaRegistrata>& righe) {
    Importo totale;
    for (const RitenutaRegistrata& r : righe)
        totale += Importo::dadouble(r.registrazione.ritenuta);
    return totale;
}

// Fixed columns: 10 for the date, 1 blank, 30 for the name, 13 for each of two amounts, 30 blanks
// and 8 for the key, 105 in all. The key therefore starts at column 98, and changing a width moves
// it.
QString rigaannullamento(const RitenutaRegistrata& r) {
    const RecKra& k = r.registrazione;
    const auto importo = [](double valore) {
        return formattaimporto(Importo::dadouble(valore)).rightJustified(13, u' ', true);
    };
    // Names are indexed on 30 characters: a longer one is cut to fit its column.
    return dataconbarre(dataggmmaaaa(k.data)).leftJustified(10, u' ', true) + u' ' +
           r.percipiente.leftJustified(30, u' ', true) + importo(k.imponibile) +
           importo(k.ritenuta) + QString(30, u' ') + r.chiave.leftJustified(8, u' ', true);
}

bool cancellaritenuta(const QString& chiave) {
    aprikra();
    if (statoarchivio != 0) return false;
    bool cancellata = false;
    // Removed meanwhile by another workstation: nothing to delete, nothing said.
    if (leggirecord(hkra, 0, vmx::ModeEqual, chiave, letturakra) == 0) {
        statoarchivio = cancellarecord(hkra, chiave);
        erroriarchivio(OpCancellazione, archivioritenute, 8539);
        // Taken before chiudikra, so closing the register cannot change the answer.
        cancellata = statoarchivio == 0;
    }
    chiudikra();
    return cancellata;
}

/*
 * Saves, replaces or deletes a sales document: its VAT register rows, the typed rows, an optional
 * collection with its movement, and the due dates, in one transaction. registrafattura first runs
 * the checks that need no archive, then takes a turn (counter locks, transaction, archives), reads
 * what it must check and hands the same readings to scriviregistrazione, so that checks and writes
 * see one state. A revised registration is deleted and rewritten inside that transaction. Records
 * pass through shared buffers and outcomes through the shared statoarchivio, which has to be
 * tested before another archive call replaces it. A refusal met inside the turn is kept and told
 * after it ends.
 */
#include "salesreg/registrazione.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/contatori.h"
#include "common/controllodata.h"
#include "common/copiaannosuccessivo.h"
#include "common/date.h"
#include "common/errori.h"
#include "common/letturacampi.h"
#include "common/messaggio.h"
#include "common/movimenti.h"
#include "common/rec_cassa.h"
#include "common/rec_conti.h"
#include "common/rec_installazione.h"
#include "common/rec_iva.h"
#include "common/scadenze.h"
#include "common/shared.h"
#include "salesreg/contiricordati.h"
#include "salesreg/revisione.h"

#include <QApplication>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace {

const QString contatoreiv = QStringLiteral("iv");
const QString contatoremcc = QStringLiteral("mcc");

// Tells the refusal at once, so it is called where no lock is held: from controlla, which runs
// before the turn, and from registrafattura after the turn's block has closed. Code inside the
// turn builds a Rifiuto instead.
RisultatoFattura rifiuto(const QString& testo, CampoFattura campo, int riga = 0,
                         bool suono = true) {
    if (suono) QApplication::beep();
    messaggio(testo, 48, QString());
    RisultatoFattura r;
    r.esito = EsitoFattura::Rifiutata;
    r.campo = campo;
    r.riga = riga;
    return r;
}

// Of a chart entry the save reads its type (field 11) and its term (field 14) at most.
constexpr int16_t campotipo = 11;
constexpr int16_t campopagamento = 14;

// The values the records take, formed once.
struct Valori {
    std::array<Importo, righeimporti> imponibile{};
    std::array<Importo, righeimporti> iva{};
    std::array<Importo, righeimporti> importo{};
    Importo totale;
    Importo totaleiva;
    Importo incassato; // A: the total, less the VAT with split payment
    QString numero;    // N
    QString dataregistrazione, datadocumento;
};

// An empty or unreadable box becomes zero here through importocasella. In registrafattura that
// hides no typing error, because controlla has already passed the same texts through
// campononvalido.
Valori formavalori(const FatturaVendita& f, const QString& datadocumento) {
    Valori v;
    for (size_t r = 0; r < righeimporti; ++r) {
        v.imponibile[r] = importocasella(f.righe[r].imponibile);
        v.iva[r] = importocasella(f.righe[r].iva);
        v.importo[r] = importocasella(f.righe[r].importo);
    }
    v.totale = importocasella(f.totale);
    v.totaleiva = importocasella(f.totaleiva);
    v.incassato = importodapagare({v.totale, v.totaleiva}, f.splitpayment);
    v.numero = numeromemorizzato(f.numero, f.sezionale);
    v.dataregistrazione = f.dataregistrazione;
    v.datadocumento = datadocumento;
    return v;
}

// What the checks read, inside the save's transaction after its locks, on fresh reads: the
// number among the register's, the client, each VAT row's account and code, and what the
// registration writes with of them.
struct Letture {
    EsitoRicerca registrato;
    EsitoRicerca cliente;
    std::array<EsitoRicerca, righeimporti> conto{};
    std::array<CodiceIvaVendita, righeimporti> codice{};
    bool aperto = true; // the terms' archive, reported by its opener when it failed
    LettureRegistrazione registrazione;

    // The first lookup that failed, told as the disk's error; false when none did.
    bool riportafallita() const {
        // The tests stop at the first failure, so the user gets one message and not one for each
        // lookup. A terms' archive that did not open adds no message here.
        if (!aperto || riportaricerca(registrato, 5, 233) || riportaricerca(cliente, 1, 235))
            return true;
        for (size_t riga = 0; riga < righeimporti; ++riga)
            if (riportaricerca(conto[riga], 1, 236) || riportaricerca(codice[riga].letto, 9, 237))
                return true;
        return false;
    }
};

// The chart entry of that exact name (its code and the fields listed), of that type; one of
// another type is not it.
EsitoRicerca vocedeltipo(const QString& nome, const char* tipo, const std::vector<int16_t>& campi,
                         RecPc& voce, QString& codice) {
    EsitoRicerca r{leggicampi(hpc, 1, vmx::ModeEqual, nome, campi, voce, nullptr, &codice)};
    // A wrong type is turned into NotFound so that callers need to test trovata() alone. The code
    // may be filled even then; controllaletture refuses the document before such a code is
    // written. The field list must contain campotipo, or the type compared here would not have
    // been read.
    if (r.trovata() && voce.tipo != QLatin1String(tipo)) r.stato = vmx::NotFound;
    return r;
}

// All read in the turn's transaction (the revised registration not yet deleted, its number
// passing), the installation's records (the rows' VAT codes and, when the save writes due
// dates, the client's term) under one read lock of that database; termini is opened for the
// due dates before it.
Letture leggicontrolli(const FatturaVendita& f, const Revisione* revisione,
                       std::optional<CartaTermini>& termini) {
    Letture l;
    CodiciLetti& codici = l.registrazione.codici;
    l.registrato = numeroregistrato(numeromemorizzato(f.numero, f.sezionale), revisione);
    RecPc cliente;
    l.cliente =
        vocedeltipo(f.cliente, "c", {campotipo, campopagamento}, cliente, codici.codicecliente);
    codici.cliente = f.cliente;
    codici.terminecliente = cliente.pagamento;
    std::array<bool, righeimporti> imponibile{};
    // The withholding row stays out: it makes no VAT row, so neither its account nor its code is
    // looked up.
    for (size_t riga = 0; riga < static_cast<size_t>(RigaRitenuta); ++riga) {
        const RigaVendita& r = f.righe[riga];
        imponibile[riga] = importocasella(r.imponibile) != Importo();
        // The test is on a nonzero amount, as in controllaletture and scrivirigheiva. The three
        // must agree, or a row would be written whose account and code had not been checked.
        if (!imponibile[riga]) continue;
        RecPc conto;
        l.conto[riga] = vocedeltipo(r.conto, "cc", {campotipo}, conto, codici.conti[riga].second);
        codici.conti[riga].first = r.conto;
    }
    // scriviregistrazione makes the same decision from the client's term and the total before it
    // writes due dates with letture.termine. If the two tests drifted apart, it could use a term
    // that was not read here.
    const bool scadenze = l.cliente.trovata() && !cliente.pagamento.isEmpty() &&
                          importocasella(f.totale) != Importo();
    l.aperto = leggiinstallazione(f.righe, imponibile, scadenze, cliente.tipo, l.codice,
                                  l.registrazione, termini);
    return l;
}

// A check's refusal, told once the turn has given its locks and transaction back.
struct Rifiuto {
    QString testo;
    CampoFattura campo = CampoFattura::Nessuno;
    int riga = 0;
    bool suono = true;
};

// The checks that need no archive, before anything is locked.
std::optional<RisultatoFattura> controlla(const FatturaVendita& f, QString& datadocumento) {
    // Only whole cents within the money range are saved, whatever reached the function.
    if (const auto campo =
            campononvalido(importivendita(f.righe, f.totale, f.totaleiva), nomeimportovendita)) {
        const auto [casella, riga] = campoimportovendita(campo->indice);
        return rifiuto(campo->messaggio, casella, riga);
    }
    // The date cases do not go through rifiuto: for a wrong order controlladate has already beeped
    // and shown its message, and a second one would follow.
    switch (controlladate(f.dataregistrazione, datadocumento)) {
    case EsitoDate::DataRegistrazione: {
        RisultatoFattura r;
        r.campo = CampoFattura::DataRegistrazione;
        return r;
    }
    case EsitoDate::DataDocumento: {
        RisultatoFattura r;
        r.campo = CampoFattura::DataDocumento;
        return r;
    }
    case EsitoDate::Ordine:
        return RisultatoFattura{};
    case EsitoDate::Valide:
        break;
    }
    if (f.cliente.isEmpty())
        return rifiuto(QStringLiteral("NON E' STATO INSERITO IL CLIENTE"), CampoFattura::Cliente);
    // toInt answers 0 for an empty text and for one that is not a number, so both are refused as a
    // missing number.
    const int numero = f.numero.toInt();
    if (numero == 0)
        return rifiuto(QStringLiteral("NON E' STATO INSERITO IL NUMERO DEL DOCUMENTO"),
                       CampoFattura::Numero);
    // "2" and four digits is how the separate register stores its numbers.
    if (!f.sezionale && numero > 19999)
        return rifiuto(QStringLiteral("Nel registro principale il numero del documento non può "
                                      "superare 19999"),
                       CampoFattura::Numero);
    // 9999 is stored as "29999"; 10000 would give the six characters "210000" and break the
    // five-character form the numbers are kept in.
    if (f.sezionale && numero > 9999)
        return rifiuto(QStringLiteral("Nel registro sezionale il numero del documento non può "
                                      "superare 9999"),
                       CampoFattura::Numero);
    return std::nullopt;
}

// The checks of what the turn read, in the order the user is told them.
std::optional<Rifiuto> controllaletture(const FatturaVendita& f, const Letture& letture) {
    if (letture.registrato.trovata())
        return Rifiuto{QStringLiteral("Fattura già registrata"), CampoFattura::Numero};
    if (!letture.cliente.trovata())
        return Rifiuto{QStringLiteral("Il cliente indicato non risulta registrato"),
                       CampoFattura::Cliente};
    // A revenue row is required whatever the other rows hold. This refusal points to no box and
    // makes no beep.
    if (importocasella(f.righe[RigaRicavi].imponibile) == Importo())
        return Rifiuto{QStringLiteral("Non è stato inserito imponibile ricavi"),
                       CampoFattura::Nessuno, 0, false};
    const Importo zero;
    for (int riga = 0; riga < righeimporti; ++riga) {
        const RigaVendita& r = f.righe[static_cast<size_t>(riga)];
        const auto dellariga = [riga](const char* testo, CampoFattura campo) {
            return Rifiuto{testorigavendita(QString::fromUtf8(testo), riga), campo, riga};
        };
        const Importo imponibile = importocasella(r.imponibile);
        const Importo iva = importocasella(r.iva);
        if (riga < RigaRitenuta) {
            // Worked out once because the same fault is told at two places: before the account
            // checks for an invoice, after them for a credit note.
            const bool senzacodice = imponibile > zero && r.codiceiva.isEmpty();
            // The invoice names a missing VAT code first, the credit note a missing account.
            if (senzacodice && !f.notacredito)
                return dellariga("E' stato inserito l'imponibile ma non il codice iva",
                                 CampoFattura::CodiceIva);
            if (!r.conto.isEmpty() && imponibile == zero)
                return dellariga("E' stato inserito il conto ma non l'imponibile",
                                 CampoFattura::Imponibile);
            if (r.conto.isEmpty() && imponibile > zero)
                return dellariga("E' stato inserito l'imponibile ma non il conto ",
                                 CampoFattura::Conto);
            if (senzacodice)
                return dellariga("E' stato inserito l'imponibile ma non il codice iva",
                                 CampoFattura::CodiceIva);
        }
        // These two tests stand outside the block above, so they hold for the withholding row as
        // well.
        if (iva > zero && r.conto.isEmpty())
            return dellariga("E' stato inserito un importo ma non il conto", CampoFattura::Conto);
        if (iva > zero && r.codiceiva.isEmpty())
            return dellariga("E' stato inserito un importo iva ma non il codice iva",
                             CampoFattura::CodiceIva);
        // A row that makes a VAT row needs its account and code to exist when it is saved.
        if (riga < RigaRitenuta && imponibile != zero) {
            // A negative amount comes here too, since the condition is "not zero": it makes a VAT
            // row just as a positive one does.
            if (!letture.conto[static_cast<size_t>(riga)].trovata())
                return Rifiuto{QStringLiteral("Il conto \"") + r.conto +
                                   QStringLiteral("\" non risulta registrato nel piano dei conti"),
                               CampoFattura::Conto, riga};
            // The box refuses a code with non-deductible VAT, keeping the VAT of the one before.
            if (const CodiceIvaVendita& c = letture.codice[static_cast<size_t>(riga)]; !c.ammesso())
                return Rifiuto{rifiutocodiceiva(r.codiceiva, c), CampoFattura::CodiceIva, riga};
        }
    }
    // Cash needs no bank, because registrafattura then uses the fixed account "99999". For a bank
    // account both the text shown and the code behind it must be there.
    if (f.incasso && !f.notacredito && !f.contanti) {
        if (f.testobanca.isEmpty() || f.banca.isEmpty())
            return Rifiuto{QStringLiteral("Non è stato inserito il conto corrente")};
    }
    return std::nullopt;
}

// The archives the save writes.
std::vector<ArchiviAperti::Passo> archivifattura(bool incasso) {
    std::vector<ArchiviAperti::Passo> p = {
        {apriiv, chiudiiv}, {apripp, chiudipp}, {apritt, chiuditt}, {aprisd, chiudisd}};
    // The movement and balance archives are added when the save writes a movement, and also when
    // the registration being revised or deleted has one to take back.
    if (incasso) {
        p.emplace_back(apricx, chiudicx);
        p.emplace_back(apricc, chiudicc);
    }
    return p;
}

using CodiciIva = std::array<std::optional<RecCiva>, righeimporti>;

// Writes one register row for each of the fees, expenses and two welfare-fund rows that has a
// taxable amount, all tied together by registrazione. It returns at the first failure and leaves
// the rows already written to the caller's rollback.
bool scrivirigheiva(const FatturaVendita& f, const Valori& v, const QString& cliente,
                    const QString& registrazione, const QString& pagamento, double origine,
                    const CodiciIva& codici, CodiciLetti& letti, const CodiciLetti& noti) {
    // A credit note lowers the register: 100.00 typed in the box is stored as -100.00, in the
    // row's own amounts and in the document's totals alike.
    const auto segno = [&f](Importo x) { return (f.notacredito ? -x : x).adouble(); };
    for (int riga = RigaRicavi; riga <= RigaCassa2; ++riga) {
        const auto r = static_cast<size_t>(riga);
        if (v.imponibile[r] == Importo()) continue;
        QString chiave;
        // Row keys come from counter "iv", the same one that gives the registration its number, so
        // the lock on that counter has to cover the whole save.
        if (!prendichiave(contatoreiv, 244, chiave, false)) return false;
        const bool notocodice = codici[r].has_value();
        QString conto;
        // The code read during the checks is reused when it belongs to this very account name. The
        // test for an empty name keeps a slot that was not filled from matching a row without an
        // account.
        if (!noti.conti[r].first.isEmpty() && noti.conti[r].first == f.righe[r].conto) {
            conto = noti.conti[r].second;
        } else {
            RecPc voce; // only the account's code is wanted
            statoarchivio =
                leggicampi(hpc, 1, vmx::ModeEqual, f.righe[r].conto, {}, voce, nullptr, &conto);
            erroriarchivio(OpLettura, 1, 236);
            if (statoarchivio != 0) return false;
        }
        // The name and code go back to the caller, which can then remember the client's accounts
        // without looking them up in the chart again.
        letti.conti[r] = {f.righe[r].conto, conto};

        RecIv& w = scritturaiv;
        w = RecIv{};
        // The month is cut out of a date typed as dd/mm/yyyy, hence two characters from position
        // 3.
        w.mese = f.dataregistrazione.mid(3, 2);
        w.numero_documento = v.numero;
        w.data_documento = v.datadocumento;
        w.cliente = cliente;
        // For the fund rows the taxable amount is the contribution and not its base: with
        // imponibile 1000.00 and importo 40.00 the register takes 40.00. Fees and expenses have no
        // such second amount and take imponibile.
        w.imponibile = segno(riga <= RigaSpese ? v.imponibile[r] : v.importo[r]);
        w.codice_iva = f.righe[r].codiceiva;
        w.aliquota = notocodice ? aliquotatesto(codici[r]->aliquota) : QString();
        w.iva = segno(v.iva[r]);
        w.data_registrazione = f.dataregistrazione;
        w.conto = conto;
        // The date is turned to yyyymmdd before the five-character number is added, so comparing
        // these texts orders the rows by date and then by number.
        w.data_numero = dataaaaammgg(f.dataregistrazione) + v.numero;
        w.numero_registrazione = registrazione;
        w.origine = origine;
        // The mark goes by row: in a split payment document a row without VAT stays unmarked.
        w.split_payment = f.splitpayment && v.iva[r] != Importo() ? QStringLiteral("1") : QString();
        w.chiave_pp = pagamento;
        // From here on the values belong to the document, not to the row. They are repeated on
        // each of its rows, so a reader must not add them up across one registration.
        w.imponibile_compensi = segno(v.imponibile[RigaRicavi]);
        w.imponibile_spese = segno(v.imponibile[RigaSpese]);
        w.cassa_previdenza = segno(v.importo[RigaCassa2] + v.importo[RigaCassa1]);
        w.ritenuta = segno(v.importo[RigaRitenuta]);
        w.totale_documento = segno(v.totale);
        statoarchivio = scrivirecord(hiv, chiave, w, vmx::PutInsert);
        // The tests below look at statoarchivio as it stands after aggiungiiv, so what counts is
        // the final outcome and not the first duplicate.
        if (statoarchivio == vmx::Duplicate) aggiungiiv();
        erroriarchivio(OpRegistrazione, 5, 246);
        if (statoarchivio != 0) return false;
    }
    return true;
}

// The collection under P, or the next free key; answers the key used, "" on failure.
QString scriviincasso(const FatturaVendita& f, const Valori& v, const QString& cliente,
                      const QString& registrazione, const QString& chiave,
                      const QString& movimento) {
    // inseriscipp receives the key alone, so the record has to be complete in the shared buffer
    // before that call, with nothing in between that uses the same buffer.
    RecPp& w = scritturapp;
    w = RecPp{};
    w.data_registrazione = dataaaaammgg(f.dataregistrazione);
    w.data_pagamento = w.data_registrazione;
    // The main register's number is kept as typed here, unlike in the VAT rows: number 12 is "12"
    // in the collection and "00012" in the register. In the separate register both have "20012".
    w.numero_documento = f.sezionale ? numeromemorizzato(f.numero, true) : f.numero;
    // The number is padded or cut to exactly 16 characters, so that the date and the client begin
    // at fixed positions in the sort text.
    w.ordinamento =
        w.numero_documento.leftJustified(16, QLatin1Char(' '), true) + v.datadocumento + cliente;
    w.data_documento = v.datadocumento;
    w.tipo = QStringLiteral("c");
    w.anagrafica = cliente;
    w.totale_documento = v.totale.adouble();
    w.importo_netto = v.imponibile[RigaRicavi].adouble();
    w.iva = v.totaleiva.adouble();
    w.spese = v.imponibile[RigaSpese].adouble();
    w.cassa_previdenza = (v.importo[RigaCassa2] + v.importo[RigaCassa1]).adouble();
    w.ritenuta = v.importo[RigaRitenuta].adouble();
    w.importo_pagato = v.totale.adouble();
    w.origine = 0;
    w.numero_registrazione = registrazione;
    w.movimento = movimento;
    return inseriscipp(chiave);
}

// Writes a record for each row of the grid, empty ones included, where scrivirigheiva skips rows
// without a taxable amount. A registration therefore has righeimporti of these records.
bool scrivirighedigitate(const FatturaVendita& f, const QString& registrazione) {
    for (int riga = 0; riga < righeimporti; ++riga) {
        const RigaVendita& r = f.righe[static_cast<size_t>(riga)];
        QString chiave;
        if (!prendichiave(QStringLiteral("dati"), 247, chiave, false)) return false;
        RecTt& w = scritturatt;
        w = RecTt{};
        w.numero_registrazione = registrazione;
        w.conto = r.conto;
        // The typed row keeps the amounts as typed, whatever thousands point the box shows.
        w.imponibile = senzamigliaia(r.imponibile);
        w.codice_iva = r.codiceiva;
        w.iva = senzamigliaia(r.iva);
        // Percentage and amount exist from the first fund row on, the withholding included; for
        // fees and expenses the two fields stay empty.
        if (riga >= RigaCassa1) {
            w.percentuale = r.percentuale;
            w.importo = senzamigliaia(r.importo);
        }
        statoarchivio = scrivirecord(htt, chiave, w, vmx::PutInsert);
        if (statoarchivio == vmx::Duplicate) aggiungitt();
        erroriarchivio(OpRegistrazione, 25, 250);
        if (statoarchivio != 0) return false;
    }
    return true;
}

} // namespace

// False means one thing: the terms' archive did not open. A VAT code that could not be read still
// answers true, and the caller must find that failure in codici, as riportafallita does.
bool leggiinstallazione(const std::array<RigaVendita, righeimporti>& righe,
                        const std::array<bool, righeimporti>& leggere, bool scadenze,
                        const QString& tipocliente,
                        std::array<CodiceIvaVendita, righeimporti>& codici,
                        LettureRegistrazione& letture, std::optional<CartaTermini>& termini) {
    // termini belongs to the caller, so the archive stays open after this function returns. In
    // registrafattura it is still open when the due dates are generated, and closes before the
    // turn ends.
    if (scadenze) {
        termini.emplace(true);
        if (!termini->ok()) return false;
    }
    const vmx::ReadLock installazione(hciva);
    for (size_t riga = 0; riga < static_cast<size_t>(righeimporti); ++riga) {
        if (!leggere[riga]) continue;
        // Rows of one code (the fees and the welfare fund at the same rate) read it once.
        size_t prima = 0;
        // Looks for an earlier row that was read with the same code. With code "22" on rows 0 and
        // 2, row 2 stops at prima 0 and copies its result; when nothing matches, prima reaches
        // riga and the code is read.
        while (prima < riga && !(leggere[prima] && righe[prima].codiceiva == righe[riga].codiceiva))
            ++prima;
        if (prima < riga) {
            codici[riga] = codici[prima];
            letture.iva[riga] = letture.iva[prima];
            continue;
        }
        codici[riga] = codiceivavendita(righe[riga].codiceiva, letture.iva[riga]);
        // Stops at the first disk failure, leaving later codes and the term unread. That does no
        // harm as long as the caller tests the outcomes before using anything else.
        if (codici[riga].letto.fallita()) return true;
    }
    if (scadenze) {
        TermineLetto& t = letture.termine;
        // The assignment replaces the whole structure, so the client's name, code and type have to
        // be set after it.
        t = termineletto(letture.codici.terminecliente);
        t.conto = letture.codici.cliente;
        t.codiceconto = letture.codici.codicecliente;
        t.tipoconto = tipocliente;
    }
    return true;
}

// With serve false nothing is opened. After a failed opening aperto_ goes back to false, so the
// destructor does not close an archive that is not open.
CartaTermini::CartaTermini(bool serve) : aperto_(serve) {
    if (!aperto_) return;
    apricpag();
    aperto_ = statoarchivio == 0;
    ok_ = aperto_;
}

// The shared status is saved around the closing: the destructor may run while an earlier outcome
// is still to be read, and closing could overwrite it.
CartaTermini::~CartaTermini() {
    if (!aperto_) return;
    const int16_t stato = statoarchivio;
    chiudicpag();
    statoarchivio = stato;
}

// riga must lie between 0 and righeimporti - 1; nothing checks it here. Both fund rows have the
// same title, which is why the names below add the row number.
QString titolorigavendita(int riga) {
    static const char* const titoli[righeimporti] = {
        "Conto ricavi", "Conto rimborso spese", "Conto cassa previdenziale",
        "Conto cassa previdenziale", "Ritenuta acconto"};
    return QString::fromUtf8(titoli[riga]);
}

namespace {

bool rigacassa(int riga) {
    return riga == RigaCassa1 || riga == RigaCassa2;
}
// What tells the two welfare-fund rows apart, nothing for the others.
QString segnoriga(int riga) {
    return rigacassa(riga) ? QStringLiteral(" riga ") + QString::number(riga) : QString();
}

} // namespace

QString nomerigavendita(int riga) {
    return titolorigavendita(riga) + segnoriga(riga);
}

// Column first, then the row mark: column "Importo iva" of row 2 reads "Conto cassa previdenziale
// Importo iva riga 2".
QString nomecasellavendita(int riga, const QString& colonna) {
    return titolorigavendita(riga) + QLatin1Char(' ') + colonna + segnoriga(riga);
}

// Texts are trimmed because some end in a blank, which would double the one before the
// parenthesis. For the other rows the text comes back unchanged.
QString testorigavendita(const QString& testo, int riga) {
    if (!rigacassa(riga)) return testo;
    return testo.trimmed() + QStringLiteral(" (") + nomerigavendita(riga) + QLatin1Char(')');
}

CodiceIvaVendita codiceivavendita(const QString& codice, std::optional<RecCiva>& record) {
    RecCiva letto;
    CodiceIvaVendita c{{leggirecord(hciva, 1, vmx::ModeEqual, codice, letto)}};
    // A code with non-deductible VAT is found and yet marked, so its record is filled all the
    // same; callers have to look at the outcome, not at whether a record is present. For a code
    // not found, record keeps what it had.
    c.indetraibile = c.letto.trovata() && rifiutatonellevendite(letto.indetraibile);
    if (c.letto.trovata()) record = letto;
    return c;
}

// To be called for a code already refused: whatever is not marked as non-deductible is reported as
// not registered.
QString rifiutocodiceiva(const QString& codice, const CodiceIvaVendita& esito) {
    if (esito.indetraibile)
        return QStringLiteral("Il codice iva \"") + codice +
               QStringLiteral("\" ha iva indetraibile e non può essere usato nelle vendite");
    return QStringLiteral("Il codice iva \"") + codice +
           QStringLiteral("\" non risulta registrato");
}

// The order is a contract with nomeimportovendita and campoimportovendita, which turn an index
// back into a box: three amounts per row, then the total, then the VAT total. With five rows the
// last two are 15 and 16. The entries point to the caller's strings, which must outlive the list.
std::vector<TestoSalvato> importivendita(const std::array<RigaVendita, righeimporti>& righe,
                                         const QString& totale, const QString& totaleiva) {
    std::vector<TestoSalvato> campi;
    campi.reserve(3 * righeimporti + 2);
    for (const RigaVendita& r : righe) {
        campi.push_back({&r.imponibile, true});
        campi.push_back({&r.iva, true});
        campi.push_back({&r.importo, true});
    }
    campi.push_back({&totale, true});
    campi.push_back({&totaleiva, true});
    return campi;
}

QString nomeimportovendita(size_t indice) {
    static const char* const colonne[] = {"Imponibile", "Importo iva", "Importo"};
    // Index 7 gives row 7 / 3 = 2 and column 7 % 3 = 1, the VAT amount of row 2. Index 15 gives
    // row 5, past the grid, and is the document's total.
    const auto riga = static_cast<int>(indice / 3);
    if (riga < righeimporti) return nomecasellavendita(riga, QLatin1String(colonne[indice % 3]));
    return indice == 3 * righeimporti ? nometotalefattura : QStringLiteral("Totale iva");
}

std::pair<CampoFattura, int> campoimportovendita(size_t indice) {
    static const CampoFattura colonne[] = {CampoFattura::Imponibile, CampoFattura::Iva,
                                           CampoFattura::Importo};
    const auto riga = static_cast<int>(indice / 3);
    if (riga < righeimporti) return {colonne[indice % 3], riga};
    // The VAT total names no field, so a refusal for it sends the user to no particular box.
    return {indice == 3 * righeimporti ? CampoFattura::Totale : CampoFattura::Nessuno, 0};
}

Importo importocasella(const QString& testo) {
    // Most of a document's fifty line amounts are empty: no parse for what reads as nothing.
    if (testo.isEmpty()) return Importo();
    return leggiimporto(testo).value_or(Importo());
}

EsitoDate controlladate(const QString& dataregistrazione, QString& datadocumento) {
    // The checks receive copies, so whatever they do to their argument, the comparison below and
    // the caller keep the typed texts.
    QString registrazione = dataregistrazione;
    if (!controlladataanno(registrazione)) return EsitoDate::DataRegistrazione;
    // An empty or unfilled document date becomes the registration date. The change goes out
    // through the reference, and registrafattura returns it in the result even when the save is
    // refused.
    if (datadocumento.isEmpty() || datadocumento == mascheradata ||
        datadocumento == QLatin1String("__/__/____"))
        datadocumento = dataregistrazione;
    QString documento = datadocumento;
    if (!controlladata(documento)) return EsitoDate::DataDocumento;
    // Compared as yyyymmdd, text order is date order. Equal dates pass.
    if (dataaaaammgg(dataregistrazione) < dataaaaammgg(datadocumento)) {
        QApplication::beep();
        messaggio(QStringLiteral("La data di registrazione è precedente alla data del documento"),
                  48, QString());
        return EsitoDate::Ordine;
    }
    return EsitoDate::Valide;
}

// The text begins with a blank: 22 gives " 22" and 22.5 gives " 22.5".
QString aliquotatesto(double aliquota) {
    // A whole rate, as most are, has the same digits as an integer.
    if (std::trunc(aliquota) == aliquota && std::fabs(aliquota) < 1e15 &&
        !(aliquota == 0 && std::signbit(aliquota)))
        return QLatin1Char(' ') + QString::number(static_cast<qint64>(aliquota));
    return QLatin1Char(' ') + QString::number(aliquota, 'g', 15);
}

EsitoRicerca numeroregistrato(const QString& numero, const Revisione* revisione) {
    RecIv letto;
    QString trovato;
    // A number can have several rows, one for each VAT row of its document, so the search walks on
    // while the key stays the same. Rows of the registration under revision are passed over; the
    // first row of another one means the number is taken. A read error is returned as it is, so
    // that a disk fault is not taken for a free number.
    int16_t stato = leggirecord(hiv, 2, vmx::ModeEqual, numero, letto, &trovato);
    while (stato == 0 && trovato == numero) {
        if (!revisione || letto.numero_registrazione != revisione->registrazione) return {stato};
        stato = leggirecord(hiv, 2, vmx::ModeNext, QString(), letto, &trovato);
    }
    // Past the number's rows, or past the last: not registered.
    return {stato == 0 ? int16_t{vmx::NotFound} : stato};
}

// Number 12 becomes "00012" in the main register and "20012" in the separate one. Going through
// toInt drops typed leading zeros, so "0012" and "12" are the same document. Longer numbers are
// not cut; controlla sets the limits.
QString numeromemorizzato(const QString& numero, bool sezionale) {
    const QString cifre = QString::number(numero.toInt());
    if (sezionale) return QLatin1Char('2') + cifre.rightJustified(4, QLatin1Char('0'));
    return cifre.rightJustified(5, QLatin1Char('0'));
}

// The counters are locked in a fixed order, "iv", then "mcc", then the due dates, so that two
// saves cannot each hold a lock the other is waiting for. Each step returns on failure before ok_
// is set from the archives, so callers must test ok() before they write.
TurnoRegistrazione::TurnoRegistrazione(bool movimenti, bool scadenze,
                                       const std::vector<ArchiviAperti::Passo>& altri,
                                       bool sostituisce) {
    if (!blocchi_.prendi(contatoreiv, 244)) return;
    if (movimenti && !blocchi_.prendi(contatoremcc, 1137)) return;
    if (scadenze && !blocchi_.prendi(contatorescadenze(QStringLiteral("c")), 66)) return;
    // The following year's copy is prepared before the transaction starts, because its scopes are
    // among those the transaction is opened with.
    if (sostituisce) {
        successivo_.emplace(true);
        if (successivo_->apertura() == StatoCopia::Errore) return;
    }
    // The archives open inside the transaction: under its lock each open's check that no
    // other workstation changed the archive's layout reads the database without locking it
    // again.
    transazione_.emplace(ambiti(successivo_, {hpr}));
    statoarchivio = transazione_->status();
    erroriarchivio(OpRegistrazione, 5, 246);
    if (statoarchivio != 0) return;
    std::vector<ArchiviAperti::Passo> passi = archivifattura(movimenti);
    passi.insert(passi.end(), altri.begin(), altri.end());
    archivi_.emplace(passi);
    ok_ = archivi_->ok();
}

// The ok_ test comes first because after a failed start there may be no transaction to commit.
// avvisa waits for a successful commit, so nothing is announced that could still be undone.
bool TurnoRegistrazione::commit() {
    if (!ok_) return false;
    statoarchivio = transazione_->commit();
    erroriarchivio(OpRegistrazione, 5, 246);
    if (statoarchivio != 0) return false;
    if (successivo_) successivo_->avvisa();
    return true;
}

// Must run inside a turn that is ok, with letture filled for this same document. It does not
// commit: after false the caller has to drop the turn, since some records may already be written.
// scritta gets its registration, collection and movement keys at the very end, so a failed save
// leaves them empty.
bool scriviregistrazione(const FatturaVendita& f, const QString& datadocumento,
                         const QString& banca, const ModoRegistrazione& modo,
                         RegistrazioneScritta& scritta, CopiaAnnoSuccessivo* successivo,
                         const LettureRegistrazione& letture) {
    const Valori v = formavalori(f, datadocumento);
    scritta = RegistrazioneScritta{};
    const QString& cliente = letture.codici.codicecliente;
    scritta.letti.cliente = f.cliente;
    scritta.letti.codicecliente = cliente;
    scritta.letti.terminecliente = letture.codici.terminecliente;
    const bool scadenze = !letture.codici.terminecliente.isEmpty() && v.totale != Importo();
    const CodiciIva& codici = letture.iva;
    const TermineLetto& letto = letture.termine;

    QString registrazione, pagamento, movimento;
    if (!prendichiave(contatoreiv, 244, registrazione, true)) return false;
    // An invoice takes a "pp" key even without a collection, while a credit note takes one only
    // when modo asks for it.
    if ((!f.notacredito || modo.chiaveincasso) &&
        !prendichiave(QStringLiteral("pp"), 244, pagamento, true))
        return false;
    // The movement first: its key goes into the collection and the due dates.
    if (f.incasso) {
        const Movimento m{banca, dataaaaammgg(f.dataregistrazione),
                          QStringLiteral("Incasso ") + f.cliente, v.incassato, Importo()};
        movimento = scrivimovimento(m);
        if (movimento.isEmpty()) return false;
        // The key may come back different from the one taken above. The VAT rows are written
        // afterwards and must carry this final one, hence the order.
        pagamento = scriviincasso(f, v, cliente, registrazione, pagamento, movimento);
        if (pagamento.isEmpty()) return false;
    }
    if (!scrivirigheiva(f, v, cliente, registrazione, f.incasso ? pagamento : QString(),
                        modo.origine, codici, scritta.letti, letture.codici))
        return false;
    if (modo.righedigitate && !scrivirighedigitate(f, registrazione)) return false;
    if (scadenze &&
        !generascadenze(f.cliente, (f.notacredito ? -v.incassato : v.incassato).adouble(), v.numero,
                        dataaaaammgg(datadocumento),
                        f.incasso ? dataaaaammgg(f.dataregistrazione) : QString(), registrazione,
                        movimento, NellaTransazione{}, &letto, successivo))
        return false;
    scritta.registrazione = registrazione;
    scritta.incasso = f.incasso ? pagamento : QString();
    scritta.movimento = movimento;
    return true;
}

// With a revision the document takes the place of that registration; with null it is new.
RisultatoFattura registrafattura(const FatturaVendita& documento, const Revisione* revisione) {
    FatturaVendita f = documento;
    if (f.notacredito) f.incasso = false;
    QString datadocumento = f.datadocumento;
    if (auto refuso = controlla(f, datadocumento)) {
        refuso->datadocumento = datadocumento;
        return *refuso;
    }
    RisultatoFattura risultato;
    // The failure outcome is set beforehand, so the early returns inside the turn report a failed
    // save without setting anything.
    risultato.esito = EsitoFattura::Fallita;
    risultato.datadocumento = datadocumento;
    ContiDaRicordare ricordo;
    std::optional<Rifiuto> rifiutata;
    {
        // A revision that no longer collects still needs the movement archives and their counter
        // when the old registration had a movement, because cancellarevisione has to take it back.
        const bool movimenti = f.incasso || (revisione && !revisione->movimento.isEmpty());
        // Whether the client has payment terms is not known until after the locks, so the due
        // dates' counter is locked for any nonzero total.
        TurnoRegistrazione turno(movimenti, importocasella(f.totale) != Importo(), {},
                                 revisione != nullptr);
        if (!turno.ok()) return risultato;
        // What other workstations could make untrue is checked here, after the locks, on one
        // fresh read that the save then writes with.
        std::optional<CartaTermini> termini;
        const Letture letture = leggicontrolli(f, revisione, termini);
        if (letture.riportafallita()) return risultato;
        rifiutata = controllaletture(f, letture);
        if (!rifiutata) {
            // The old registration is deleted after the checks have passed and before the new one
            // is written. A refusal thus finds it untouched, and a later failure leaves both
            // changes uncommitted.
            if (revisione && !cancellarevisione(*revisione, *turno.successivo())) return risultato;
            RegistrazioneScritta scritta;
            const QString banca = f.contanti ? QStringLiteral("99999") : f.banca;
            if (!scriviregistrazione(f, datadocumento, banca, ModoRegistrazione{}, scritta,
                                     turno.successivo(), letture.registrazione))
                return risultato;
            // What the accounts remembered after the commit need from the chart, read under the
            // transaction's lock rather than under a read lock of its own afterwards.
            if (!f.notacredito) ricordo = leggiconticliente(f.cliente, f.righe, &scritta.letti);
            if (!turno.commit()) return risultato;
            risultato.registrazione = scritta.registrazione;
        }
    }
    if (rifiutata) {
        RisultatoFattura r =
            rifiuto(rifiutata->testo, rifiutata->campo, rifiutata->riga, rifiutata->suono);
        r.datadocumento = datadocumento;
        return r;
    }
    risultato.esito = EsitoFattura::Registrata;
    // This runs after the commit, and the outcome is already set: trouble in remembering the
    // client's accounts cannot undo or fail the registration. Credit notes leave those accounts as
    // they are.
    if (!f.notacredito) scriviconticliente(ricordo, f.righe);
    return risultato;
}

// Takes the counters in the same order as TurnoRegistrazione, so a deletion and a save on two
// workstations do not block each other. The due dates' counter is not needed, as no new ones are
// written.
bool eliminaregistrazione(const Revisione& revisione) {
    const bool movimento = !revisione.movimento.isEmpty();
    BlocchiContatori blocchi;
    if (!blocchi.prendi(contatoreiv, 244)) return false;
    if (movimento && !blocchi.prendi(contatoremcc, 1137)) return false;
    ArchiviAperti archivi(archivifattura(movimento));
    if (!archivi.ok()) return false;
    CopiaAnnoSuccessivo successivo(true);
    if (successivo.apertura() == StatoCopia::Errore) return false;
    vmx::Transaction transazione(successivo.ambiti({hpr}));
    statoarchivio = transazione.status();
    erroriarchivio(OpCancellazione, 5, 601);
    // A failed deletion leaves before the commit, so a registration removed in part is not made
    // permanent.
    if (statoarchivio != 0 || !cancellarevisione(revisione, successivo)) return false;
    statoarchivio = transazione.commit();
    erroriarchivio(OpCancellazione, 5, 601);
    if (statoarchivio != 0) return false;
    successivo.avvisa();
    return true;
}

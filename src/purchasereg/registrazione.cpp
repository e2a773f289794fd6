/*
 * Checks a purchase document and stores it with all that depends on it, or stores nothing.
 * registraacquisto runs the read-only checks first, then takes the counter locks, opens the
 * archives, starts the transaction, deletes the registration being revised if there is one, and
 * writes the new records. The writers work on shared buffers such as scritturaia, which they reset
 * before filling, and leave the outcome in the shared statoarchivio, so the status has to be
 * tested before the next archive call replaces it. They answer false or an empty key on failure,
 * and the caller then returns without reaching the commit.
 */
#include "purchasereg/registrazione.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/contatori.h"
#include "common/controllodata.h"
#include "common/copiaannosuccessivo.h"
#include "common/date.h"
#include "common/errori.h"
#include "common/importi.h"
#include "common/messaggio.h"
#include "common/movimenti.h"
#include "common/rec_cassa.h"
#include "common/rec_conti.h"
#include "common/rec_installazione.h"
#include "common/rec_iva.h"
#include "common/rec_param.h"
#include "common/scadenze.h"
#include "common/shared.h"
#include "common/validita.h"
#include "purchasereg/autofattura.h"
#include "purchasereg/indetraibile.h"
#include "purchasereg/revisione.h"
#include "salesreg/registrazione.h"

#include <QApplication>
#include <algorithm>
#include <optional>
#include <vector>

namespace {

// This one series gives both the registration number and the key of each VAT row, so the single
// "iv" lock covers the two.
const QString contatoreiv = QStringLiteral("iv");
const QString contatoremcc = QStringLiteral("mcc");
const QString contatoreprotocollo = QStringLiteral("prot1");

// The outcome stays at the default Rifiutata of RisultatoAcquisto; campo and riga only steer the
// focus. riga is the zero-based index into righe.
RisultatoAcquisto rifiuto(const QString& testo, CampoAcquisto campo, int riga = 0,
                          bool suono = true, const QString& titolo = QString()) {
    if (suono) QApplication::beep();
    messaggio(testo, 48, titolo);
    RisultatoAcquisto r;
    r.campo = campo;
    r.riga = riga;
    return r;
}

// A text that yields no amount counts as zero, so the checks built on this cannot tell an
// unreadable box from a zero one. controllatestata therefore runs first and refuses amounts that
// cannot be kept.
Importo valore(const QString& testo) {
    return leggiimporto(testo).value_or(Importo());
}

// The chart entry of that name, of one of those types; one of another type is not it.
EsitoRicerca vocedeltipo(const QString& nome, std::initializer_list<const char*> tipi,
                         RecPc* letta = nullptr) {
    RecPc voce;
    EsitoRicerca r{leggirecord(hpc, 1, vmx::ModeEqual, nome, voce)};
    // A failed read leaves here with its own status, so the caller can still tell it from an entry
    // that does not exist.
    if (!r.trovata()) return r;
    bool giusto = false;
    for (const char* tipo : tipi)
        giusto = giusto || voce.tipo == QLatin1String(tipo);
    // An entry of the wrong type is answered as missing and letta stays untouched: asking for "cc"
    // with the name of an "f" entry gives NotFound.
    if (!giusto) return {vmx::NotFound};
    if (letta) *letta = voce;
    return r;
}

// letto is filled only when the code is found; otherwise the caller's record keeps what it held.
EsitoRicerca codiceivanoto(const QString& codice, RecCiva* letto = nullptr) {
    RecCiva r;
    const EsitoRicerca esito{leggirecord(hciva, 1, vmx::ModeEqual, codice, r)};
    if (esito.trovata() && letto) *letto = r;
    return esito;
}

// A failed lookup of the checks, reported: the save is not made, and no field is blamed.
RisultatoAcquisto letturafallita() {
    RisultatoAcquisto r;
    r.esito = EsitoAcquisto::Fallita;
    return r;
}

// The amounts of the document parsed once, with the sign as typed. The reversal for a credit note
// is applied only when the VAT rows and the due dates are written.
struct Valori {
    std::array<Importo, righeacquisto> imponibile{};
    std::array<Importo, righeacquisto> iva{};
    TotaliRighe totali;
    Importo totale; // as typed in text6
    QString protocollo;
    QString datadocumento;
};

// All nine rows enter the totals, blank ones as zero. The document date comes as a parameter
// because the checks may have changed the one typed in the form.
Valori formavalori(const FatturaAcquisto& f, const QString& datadocumento) {
    Valori v;
    std::vector<Importo> imponibili, iva;
    for (size_t r = 0; r < righeacquisto; ++r) {
        v.imponibile[r] = valore(f.righe[r].imponibile);
        v.iva[r] = valore(f.righe[r].iva);
        imponibili.push_back(v.imponibile[r]);
        iva.push_back(v.iva[r]);
    }
    v.totali = totalirighe(imponibili, iva);
    v.totale = valore(f.totale);
    v.protocollo = protocollomemorizzato(f.protocollo);
    v.datadocumento = datadocumento;
    return v;
}

// Unlike rifiuto, this neither beeps nor shows a message; it only carries the field for the focus.
// It serves the outcomes of controlladate.
RisultatoAcquisto campovuoto(CampoAcquisto campo) {
    RisultatoAcquisto r;
    r.campo = campo;
    return r;
}

// The five row checks of a registration with accounts, then the three of one by VAT code only.
std::optional<RisultatoAcquisto> controllariga(const FatturaAcquisto& f, int riga) {
    const RigaAcquisto& r = f.righe[static_cast<size_t>(riga)];
    const Importo zero;
    const Importo imp = valore(r.imponibile);
    const Importo iva = valore(r.iva);
    if (f.tipo == TipoAcquisto::SenzaConto) {
        // After these three checks a row has either a taxable amount and a code, or no code and no
        // amounts at all. The account is not looked at.
        if (!r.codiceiva.isEmpty() && imp == zero)
            return rifiuto(QStringLiteral("NON E' STATO INSERITO L'IMPONIBILE"),
                           CampoAcquisto::Nessuno, riga);
        if (imp != zero && r.codiceiva.isEmpty())
            return rifiuto(QStringLiteral("E' stato inserito l'imponibile ma non il codice iva"),
                           CampoAcquisto::CodiceIva, riga);
        if (iva != zero && r.codiceiva.isEmpty())
            return rifiuto(QStringLiteral("E' stato inserito un importo iva ma non il codice iva"),
                           CampoAcquisto::CodiceIva, riga);
    } else {
        // Here a row passes with account, taxable amount and code together, or with no account and
        // no amounts. The order of the checks decides which message a row with several gaps gets.
        if (!r.conto.isEmpty() && imp == zero)
            return rifiuto(QStringLiteral("E' stato inserito il conto ma non l'imponibile"),
                           CampoAcquisto::Imponibile, riga);
        if (r.conto.isEmpty() && imp != zero)
            return rifiuto(QStringLiteral("E' stato inserito l'imponibile ma non il conto "),
                           CampoAcquisto::Conto, riga);
        if (imp != zero && r.codiceiva.isEmpty())
            return rifiuto(QStringLiteral("E' stato inserito l'imponibile ma non il codice iva"),
                           CampoAcquisto::CodiceIva, riga);
        if (iva != zero && r.conto.isEmpty())
            return rifiuto(QStringLiteral("E' stato inserito un importo ma non il conto"),
                           CampoAcquisto::Conto, riga);
        if (iva != zero && r.codiceiva.isEmpty())
            return rifiuto(QStringLiteral("E' stato inserito un importo iva ma non il codice iva"),
                           CampoAcquisto::CodiceIva, riga);
    }
    // A row that makes a VAT row needs its account and code to exist when it is saved.
    if (imp != zero) {
        // Without accounts there is nothing to look up, so a status of 0 stands for "found" and
        // both kinds go on through the same tests. With accounts, only an entry of type "cc" will
        // do.
        const EsitoRicerca conto =
            f.tipo != TipoAcquisto::SenzaConto ? vocedeltipo(r.conto, {"cc"}) : EsitoRicerca{0};
        if (riportaricerca(conto, 1, 236)) return letturafallita();
        if (!conto.trovata())
            return rifiuto(QStringLiteral("Il conto \"") + r.conto +
                               QStringLiteral("\" non risulta registrato nel piano dei conti"),
                           CampoAcquisto::Conto, riga);
        const EsitoRicerca codice = codiceivanoto(r.codiceiva);
        // The failure is tested before trovata(): an archive error must not be told to the user as
        // an unregistered code.
        if (riportaricerca(codice, 9, 237)) return letturafallita();
        if (!codice.trovata())
            return rifiuto(QStringLiteral("Il codice iva \"") + r.codiceiva +
                               QStringLiteral("\" non risulta registrato"),
                           CampoAcquisto::CodiceIva, riga);
    }
    return std::nullopt;
}

// Checks before anything is locked; they only read. A revision is checked against every
// registration but its own.
std::optional<RisultatoAcquisto> controlla(const FatturaAcquisto& f, QString& datadocumento,
                                           const RevisioneAcquisto* rivista) {
    if (auto refuso = controllatestata(f, datadocumento, rivista)) return refuso;
    if (auto refuso = controllarighe(f)) return refuso;
    // Both are needed because a text in the combo may have no bank code behind it, and the
    // movement is written on the code. registraacquisto has already cleared pagamento for the
    // documents that cannot be paid at once.
    if (f.pagamento && !f.contanti && (f.testobanca.isEmpty() || f.banca.isEmpty()))
        return rifiuto(QStringLiteral("Non è stato inserito il conto corrente"),
                       CampoAcquisto::Nessuno);
    return controllafornitore(f);
}

// The archives the save writes.
std::vector<ArchiviAperti::Passo> archiviacquisto(bool pagamento,
                                                  const RevisioneAcquisto* revisione) {
    std::vector<ArchiviAperti::Passo> p = {
        {apriia, chiudiia}, {apripp, chiudipp}, {apritt, chiuditt}, {aprisf, chiudisf}};
    // The caller passes its movimenti flag here, so these two are also opened for a revision that
    // writes no payment but has an old movement to delete.
    if (pagamento) {
        p.emplace_back(apricx, chiudicx);
        p.emplace_back(apricc, chiudicc);
    }
    // What the revision deletes besides, each archive opened once.
    if (revisione)
        for (const ArchiviAperti::Passo& passo : archivirevisione(*revisione))
            if (std::find(p.begin(), p.end(), passo) == p.end()) p.push_back(passo);
    return p;
}

// Writes one VAT row for each typed row with a taxable amount: three such rows out of nine give
// three records, each under its own "iv" key and all with the same registration number.
bool scrivirigheiva(const FatturaAcquisto& f, const Valori& v, const QString& fornitore,
                    const QString& registrazione, const QString& pagamento) {
    const bool senzaconto = f.tipo == TipoAcquisto::SenzaConto;
    // A credit note is kept negated; its typed rows keep the texts as typed.
    const auto segno = [&](const Importo& i) {
        // On a credit note a typed 100 is stored as -100; the row amounts and the document totals
        // all pass through here, so their signs agree.
        return (f.tipo == TipoAcquisto::NotaCredito ? Importo() - i : i).adouble();
    };
    for (size_t r = 0; r < righeacquisto; ++r) {
        // Skipping on the taxable alone loses no VAT, because controllariga refuses a row that has
        // VAT and no taxable amount.
        if (v.imponibile[r] == Importo()) continue;
        QString chiave;
        if (!prendichiave(contatoreiv, 267, chiave, false)) return false;
        RecCiva codice;
        const EsitoRicerca letto = codiceivanoto(f.righe[r].codiceiva, &codice);
        // Only a failed read stops the save. A code that has disappeared since the checks still
        // gives a row, with the code as typed and an empty rate.
        if (riportaricerca(letto, 9, 237)) return false;
        const bool noto = letto.trovata();
        QString conto;
        if (!senzaconto) {
            RecPc voce;
            // The VAT row keeps the key of the chart entry, not the name typed, so the name is
            // turned into its key here. Any status other than 0 after this read ends the save.
            statoarchivio =
                leggirecord(hpc, 1, vmx::ModeEqual, f.righe[r].conto, voce, nullptr, &conto);
            erroriarchivio(OpLettura, 1, 260);
            if (statoarchivio != 0) return false;
        }

        RecIa& w = scritturaia;
        w = RecIa{};
        // The month is cut from dd/mm/yyyy by position: "15/04/2023" gives "04".
        w.mese = f.dataregistrazione.mid(3, 2);
        w.protocollo = v.protocollo;
        w.numero_documento = f.numero;
        w.data_documento = v.datadocumento;
        w.fornitore = fornitore;
        w.imponibile = segno(v.imponibile[r]);
        w.codice_iva = f.righe[r].codiceiva;
        w.aliquota = noto ? aliquotatesto(codice.aliquota) : QString();
        w.iva = segno(v.iva[r]);
        w.data_registrazione = f.dataregistrazione;
        w.conto = conto;
        // Date as yyyymmdd followed by the padded protocol, so text order is date and then
        // protocol: 15/04/2023 with protocol 12 gives "2023041500012".
        w.data_protocollo = dataaaaammgg(f.dataregistrazione) + v.protocollo;
        w.numero_registrazione = registrazione;
        w.senza_conto = senzaconto ? 1.0 : 0.0;
        w.pagamento_contestuale = f.pagamento ? 1.0 : 0.0;
        w.chiave_pp = pagamento;
        // These three totals belong to the whole document and are repeated in each of its rows;
        // adding them up over the rows would count them more than once.
        w.totale_documento = segno(v.totale);
        w.totale_imponibile = segno(v.totali.imponibile);
        w.totale_iva = segno(v.totali.iva);
        statoarchivio = scrivirecord(hia, chiave, w, vmx::PutInsert);
        // On a key already in use aggiungiia takes over, and the test below looks at statoarchivio
        // as it stands after that call.
        if (statoarchivio == vmx::Duplicate) aggiungiia();
        erroriarchivio(OpRegistrazione, 6, 268);
        if (statoarchivio != 0) return false;
    }
    return true;
}

// The payment under its key, or the next free one; answers the key used, "" on failure.
QString scrivipagamento(const FatturaAcquisto& f, const Valori& v, const QString& fornitore,
                        const QString& registrazione, const QString& chiave,
                        const QString& movimento) {
    RecPp& w = scritturapp;
    w = RecPp{};
    w.data_registrazione = dataaaaammgg(f.dataregistrazione);
    w.data_pagamento = w.data_registrazione;
    // The number is padded or cut to exactly 16 characters so that the date starts at the same
    // place in every key: "12/A" gets twelve spaces, while a number of 20 characters loses its
    // last four.
    w.ordinamento =
        f.numero.leftJustified(16, QLatin1Char(' '), true) + v.datadocumento + fornitore;
    w.numero_documento = f.numero;
    w.data_documento = v.datadocumento;
    w.tipo = QStringLiteral("f");
    w.anagrafica = fornitore;
    w.protocollo = v.protocollo;
    // The amounts go in without a sign change, since only an ordinary invoice is paid at once. The
    // same total is also the amount paid below, as the payment settles the whole document.
    w.totale_documento = v.totale.adouble();
    w.importo_netto = v.totali.imponibile.adouble();
    w.iva = v.totali.iva.adouble();
    w.importo_pagato = v.totale.adouble();
    w.origine = 0;
    w.numero_registrazione = registrazione;
    w.movimento = movimento;
    return inseriscipp(chiave);
}

bool scrivirighedigitate(const FatturaAcquisto& f, const QString& registrazione) {
    for (const RigaAcquisto& r : f.righe) {
        // Without accounts, a row is typed when it has a taxable amount.
        if (f.tipo == TipoAcquisto::SenzaConto ? valore(r.imponibile) == Importo()
                                               : r.conto.isEmpty())
            continue;
        QString chiave;
        // Typed rows take their keys from a series of their own, "dati"; what ties them to the VAT
        // rows is the registration number.
        if (!prendichiave(QStringLiteral("dati"), 269, chiave, false)) return false;
        RecTt& w = scritturatt;
        w = RecTt{};
        w.numero_registrazione = registrazione;
        // The account's name stays here as typed, whereas the VAT row holds the key of the chart
        // entry.
        w.conto = r.conto;
        // The typed row keeps the amounts as typed, whatever thousands point the box shows.
        w.imponibile = senzamigliaia(r.imponibile);
        w.codice_iva = r.codiceiva;
        w.iva = senzamigliaia(r.iva);
        statoarchivio = scrivirecord(htt, chiave, w, vmx::PutInsert);
        if (statoarchivio == vmx::Duplicate) aggiungitt();
        erroriarchivio(OpRegistrazione, 25, 271);
        if (statoarchivio != 0) return false;
    }
    return true;
}

// The protocol series moves on only when a higher number was typed.
bool alzaprotocollo(const QString& protocollo) {
    RecPr contatore;
    statoarchivio = leggirecord(hpr, 0, vmx::ModeEqual, contatoreprotocollo, contatore);
    // A missing counter is not an error: it starts from a blank record, and the status is cleared
    // so that the test below does not stop the save.
    if (statoarchivio == vmx::NotFound) {
        contatore = RecPr{};
        statoarchivio = 0;
    }
    erroriarchivio(OpLettura, 4, 274);
    if (statoarchivio != 0) return false;
    const int32_t numero = protocollo.toInt();
    // With the counter at 41, a typed 45 moves it to 45; a later 43 leaves it there, so filling a
    // gap never turns the series back.
    if (numero <= contatore.valore) return true;
    contatore.valore = numero;
    // Insert or replace serves both cases above, the counter just started and the one already
    // stored.
    statoarchivio = scrivirecord(hpr, contatoreprotocollo, contatore, vmx::PutInsertOrReplace);
    erroriarchivio(OpRegistrazione, 4, 273);
    return statoarchivio == 0;
}

} // namespace

std::optional<RisultatoAcquisto> controllatestata(const FatturaAcquisto& f, QString& datadocumento,
                                                  const RevisioneAcquisto* rivista) {
    // Texts and amounts the archives could not keep as typed, whatever reached the function.
    std::vector<CampoSalvato> campi{{QStringLiteral("N. fattura"), f.numero, false},
                                    {QStringLiteral("Fornitore"), f.fornitore, false},
                                    {QStringLiteral("Totale"), f.totale, true}};
    for (const RigaAcquisto& r : f.righe) {
        // The order matters: after the three head entries each row adds two, so row r has its
        // taxable at index 3 + 2r and its VAT at 4 + 2r. The decoding of indice below relies on
        // it.
        campi.push_back({QStringLiteral("Imponibile"), r.imponibile, true});
        campi.push_back({QStringLiteral("Importo iva"), r.iva, true});
    }
    if (const auto campo = campononvalido(campi)) {
        // Index 8 gives (8 - 3) / 2 = 2, the third row, whose VAT amount it is. The VAT amount is
        // sent to the Imponibile field, as CampoAcquisto has no value for it.
        const int riga = campo->indice < 3 ? 0 : static_cast<int>(campo->indice - 3) / 2;
        return rifiuto(campo->messaggio,
                       campo->indice == 1   ? CampoAcquisto::Fornitore
                       : campo->indice == 2 ? CampoAcquisto::Totale
                       : campo->indice > 2  ? CampoAcquisto::Imponibile
                                            : CampoAcquisto::Nessuno,
                       riga);
    }
    const bool revisione = rivista != nullptr;
    // datadocumento goes in as typed and may come back changed, so from here on it is used in
    // place of f.datadocumento.
    switch (controlladate(f.dataregistrazione, datadocumento)) {
    case EsitoDate::DataRegistrazione:
        return campovuoto(CampoAcquisto::DataRegistrazione);
    case EsitoDate::DataDocumento:
        return campovuoto(CampoAcquisto::DataDocumento);
    case EsitoDate::Ordine:
        return campovuoto(CampoAcquisto::Nessuno);
    case EsitoDate::Valide:
        break;
    }
    if (f.fornitore.isEmpty())
        return rifiuto(QStringLiteral("NON E' STATO INSERITO IL FORNITORE"),
                       CampoAcquisto::Fornitore);
    // An invoice by VAT code only may go without a protocol; its revision may not.
    if (f.protocollo.toInt() == 0 && (f.tipo != TipoAcquisto::SenzaConto || revisione))
        return rifiuto(QStringLiteral("NON E' STATO INSERITO IL NUMERO DI PROTOCOLLO"),
                       CampoAcquisto::Protocollo);
    // A credit note and a revision check the protocol before the amounts, an invoice under
    // the lock only.
    if (f.tipo == TipoAcquisto::NotaCredito || revisione) {
        // This runs before the save opens its archives, so "ia" is opened just for the lookup and
        // closed again before the result is judged, whatever that result is.
        apriia();
        if (statoarchivio != 0) return letturafallita(); // reported by the opener
        // A revision leaves out the rows of its own registration, which still exist at this point;
        // otherwise keeping the same protocol would be refused as a duplicate.
        const EsitoRicerca registrato =
            protocolloregistrato(protocollomemorizzato(f.protocollo),
                                 revisione ? rivista->denaro.registrazione : QString());
        chiudiia();
        if (riportaricerca(registrato, 6, 267)) return letturafallita();
        if (registrato.trovata())
            return rifiuto(QStringLiteral("Protocollo già registrato"), CampoAcquisto::Protocollo);
    }
    return std::nullopt;
}

std::optional<RisultatoAcquisto> controllarighe(const FatturaAcquisto& f) {
    const Importo zero;
    // An invoice with accounts is tested on its rows, at least one of which needs a taxable
    // amount; the other two kinds are tested on the total typed.
    if (f.tipo == TipoAcquisto::Fattura) {
        bool imponibile = false;
        for (const RigaAcquisto& r : f.righe)
            imponibile = imponibile || valore(r.imponibile) != zero;
        if (!imponibile)
            return rifiuto(QStringLiteral("Non è stato inserito nessun imponibile"),
                           CampoAcquisto::Nessuno, 0, false);
    } else if (valore(f.totale) == zero) {
        // Also in a revision: one with nothing in it would delete the document unasked.
        return rifiuto(QStringLiteral("NON E' STATO INSERITO L'IMPORTO DELLA FATTURA"),
                       CampoAcquisto::Totale);
    }
    Importo somma;
    for (const RigaAcquisto& r : f.righe)
        somma += valore(r.imponibile) + valore(r.iva);
    Importo differenza = valore(f.totale) - somma;
    // The sign is dropped so that a total too high and one too low are treated alike.
    if (differenza < zero) differenza = zero - differenza;
    // The message is the difference itself: a total of 122,00 against rows of 100,00 and 21,90
    // shows 0,10 under the title SBILANCIO. Thousands points are taken out of it.
    if (centesimi(differenza) != zero)
        return rifiuto(formattaimporto(centesimi(differenza)).remove(QLatin1Char('.')),
                       CampoAcquisto::Nessuno, 0, true, QStringLiteral("SBILANCIO"));
    // The rows are checked only once the document balances, and the first faulty one ends the
    // check, so the user meets one message at a time.
    for (int riga = 0; riga < righeacquisto; ++riga)
        if (auto refuso = controllariga(f, riga)) return refuso;
    return std::nullopt;
}

std::optional<RisultatoAcquisto> controllafornitore(const FatturaAcquisto& f, QString* pagamento) {
    RecPc voce;
    // Entries of type "f" and of type "ag" both count as suppliers; a name registered under
    // another type is refused as not registered.
    const EsitoRicerca fornitore = vocedeltipo(f.fornitore, {"f", "ag"}, &voce);
    if (riportaricerca(fornitore, 1, 235)) return letturafallita();
    if (!fornitore.trovata())
        return rifiuto(QStringLiteral("Il fornitore indicato non risulta registrato"),
                       CampoAcquisto::Fornitore);
    // Written only on success, so after a refusal or a failed read the caller's string is
    // unchanged.
    if (pagamento) *pagamento = voce.pagamento;
    return std::nullopt;
}

QString protocollomemorizzato(const QString& protocollo) {
    // "12" becomes "00012", and a text that is no number becomes "00000". Five is a minimum width:
    // a longer number is kept whole, not cut.
    return QString::number(protocollo.toInt()).rightJustified(5, QLatin1Char('0'));
}

EsitoRicerca protocolloregistrato(const QString& protocollo, const QString& escludi) {
    RecIa letto;
    QString trovato;
    int16_t stato = leggirecord(hia, 2, vmx::ModeEqual, protocollo, letto, &trovato);
    // Rows with the same protocol are adjacent in this index, so the walk ends at the first
    // different key. If a revision's own two rows under 00012 are followed by 00013, both are
    // passed over and the answer is NotFound.
    while (stato == 0 && trovato == protocollo) {
        if (escludi.isEmpty() || letto.numero_registrazione != escludi) return {stato};
        stato = leggirecord(hia, 2, vmx::ModeNext, QString(), letto, &trovato);
    }
    // Past the protocol's rows, or past the last: not registered.
    return {stato == 0 ? int16_t{vmx::NotFound} : stato};
}

bool scrivirigheacquisto(const FatturaAcquisto& f, const ScritturaAcquisto& s) {
    const Valori v = formavalori(f, s.datadocumento);
    RecPc voce;
    QString fornitore;
    // Turns the supplier's name into the key the VAT rows store. The type is not tested again;
    // controllafornitore has done that before the save.
    statoarchivio = leggirecord(hpc, 1, vmx::ModeEqual, f.fornitore, voce, nullptr, &fornitore);
    erroriarchivio(OpLettura, 1, 235);
    if (statoarchivio != 0) return false;
    // The steps stop at the first failure and undo nothing themselves: rows already written stay
    // in the open transaction, which the caller must abandon.
    if (!scrivirigheiva(f, v, fornitore, s.registrazione, s.pagamento)) return false;
    if (!scrivirighedigitate(f, s.registrazione)) return false;
    if (s.alzaprotocollo && !alzaprotocollo(f.protocollo)) return false;
    // Due dates by VAT code only carry no registration number.
    return !s.scadenze ||
           generascadenze(f.fornitore, s.importoscadenze.adouble(), f.numero,
                          dataaaaammgg(s.datadocumento), s.datapagamento,
                          f.tipo == TipoAcquisto::SenzaConto ? QString() : s.registrazione,
                          s.movimento, NellaTransazione{}, nullptr, s.successivo);
}

RisultatoAcquisto registraacquisto(const FatturaAcquisto& documento,
                                   const RevisioneAcquisto* revisione) {
    // A copy is needed because pagamento may be cleared below, while the caller's document must
    // stay as it was.
    FatturaAcquisto f = documento;
    // Only a new invoice with accounts is paid at once.
    if (f.tipo != TipoAcquisto::Fattura || revisione) f.pagamento = false;
    // The checks may change this date, and it goes back with refusals too, so the window can show
    // the date really used.
    QString datadocumento = f.datadocumento;
    if (auto refuso = controlla(f, datadocumento, revisione)) {
        refuso->datadocumento = datadocumento;
        return *refuso;
    }
    // The self-invoice is later rebuilt from revisione->coppia. With no number there it could not
    // be, so the save ends before anything is locked or deleted.
    if (revisione && !revisione->autofattura.isEmpty() && revisione->coppia.numero.isEmpty())
        return rifiuto(QStringLiteral("L'autofattura collegata non risulta nel registro iva "
                                      "vendite: eliminare la registrazione e registrarla di nuovo"),
                       CampoAcquisto::Nessuno);
    const Valori v = formavalori(f, datadocumento);
    // The supplier's term decides the due dates: a read that fails stops the save rather than
    // leave them out.
    QString termine;
    if (auto refuso = controllafornitore(f, &termine)) {
        refuso->datadocumento = datadocumento;
        return *refuso;
    }
    // Due dates need a payment term and a total other than zero; a credit note also needs the
    // parameter set to 1. The same flag decides whether their counter is locked and whether they
    // are written.
    const bool scadenze =
        !termine.isEmpty() && v.totale != Importo() &&
        (f.tipo != TipoAcquisto::NotaCredito || letturaparam.pg_registra_nota_credito_scad == 1);
    // A revision is never paid at once, but deleting its old movement touches the cash and bank
    // archives, so the lock and those archives are needed then too.
    const bool movimenti = f.pagamento || (revisione && !revisione->denaro.movimento.isEmpty());

    RisultatoAcquisto risultato;
    // From here on a bare return means an archive failure or a lock not obtained; a path that
    // refuses the document must set Rifiutata itself.
    risultato.esito = EsitoAcquisto::Fallita;
    risultato.datadocumento = datadocumento;
    {
        // The declaration order in this block counts: destruction runs backwards, so the
        // transaction ends before the archives are released, and the counter locks go last.
        BlocchiContatori blocchi;
        if (!blocchi.prendi(contatoreiv, 244)) return risultato;
        if (movimenti && !blocchi.prendi(contatoremcc, 1137)) return risultato;
        if (scadenze && !blocchi.prendi(contatorescadenze(QStringLiteral("f")), 66))
            return risultato;
        ArchiviAperti archivi(archiviacquisto(movimenti, revisione));
        if (!archivi.ok()) return risultato;
        // Stays empty for a new registration; only a revision works on the next year's copy. An
        // Errore on opening it stops the save while nothing has been written.
        std::optional<CopiaAnnoSuccessivo> successivo;
        if (revisione) {
            successivo.emplace(false);
            if (successivo->apertura() == StatoCopia::Errore) return risultato;
        }

        // hpr is named separately because archiviacquisto does not list it, yet the protocol
        // counter is written within this transaction.
        vmx::Transaction transazione(ambiti(successivo, {hpr}));
        statoarchivio = transazione.status();
        erroriarchivio(OpRegistrazione, 6, 268);
        if (statoarchivio != 0) return risultato;
        // The old registration goes first. The duplicate check below then needs no exclusion,
        // because the revision's own rows are no longer there.
        if (revisione && !cancellaacquisto(*revisione, *successivo)) return risultato;

        // Another workstation may have registered the protocol since the check.
        const EsitoRicerca preso = protocolloregistrato(v.protocollo);
        if (riportaricerca(preso, 6, 267)) return risultato;
        if (preso.trovata()) {
            QApplication::beep();
            messaggio(QStringLiteral("Protocollo già registrato"), 48, QString());
            risultato.esito = EsitoAcquisto::Rifiutata;
            return risultato;
        }
        QString fornitore;
        RecPc voce;
        statoarchivio = leggirecord(hpc, 1, vmx::ModeEqual, f.fornitore, voce, nullptr, &fornitore);
        erroriarchivio(OpLettura, 1, 235);
        if (statoarchivio != 0) return risultato;

        ScritturaAcquisto scrittura;
        // A reference, so the number taken below lands directly in scrittura, which the row
        // writers receive.
        QString& registrazione = scrittura.registrazione;
        QString pagamento;
        if (!prendichiave(contatoreiv, 244, registrazione, true)) return risultato;
        // An invoice takes a payment number whether or not it is paid at once.
        if (f.tipo == TipoAcquisto::Fattura && !revisione &&
            !prendichiave(QStringLiteral("pp"), 244, pagamento, true))
            return risultato;
        // The movement first: its key goes into the payment and the due dates, so that a
        // revision finds it.
        if (f.pagamento) {
            // Cash goes on the fixed account "99999", a bank payment on the code chosen, which
            // controlla has found not to be empty.
            const Movimento m{f.contanti ? QStringLiteral("99999") : f.banca,
                              dataaaaammgg(f.dataregistrazione),
                              QStringLiteral("Pag. ") + f.fornitore, Importo(), v.totale};
            scrittura.movimento = scrivimovimento(m);
            if (scrittura.movimento.isEmpty()) return risultato;
            // The key used may differ from the number taken above, so the answer replaces it
            // before it is copied to scrittura. An invoice not paid at once leaves
            // scrittura.pagamento empty, although it took a number.
            pagamento =
                scrivipagamento(f, v, fornitore, registrazione, pagamento, scrittura.movimento);
            if (pagamento.isEmpty()) return risultato;
            scrittura.pagamento = pagamento;
            // Filled only for an invoice paid at once; left empty, it makes the due dates open
            // ones.
            scrittura.datapagamento = dataaaaammgg(f.dataregistrazione);
        }
        scrittura.datadocumento = datadocumento;
        scrittura.alzaprotocollo = !revisione;
        scrittura.scadenze = scadenze;
        if (successivo) scrittura.successivo = &*successivo;
        // The supplier of a reverse-charge purchase is owed the taxable only: the VAT is the
        // buyer's own, as when it was first registered.
        const bool coppia = revisione && !revisione->autofattura.isEmpty();
        // With a taxable amount of 100 and VAT of 22, a credit note passes -122, a revised
        // reverse-charge purchase 100 and any other document 122.
        scrittura.importoscadenze = f.tipo == TipoAcquisto::NotaCredito ? Importo() - v.totale
                                    : coppia                            ? v.totali.imponibile
                                                                        : v.totale;
        if (!scrivirigheacquisto(f, scrittura)) return risultato;
        // The self-invoice of a reverse-charge purchase is written again from the new rows.
        if (revisione && !revisione->autofattura.isEmpty()) {
            // Starts from the stored self-invoice and replaces only the date and the two amounts,
            // so its number and the rest carry over.
            Autofattura a = revisione->coppia;
            a.dataregistrazione = f.dataregistrazione;
            a.imponibile = v.totali.imponibile;
            a.iva = v.totali.iva;
            const RisultatoAutofattura scritta = scriviautofattura(a, registrazione);
            if (scritta.esito != EsitoAcquisto::Registrata) {
                // The outcome is passed on as it is, so a refusal is not turned into a failure.
                // Either way the return skips the commit, and the deletion of the old registration
                // does not take effect.
                risultato.esito = scritta.esito;
                return risultato;
            }
        }
        // A revised invoice's non-deductible VAT is posted again with it, on its account and
        // with its description, or goes when the invoice has none left.
        if (revisione && !revisione->indetraibili.empty()) {
            // Recalculated from the revised rows, so the amount follows the new document; only the
            // account and the description come from the old posting. The payment key passed is
            // empty because a revision is never paid at once.
            const OffertaIndetraibile offerta = offertaindetraibile(f);
            const RecIa& vecchia = revisione->indetraibile;
            if (offerta.importo != Importo() &&
                scriviindetraibile(f, vecchia.conto, vecchia.causale, offerta.importo,
                                   registrazione, QString())
                    .isEmpty())
                return risultato;
        }
        statoarchivio = transazione.commit();
        erroriarchivio(OpRegistrazione, 6, 268);
        if (statoarchivio != 0) return risultato;
        // Called only after the commit has succeeded, so no notice goes out for a revision that
        // was not stored.
        if (successivo) successivo->avvisa();
        // The numbers are handed out only now; a result that failed earlier carries none, even if
        // some had already been taken.
        risultato.registrazione = registrazione;
        risultato.pagamento = scrittura.pagamento;
    }
    // Set after the block closes, when the transaction, the archives and the locks have been
    // released.
    risultato.esito = EsitoAcquisto::Registrata;
    return risultato;
}

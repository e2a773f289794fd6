/*
 * Validates a collection or payment, writes it with its movement and closed due date, compares a
 * due date with its invoice and deletes single entries. A save runs from registracassa, which
 * checks the input, opens the archives and takes the lock, into registrainiziata, which does the
 * writing inside one transaction: due date check, next year's copy, movement, due date, entry.
 * That order matters because the due date and the entry both store the movement's key. Nearly
 * every step passes its outcome through the global statoarchivio, and records through global
 * buffers such as letturasd and scritturapp, so a status or record must be used or copied before
 * the next archive call replaces it.
 */
#include "cashbook/registro.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/contatori.h"
#include "common/copiaannosuccessivo.h"
#include "common/documentoregistrazione.h"
#include "common/errori.h"
#include "common/importi.h"
#include "common/impronta.h"
#include "common/messaggio.h"
#include "common/rec_conti.h"
#include "common/rec_iva.h"
#include "common/shared.h"
#include "common/validita.h"

#include <QApplication>
#include <optional>
#include <vector>

namespace {

// Archive numbers handed to erroriarchivio with the operation and a code, so that a failure is
// reported against the right archive.
constexpr int16_t archiviopp = 40;
constexpr int16_t archiviosd = 17;
constexpr int16_t archiviosf = 19;

// The rows of one registration, through its registration-number index, of that document
// alone: a row of that number and another document is another year's registration, not this
// one. lettura fails when a read did, which leaves the rows short.
template <typename R>
std::vector<R> righeregistrazione(int32_t handle, int16_t indice, const QString& numero,
                                  const std::string& documento, EsitoRicerca& lettura) {
    std::vector<R> righe;
    R riga;
    int16_t stato = leggirecord(handle, indice, vmx::ModeEqual, numero, riga);
    // Rows with the same number are adjacent in the index, so the first different number ends the
    // walk. A row of another document is skipped and does not stop it, since rows of the wanted
    // document may follow.
    while (stato == 0 && riga.numero_registrazione == numero) {
        if (dellaregistrazione(riga, numero, documento)) righe.push_back(riga);
        stato = leggirecord(handle, indice, vmx::ModeNext, numero, riga);
    }
    // A walk that ends on another number leaves stato at 0, so it is turned into NotFound, the
    // normal end. Even with rows collected lettura therefore says NotFound: callers test fallita()
    // and whether the rows are empty, not trovata().
    lettura.stato = stato == 0 ? int16_t{vmx::NotFound} : stato;
    return righe;
}

// The year before the working one, as its archives are named.
QString annoprecedente() {
    // Working year "2024" gives "2023"; the zero padding keeps four characters for a year below
    // 1000.
    return QString::number(annolavoro.toInt() - 1).rightJustified(4, u'0');
}

// The rows in the previous year's register of the same company, on a handle of its own; a
// missing year gives none. Nothing is reported.
template <typename R>
std::vector<R> righeannoprecedente(const char* codice, int16_t indice, const QString& numero,
                                   const std::string& documento, EsitoRicerca& lettura) {
    const QString anno = annoprecedente();
    int32_t handle = 0;
    // The archive's name is the data folder, the year, the company code and the archive code
    // joined without separators, so only the year differs from the name for the working year.
    const QString nome = cartelladati + anno + codiceazienda + QString::fromLatin1(codice);
    if (const int16_t stato = apriarchivio(nome, handle, passwordarchivio); stato != 0) {
        // A missing archive leaves lettura as the caller passed it, so it counts as a year without
        // rows; another status is recorded as a failure and stops the search.
        if (stato != vmx::Missing) lettura.stato = stato;
        return {};
    }
    auto righe = righeregistrazione<R>(handle, indice, numero, documento, lettura);
    // Closing overwrites statoarchivio, but the outcome of the reads is already in lettura.
    statoarchivio = VmxClose(handle);
    return righe;
}

// The registration of that number and document, this year's or the previous year's; lettura
// fails when a read did (not reported). Both years holding it is told apart by no one: incerta.
template <typename R>
std::vector<R> righefattura(const char* codice, int16_t indice, const QString& numero,
                            const std::string& documento, void (*apri)(), void (*chiudi)(),
                            int32_t& handle, EsitoRicerca& lettura, bool& incerta) {
    // handle comes by reference because it has to be read after apri() has run; a copy taken at
    // the call would hold the value from before the opening.
    incerta = false;
    // A due date with no registration number gives no rows, and no archive is opened for it.
    if (numero.trimmed().isEmpty()) return {};
    apri();
    if (statoarchivio != 0) { // reported by the opener
        lettura.stato = statoarchivio;
        return {};
    }
    auto righe = righeregistrazione<R>(handle, indice, numero, documento, lettura);
    chiudi();
    // Rows read before a failure are dropped: a partial set would give too small a VAT sum and a
    // wrong expected amount.
    if (lettura.fallita()) return {};
    // The previous year is read even when this year already gave rows, because only finding the
    // document in both reveals the uncertain case.
    auto precedenti = righeannoprecedente<R>(codice, indice, numero, documento, lettura);
    if (lettura.fallita()) return {};
    switch (annoregistrazione(!righe.empty(), !precedenti.empty())) {
    case AnnoRegistrazione::Lavoro:
        return righe;
    case AnnoRegistrazione::Precedente:
        return precedenti;
    case AnnoRegistrazione::Incerto:
        incerta = true;
        return {};
    case AnnoRegistrazione::Nessuno:
        break;
    }
    return {};
}

QString messaggioincerta(bool cliente) {
    return documentoincerto(QStringLiteral("La fattura della scadenza"), cliente) +
           QStringLiteral(" La registrazione dell'incasso/pagamento non è stata effettuata");
}

// Amounts stored as doubles are rounded to the cent before they are summed or compared, so that
// binary fractions cannot make equal amounts differ.
Importo importo(double valore) {
    return Importo::dadouble(valore).arrotondato();
}

void aprimovimenti(bool conmovimento) {
    if (!conmovimento) return;
    apricx();
    apricc();
}

// Closes in the reverse order of aprimovimenti and needs the same flag, so that what was opened is
// what gets closed.
void chiudimovimenti(bool conmovimento) {
    if (!conmovimento) return;
    chiudicc();
    chiudicx();
}

// The due date read again inside the transaction and closed; letturasd/letturasf hold it.
// With no movement key it only checks that the due date is still open.
EsitoCassa chiudiscadenza(const RegistrazioneCassa& r, const QString* chiavemovimento) {
    // registrainiziata calls this twice in one transaction: with a null key to check, then with
    // the movement's key to write. An empty key is not a null one: a save without a movement still
    // closes the due date, leaving its movement field blank.
    if (r.cliente) {
        statoarchivio = leggirecord(hsd, 0, vmx::ModeEqual, r.scadenza, letturasd);
        // Tested before erroriarchivio, so that a deleted due date comes back as a refusal with
        // its own message and not as an archive error.
        if (statoarchivio == vmx::NotFound) return EsitoCassa::ScadenzaMancante;
        erroriarchivio(OpLettura, archiviosd, 1801);
        if (statoarchivio != 0) return EsitoCassa::Errore;
        if (!letturasd.scd_data_pag.isEmpty()) return EsitoCassa::ScadenzaPagata;
        if (!chiavemovimento) return EsitoCassa::Registrata;
        // The write starts from the record just read, so the fields other than the payment date
        // and the movement keep their current values.
        scritturasd = letturasd;
        scritturasd.scd_data_pag = r.voce.data_pagamento;
        scritturasd.scd_movimento = *chiavemovimento;
        statoarchivio = scrivirecord(hsd, r.scadenza, scritturasd, vmx::PutReplace);
        erroriarchivio(OpRegistrazione, archiviosd, 1802);
    } else {
        // The supplier's side follows the same steps on its own archive, buffers and error codes;
        // a change to one branch normally belongs in the other too.
        statoarchivio = leggirecord(hsf, 0, vmx::ModeEqual, r.scadenza, letturasf);
        if (statoarchivio == vmx::NotFound) return EsitoCassa::ScadenzaMancante;
        erroriarchivio(OpLettura, archiviosf, 1805);
        if (statoarchivio != 0) return EsitoCassa::Errore;
        if (!letturasf.sfd_data_pag.isEmpty()) return EsitoCassa::ScadenzaPagata;
        if (!chiavemovimento) return EsitoCassa::Registrata;
        scritturasf = letturasf;
        scritturasf.sfd_data_pag = r.voce.data_pagamento;
        scritturasf.sfd_movimento = *chiavemovimento;
        statoarchivio = scrivirecord(hsf, r.scadenza, scritturasf, vmx::PutReplace);
        erroriarchivio(OpRegistrazione, archiviosf, 1806);
    }
    return statoarchivio == 0 ? EsitoCassa::Registrata : EsitoCassa::Errore;
}

// The entry under the next free number of "pp".
QString inseriscivoce(const RecPp& voce) {
    scritturapp = voce;
    QString chiave;
    do {
        // Each turn takes a new number, so a key already in use costs one more turn: if 57 is
        // taken, the next number is tried. A counter that cannot be taken ends the loop with an
        // empty key, which the caller treats as failure.
        if (!prendicontatore(QStringLiteral("pp"), 244, false)) return {};
        chiave = chiaveotto(letturapr.valore);
        statoarchivio = scrivirecord(hpp, chiave, scritturapp, vmx::PutInsert);
    } while (statoarchivio == vmx::Duplicate);
    // Duplicate never gets here, as the loop consumes it; what is reported is another failure of
    // the insert.
    erroriarchivio(OpRegistrazione, archiviopp, 268);
    return statoarchivio == 0 ? chiave : QString();
}

// Texts and amounts the archives could not keep as they came (a lone surrogate half, a fraction
// of a cent, an amount beyond the money range): told to the user, nothing written.
bool salvabile(const RegistrazioneCassa& r) {
    const RecPp& v = r.voce;
    const auto testo = campononvalido({{QStringLiteral("Descrizione"), r.movimento.descrizione},
                                       {QStringLiteral("Descrizione"), v.descrizione},
                                       {QStringLiteral("Numero fattura"), v.numero_documento}});
    QString avviso = testo ? testo->messaggio : QString();
    // The movement's two amounts are checked even when no movement will be written. The labels are
    // what the user reads in the message, so several amounts share "Importo".
    const struct {
        const char* nome;
        Importo importo;
    } importi[] = {
        {"Importo", r.movimento.dare},
        {"Importo", r.movimento.avere},
        {"Importo", Importo::dadouble(v.importo_pagato)},
        {"Importo", Importo::dadouble(v.totale_documento)},
        {"Importo netto", Importo::dadouble(v.importo_netto)},
        {"Importo iva", Importo::dadouble(v.iva)},
        {"Spese", Importo::dadouble(v.spese)},
        {"Cassa previdenza", Importo::dadouble(v.cassa_previdenza)},
        {"Ritenuta", Importo::dadouble(v.ritenuta)},
    };
    // Only the first problem is told: a bad text found above already fills avviso, and then no
    // amount is looked at.
    for (const auto& i : importi)
        if (avviso.isEmpty() && !importovalido(i.importo))
            avviso = messaggioimportononvalido(QString::fromLatin1(i.nome));
    if (avviso.isEmpty()) return true;
    QApplication::beep();
    messaggio(avviso, 48, QString());
    return false;
}

// variata: the copy the next year changed, which refused the save; told once the archives are
// left.
RisultatoCassa registrainiziata(const RegistrazioneCassa& r,
                                std::optional<CopiaAnnoSuccessivo::Variata>& variata) {
    // Starts as Errore, so an early return means failure unless another outcome was set. Each
    // return before commit() leaves the transaction uncommitted, which is what keeps a refused
    // save from writing anything.
    RisultatoCassa risultato;
    const bool conscadenza = !r.scadenza.isEmpty();
    std::optional<CopiaAnnoSuccessivo> copia;
    if (conscadenza) {
        copia.emplace(r.cliente);
        if (copia->apertura() == StatoCopia::Errore) return risultato;
    }
    // The scope is built from both copia and the register's handle, so the next year's copy has to
    // be opened before this point.
    vmx::Transaction transazione(ambiti(copia, {hpp}));
    statoarchivio = transazione.status();
    erroriarchivio(OpRegistrazione, archiviopp, 268);
    if (statoarchivio != 0) return risultato;

    StatoCopia stato = StatoCopia::Nessuna;
    if (conscadenza) {
        // A due date paid meanwhile (another workstation, another window) is not paid twice.
        risultato.esito = chiudiscadenza(r, nullptr);
        // Registrata from this first call only means that the due date is still open; nothing has
        // been written yet. The call also fills letturasd or letturasf, which the search for the
        // copy uses next.
        if (risultato.esito != EsitoCassa::Registrata) return risultato;
        stato = r.cliente ? copia->cerca(hsd, r.scadenza, letturasd)
                          : copia->cerca(hsf, r.scadenza, letturasf);
        if (stato == StatoCopia::Pagata) return {EsitoCassa::PagataAnnoSuccessivo, {}, {}};
        // risultato holds Registrata from the check above, so a fresh result, which defaults to
        // Errore, is returned in its place.
        if (stato == StatoCopia::Errore) return {};
        // Settling it here would take away what the next year changed.
        if (stato == StatoCopia::Aperta && copia->variata()) {
            // Copied out because copia ends with this function, while registracassa shows the
            // message later.
            variata = copia->variata();
            return {};
        }
        if (stato == StatoCopia::Aperta && !copia->cancella()) return {};
    }
    // Takes back the Registrata left by the check; without this a failed write below would be
    // returned as a success.
    risultato.esito = EsitoCassa::Errore;
    QString chiavemovimento;
    if (r.conmovimento) {
        chiavemovimento = scrivimovimento(r.movimento);
        if (chiavemovimento.isEmpty()) return risultato;
    }
    if (conscadenza && chiudiscadenza(r, &chiavemovimento) != EsitoCassa::Registrata)
        return risultato;
    // The entry names the movement it wrote, so that whoever removes it finds its money.
    RecPp voce = r.voce;
    voce.movimento = chiavemovimento;
    const QString chiave = inseriscivoce(voce);
    if (chiave.isEmpty()) return risultato;
    statoarchivio = transazione.commit();
    erroriarchivio(OpRegistrazione, archiviopp, 268);
    if (statoarchivio != 0) return risultato;
    // An uncertain copy does not stop the save. The notice waits for the commit, so it is not
    // shown for a registration that failed.
    if (stato == StatoCopia::Incerta) messaggio(messaggiosoloannolavoro(), 48, QString());
    return {EsitoCassa::Registrata, chiave, chiavemovimento};
}

} // namespace

// A collection of 100.00 sets dare to 100.00 and a payment of 100.00 sets avere; the other side
// keeps its default.
Movimento movimentodi(bool incasso, Importo importo, const QString& conto, const QString& data,
                      const QString& descrizione) {
    Movimento m;
    m.conto = conto;
    m.data = data;
    m.descrizione = descrizione;
    (incasso ? m.dare : m.avere) = importo;
    return m;
}

// The fixed width makes the date start at the same position whatever the number: "12/A" is
// followed by 12 spaces, and a number of 20 characters loses its last four.
QString ordinamentopp(const QString& numero, const QString& data, const QString& parte) {
    return numero.left(16).leftJustified(16, u' ') + data + parte;
}

RisultatoCassa registracassa(const RegistrazioneCassa& r) {
    // Checked before anything is opened or locked, so a refusal here has nothing to undo.
    if (!salvabile(r)) return {};
    const bool conscadenza = !r.scadenza.isEmpty();
    apripp();
    aprimovimenti(r.conmovimento);
    if (conscadenza) (r.cliente ? aprisd : aprisf)();

    RisultatoCassa risultato;
    std::optional<CopiaAnnoSuccessivo::Variata> variata;
    // The lock before the transaction: "mcc" is the only counter locked here.
    if (!r.conmovimento || bloccacontatore(QStringLiteral("mcc"))) {
        risultato = registrainiziata(r, variata);
        // Released after registrainiziata has returned, when its transaction object is already
        // gone, so the lock covers the whole transaction. If the lock was not obtained, this block
        // is skipped and the result stays Errore.
        if (r.conmovimento) sbloccacontatore(QStringLiteral("mcc"));
    }
    if (risultato.esito == EsitoCassa::Registrata) {
        statoarchivio = VmxFlush(hpr);
    }

    // Reached on success, refusal and failure alike, so the archives opened above are closed
    // whatever the outcome.
    if (conscadenza) (r.cliente ? chiudisd : chiudisf)();
    chiudimovimenti(r.conmovimento);
    chiudipp();
    if (variata) messaggio(messaggiocopiavariata(*variata), 48, QString());
    return risultato;
}

QString messaggioesito(EsitoCassa esito) {
    switch (esito) {
    case EsitoCassa::ScadenzaPagata:
        return QStringLiteral("La scadenza selezionata risulta già incassata/pagata. La "
                              "registrazione non è stata effettuata");
    case EsitoCassa::ScadenzaMancante:
        return QStringLiteral("La scadenza selezionata non risulta più registrata. La "
                              "registrazione non è stata effettuata");
    case EsitoCassa::PagataAnnoSuccessivo:
        return messaggiopagataannosuccessivo();
    default:
        return {};
    }
}

FatturaScadenza controllascadenza(bool cliente, const QString& chiavescadenza, Importo pagato) {
    FatturaScadenza f;
    QString numero;
    if (cliente) {
        aprisd();
        statoarchivio = leggirecord(hsd, 0, vmx::ModeEqual, chiavescadenza, letturasd);
        erroriarchivio(OpLettura, archiviosd, 1801);
        // The status is kept aside before the archive is closed, so the decisions below do not
        // depend on what closing leaves in statoarchivio.
        const EsitoRicerca scadenza{statoarchivio};
        chiudisd();
        if (scadenza.fallita()) f.esito = ControlloFattura::Fallita;
        // A due date that is no longer there returns the default outcome, NonTrovata, with an
        // empty entry.
        if (!scadenza.trovata()) return f;
        numero = letturasd.scd_registrazione;
        EsitoRicerca lettura;
        bool incerta = false;
        const auto righe = righefattura<RecIv>("iv", 14, numero, documentodi(letturasd), apriiv,
                                               chiudiiv, hiv, lettura, incerta);
        if (lettura.fallita()) {
            f.esito = ControlloFattura::Fallita;
            riportaricerca(lettura, 5, 1803);
            return f;
        }
        if (incerta) {
            f.esito = ControlloFattura::Incerta;
            messaggio(messaggioincerta(true), 48, QString());
            return f;
        }
        if (righe.empty()) return f;
        const RecIv& prima = righe.front();
        Importo iva;
        bool split = false;
        // VAT is held per row here, so it is summed: rows of 22.00 and 10.00 give 32.00. The
        // document's other amounts come from the first row alone, and one split-payment row marks
        // the whole invoice as split.
        for (const RecIv& riga : righe) {
            iva += importo(riga.iva);
            split = split || riga.split_payment == u"1";
        }
        RecPp& v = f.voce;
        v.numero_documento = prima.numero_documento;
        v.data_documento = prima.data_documento;
        v.tipo = QStringLiteral("c");
        v.anagrafica = prima.cliente;
        v.totale_documento = prima.totale_documento;
        v.importo_netto = prima.imponibile_compensi;
        v.iva = iva.adouble();
        v.spese = prima.imponibile_spese;
        v.cassa_previdenza = prima.cassa_previdenza;
        v.ritenuta = prima.ritenuta;
        f.contoregistrazione = prima.conto;
        f.importoatteso = importodapagare({importo(prima.totale_documento), iva}, split);
    } else {
        aprisf();
        statoarchivio = leggirecord(hsf, 0, vmx::ModeEqual, chiavescadenza, letturasf);
        erroriarchivio(OpLettura, archiviosf, 1801);
        const EsitoRicerca scadenza{statoarchivio};
        chiudisf();
        if (scadenza.fallita()) f.esito = ControlloFattura::Fallita;
        if (!scadenza.trovata()) return f;
        numero = letturasf.sfd_registrazione;
        EsitoRicerca lettura;
        bool incerta = false;
        const auto righe = righefattura<RecIa>("ia", 15, numero, documentodi(letturasf), apriia,
                                               chiudiia, hia, lettura, incerta);
        if (lettura.fallita()) {
            f.esito = ControlloFattura::Fallita;
            riportaricerca(lettura, 6, 1803);
            return f;
        }
        if (incerta) {
            f.esito = ControlloFattura::Incerta;
            messaggio(messaggioincerta(false), 48, QString());
            return f;
        }
        if (righe.empty()) return f;
        const RecIa& prima = righe.front();
        RecPp& v = f.voce;
        v.numero_documento = prima.numero_documento;
        v.data_documento = prima.data_documento;
        v.tipo = QStringLiteral("f");
        v.anagrafica = prima.fornitore;
        v.protocollo = prima.protocollo;
        // Unlike the client's side, the VAT is not summed here: the first row already carries the
        // document's total taxable and total VAT.
        v.totale_documento = prima.totale_documento;
        v.importo_netto = prima.totale_imponibile;
        v.iva = prima.totale_iva;
        f.contoregistrazione = prima.conto;
        // A reverse-charge purchase (its rows name their self-invoice) owes the supplier its
        // taxable alone: the VAT is the buyer's own, integrated by the self-invoice.
        const bool reverse = !prima.registrazione_collegata.isEmpty();
        // With a total of 122.00 that includes 22.00 of VAT, 100.00 is expected for a reverse
        // charge and 122.00 otherwise.
        f.importoatteso =
            importo(prima.totale_documento) - (reverse ? importo(prima.totale_iva) : Importo());
    }
    RecPp& v = f.voce;
    // Built after both branches, because it needs the number, date and party they have just filled
    // in.
    v.ordinamento = ordinamentopp(v.numero_documento, v.data_documento, v.anagrafica);
    // Paid is the document's total, as the save that collects or pays at once writes it; the
    // movement alone holds what changed hands (less the VAT of a split payment or a reverse
    // charge).
    v.importo_pagato = v.totale_documento;
    v.origine = 0;
    v.numero_registrazione = numero;
    // Both sides are rounded to the cent, so 99.999 matches 100.00. An amount above the expected
    // one is Parziale as well, not just one below it.
    f.esito = pagato.arrotondato() == f.importoatteso ? ControlloFattura::Intera
                                                      : ControlloFattura::Parziale;
    return f;
}

bool cancellavocepp(const QString& chiave, const RecPp& caricata) {
    if (chiave.isEmpty()) return false;
    ArchiviAperti archivi({{apripp, chiudipp}});
    if (!archivi.ok()) return false;
    Impronta impronta;
    // The fingerprint is taken from the record the window loaded, and confirmed inside the
    // transaction, so that the comparison and the deletion act on the same state of the entry.
    impronta.aggiungi(hpp, chiave, caricata);
    vmx::Transaction transazione(hpp);
    statoarchivio = transazione.status();
    // Returns without calling erroriarchivio, since a changed entry is not an archive error.
    if (statoarchivio == 0 && !impronta.confermata()) return false;
    // Each step runs only while the status is 0, so the first failure is the one reported and the
    // one that decides the result.
    if (statoarchivio == 0) statoarchivio = cancellarecord(hpp, chiave);
    if (statoarchivio == 0) statoarchivio = transazione.commit();
    erroriarchivio(OpCancellazione, archiviopp, 601);
    return statoarchivio == 0;
}

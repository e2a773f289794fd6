/*
 * Moves client and supplier accounts between the form's DatiAnagrafica and the stored RecPc, and
 * keeps them in the archive behind hpc, which must be open before these functions are called.
 * datiinrecord and datidarecord are the two directions of the same mapping, so a new field has to
 * go into both. Registration makes its own code, while a change needs the code and the name that
 * leggianagrafica returned. Results of archive steps travel through the shared statoarchivio,
 * which later calls overwrite, so it is tested or saved before the next one.
 */
#include "parties/anagrafica.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/codicefiscale.h"
#include "common/contatori.h"
#include "common/errori.h"
#include "common/messaggio.h"
#include "common/rec_conti.h"
#include "common/rec_installazione.h"
#include "common/shared.h"
#include "tables/pianoconti.h"

namespace {

const QString contatoreconto = QStringLiteral("conto");

// The last argument makes leftJustified cut a longer text as well as pad a short one. Without it
// one long piece would shift the columns after it, and scomponipercipiente reads by position.
QString colonna(const QString& testo, int larghezza) {
    return testo.trimmed().leftJustified(larghezza, QLatin1Char(' '), true);
}

// Returns false so that a check can show its message and fail in one statement.
bool rifiuta(const char* testo) {
    messaggio(QString::fromUtf8(testo), 48, QString());
    return false;
}

// The checks both saves make, in their order.
bool controllasalvataggio(const DatiAnagrafica& dati) {
    if (dati.nome.trimmed().isEmpty()) return rifiuta("Non è stata inserita la ragione sociale");
    return true;
}

// Separate from controllasalvataggio because variaanagrafica looks for a duplicate name between
// the two checks.
bool controllapagamento(const DatiAnagrafica& dati) {
    if (dati.pagamento.isEmpty()) return rifiuta("Non è stata selezionato il pagamento");
    return true;
}

// Takes the next code and inserts scritturapc under it until the code is free; statoarchivio
// ends with the insert's status. False when the counter could not be taken (reported).
bool inserisciconto(const RecPc& conto, QString& codice) {
    // Each turn takes a new number from letturapr.valore and rebuilds the record from conto. With
    // mastro "00001" and code "00042" the full code is "0000100042".
    do {
        if (!prendicontatore(contatoreconto, 1150)) return false;
        codice = chiavecinque(letturapr.valore);
        scritturapc = conto;
        scritturapc.codice_completo = conto.mastro + codice;
        statoarchivio = scrivirecord(hpc, codice, scritturapc, vmx::PutInsert);
    } while (statoarchivio == vmx::Duplicate);
    // Also reached when the insert failed with a status other than Duplicate, so the caller must
    // still test statoarchivio.
    return true;
}

} // namespace

QString mastroparte(Parte parte) {
    return parte == Parte::Cliente ? QStringLiteral("00001") : QStringLiteral("00002");
}

QString tipoparte(Parte parte) {
    return parte == Parte::Cliente ? QStringLiteral("c") : QStringLiteral("f");
}

QString componipercipiente(const PercipienteEstero& p) {
    return colonna(p.codice, 16) + colonna(p.localita, 30) + colonna(p.via, 30) +
           colonna(p.codstato, 3);
}

// The start of each piece is the sum of the widths before it: 0, 16, 16+30=46, 46+30=76. A field
// shorter than that gives empty pieces, since mid past the end returns an empty string.
PercipienteEstero scomponipercipiente(const QString& campo) {
    return {campo.mid(0, 16).trimmed(), campo.mid(16, 30).trimmed(), campo.mid(46, 30).trimmed(),
            campo.mid(76, 3).trimmed()};
}

QStringList terminipagamento() {
    QStringList termini;
    apricpag();
    if (statoarchivio != 0) return termini;
    // Index 1 is walked from its beginning. Any status other than 0 ends the loop, and the terms
    // read until then are still returned.
    statoarchivio = VmxBOF(hcpag, 1);
    QString indice;
    while (statoarchivio == 0) {
        statoarchivio = leggirecord(hcpag, 1, vmx::ModeNext, QString(), letturacpag, &indice);
        // Tested again here because the read that ends the loop must not append what letturacpag
        // holds.
        if (statoarchivio == 0) termini.append(letturacpag.pag_descrizione);
    }
    chiudicpag();
    return termini;
}

bool caratterecifra(int carattere) {
    return carattere == 8 || (carattere >= '0' && carattere <= '9');
}

// testo is changed in place and upper-cased before the check, so the check sees the same text the
// box will show.
void controllacodicefiscalecasella(QString& testo) {
    testo = testo.toUpper();
    controllacodicelasciato(testo);
}

// An empty name is not looked up, and a failing read counts as not found. The kind is not tested,
// so a supplier's name is also reported while a client is being registered. The entry goes into a
// local record, which leaves letturapc alone.
bool nomegiaregistrato(const QString& nome) {
    if (nome.isEmpty()) return false;
    RecPc trovata;
    statoarchivio = leggirecord(hpc, 1, vmx::ModeEqual, nome, trovata);
    if (statoarchivio != 0) return false;
    messaggio(QStringLiteral("Già registrato"), 48, QString());
    return true;
}

// For a client the function returns before the supplier's fields, which keep what r already holds:
// the initial values in a new record, the stored ones in a rewrite.
void datiinrecord(const DatiAnagrafica& dati, Parte parte, RecPc& r) {
    r.descrizione = dati.nome;
    r.descrizione2 = dati.nome2;
    r.indirizzo = dati.indirizzo;
    r.citta = dati.citta;
    r.provincia = dati.provincia;
    r.cap = dati.cap;
    r.partita_iva = dati.partitaiva;
    r.codice_fiscale = dati.codicefiscale;
    r.note = dati.note;
    r.costi_ricavi.clear();
    r.pagamento = dati.pagamento;
    r.telefono = dati.telefono;
    r.fax = dati.fax;
    r.email = dati.email;
    if (parte == Parte::Cliente) return;
    r.data_nascita = dati.datanascita;
    r.comune_nascita = dati.comunenascita;
    r.provincia_nascita = dati.provincianascita;
    r.cognome = dati.cognome;
    r.nome = dati.nomeproprio;
    r.percipiente_estero = componipercipiente(dati.percipiente);
    r.sesso = dati.sesso;
    r.persona_fisica = dati.personafisica ? 1 : 0;
}

DatiAnagrafica datidarecord(const RecPc& r, Parte parte) {
    DatiAnagrafica d;
    d.nome = r.descrizione;
    d.nome2 = r.descrizione2;
    d.indirizzo = r.indirizzo;
    d.citta = r.citta;
    d.provincia = r.provincia;
    d.cap = r.cap;
    d.partitaiva = r.partita_iva;
    d.codicefiscale = r.codice_fiscale;
    d.note = r.note;
    d.pagamento = r.pagamento;
    d.telefono = r.telefono;
    d.fax = r.fax;
    d.email = r.email;
    if (parte == Parte::Cliente) return d;
    d.datanascita = r.data_nascita;
    d.comunenascita = r.comune_nascita;
    d.provincianascita = r.provincia_nascita;
    d.cognome = r.cognome;
    d.nomeproprio = r.nome;
    d.percipiente = scomponipercipiente(r.percipiente_estero);
    // Anything but "M" or "F" becomes empty, so the form receives one of the three values it
    // knows.
    d.sesso = r.sesso == QLatin1String("M") || r.sesso == QLatin1String("F") ? r.sesso : QString();
    d.personafisica = r.persona_fisica == 1;
    return d;
}

RisultatoRegistrazione registraanagrafica(const DatiAnagrafica& dati, Parte parte) {
    if (!controllasalvataggio(dati) || !controllapagamento(dati))
        return {EsitoAnagrafica::Rifiutata, {}};
    RecPc conto;
    datiinrecord(dati, parte, conto);
    // Must follow datiinrecord, which has just stored the name untrimmed.
    conto.descrizione = dati.nome.trimmed();
    conto.mastro = mastroparte(parte);
    conto.tipo = tipoparte(parte);

    // The lock comes before the transaction and is held until the transaction has ended. When the
    // status is Locked nothing more is reported here.
    if (!bloccacontatore(contatoreconto)) {
        if (statoarchivio != vmx::Locked) erroriarchivio(OpLettura, 4, 1150);
        return {EsitoAnagrafica::NonRegistrata, {}};
    }
    QString codice;
    bool riuscito = false;
    // When the next year exists the account goes into its chart as well, in the same
    // transaction: a crash or a failed write leaves it in both years or in neither.
    const int32_t successivo = aprianosuccessivopc();
    if (statoarchivio != 0) {
        // An account registered without its next year's copy would be missing there.
        erroriarchivio(OpApertura, 1, 1152);
        sbloccacontatore(contatoreconto);
        return {EsitoAnagrafica::NonRegistrata, {}};
    }
    {
        // The counter and the account are one transaction: a failed insert gives the number
        // back, and no account is announced as registered when it was not written.
        vmx::Transaction transazione(successivo ? std::vector<int32_t>{hpc, successivo}
                                                : std::vector<int32_t>{hpc});
        statoarchivio = transazione.status();
        erroriarchivio(OpRegistrazione, 1, 1152);
        // A false answer has already been reported. Any failure from here on skips the commit and
        // leaves riuscito false.
        if (statoarchivio == 0 && inserisciconto(conto, codice)) {
            erroriarchivio(OpRegistrazione, 1, 1152);
            // successivo is 0 when there is no next year, and then only hpc takes part.
            if (statoarchivio == 0 && successivo) {
                copiaannosuccessivopc(successivo, codice, dati.nome);
                erroriarchivio(OpRegistrazione, 1, 1152);
            }
            if (statoarchivio == 0) {
                statoarchivio = transazione.commit();
                erroriarchivio(OpRegistrazione, 1, 1153);
                riuscito = statoarchivio == 0;
            }
        }
    }
    // The transaction object has ended with the block above, so it is gone before a handle it was
    // given is closed and before the lock is released.
    if (successivo) VmxClose(successivo);
    sbloccacontatore(contatoreconto);
    if (!riuscito) return {EsitoAnagrafica::NonRegistrata, {}};
    // The commit has already succeeded, so a failing flush is reported but the account still
    // counts as registered.
    statoarchivio = VmxFlush(hpc);
    erroriarchivio(OpRegistrazione, 1, 1153);

    valorepassato = codice;
    return {EsitoAnagrafica::Registrata, codice};
}

// An entry of the other kind counts as not found, just like a failing read. The record found stays
// in the shared letturapc.
std::optional<AnagraficaCaricata> leggianagrafica(const QString& nome, Parte parte) {
    if (nome.isEmpty()) return std::nullopt;
    QString codice;
    statoarchivio = leggirecord(hpc, 1, vmx::ModeEqual, nome, letturapc, nullptr, &codice);
    if (statoarchivio != 0 || letturapc.tipo != tipoparte(parte)) return std::nullopt;
    return AnagraficaCaricata{codice, letturapc.descrizione, datidarecord(letturapc, parte)};
}

EsitoAnagrafica variaanagrafica(const QString& codice, const QString& nomecaricato,
                                const DatiAnagrafica& dati, Parte parte) {
    if (!controllasalvataggio(dati)) return EsitoAnagrafica::Rifiutata;
    // The lookup is made only for a changed name, because an unchanged one would find the account
    // itself. The comparison is exact: "Alfa" turned into "Alfa " counts as changed.
    if (dati.nome != nomecaricato) {
        RecPc altra;
        statoarchivio = leggirecord(hpc, 1, vmx::ModeEqual, dati.nome, altra);
        if (statoarchivio == 0) {
            rifiuta("Descrizione già registrata");
            return EsitoAnagrafica::NomeEsistente;
        }
    }
    if (!controllapagamento(dati)) return EsitoAnagrafica::Rifiutata;
    // Tested after the checks on the form, so their messages come first even when no account is
    // loaded.
    if (codice.isEmpty()) return EsitoAnagrafica::NessunConto;
    // Read again just before the rewrite; an account deleted meanwhile is not written back.
    statoarchivio = leggirecord(hpc, 0, vmx::ModeEqual, codice, letturapc);
    if (statoarchivio != 0 || letturapc.tipo != tipoparte(parte))
        return EsitoAnagrafica::NessunConto;
    // The whole stored record: copiarecordpc would leave the unused amounts and texts to
    // whatever the write buffer last held.
    scritturapc = letturapc;
    // Lays the form's values over the stored record; mastro, kind and full code stay as read, and
    // the record goes back under the same key.
    datiinrecord(dati, parte, scritturapc);
    statoarchivio = scrivirecord(hpc, codice, scritturapc, vmx::PutReplace);
    erroriarchivio(OpRegistrazione, 1, 1158);
    // Saved before the flush, which overwrites statoarchivio.
    const bool variata = statoarchivio == 0;
    statoarchivio = VmxFlush(hpc);
    erroriarchivio(OpRegistrazione, 1, 1159);
    return variata ? EsitoAnagrafica::Registrata : EsitoAnagrafica::NonRegistrata;
}

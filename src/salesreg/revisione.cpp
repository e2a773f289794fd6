/*
 * Reads a stored sales registration back into the form the window shows, and later deletes it with
 * its dependent records. leggiregistrazione opens and closes the archives it walks; the VAT rows
 * come first because they give the client, the document and the collection's key that the later
 * reads need. The revision carries those keys and its impronta to cancellarevisione, which
 * confirms the impronta before it deletes. The deleting functions open nothing and roll nothing
 * back: they rely on the archives and the transaction their caller holds. The openers and the
 * deletions leave their outcome in the shared statoarchivio.
 */
#include "salesreg/revisione.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/contatori.h"
#include "common/copiaannosuccessivo.h"
#include "common/date.h"
#include "common/documentoregistrazione.h"
#include "common/errori.h"
#include "common/messaggio.h"
#include "common/money.h"
#include "common/movimenti.h"
#include "common/rec_cassa.h"
#include "common/rec_catalogo.h"
#include "common/rec_conti.h"
#include "common/rec_iva.h"
#include "common/shared.h"

#include <QApplication>
#include <vector>

namespace {

// Turns a stored date into the one the messages show: "20240305" becomes "05/03/2024".
QString datastampa(const QString& aaaammgg) {
    return dataconbarre(dataggmmaaaa(aaaammgg));
}

void rifiuta(const QString& testo) {
    QApplication::beep();
    messaggio(testo, 48, QString());
}

} // namespace

// The keys deleted before a failure stay deleted inside the transaction, so on false the caller
// has to roll back. An empty list succeeds without touching the archive.
bool cancellachiavi(int32_t handle, const std::vector<QString>& chiavi, int16_t archivio) {
    for (const QString& chiave : chiavi) {
        statoarchivio = cancellarecord(handle, chiave);
        erroriarchivio(OpCancellazione, archivio, 601);
        if (statoarchivio != 0) return false;
    }
    return true;
}

// Works from the key to the record and from the record to its movement, closing each archive
// before the outcome is judged so that no early return leaves one open. An empty r.incasso means
// there is no money to take back and succeeds at once.
bool leggidenaro(Revisione& r, Denaro denaro) {
    if (r.incasso.isEmpty()) return true;
    const bool incasso = denaro == Denaro::Incasso;
    apripp();
    if (statoarchivio != 0) return false; // reported by the opener
    RecPp registrato;
    const EsitoRicerca esiste{leggirecord(hpp, 0, vmx::ModeEqual, r.incasso, registrato)};
    chiudipp();
    // A key forgotten after a failed read would leave the collection when the revision is saved.
    if (riportaricerca(esiste, 40, 602)) return false;
    if (esiste.assente()) {
        r.incasso.clear();
        return true;
    }
    r.impronta.aggiungi(hpp, r.incasso, registrato);
    r.movimento = registrato.movimento;
    const QString data = datastampa(registrato.data_pagamento);
    // Begins in lower case with its article because confermadenaro sets it in the middle of a
    // sentence, as in "l'incasso del 05/03/2024 di 100,00".
    r.nomeincasso =
        (incasso ? QStringLiteral("l'incasso del ") : QStringLiteral("il pagamento del ")) + data +
        QStringLiteral(" di ") + formattaimporto(Importo::dadouble(registrato.importo_pagato));
    apricx();
    if (statoarchivio != 0) return false; // reported by the opener
    RecCx movimento;
    // An empty movement key counts as not found without a read, so it ends in the same refusal as
    // a key that "cx" does not hold.
    const EsitoRicerca noto{r.movimento.isEmpty()
                                ? int16_t{vmx::NotFound}
                                : leggirecord(hcx, 0, vmx::ModeEqual, r.movimento, movimento)};
    chiudicx();
    if (riportaricerca(noto, 36, 603)) return false;
    if (noto.trovata()) return true;
    rifiuta((incasso ? QStringLiteral("L'incasso del ") : QStringLiteral("Il pagamento del ")) +
            data +
            QStringLiteral(" non ha un movimento di cassa o banca riconoscibile: annullare "
                           "prima ") +
            (incasso ? QStringLiteral("l'incasso") : QStringLiteral("il pagamento")) +
            QStringLiteral(" e il suo movimento"));
    return false;
}

void rifiutascadenzapagata(const QString& scadenza, const QString& pagamento, Denaro denaro) {
    const bool incasso = denaro == Denaro::Incasso;
    rifiuta(QStringLiteral("La scadenza del ") + datastampa(scadenza) +
            (incasso ? QStringLiteral(" risulta incassata il ")
                     : QStringLiteral(" risulta pagata il ")) +
            datastampa(pagamento) +
            (incasso ? QStringLiteral(": annullare prima quell'incasso dalla prima nota")
                     : QStringLiteral(": annullare prima quel pagamento dalla prima nota")));
}

// An empty key skips its own deletion only, so a revision with neither key succeeds with nothing
// done. When the movement fails the collection is already deleted, and only the caller's rollback
// brings it back.
bool cancelladenaro(const Revisione& r) {
    if (!r.incasso.isEmpty()) {
        statoarchivio = cancellarecord(hpp, r.incasso);
        erroriarchivio(OpCancellazione, 40, 601);
        if (statoarchivio != 0) return false;
    }
    return r.movimento.isEmpty() || cancellamovimento(r.movimento);
}

// azione opens the question as the subject of "eliminerà anche", so it has to be worded to fit
// there.
bool confermadenaro(const Revisione& r, const QString& azione) {
    if (r.incasso.isEmpty()) return true;
    return messaggio(azione + QStringLiteral(" eliminerà anche ") + r.nomeincasso +
                         QStringLiteral(" e il movimento di cassa o banca che lo ha registrato, "
                                        "con il suo effetto sul saldo. Confermi?"),
                     292, QStringLiteral("Attenzione")) == RispostaSi;
}

std::optional<RegistrazioneLetta> leggiregistrazione(const QString& registrazione) {
    RegistrazioneLetta letta;
    Revisione& r = letta.revisione;
    FatturaVendita& f = letta.fattura;
    r.registrazione = registrazione;

    apriiv();
    if (statoarchivio != 0) return std::nullopt; // reported by the opener
    RecIv riga;
    QString trovata;
    // The key found is asked for as well, and the record is used only when that key equals the
    // number searched.
    const EsitoRicerca primariga{
        leggirecord(hiv, 14, vmx::ModeEqual, registrazione, riga, &trovata)};
    const bool trovato = primariga.trovata() && trovata == registrazione;
    // Taken while "iv" is still open, and over the rows of the whole registration, where the read
    // above gives only the first.
    r.impronta.leggi<RecIv>(hiv, 14, registrazione);
    chiudiiv();
    // A registration that could not be read is not shown as an empty one.
    if (riportaricerca(primariga, 5, 604)) return std::nullopt;
    if (trovato) {
        f.dataregistrazione = riga.data_registrazione;
        // A leading "2" marks the separate register, whose number is the last four digits: "20017"
        // gives 17 with sezionale set, "00123" gives 123 without it.
        f.sezionale = riga.numero_documento.startsWith(QLatin1Char('2'));
        f.numero = QString::number(riga.numero_documento.right(f.sezionale ? 4 : 5).toInt());
        f.datadocumento = riga.data_documento;
        f.splitpayment = riga.split_payment == QLatin1String("1");
        // Credit notes are stored negated, so the sign of the total is what tells them apart; a
        // total of zero reads as an invoice.
        f.notacredito = riga.totale_documento < 0;
        r.cliente = riga.cliente;
        r.documento = documentodi(riga);
        r.incasso = riga.chiave_pp;
        RecPc voce;
        // Nothing here opens hpc, so it must be open already. A client that "pc" does not hold
        // leaves the name empty while r.cliente keeps the code.
        const EsitoRicerca nome{leggirecord(hpc, 0, vmx::ModeEqual, riga.cliente, voce)};
        if (riportaricerca(nome, 1, 604)) return std::nullopt;
        if (nome.trovata()) f.cliente = voce.descrizione;
    }

    // Rows that could not be read are not shown as fewer rows, which the save would then keep.
    apritt();
    if (statoarchivio != 0) return std::nullopt; // reported by the opener
    RecTt t;
    QString chiave;
    int16_t stato = leggirecord(htt, 1, vmx::ModeEqual, registrazione, t, &chiave);
    // Stops at the first row of another registration, and at righeimporti because f.righe has no
    // more places.
    for (size_t i = 0; i < righeimporti && stato == 0 && chiave == registrazione; ++i) {
        f.righe[i] = {t.conto, t.imponibile, t.codice_iva, t.iva, t.percentuale, t.importo};
        stato = leggirecord(htt, 1, vmx::ModeNext, QString(), t, &chiave);
    }
    chiuditt();
    // NotFound only means that there are no typed rows, so it is passed on as Ok and the document
    // is still returned.
    if (riportaricerca({stato == vmx::NotFound ? int16_t{vmx::Ok} : stato},
                       archiviocatalogo("tt").numero, 604))
        return std::nullopt;

    // Has to come before the due dates: it fills r.movimento, which pagatocon compares to tell
    // this registration's own collection from a payment made elsewhere.
    if (!leggidenaro(r, Denaro::Incasso)) return std::nullopt;

    // A due date paid later, from the cash book, takes its money with it only there.
    if (!r.cliente.isEmpty()) {
        aprisd();
        if (statoarchivio != 0) return std::nullopt; // reported by the opener
        RecSd pagata;
        QString cliente, chiave;
        bool altrove = false;
        int16_t stato = leggirecord(hsd, 3, vmx::ModeEqual, r.cliente, pagata, &cliente, &chiave);
        while (stato == 0 && cliente == r.cliente && !altrove) {
            // Refuses only a due date that belongs to this registration, has a payment date and
            // was not paid with r.movimento. The client's other due dates are passed over.
            altrove = dellaregistrazione(pagata, registrazione, r.documento) &&
                      !pagata.scd_data_pag.isEmpty() && !pagatocon(pagata, r.movimento);
            // No further read once one is found: pagata must keep that record, whose dates go into
            // the refusal.
            if (!altrove)
                stato = leggirecord(hsd, 3, vmx::ModeNext, QString(), pagata, &cliente, &chiave);
        }
        // Checked again at the save, once the revision read here was copied away.
        r.impronta.leggi<RecSd>(
            hsd, 3, r.cliente, [numero = r.registrazione, documento = r.documento](const RecSd& s) {
                return dellaregistrazione(s, numero, documento);
            });
        chiudisd();
        if (riportaricerca({stato == vmx::NotFound ? int16_t{vmx::Ok} : stato},
                           archiviocatalogo("sd").numero, 604))
            return std::nullopt;
        if (altrove) {
            rifiutascadenzapagata(pagata.scd_scadenza, pagata.scd_data_pag, Denaro::Incasso);
            return std::nullopt;
        }
    }
    return letta;
}

// The impronta is confirmed before the first deletion. A false after that point can leave part of
// the registration deleted, so the caller must roll back on every false.
bool cancellarevisione(const Revisione& r, CopiaAnnoSuccessivo& successivo) {
    if (!r.impronta.confermata()) return false;
    const QString& numero = r.registrazione;
    const auto tutte = [](const auto&) { return true; };
    // The keys are all gathered before the first deletion, so the walk along the index never
    // continues from a record just removed.
    if (!cancellachiavi(hiv, chiaviindice<RecIv>(hiv, 14, numero, tutte), 5)) return false;
    if (!cancellachiavi(htt, chiaviindice<RecTt>(htt, 1, numero, tutte), 25)) return false;
    if (!r.cliente.isEmpty()) {
        const auto scadenze = chiaviindice<RecSd>(hsd, 3, r.cliente, [&](const RecSd& s) {
            return dellaregistrazione(s, numero, r.documento);
        });
        // The next year's copies go first, and when togli refuses, this year's due dates are not
        // touched.
        if (!successivo.togli(hsd, scadenze) || !cancellachiavi(hsd, scadenze, 17)) return false;
    }
    return cancelladenaro(r);
}

/*
 * Puts the sales side of a purchase into the registers and takes it out again. The two checks come
 * first and answer the field to correct, or nothing when the data may be saved. The writer then
 * runs inside a transaction of its caller: it draws a registration number, adds the register row
 * and its typed row under that number, and stamps the same number on the purchase's rows. Deletion
 * finds both kinds of row through that number. Archive calls leave their outcome in the shared
 * statoarchivio, which has to be tested before another call replaces it.
 */
#include "purchasereg/autofattura.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/contatori.h"
#include "common/date.h"
#include "common/errori.h"
#include "common/importi.h"
#include "common/messaggio.h"
#include "common/rec_conti.h"
#include "common/rec_installazione.h"
#include "common/rec_iva.h"
#include "common/shared.h"
#include "salesreg/registrazione.h"
#include "salesreg/revisione.h"

#include <QApplication>

namespace {

// Names the counter that supplies both the registration number and the key of the "iv" row, so one
// self-invoice with a taxable amount draws from it twice.
const QString contatoreiv = QStringLiteral("iv");

// Hands the field back so that a check can show its message and return the refusal in one
// statement.
std::optional<CampoAutofattura> rifiuto(const QString& testo, CampoAutofattura campo) {
    QApplication::beep();
    messaggio(testo, 48, QString());
    return campo;
}

// The amount as its box shows it, which the typed row keeps.
QString testoimporto(Importo importo) {
    // Dropping the dots turns a text such as 1.234,50 into 1234,50.
    return formattaimporto(importo).remove(QLatin1Char('.'));
}

// An entry of that name that is no client is not it.
EsitoRicerca clienteregistrato(const QString& nome) {
    // Changing the status to NotFound lets callers test trovata() alone for both a missing name
    // and an entry of another type. A failed read keeps its own status, so it can still be
    // reported as a disk error.
    RecPc voce;
    EsitoRicerca r{leggirecord(hpc, 1, vmx::ModeEqual, nome, voce)};
    if (r.trovata() && voce.tipo != QLatin1String("c")) r.stato = vmx::NotFound;
    return r;
}

// Read in the sales register, opened for the read alone; a failed open was reported by the
// opener.
std::optional<EsitoRicerca> numerogiaregistrato(const QString& numero) {
    // No value means that the register could not be opened, which differs from a search that found
    // nothing. The register is closed before the result is looked at, so no path leaves it open.
    apriiv();
    if (statoarchivio != 0) return std::nullopt;
    const EsitoRicerca registrato = numeroregistrato(numero);
    chiudiiv();
    return registrato;
}

// The check and the write both go through this form; searching for the typed digits instead could
// miss a number already stored.
QString numeroautofattura(const Autofattura& a) {
    return numeromemorizzato(a.numero, false);
}

} // namespace

std::optional<CampoAutofattura> controllaclientenumero(const Autofattura& a) {
    if (a.cliente.isEmpty())
        return rifiuto(QStringLiteral("NON E' STATO INSERITO IL CLIENTE"),
                       CampoAutofattura::Cliente);
    // toInt answers 0 for empty text, for text that is not a number and for a value beyond int, so
    // these are refused together with 0 and 000.
    if (a.numero.toInt() == 0)
        return rifiuto(QStringLiteral("NON E' STATO INSERITO IL NUMERO DELLA FATTURA"),
                       CampoAutofattura::Numero);
    return std::nullopt;
}

std::optional<CampoAutofattura> controllacodiceautofattura(const Autofattura& a) {
    // Trimming serves this test alone: the lookups below and the stored row take the code as it
    // was given.
    if (a.codiceiva.trimmed().isEmpty())
        return rifiuto(QStringLiteral("NON E' STATO INSERITO IL CODICE IVA"),
                       CampoAutofattura::CodiceIva);
    const IvaRiga codice = ivadacodice(a.codiceiva, a.imponibile, RegoleIva::Acquisto);
    // The read status is examined before the outcome, because after a disk error nothing can be
    // said about whether the code exists.
    if (riportaricerca({codice.stato}, 9, 237)) return CampoAutofattura::CodiceIva;
    if (codice.esito == EsitoIva::Rifiutato)
        return rifiuto(QStringLiteral("Il codice iva \"") + a.codiceiva +
                           QStringLiteral("\" non risulta registrato"),
                       CampoAutofattura::CodiceIva);
    // With a VAT of zero there is nothing to charge, so a rate-0 code passes here.
    if (a.iva != Importo() && (codice.esito == EsitoIva::AliquotaZero || codice.indetraibile > 0))
        return rifiuto(QStringLiteral("Il codice iva dell'autofattura non può avere aliquota zero "
                                      "né iva indetraibile: l'iva degli acquisti non sarebbe "
                                      "versata"),
                       CampoAutofattura::CodiceIva);
    const EsitoRicerca cliente = clienteregistrato(a.cliente);
    if (riportaricerca(cliente, 1, 235)) return CampoAutofattura::Cliente;
    if (!cliente.trovata())
        return rifiuto(QStringLiteral("Il cliente indicato non risulta registrato"),
                       CampoAutofattura::Cliente);
    const auto numero = numerogiaregistrato(numeroautofattura(a));
    // The missing value is tested first, since dereferencing it would be undefined; the opener has
    // already told the user.
    if (!numero || riportaricerca(*numero, 5, 233)) return CampoAutofattura::Numero;
    if (numero->trovata())
        return rifiuto(QStringLiteral("Fattura vendita già registrata"), CampoAutofattura::Numero);
    return std::nullopt;
}

RisultatoAutofattura scriviautofattura(const Autofattura& a, const QString& registrazioneacquisto) {
    // The outcome starts as Fallita, so the early returns below report a failure without setting
    // it.
    RisultatoAutofattura risultato;
    const QString numero = numeroautofattura(a);
    // The earlier check closed the register again before the lock was held, so another workstation
    // may have taken the number since.
    const EsitoRicerca preso = numeroregistrato(numero);
    if (riportaricerca(preso, 5, 233)) return risultato;
    if (preso.trovata()) {
        QApplication::beep();
        messaggio(QStringLiteral("Fattura vendita già registrata"), 48, QString());
        risultato.esito = EsitoAcquisto::Rifiutata;
        return risultato;
    }
    QString cliente;
    RecPc voce;
    // The row stores the text this read puts into cliente, not a.cliente. A name that has
    // disappeared since the checks counts as a failure here, and the entry's type is not tested
    // again.
    statoarchivio = leggirecord(hpc, 1, vmx::ModeEqual, a.cliente, voce, nullptr, &cliente);
    erroriarchivio(OpLettura, 1, 235);
    if (statoarchivio != 0) return risultato;

    QString registrazione;
    // Drawn before the taxable amount is tested, because the purchase rows are linked to this
    // number even when no sales row is written.
    if (!prendichiave(contatoreiv, 244, registrazione, true)) return risultato;
    if (a.imponibile != Importo()) {
        QString chiave;
        if (!prendichiave(contatoreiv, 244, chiave, false)) return risultato;
        RecCiva codice;
        const EsitoRicerca letto{leggirecord(hciva, 1, vmx::ModeEqual, a.codiceiva, codice)};
        if (riportaricerca(letto, 9, 237)) return risultato;
        // A code that is not found does not stop the write: the rate is left empty. A failed read
        // has already returned.
        const bool noto = letto.trovata();
        RecIv& w = scritturaiv;
        // The buffer is shared and may hold the previous record, so it is emptied before being
        // filled.
        w = RecIv{};
        // Takes the month out of dd/mm/yyyy: 15/03/2024 gives 03.
        w.mese = a.dataregistrazione.mid(3, 2);
        w.numero_documento = numero;
        w.data_documento = a.dataregistrazione;
        w.cliente = cliente;
        w.imponibile = a.imponibile.adouble();
        w.codice_iva = a.codiceiva;
        w.aliquota = noto ? aliquotatesto(codice.aliquota) : QString();
        w.iva = a.iva.adouble();
        w.data_registrazione = a.dataregistrazione;
        w.data_numero = dataaaaammgg(a.dataregistrazione) + numero;
        w.numero_registrazione = registrazione;
        w.origine = 1.0;
        // The sum is made on Importo and converted once, which avoids adding two rounded doubles:
        // 100,00 and 22,00 give 122,00.
        w.totale_documento = (a.imponibile + a.iva).adouble();
        w.registrazione_collegata = registrazioneacquisto;
        statoarchivio = scrivirecord(hiv, chiave, w, vmx::PutInsert);
        // aggiungiiv takes no argument, which is why the record is built in the shared scritturaiv
        // and not in a local. The status tested next is the one it leaves in statoarchivio.
        if (statoarchivio == vmx::Duplicate) aggiungiiv();
        erroriarchivio(OpRegistrazione, 5, 246);
        if (statoarchivio != 0) return risultato;

        if (!prendichiave(QStringLiteral("dati"), 247, chiave, false)) return risultato;
        RecTt& t = scritturatt;
        t = RecTt{};
        t.numero_registrazione = registrazione;
        t.imponibile = testoimporto(a.imponibile);
        t.codice_iva = a.codiceiva;
        t.iva = testoimporto(a.iva);
        statoarchivio = scrivirecord(htt, chiave, t, vmx::PutInsert);
        if (statoarchivio == vmx::Duplicate) aggiungitt();
        erroriarchivio(OpRegistrazione, 25, 250);
        if (statoarchivio != 0) return risultato;
    }

    // The keys are collected before any row is rewritten, so the replacements cannot disturb the
    // walk along the index.
    const auto righe =
        chiaviindice<RecIa>(hia, 15, registrazioneacquisto, [](const RecIa&) { return true; });
    for (const QString& chiave : righe) {
        RecIa riga;
        statoarchivio = leggirecord(hia, 0, vmx::ModeEqual, chiave, riga);
        erroriarchivio(OpLettura, 6, 268);
        if (statoarchivio != 0) return risultato;
        // The whole record is read again and replaced with this one field changed, so its other
        // values survive.
        riga.registrazione_collegata = registrazione;
        statoarchivio = scrivirecord(hia, chiave, riga, vmx::PutReplace);
        erroriarchivio(OpRegistrazione, 6, 268);
        if (statoarchivio != 0) return risultato;
    }
    risultato.esito = EsitoAcquisto::Registrata;
    risultato.registrazione = registrazione;
    return risultato;
}

bool cancellaautofattura(const QString& registrazione) {
    const auto tutte = [](const auto&) { return true; };
    // A failure on the "iv" rows skips the "tt" rows; the caller's rollback then has to restore
    // whatever was already deleted.
    return cancellachiavi(hiv, chiaviindice<RecIv>(hiv, 14, registrazione, tutte), 5) &&
           cancellachiavi(htt, chiaviindice<RecTt>(htt, 1, registrazione, tutte), 25);
}

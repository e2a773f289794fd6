/*
 * Reads and saves the current company's data in its slot of the register. A save refuses a blank
 * name or one held by another company, writes the slot, and only then updates letturadataz and the
 * main window. It starts from letturadataz, so that must already hold the current company's slot,
 * as leggidatiazienda leaves it.
 */
#include "company/datiaziendali.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/errori.h"
#include "common/messaggio.h"
#include "common/rec_installazione.h"
#include "common/shared.h"
#include "company/finestraprincipale.h"

DatiAzienda leggidatiazienda() {
    statoarchivio = leggirecord(hdataz, 0, vmx::ModeEqual, codiceazienda, letturadataz);
    erroriarchivio(OpLettura, 3, 446);
    return {letturadataz.ragione_sociale, letturadataz.indirizzo, letturadataz.citta,
            letturadataz.partita_iva};
}

EsitoDatiAzienda salvadatiazienda(const DatiAzienda& dati, const QString& nomecaricato) {
    if (dati.ragionesociale.trimmed().isEmpty()) {
        messaggio(QStringLiteral("La ragione sociale non è stata inserita"), 48, QString());
        return EsitoDatiAzienda::RagioneSocialeMancante;
    }
    // Looked up in a buffer of its own, so that letturadataz keeps the current company.
    RecDataz trovata;
    QString codicetrovato;
    // The status is not reported, because finding no such name is the normal answer for a new one.
    statoarchivio = leggirecord(hdataz, 1, vmx::ModeEqual, dati.ragionesociale, trovata, nullptr,
                                &codicetrovato);
    // An unchanged name passes whatever the lookup found. A changed one is refused only if the
    // record found has another code, so a match on the company's own slot is no duplicate.
    if (dati.ragionesociale != nomecaricato && statoarchivio == 0 &&
        codicetrovato != codiceazienda) {
        leggirecord(hdataz, 0, vmx::ModeEqual, codiceazienda, letturadataz);
        messaggio(QStringLiteral("Ragione sociale già registrata"), 48, QString());
        return EsitoDatiAzienda::GiaRegistrata;
    }

    scritturadataz = letturadataz; // the slot flags and the password stay as they are
    scritturadataz.ragione_sociale = dati.ragionesociale;
    scritturadataz.indirizzo = dati.indirizzo;
    scritturadataz.citta = dati.citta;
    scritturadataz.partita_iva = dati.partitaiva;
    statoarchivio = scrivirecord(hdataz, codiceazienda, scritturadataz, vmx::PutReplace);
    erroriarchivio(OpRegistrazione, 3, 445);
    // Headings and the main window show the register's data: after a failed write, the old.
    if (statoarchivio != 0) return EsitoDatiAzienda::NonSalvati;
    // Must come before aggiornaaziendaprincipale, which shows the name held in letturadataz.
    letturadataz.ragione_sociale = dati.ragionesociale;
    letturadataz.indirizzo = dati.indirizzo;
    letturadataz.citta = dati.citta;
    letturadataz.partita_iva = dati.partitaiva;
    aggiornaaziendaprincipale();
    return EsitoDatiAzienda::Salvati;
}

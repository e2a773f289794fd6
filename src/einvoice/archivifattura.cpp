/*
 * Lookups that fill the invoice state from the archives. Each read leaves its outcome in the
 * shared statoarchivio, where 0 means the record was found, so the status must be used before
 * another call replaces it. A duplicate number empties Text1n, whose value then counts as 0, and
 * that is what proponinumero needs to propose again.
 */
#include "einvoice/archivifattura.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/errori.h"
#include "common/messaggio.h"
#include "common/rec_conti.h"
#include "common/rec_documenti.h"
#include "common/shared.h"
#include "einvoice/tabelle.h"

namespace {

int numero(const StatoFattura& s) {
    return s.Text1n.trimmed().toInt();
}

} // namespace

void proponinumero(StatoFattura& s) {
    if (numero(s) != 0) return;
    RecPr contatore;
    statoarchivio = leggirecord(hpr, 0, vmx::ModeEqual, QStringLiteral("fv2"), contatore);
    erroriarchivio(OpLettura, 4, 1288);
    if (statoarchivio == 0) s.Text1n = QString::number(contatore.valore + 1);
}

EsitoNumero controllanumero(StatoFattura& s) {
    const int n = numero(s);
    if (n == 0) return EsitoNumero::Valido;
    if (n < 0 || n > numeromassimo) {
        messaggio(QStringLiteral("Il numero fattura deve essere compreso tra 1 e 9999"), 48,
                  QString());
        return EsitoNumero::FuoriIntervallo;
    }
    // The range test above keeps the key at five characters: number 37 becomes "20037".
    const QString chiave = QStringLiteral("2") + QString::number(n).rightJustified(4, u'0');
    aprixx();
    RecXx documento;
    statoarchivio =
        leggirecord(hxx, notadicredito(s.Combo4) ? 2 : 1, vmx::ModeEqual, chiave, documento);
    // Kept before chiudixx, so the outcome does not depend on what closing does to the shared
    // status.
    const bool trovato = statoarchivio == 0;
    chiudixx();
    if (!trovato) return EsitoNumero::Valido;
    messaggio(QStringLiteral("Numero già registrato"), 48, QString());
    s.Text1n.clear();
    return EsitoNumero::Duplicato;
}

bool compilacommittente(StatoFattura& s) {
    statoarchivio = leggirecord(hpc, 1, vmx::ModeEqual, s.Text201, letturapc);
    if (statoarchivio != 0) return false;
    s.Text200 = letturapc.codice_fiscale;
    s.Text200a = letturapc.partita_iva;
    s.Text201 = letturapc.descrizione + QLatin1Char(' ') + letturapc.descrizione2;
    s.Text202 = letturapc.indirizzo;
    s.Text203 = letturapc.cap;
    s.Text204 = letturapc.citta;
    s.Text205 = letturapc.provincia;
    return true;
}

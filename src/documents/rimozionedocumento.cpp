/*
 * Takes back an issued document in two steps: registrazionedocumento gathers what goes with it
 * into a Revisione, and rimuovidocumento deletes all of it. An empty registrazione in that
 * Revisione chooses the path: a transaction on "xx" alone, or a TurnoRegistrazione that covers the
 * registration too. cancelladocumento deletes the registration first and the "xx" record last, and
 * a failure in either keeps the commit from being reached.
 */
#include "documents/rimozionedocumento.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/errori.h"
#include "common/messaggio.h"
#include "common/rec_documenti.h"
#include "common/shared.h"
#include "salesreg/registrazione.h"

std::optional<Revisione> registrazionedocumento(const RecXx& documento, const QString& chiavexx,
                                                bool registrata) {
    Revisione r;
    // With registrata false the number in the record is ignored, so r stays without a registration
    // and only the record will go.
    if (registrata && !documento.numero_registrazione.isEmpty()) {
        auto letta = leggiregistrazione(documento.numero_registrazione);
        if (!letta) return std::nullopt;
        r = letta->revisione;
    }
    // The record joins the impronta only now, because the assignment above replaces r whole and
    // would lose it.
    if (!chiavexx.isEmpty()) r.impronta.aggiungi(hxx, chiavexx, documento);
    return r;
}

bool confermarimozione(const QString& domanda, const Revisione& r) {
    QString testo = domanda;
    if (!r.incasso.isEmpty())
        testo += QStringLiteral(" Saranno eliminati anche ") + r.nomeincasso +
                 QStringLiteral(" e il movimento di cassa o banca che lo ha registrato, con il "
                                "suo effetto sul saldo.");
    return messaggio(testo, 292, QString()) == RispostaSi;
}

bool cancellarecordxx(const QString& chiavexx) {
    statoarchivio = cancellarecord(hxx, chiavexx);
    erroriarchivio(OpCancellazione, 12, 601);
    return statoarchivio == 0;
}

bool cancelladocumento(const QString& chiavexx, const Revisione& revisione,
                       CopiaAnnoSuccessivo* successivo) {
    // Without a registration the impronta is confirmed here; with one, a null successivo gives
    // false and the record stays.
    const bool cancellata = revisione.registrazione.isEmpty()
                                ? revisione.impronta.confermata()
                                : successivo && cancellarevisione(revisione, *successivo);
    return cancellata && cancellarecordxx(chiavexx);
}

bool rimuovidocumento(const QString& chiavexx, const Revisione& revisione) {
    if (revisione.registrazione.isEmpty()) {
        ArchiviAperti archivi({{aprixx, chiudixx}});
        if (!archivi.ok()) return false;
        vmx::Transaction transazione(hxx);
        statoarchivio = transazione.status();
        erroriarchivio(OpCancellazione, 12, 601);
        if (statoarchivio != 0 || !cancelladocumento(chiavexx, revisione, nullptr)) return false;
        statoarchivio = transazione.commit();
        erroriarchivio(OpCancellazione, 12, 601);
        return statoarchivio == 0;
    }
    TurnoRegistrazione turno(!revisione.movimento.isEmpty(), false, {{aprixx, chiudixx}}, true);
    return turno.ok() && cancelladocumento(chiavexx, revisione, turno.successivo()) &&
           turno.commit();
}

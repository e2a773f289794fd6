#include "documents/rimozionedocumento.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/errori.h"
#include "common/messaggio.h"
#include "common/rec_documenti.h"
#include "common/shared.h"
#include "salesreg/registrazione.h"

std::optional<Revisione> registrazionedocumento(const RecXx& documento, bool registrata) {
    Revisione vuota;
    if (!registrata || documento.numero_registrazione.isEmpty()) return vuota;
    auto letta = leggiregistrazione(documento.numero_registrazione);
    if (!letta) return std::nullopt;
    return letta->revisione;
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

bool rimuovidocumento(const QString& chiavexx, const Revisione& revisione) {
    if (revisione.registrazione.isEmpty()) {
        ArchiviAperti archivi({{aprixx, chiudixx}});
        return archivi.ok() && cancellarecordxx(chiavexx);
    }
    TurnoRegistrazione turno(!revisione.movimento.isEmpty(), false, {{aprixx, chiudixx}});
    return turno.ok() && cancellarevisione(revisione) && cancellarecordxx(chiavexx) &&
           turno.commit();
}

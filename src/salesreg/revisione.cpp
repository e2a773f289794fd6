#include "salesreg/revisione.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/contatori.h"
#include "common/date.h"
#include "common/errori.h"
#include "common/messaggio.h"
#include "common/money.h"
#include "common/movimenti.h"
#include "common/rec_cassa.h"
#include "common/rec_conti.h"
#include "common/rec_iva.h"
#include "common/shared.h"

#include <QApplication>
#include <vector>

namespace {

QString datastampa(const QString& aaaammgg) {
    return dataconbarre(dataggmmaaaa(aaaammgg));
}

void rifiuta(const QString& testo) {
    QApplication::beep();
    messaggio(testo, 48, QString());
}

} // namespace

std::optional<RegistrazioneLetta> leggiregistrazione(const QString& registrazione) {
    RegistrazioneLetta letta;
    Revisione& r = letta.revisione;
    FatturaVendita& f = letta.fattura;
    r.registrazione = registrazione;

    apriiv();
    RecIv riga;
    QString trovata;
    const bool trovato = statoarchivio == 0 &&
                         leggirecord(hiv, 14, vmx::ModeEqual, registrazione, riga, &trovata) == 0 &&
                         trovata == registrazione;
    chiudiiv();
    if (trovato) {
        f.dataregistrazione = riga.data_registrazione;
        f.sezionale = riga.numero_documento.startsWith(QLatin1Char('2'));
        f.numero = QString::number(riga.numero_documento.right(f.sezionale ? 4 : 5).toInt());
        f.datadocumento = riga.data_documento;
        f.splitpayment = riga.split_payment == QLatin1String("1");
        f.notacredito = riga.totale_documento < 0;
        r.cliente = riga.cliente;
        r.incasso = riga.chiave_pp;
        RecPc voce;
        if (leggirecord(hpc, 0, vmx::ModeEqual, riga.cliente, voce) == 0)
            f.cliente = voce.descrizione;
    }

    apritt();
    if (statoarchivio == 0) {
        RecTt t;
        QString chiave;
        int16_t stato = leggirecord(htt, 1, vmx::ModeEqual, registrazione, t, &chiave);
        for (size_t i = 0; i < righeimporti && stato == 0 && chiave == registrazione; ++i) {
            f.righe[i] = {t.conto, t.imponibile, t.codice_iva, t.iva, t.percentuale, t.importo};
            stato = leggirecord(htt, 1, vmx::ModeNext, QString(), t, &chiave);
        }
    }
    chiuditt();

    if (!r.incasso.isEmpty()) {
        apripp();
        RecPp incasso;
        const bool esiste = leggirecord(hpp, 0, vmx::ModeEqual, r.incasso, incasso) == 0;
        chiudipp();
        if (!esiste) {
            r.incasso.clear();
        } else {
            r.movimento = incasso.movimento;
            r.nomeincasso = QStringLiteral("l'incasso del ") + datastampa(incasso.data_pagamento) +
                            QStringLiteral(" di ") +
                            formattaimporto(Importo::dadouble(incasso.importo_pagato));
            apricx();
            RecCx movimento;
            const bool noto = !r.movimento.isEmpty() &&
                              leggirecord(hcx, 0, vmx::ModeEqual, r.movimento, movimento) == 0;
            chiudicx();
            if (!noto) {
                rifiuta(QStringLiteral("L'incasso del ") + datastampa(incasso.data_pagamento) +
                        QStringLiteral(" non ha un movimento di cassa o banca riconoscibile: "
                                       "annullare prima l'incasso e il suo movimento"));
                return std::nullopt;
            }
        }
    }

    // A due date paid later, from the cash book, takes its money with it only there.
    if (!r.cliente.isEmpty()) {
        aprisd();
        RecSd pagata;
        QString cliente, chiave;
        bool altrove = false;
        int16_t stato = leggirecord(hsd, 3, vmx::ModeEqual, r.cliente, pagata, &cliente, &chiave);
        while (stato == 0 && cliente == r.cliente && !altrove) {
            altrove = pagata.scd_registrazione == registrazione && !pagata.scd_data_pag.isEmpty() &&
                      pagata.scd_movimento != r.movimento;
            if (!altrove)
                stato = leggirecord(hsd, 3, vmx::ModeNext, QString(), pagata, &cliente, &chiave);
        }
        chiudisd();
        if (altrove) {
            rifiuta(QStringLiteral("La scadenza del ") + datastampa(pagata.scd_scadenza) +
                    QStringLiteral(" risulta incassata il ") + datastampa(pagata.scd_data_pag) +
                    QStringLiteral(": annullare prima quell'incasso dalla prima nota"));
            return std::nullopt;
        }
    }
    return letta;
}

bool cancellachiavi(int32_t handle, const std::vector<QString>& chiavi, int16_t archivio) {
    for (const QString& chiave : chiavi) {
        statoarchivio = cancellarecord(handle, chiave);
        erroriarchivio(OpCancellazione, archivio, 601);
        if (statoarchivio != 0) return false;
    }
    return true;
}

bool cancellarevisione(const Revisione& r) {
    const QString& numero = r.registrazione;
    if (!cancellachiavi(hiv,
                        chiaviindice<RecIv>(hiv, 14, numero, [](const RecIv&) { return true; }), 5))
        return false;
    if (!cancellachiavi(htt, chiaviindice<RecTt>(htt, 1, numero, [](const RecTt&) { return true; }),
                        25))
        return false;
    if (!r.cliente.isEmpty() &&
        !cancellachiavi(
            hsd,
            chiaviindice<RecSd>(hsd, 3, r.cliente,
                                [&](const RecSd& s) { return s.scd_registrazione == numero; }),
            17))
        return false;
    if (!r.incasso.isEmpty()) {
        statoarchivio = cancellarecord(hpp, r.incasso);
        erroriarchivio(OpCancellazione, 40, 601);
        if (statoarchivio != 0) return false;
    }
    return r.movimento.isEmpty() || cancellamovimento(r.movimento);
}

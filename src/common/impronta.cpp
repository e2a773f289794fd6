#include "common/impronta.h"

#include "common/archivi.h"
#include "common/errori.h"
#include "common/messaggio.h"
#include "common/shared.h"

#include <QApplication>

const QString registrazionemodificata =
    QStringLiteral("La registrazione è stata modificata o eliminata da un'altra postazione");

void Impronta::aggiungi(const Impronta& altra) {
    parti_.insert(parti_.end(), altra.parti_.begin(), altra.parti_.end());
}

// A failing read gives fewer records than were loaded, which refuses the save as well; *esito
// then tells it from a change of the records.
Impronta::Righe Impronta::righe(const Parte& parte, int16_t* esito) {
    Righe trovate;
    std::string trovata, primaria;
    vmx::Record record;
    int16_t stato = VmxGet(*parte.handle, parte.indice, vmx::ModeEqual, parte.valore, trovata,
                           primaria, record);
    while (stato == 0 && trovata == parte.valore) {
        if (auto scelto = parte.scelta(record)) trovate.emplace_back(primaria, std::move(*scelto));
        if (parte.indice == 0) break;
        stato = VmxGet(*parte.handle, parte.indice, vmx::ModeNext, std::string(), trovata, primaria,
                       record);
    }
    if (esito) *esito = stato == vmx::NotFound ? int16_t{vmx::Ok} : stato;
    return trovate;
}

bool Impronta::confermata() const {
    for (const Parte& parte : parti_) {
        int16_t stato = parte.lettura;
        const Righe lette = stato == vmx::Ok ? righe(parte, &stato) : Righe();
        if (stato != vmx::Ok) {
            // A read that failed tells nothing of another workstation's changes.
            statoarchivio = stato;
            erroriarchivio(OpLettura, numeroarchivio(parte.handle), 0);
            return false;
        }
        if (lette != parte.righe) {
            QApplication::beep();
            messaggio(registrazionemodificata, 48, QString());
            return false;
        }
    }
    return true;
}

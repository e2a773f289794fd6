// The ways a print goes nowhere, for the tests of what a print records only once its document
// went out: the printer refuses the job, the printer is not installed any more, or no printer is
// installed and the file dialog offered instead is cancelled.
#pragma once

#include "printing/pagine.h"
#include "printing/uscita.h"
#include "support/dialoghitest.h"

#include <QPrinter>
#include <QStringList>

namespace testsupport {

enum class UscitaFallita { Rifiutata, StampanteMancante, SalvataggioAnnullato };

inline constexpr UscitaFallita uscitefallite[] = {UscitaFallita::Rifiutata,
                                                  UscitaFallita::StampanteMancante,
                                                  UscitaFallita::SalvataggioAnnullato};

inline const char* nomeuscita(UscitaFallita modo) {
    switch (modo) {
    case UscitaFallita::Rifiutata:
        return "stampa rifiutata";
    case UscitaFallita::StampanteMancante:
        return "stampante non installata";
    case UscitaFallita::SalvataggioAnnullato:
        return "nessuna stampante, salvataggio annullato";
    }
    return "";
}

// While it lives, the print path goes nowhere in that way; the services in use before come back
// at its end. Counts the documents that reached the printer and the file dialogs asked.
class UscitaNonRiuscita {
public:
    explicit UscitaNonRiuscita(UscitaFallita modo) : prima_(uscita::servizi()) {
        auto& s = uscita::servizi();
        s.stampanti = [modo] {
            return modo == UscitaFallita::SalvataggioAnnullato ? QStringList()
                                                               : QStringList{"Ufficio"};
        };
        s.invia = [this, modo](QPrinter&, const Documento&) {
            ++inviati;
            return modo == UscitaFallita::Rifiutata ? uscita::Invio::Rifiutato
                                                    : uscita::Invio::NonInstallata;
        };
        scelte.rispostafile = [](const DialogoChiesto&) { return QString(); };
    }
    ~UscitaNonRiuscita() { uscita::servizi() = prima_; }
    UscitaNonRiuscita(const UscitaNonRiuscita&) = delete;
    UscitaNonRiuscita& operator=(const UscitaNonRiuscita&) = delete;

    int inviati = 0;
    DialoghiTest scelte;

private:
    uscita::Servizi prima_;
};

} // namespace testsupport

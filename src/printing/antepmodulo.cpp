// The preview window's printing of issued documents through their print layout.
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/errori.h"
#include "common/messaggio.h"
#include "common/rec_conti.h"
#include "common/rec_documenti.h"
#include "common/rec_param.h"
#include "common/shared.h"
#include "printing/ANTEP.h"
#include "printing/stampamodulo.h"

#include <QApplication>
#include <algorithm>
#include <vector>

namespace {

// Where the failed reads are reported from.
constexpr int16_t posizionedocumento = 8235;
constexpr int16_t posizionecliente = 8236;

// The client of the document into letturapc. A document without a client prints with the
// client values empty, never with those of the account read before.
bool leggicliente() {
    letturapc = RecPc{};
    if (letturaxx.cliente.trimmed().isEmpty()) {
        statoarchivio = 0;
        return true;
    }
    statoarchivio = leggirecord(hpc, 0, vmx::ModeEqual, letturaxx.cliente, letturapc);
    if (statoarchivio == 0) return true;
    letturapc = RecPc{};
    return false;
}

} // namespace

bool ANTEP::stampamodulo() {
    contestocodici = ContestoCodici{};
    contestocodici.chiavedocumento = chiavedocumento;
    contestocodici.tipodocumento = tipodocumento;
    if (!tipodocumentonoto(tipodocumento)) {
        messaggio(QStringLiteral("Tipo di documento non previsto"), 48, QString());
        return false;
    }

    if (documentoinmemoria == 0) {
        aprixx();
        statoarchivio = leggirecord(hxx, 0, vmx::ModeEqual, chiavedocumento, letturaxx);
        const bool letto = statoarchivio == 0;
        erroriarchivio(OpLettura, 12, posizionedocumento);
        chiudixx();
        if (!letto) return false;
        if (!leggicliente()) erroriarchivio(OpLettura, 1, posizionecliente);
    }
    const QString nomemodulo = letturaxx.modulo;
    if (documentoinmemoria == 1) {
        bloccauscite();
        mostraanteprima = 1;
    }
    if (chiavemodulo(nomemodulo).isEmpty()) {
        messaggio(QStringLiteral("Il modulo di stampa non risulta selezionato"), 48, QString());
        return false;
    }

    aprimodulo2();
    if (!leggimodulo(nomemodulo, modulocaricato)) {
        messaggio(QStringLiteral("Il modulo di stampa non è registrato"), 48, QString());
        chiudimodulo2();
        return false;
    }
    chiudimodulo2();

    if (!leggicliente()) {
        messaggio(QStringLiteral("Non è stato trovato nel piano dei conti il nominativo "
                                 "corrispondente"),
                  48, QStringLiteral("Errore"));
        return false;
    }

    QApplication::setOverrideCursor(Qt::WaitCursor);
    preparadocumento(contestocodici, letturaxx);
    return Stampamodulo2x();
}

bool ANTEP::Stampamodulo2x() {
    // Rows are what the document lines are spread over: without them there are no pages.
    if (modulocaricato.corpo.righe <= 0) {
        QApplication::restoreOverrideCursor();
        messaggio(QStringLiteral("Il modulo di stampa non ha righe centrali"), 48, QString());
        return false;
    }
    const std::vector<PaginaStampata> pagine = impaginamodulo(modulocaricato, contestocodici);
    // A split-payment document never goes out without its notation, nor with it over a figure.
    if (std::any_of(pagine.begin(), pagine.end(),
                    [](const PaginaStampata& p) { return p.dicituresenzaposto > 0; })) {
        QApplication::restoreOverrideCursor();
        messaggio(QStringLiteral("Nel modulo di stampa \"") + chiavemodulo(letturaxx.modulo) +
                      QStringLiteral("\" non c'è posto per la dicitura \"") + diciturascissione +
                      QStringLiteral("\" senza coprire altri campi: "
                                     "il documento non è stato stampato."),
                  48, QString());
        return false;
    }
    Superficie& s = superficie_;
    s.impostaanteprima(mostraanteprima == 1);
    preparasuperficiemodulo(s, nomestampadocumento(contestocodici));
    disegnamodulo(s, pagine);
    QApplication::restoreOverrideCursor();
    const bool uscito = s.chiudidocumento();
    // Last: the modal show unloads this window.
    if (mostraanteprima == 1) mostraantep();
    return uscito;
}

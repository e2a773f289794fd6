#include "printing/uscita.h"

#include "common/dialoghi.h"
#include "common/messaggio.h"
#include "printing/disegno.h"

#include <QDir>
#include <QPrinter>
#include <QPrinterInfo>
#include <memory>

namespace uscita {

namespace {

Servizi predefiniti() {
    Servizi s;
    s.stampanti = [] { return QPrinterInfo::availablePrinterNames(); };
    s.invia = [](QPrinter& stampante, const Documento& documento) {
        return stampasu(stampante, documento);
    };
    return s;
}

Servizi& attuali() {
    static Servizi s = predefiniti();
    return s;
}

std::unique_ptr<QPrinter>& stampantedellesessione() {
    static std::unique_ptr<QPrinter> stampante;
    return stampante;
}

} // namespace

Servizi& servizi() {
    return attuali();
}

void ripristina() {
    attuali() = predefiniti();
    stampantedellesessione().reset();
}

QPrinter& stampantecorrente() {
    auto& stampante = stampantedellesessione();
    if (!stampante) stampante = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *stampante;
}

bool stampa(const Documento& documento, QWidget* genitore) {
    QPrinter& stampante = stampantecorrente();
    const bool sufile =
        stampante.outputFormat() == QPrinter::PdfFormat && !stampante.outputFileName().isEmpty();
    // The job's name in the queue; a PDF printer names its file after it.
    stampante.setDocName(documento.titolo);
    if (sufile || !servizi().stampanti().isEmpty()) return servizi().invia(stampante, documento);
    const QString percorso = nomepdf(genitore);
    if (percorso.isEmpty()) return false;
    return salvapdfconavviso(percorso, documento);
}

bool sceltastampante() {
    return dialoghi().stampante(nullptr, stampantecorrente());
}

QString nomepdf(QWidget* genitore) {
    return dialoghi().salva(genitore, {QStringLiteral("Salva"), QString(), QStringLiteral("*.pdf"),
                                       QStringLiteral("pdf")});
}

bool salvapdfconavviso(const QString& percorso, const Documento& documento) {
    if (scrivipdf(percorso, documento)) return true;
    messaggio(QStringLiteral("Impossibile creare il file PDF ") +
                  QDir::toNativeSeparators(percorso),
              48, QString());
    return false;
}

} // namespace uscita

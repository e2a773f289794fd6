#include "printing/uscita.h"

#include "common/messaggio.h"
#include "printing/disegno.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <memory>

namespace uscita {

namespace {

QString nomepdfdadialogo(QWidget* genitore) {
    QFileDialog dialogo(genitore ? genitore : QApplication::activeWindow(),
                        QStringLiteral("Salva"));
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setFileMode(QFileDialog::AnyFile);
    dialogo.setNameFilter(QStringLiteral("*.pdf"));
    dialogo.setDefaultSuffix(QStringLiteral("pdf"));
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return {};
    return dialogo.selectedFiles().constFirst();
}

Servizi predefiniti() {
    Servizi s;
    s.stampanti = [] { return QPrinterInfo::availablePrinterNames(); };
    s.dialogostampante = [](QPrinter& stampante) {
        QPrintDialog dialogo(&stampante, QApplication::activeWindow());
        return dialogo.exec() == QDialog::Accepted;
    };
    s.dialogosalvapdf = nomepdfdadialogo;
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
    if (sufile || !servizi().stampanti().isEmpty()) return servizi().invia(stampante, documento);
    const QString percorso = servizi().dialogosalvapdf(genitore);
    if (percorso.isEmpty()) return false;
    return salvapdfconavviso(percorso, documento);
}

bool sceltastampante() {
    return servizi().dialogostampante(stampantecorrente());
}

bool salvapdfconavviso(const QString& percorso, const Documento& documento) {
    if (scrivipdf(percorso, documento)) return true;
    messaggio(QStringLiteral("Impossibile creare il file PDF ") +
                  QDir::toNativeSeparators(percorso),
              48, QString());
    return false;
}

} // namespace uscita

#include "printing/uscita.h"

#include "common/dialoghi.h"
#include "common/messaggio.h"
#include "common/stato.h"
#include "printing/cups.h"
#include "printing/disegno.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <memory>
#include <optional>
#include <utility>

namespace uscita {

namespace {

Servizi predefiniti() {
    Servizi s;
    s.stampanti = [] { return QPrinterInfo::availablePrinterNames(); };
    s.predefinita = [] { return QPrinterInfo::defaultPrinterName(); };
    s.invia = inviaastampante;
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

// Whether the current printer is one the user confirmed in the printer dialog.
bool& sceltadallutente() {
    static bool scelta = false;
    return scelta;
}

bool sufile(const QPrinter& stampante) {
    return stampante.outputFormat() == QPrinter::PdfFormat && !stampante.outputFileName().isEmpty();
}

void avvisopdf(const QString& percorso) {
    messaggio(QStringLiteral("Impossibile creare il file PDF ") +
                  QDir::toNativeSeparators(percorso),
              48, QString());
}

QString tralevirgolette(const QString& testo) {
    return QLatin1Char('"') + testo + QLatin1Char('"');
}

// A document's title as the name of a file: its number and date hold slashes, which would name
// folders.
QString nomedititolo(const QString& titolo) {
    return QString(titolo).replace(QLatin1Char('/'), QLatin1Char('-'));
}

// The file the last print to a file was for, whether it went or not, and whether the file the
// printer is set to was confirmed in the printer dialog and no print has been for it yet.
QString& ultimofilestampato() {
    static QString file;
    return file;
}
bool& filesceltonellafinestra() {
    static bool scelto = false;
    return scelto;
}

// The file of a printer set to one, named after the document (after the file, for a document
// without a title), in the folder of the last one: the first of "titolo.pdf", "titolo (2).pdf",
// "titolo (3).pdf" ... that is not there, so that no file printed before is written over.
QString filedeldocumento(const QPrinter& stampante, const QString& titolo) {
    const QFileInfo attuale(stampante.outputFileName());
    const QString base = titolo.isEmpty() ? attuale.completeBaseName() : nomedititolo(titolo);
    const QDir cartella = attuale.dir();
    QString file = cartella.filePath(base + QStringLiteral(".pdf"));
    for (int n = 2; QFileInfo::exists(file); ++n)
        file = cartella.filePath(base + QStringLiteral(" (%1).pdf").arg(n));
    return file;
}

} // namespace

Invio inviaastampante(QPrinter& stampante, const Documento& documento) {
    const bool coda = stampante.outputFormat() == QPrinter::NativeFormat;
    if (coda) {
        // Qt prints to a removed, stopped or closed queue without a word: ask before the job.
        const QString nome = stampante.printerName();
        const QPrinterInfo info = QPrinterInfo::printerInfo(nome);
        if (nome.isEmpty() || info.isNull()) return Invio::NonInstallata;
        if (info.state() == QPrinter::Error || info.state() == QPrinter::Aborted)
            return Invio::Ferma;
        const std::optional<bool> accetta = cups::accettalavori(nome);
        if (accetta && !*accetta) return Invio::NonAccetta;
    }
    switch (stampasu(stampante, documento)) {
    case EsitoStampante::Stampata:
        break;
    case EsitoStampante::SenzaCarta:
        return Invio::SenzaCarta;
    case EsitoStampante::NonIntera:
        return Invio::NonIntera;
    case EsitoStampante::Fallita:
        return Invio::Rifiutato;
    }
    if (!coda)
        return QFile::exists(stampante.outputFileName()) ? Invio::Accettato : Invio::Rifiutato;
    // The engine ends a job the spooler refused as one printed.
    const std::optional<bool> accettato = cups::ultimolavoroaccettato();
    return accettato && !*accettato ? Invio::Rifiutato : Invio::Accettato;
}

QString avvisoinvio(Invio invio, const QString& stampante, const QString& titolo,
                    const QString& carta) {
    const QString chi = stampante.isEmpty()
                            ? QStringLiteral("La stampante")
                            : QStringLiteral("La stampante ") + tralevirgolette(stampante);
    QString motivo;
    switch (invio) {
    case Invio::NonInstallata:
        motivo = stampante.isEmpty() ? QStringLiteral("Nessuna stampante predefinita")
                                     : chi + QStringLiteral(" non è installata");
        break;
    case Invio::Ferma:
        motivo = chi + QStringLiteral(" è ferma o in errore");
        break;
    case Invio::NonAccetta:
        motivo = chi + QStringLiteral(" non accetta stampe");
        break;
    case Invio::SenzaCarta:
        motivo = carta.isEmpty() ? chi + QStringLiteral(" non ha la carta del documento")
                                 : chi + QStringLiteral(" non ha la carta ") + carta;
        break;
    case Invio::NonIntera:
        motivo = chi + QStringLiteral(" non può stampare le pagine intere");
        break;
    case Invio::Accettato:
    case Invio::Rifiutato:
        motivo = chi + QStringLiteral(" non ha accettato la stampa");
        break;
    }
    const QString documento = titolo.isEmpty()
                                  ? QStringLiteral("il documento")
                                  : QStringLiteral("il documento ") + tralevirgolette(titolo);
    return motivo + QStringLiteral(": ") + documento + QStringLiteral(" non è stato stampato.");
}

Servizi& servizi() {
    return attuali();
}

void ripristina() {
    attuali() = predefiniti();
    stampantedellesessione().reset();
    sceltadallutente() = false;
    ultimofilestampato().clear();
    filesceltonellafinestra() = false;
}

QPrinter& stampantecorrente() {
    auto& stampante = stampantedellesessione();
    if (!stampante) stampante = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *stampante;
}

bool stampa(const Documento& documento, QWidget* genitore) {
    QPrinter& stampante = stampantecorrente();
    // A printer set to a file prints into the file chosen for it (in the dialog, or set since the
    // last print); printing straight away again, into a file of its own, never over the one
    // printed before, whatever the two documents' titles.
    const bool scelto = std::exchange(filesceltonellafinestra(), false) ||
                        stampante.outputFileName() != ultimofilestampato();
    if (sufile(stampante) && !scelto)
        stampante.setOutputFileName(filedeldocumento(stampante, documento.titolo));
    // The job's name in the queue.
    stampante.setDocName(documento.titolo);
    if (!sufile(stampante)) {
        const QStringList installate = servizi().stampanti();
        if (installate.isEmpty()) {
            const Freccia freccia;
            messaggio(QStringLiteral("Nessuna stampante installata: il documento sarà salvato "
                                     "come file PDF."),
                      64, QString());
            const QString percorso = nomepdf(genitore);
            if (percorso.isEmpty()) return false;
            return salvapdfconavviso(percorso, documento);
        }
        if (!sceltadallutente()) {
            const QString predefinita = servizi().predefinita();
            if (!predefinita.isEmpty()) {
                // The default may have changed since the printer was made.
                if (stampante.printerName() != predefinita) stampante.setPrinterName(predefinita);
            } else if (installate.size() > 1) {
                // Without a default Qt takes the first queue by name, which may be anyone's.
                const Freccia freccia;
                if (!sceltastampante()) return false;
            }
        }
    }
    const Invio invio = servizi().invia(stampante, documento);
    // The next print straight away is named after its own document, also where this one wrote
    // nothing into the file made or chosen for it.
    if (sufile(stampante)) ultimofilestampato() = stampante.outputFileName();
    if (invio == Invio::Accettato) return true;
    const Freccia freccia;
    if (sufile(stampante))
        avvisopdf(stampante.outputFileName());
    else
        messaggio(
            avvisoinvio(invio, stampante.printerName(), documento.titolo, nomecarta(documento)), 48,
            QString());
    return false;
}

bool sceltastampante(const QString& titolo) {
    QPrinter& stampante = stampantecorrente();
    // A cancelled dialog leaves the file as it was, not named after a document that did not print.
    const QString file = stampante.outputFileName();
    if (!titolo.isEmpty()) {
        // The dialog shows the document about to print, as the job and as the file of a printer
        // set to one, never the document printed before.
        if (sufile(stampante)) stampante.setOutputFileName(filedeldocumento(stampante, titolo));
        stampante.setDocName(titolo);
    }
    // The dialog proposes a file named after the job where the printer is a queue: the job is
    // named as a file while it is up.
    const QString lavoro = stampante.docName();
    stampante.setDocName(nomedititolo(lavoro));
    const bool scelta = dialoghi().stampante(nullptr, stampante);
    stampante.setDocName(lavoro);
    if (!scelta) {
        if (stampante.outputFileName() != file) stampante.setOutputFileName(file);
        return false;
    }
    sceltadallutente() = true;
    filesceltonellafinestra() = sufile(stampante);
    return true;
}

QString nomepdf(QWidget* genitore) {
    return dialoghi().salva(genitore, {QStringLiteral("Salva"), QString(), QStringLiteral("*.pdf"),
                                       QStringLiteral("pdf")});
}

bool salvapdfconavviso(const QString& percorso, const Documento& documento) {
    if (scrivipdf(percorso, documento)) return true;
    avvisopdf(percorso);
    return false;
}

} // namespace uscita

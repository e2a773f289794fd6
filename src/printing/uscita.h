// Where composed documents go: the current printer, the printer dialog, PDF files. The
// spooler stands behind replaceable services and the dialogs behind the standard-dialog
// service, so tests run without a person or a printer.
#pragma once

#include "printing/pagine.h"

#include <QString>
#include <QStringList>
#include <functional>

class QPrinter;
class QWidget;

namespace uscita {

// The printer's answer to a job: taken, or why not.
enum class Invio {
    Accettato,
    NonInstallata, // no such printer (removed since it was chosen), or none chosen
    Ferma,         // stopped or in error
    NonAccetta,    // its queue refuses jobs
    SenzaCarta,    // it has not the document's paper
    NonIntera,     // it cannot take the orientation, so pages would not be whole
    Rifiutato      // it could not be opened, the job failed or the queue refused it
};

struct Servizi {
    // Names of the installed printers.
    std::function<QStringList()> stampanti;
    // The system's default printer, "" for none.
    std::function<QString()> predefinita;
    // Sends the document to the printer as it is set up, checked first where it can be.
    std::function<Invio(QPrinter&, const Documento&)> invia;
};

// The services in use; tests replace members and call ripristina afterwards.
Servizi& servizi();
void ripristina();

// The printer of the run, the one the printer dialog last confirmed.
QPrinter& stampantecorrente();

// The document to the current printer, the job named by its title. With no printer installed
// (and none chosen to print to a file) the user is told so and offered the PDF output instead.
// The current printer is one the user confirmed in the printer dialog during the run, else the
// system's default; with several printers and no default the printer dialog asks first.
// True when the printer took the job or the PDF was written; a failure is told to the user, a
// cancelled dialog is not.
bool stampa(const Documento& documento, QWidget* genitore = nullptr);

// The default sending: the printer checked, the pages painted, the spooler's answer read.
Invio inviaastampante(QPrinter& stampante, const Documento& documento);

// What the user is told of a job the printer did not take: which printer, why, the document;
// the paper it has not by its name (carta, "A4").
QString avvisoinvio(Invio invio, const QString& stampante, const QString& titolo,
                    const QString& carta = QString());

// The printer dialog; a confirmed printer becomes the current one, chosen by the user. Given the
// title of the document about to print, the dialog names that document, as its job and as its
// file where it prints to one.
bool sceltastampante(const QString& titolo = QString());

// The save dialog for a PDF file ("Salva", "*.pdf"); "" when cancelled.
QString nomepdf(QWidget* genitore);

// Writes the PDF; a failure is told to the user.
bool salvapdfconavviso(const QString& percorso, const Documento& documento);

} // namespace uscita

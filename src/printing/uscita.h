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

struct Servizi {
    // Names of the installed printers.
    std::function<QStringList()> stampanti;
    // Sends the document to the printer as it is set up.
    std::function<bool(QPrinter&, const Documento&)> invia;
};

// The services in use; tests replace members and call ripristina afterwards.
Servizi& servizi();
void ripristina();

// The printer of the run, the one the printer dialog last confirmed.
QPrinter& stampantecorrente();

// The document to the current printer, the job named by its title. With no printer installed
// (and none chosen to print to a file) the user is offered the PDF output instead.
bool stampa(const Documento& documento, QWidget* genitore = nullptr);

// The printer dialog; a confirmed printer becomes the current one.
bool sceltastampante();

// The save dialog for a PDF file ("Salva", "*.pdf"); "" when cancelled.
QString nomepdf(QWidget* genitore);

// Writes the PDF; a failure is told to the user.
bool salvapdfconavviso(const QString& percorso, const Documento& documento);

} // namespace uscita

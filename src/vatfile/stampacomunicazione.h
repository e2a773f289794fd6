// The printout of a communication file over the pages of the official model: the cover page,
// the frontispiece from record B, one page for each detail record D (two for a credit-note
// record of ten documents), the totals page of record E.
//
// The window wires its two buttons of the tab "10) Generazione file/Stampa" here: "Sfoglia"
// puts sfogliacomunicazione's answer into Label999, "Stampa" calls stampacomunicazione with
// Label999's caption and whether Check999 is ticked.
#pragma once

#include <QImage>
#include <QString>

class QWidget;
class Superficie;

enum class EsitoStampa {
    Nessuno,   // no file named, or none at that path: nothing shown
    NonValido, // not a communication file, or without record B: its message shown
    Errore,    // a read failure: the system's text shown, titled "Errore"
    Composto   // the document composed (and, without preview, sent to the printer)
};

// Reads the file and composes its pages on the surface; on every way out but Composto no
// document is left on it.
EsitoStampa componicomunicazione(Superficie& superficie, const QString& percorso, bool anteprima);

// "Stampa": composes on the preview window's surface, then shows the preview window modally,
// or, without preview, turns the preview off again (the pages went to the printer).
EsitoStampa stampacomunicazione(const QString& percorso, bool anteprima);

// "Sfoglia": the file dialog in the data folder's "Spesometro"; the name chosen, or attuale
// when the dialog is cancelled.
QString sfogliacomunicazione(QWidget* genitore, const QString& attuale);

// The model page of a picture number (1, 2, 6 to 13, 15); a null picture for others.
QImage paginacomunicazione(int numero);

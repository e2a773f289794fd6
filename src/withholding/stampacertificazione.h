// The printout of a certification file over the pages of the official model: the frontispiece
// from record B (ordinary model only), one page of personal data for each record D and one of
// self-employment income for each record H, in file order.
#pragma once

#include <QImage>
#include <QString>

class QWidget;
class Superficie;

enum class ModelloCertificazione { Ordinario, Sintetico };

enum class EsitoStampaCertificazione {
    Nessuno,   // no file named, or none at that path: nothing shown
    NonValido, // not a certification file, or without record B: its message shown
    Errore,    // a read failure: the system's text shown, titled "Errore"
    Composto   // the document composed (and, without preview, sent to the printer)
};

// Reads the file and composes its pages on the surface; on every way out but Composto no
// document is left on it.
EsitoStampaCertificazione stampacertificazione(const QString& percorso,
                                               ModelloCertificazione modello,
                                               Superficie& superficie, bool anteprima = true);

// "Stampa": composes on the preview window's surface, then shows it modally, or, without
// preview, turns the preview off again (the pages went to the printer).
EsitoStampaCertificazione stampacertificazione(const QString& percorso,
                                               ModelloCertificazione modello, bool anteprima);

// "Sfoglia": the file dialog in the data folder's "CU2016"; the file chosen, or attuale when
// the dialog is cancelled.
QString sfogliacertificazione(QWidget* genitore, const QString& attuale);

// The page of the model: 1 frontispiece, 3 personal data, 7 self-employment income.
QImage paginacertificazione(int numero, ModelloCertificazione modello);

// The opening step every window shares: its place on the screen and the background picture
// the parameters choose.
#pragma once

#include <QPixmap>
#include <functional>

class QColor;
class QTabWidget;
class QWidget;

// The top of a window: at one eighth or at half of the spare screen height.
enum class AltoFinestra { Ottavo, Meta };

// Where the main window keeps the picture of the chosen background style.
void impostasfondofinestre(std::function<QPixmap()> fornitore);

// Centres the window horizontally, sets its top (a modal window is placed when it is shown, by
// collocamodale), and gives it the background picture when
// pg_stile_sfondo is above 0.
void preparafinestra(QWidget* finestra, AltoFinestra alto = AltoFinestra::Ottavo);
// The placement alone, for the windows that never take the background picture.
void posizionafinestra(QWidget* finestra, AltoFinestra alto = AltoFinestra::Ottavo);
// Once the child window is shown in its frame, moves the frame to the top left corner of the
// main window's working area.
void spostainaltoasinistra(QWidget* finestra);

// The colour of the tab controls for a background style (1 to 3); invalid for any other.
QColor coloreschede(int stile);
// A tab control takes the colour of the parameters' background style, when one is chosen.
void coloraschede(QTabWidget* schede);

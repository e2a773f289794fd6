// Where a modal window opens: centred on the main window and wholly inside the screen, the same
// for every one of them.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// The top left corner of a frame of that size centred on the main window's frame and moved
// inside the screen's area; a frame larger than the area starts at its top left corner.
QPoint postomodale(const QRect& principale, QSize cornice, const QRect& schermo);

// The frame, as frameGeometry() gives it, of a window of the size wanted whose frame has those
// margins, to lie wholly inside the screen's area: no larger than the area, centred in it.
QRect nelloschermo(QSize voluta, const QMargins& margini, const QRect& schermo);

// Sizes a window of its own (the main window, the print preview) to the size wanted and places
// it by nelloschermo on the available area of its screen (the panels and task bars left out),
// now with the frame it has (none before it is shown) and again once the window manager has
// given it one.
void adattaschermo(QWidget* finestra, QSize voluta);

// From now on, each time the window is shown as a window of its own (a modal dialog), its frame
// takes that place: centred on the main window (the outermost window above it, else the active
// one; the screen while there is none shown) and inside the main window's screen. Shown inside
// another widget (a child window's frame) it is left where it is. Installing it again changes
// nothing.
void collocamodale(QWidget* finestra);

// Where a modal window opens: centred on the main window and wholly inside the screen, the same
// for every one of them.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// The top left corner of a frame of that size centred on the main window's frame and moved
// inside the screen's area; a frame larger than the area starts at its top left corner.
QPoint postomodale(const QRect& principale, QSize cornice, const QRect& schermo);

// From now on, each time the window is shown as a window of its own (a modal dialog), its frame
// takes that place: centred on the main window (the outermost window above it, else the active
// one; the screen while there is none shown) and inside the main window's screen. Shown inside
// another widget (a child window's frame) it is left where it is. Installing it again changes
// nothing.
void collocamodale(QWidget* finestra);

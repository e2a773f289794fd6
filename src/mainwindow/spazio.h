// Child windows stay wholly reachable in the frame of the main window, whatever its size.
#pragma once

class QMdiSubWindow;
class QWidget;

// Gives the window a scroll area over its content, which keeps its layout and its widgets; the
// window itself stays the frame's widget.
void rendiscorrevole(QWidget* finestra);

// Fits a child window's frame into the space of its frame area: a window that needs more than
// the space scrolls inside itself, the frame is no larger than the space and stands at a place
// where it lies whole inside it.
void adattacornice(QMdiSubWindow* cornice);

// A modal window larger than its main window or the screen scrolls inside itself and takes the
// main window's size at most, the screen's when that is smaller.
void adattadialogo(QWidget* dialogo);

// The width a frame needs to show its whole title.
int larghezzatitolo(const QMdiSubWindow* cornice);

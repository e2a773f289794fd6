// A window closed while its own code runs. A message, a lookup list, a print dialog each run an
// event loop of their own, in which a key typed ahead or a click closes the window whose code
// opened them: the window is hidden at once, and deleted only once that code has returned to
// the loop the window lives in. Nothing of a closing window reacts any more: its boxes lose the
// focus without their leave checks, and the keys, shortcuts and focus changes that still reach
// it are dropped.
#pragma once

class QAbstractButton;
class QMdiArea;
class QMdiSubWindow;
class QWidget;

// True when w or a widget it sits in is closing or being deleted. A dialog over a closing window
// (one its code runs) is a window of its own: it is not closing until that window is deleted.
bool inchiusura(const QWidget* w);

// Puts a child window into a frame of the main window's area; the frame is deleted once closed,
// never inside an event loop opened since.
QMdiSubWindow* incornicia(QMdiArea* area, QWidget* finestra);

// The button closes its window (with its frame) whatever the window's boxes hold: its press,
// as the press on the frame's own close button, takes no focus from the box the user is in, so
// no leave check of theirs runs.
void pulsantechiusura(QAbstractButton* pulsante, QWidget* finestra);

// Closes a window with no frame: it reads as closing for as long as the close runs (the focus
// leaving its boxes as it hides included). False when the window refused to close.
bool chiudisenzacornice(QWidget* finestra);

// Deletes a window no longer shown (a modal one once its run is over) as a closing one.
void eliminafinestra(QWidget* finestra);

// The span of a nested loop the program opens itself (a message, a lookup): the frames closed
// meanwhile go as soon as it ends, once the code that opened it has returned.
class AttesaAnnidata {
public:
    AttesaAnnidata();
    ~AttesaAnnidata();
    AttesaAnnidata(const AttesaAnnidata&) = delete;
    AttesaAnnidata& operator=(const AttesaAnnidata&) = delete;
};

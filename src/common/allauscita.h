// A box left within its window: the action of the windows that check or compute on leaving,
// and the focus put back into a box that refused what it held.
#pragma once

#include <QObject>
#include <functional>

class QWidget;

// The base of the event filters a control carries for its window: viva() turns false once the
// control or a widget it sits in starts being destroyed, and while its window is closing. A
// window's destructor deletes its controls after its own members are gone, and the focus the
// deleted control had leaves it then; an action of the window run at that point would work on
// freed memory.
class FiltroControllo : public QObject {
public:
    explicit FiltroControllo(QWidget* controllo);

protected:
    bool viva() const;

private:
    bool viva_ = true;
};

// azione runs when the control loses the focus to another control of its window; going to a
// message, a lookup list or a popup menu and back is no leaving.
void allauscita(QWidget* controllo, std::function<void()> azione);

// Where the focus goes from a control to another window (one the user opened from the menu, a
// control of the main window), the control is not left yet: every box's own focus filter sees
// the focus-out as one to a message or a lookup, so that no check, message or computation of
// the window behind comes between that window and what is typed. The control is left once the
// focus comes back into its window elsewhere (coming back into the control itself leaves it
// nothing). A click into a control of the window goes where it was aimed, also where leaving the
// box moves the focus on. Installed once, by the first child window's frame, control filter or
// focus put back.
void sorvegliafinestre();

// The focus goes back to the control once the event that took it away is over. Where it went
// to another window meanwhile (one the user opened from the menu), that window keeps it: the
// control takes it back once its own window is used again, and its leaving checks it anew.
// riporta, when given, gives the focus back in place of setFocus.
void rimettifuoco(QWidget* controllo, std::function<void(QWidget*)> riporta = {});

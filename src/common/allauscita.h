// A box left within its window: the action of the windows that check or compute on leaving,
// and the focus put back into a box that refused what it held.
#pragma once

#include <functional>

class QWidget;

// azione runs when the control loses the focus to another control of its window; going to a
// message, a lookup list or a popup menu and back is no leaving.
void allauscita(QWidget* controllo, std::function<void()> azione);

// The focus goes back to the control once the event that took it away is over.
void rimettifuoco(QWidget* controllo);

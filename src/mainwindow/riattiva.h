// Hands the keyboard back when the active window closes.
#pragma once

class QApplication;
class QObject;

// On a bare X server (no window manager) nothing activates another window when the active
// one hides, so every key after a dialog or a message box closed would go nowhere. Once the
// filter is installed (the answer, owned by app), the window left active is the modal window
// still open, else the closed window's parent, else another visible window of the program.
QObject* installariattivazione(QApplication& app);

// The main window's status line as every window reaches it, and the count of the program's
// open windows that the single-window operations test.
#pragma once

#include <QString>
#include <functional>

class QWidget;

// Clears the status line.
void puliscistato();
// Shows the lookup hint in the status line; name boxes with an F5 lookup call it on entry.
void mostraricercaf5();
// Shows a window's notice in the status line.
void mostrastato(const QString& testo);

// The main window installs where the status line is; unset, both do nothing.
using LineaStato = std::function<void(const QString& testo)>;
void impostalineastato(LineaStato linea);

// The program's visible windows, the main window included: top-level windows and the child
// windows of the frame. A loaded but hidden window is not counted, nor are menus and tips.
int contafinestre();

// The form a control belongs to: the child window inside the main window's frame (whose own
// window() is the main window), or the top-level window.
QWidget* finestradi(QWidget* controllo);

// The hourglass pointer for a scope.
class Clessidra {
public:
    Clessidra();
    ~Clessidra();
    Clessidra(const Clessidra&) = delete;
    Clessidra& operator=(const Clessidra&) = delete;
};

// The arrow for a message or a dialog over work done under the hourglass, for its scope.
class Freccia {
public:
    Freccia();
    ~Freccia();
    Freccia(const Freccia&) = delete;
    Freccia& operator=(const Freccia&) = delete;
};

// Closes a child window with the frame that holds it (or the window itself when it has none).
void chiudifinestrafiglia(QWidget* finestra);

// Opens a window of the program by name, first closing the child window of that name when one
// is loaded, so that it loads anew (the search window hands an account to a card this way).
// The main window installs the opener; unset, nothing opens.
using ApritoreFinestre = std::function<void(const QString& nome)>;
void impostariapertura(ApritoreFinestre apritore);
void riaprifinestra(const QString& nome);

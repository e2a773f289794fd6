// What the master-table windows need of the main window: the status line, the edit popup of
// a text box and the F1 key.
#pragma once

#include <QString>
#include <functional>

class QLineEdit;
class QMenu;
class QWidget;

namespace tabelle {

// The status line is the main window's; until it installs its writer the texts go nowhere.
void impostalineastato(std::function<void(const QString&)> scrivi);
void puliscistato();
void mostraricercaf5();

// The edit popup ("Taglia", "Copia", "Incolla", "Seleziona tutto") in place of the box's own
// context menu.
QMenu* creamenumodifica(QLineEdit* casella, QWidget* genitore);
void installamenumodifica(QLineEdit* casella);

// The box's whole text is selected whenever it gets the focus.
void installaselezioneintera(QLineEdit* casella);

// F1 anywhere in the window opens the manual at the window's page: the window sees the keys
// before its controls.
void installaguida(QWidget* finestra, const QString& nome);

} // namespace tabelle

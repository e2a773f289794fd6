// Behaviours the master-table windows share: whole-text selection on entry and the F1 key.
#pragma once

#include <QString>
#include <functional>

class QLineEdit;
class QMenu;
class QWidget;

namespace tabelle {

// The box's whole text is selected whenever it gets the focus.
void installaselezioneintera(QLineEdit* casella);

// F1 anywhere in the window opens the manual at the window's page: the window sees the keys
// before its controls.
void installaguida(QWidget* finestra, const QString& nome);

} // namespace tabelle

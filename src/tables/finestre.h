// Behaviours the master-table windows share: whole-text selection on entry.
#pragma once

#include <QString>
#include <functional>

class QLineEdit;
class QMenu;
class QWidget;

namespace tabelle {

// The box's whole text is selected whenever it gets the focus.
void installaselezioneintera(QLineEdit* casella);

} // namespace tabelle

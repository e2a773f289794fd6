// The date boxes of the report windows.
#pragma once

class QLineEdit;

// Both dates valid and the end not before the start ("La data finale è minore della data
// iniziale"); on false the user has been told and the focus is on the box at fault.
bool intervallovalido(QLineEdit* dal, QLineEdit* al);

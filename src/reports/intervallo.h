// The date boxes of the report windows.
#pragma once

#include <QString>
#include <initializer_list>

class QLineEdit;

// Both dates valid and the end not before the start ("La data finale è minore della data
// iniziale"); on false the user has been told and the focus is on the box at fault.
bool intervallovalido(QLineEdit* dal, QLineEdit* al);

class QCheckBox;
class QPushButton;
class QWidget;

// The layout of the summary windows: the line that names the register they read, "Dalla data:",
// "Alla data:" and "Data stampa" with their boxes, the check boxes, then OK and "&Annulla".
void disponiriepilogo(QWidget* finestra, const QString& nota, QLineEdit* dal, QLineEdit* al,
                      QLineEdit* datastampa, std::initializer_list<QCheckBox*> spunte,
                      QPushButton* ok, QPushButton* annulla);

// Controls built the same way by many windows: named as the windows' own code names them, and
// each caption the buddy of its box so the keyboard and screen readers reach it.
#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

QLineEdit* creacasella(QWidget* genitore, const char* nome, int lunghezza);
QLabel* creaetichetta(QWidget* genitore, const char* nome, const QString& testo, QWidget* compagno);

// The numeric keypad's decimal key types the decimal comma in the box.
void installavirgoladecimale(QLineEdit* casella);

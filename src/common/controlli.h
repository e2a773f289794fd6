// Controls built the same way by many windows: named as the windows' own code names them, and
// each caption the buddy of its box so the keyboard and screen readers reach it.
#pragma once

#include <QString>
#include <initializer_list>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

QLineEdit* creacasella(QWidget* genitore, const char* nome, int lunghezza);
QLabel* creaetichetta(QWidget* genitore, const char* nome, const QString& testo, QWidget* compagno);
// A button; in the dialogs whose Enter must not press the focused button, invio false.
QPushButton* creapulsante(QWidget* genitore, const char* nome, const QString& testo,
                          bool invio = true);
// A window's row of buttons, at its right.
QHBoxLayout* rigapulsanti(std::initializer_list<QPushButton*> pulsanti);

// The numeric keypad's decimal key types the decimal comma in the box.
void installavirgoladecimale(QLineEdit* casella);

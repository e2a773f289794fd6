// The window kit: controls built the same way by every window, named as the windows' own code
// names them, and each caption the buddy of its box so the keyboard and screen readers reach
// it. Numbers and dates are typed the Italian way whatever the system's locale.
#pragma once

#include "common/money.h"

#include <QFont>
#include <QString>
#include <QStringList>
#include <initializer_list>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTableWidget;
class QTextEdit;
class QWidget;

QLineEdit* creacasella(QWidget* genitore, const char* nome, int lunghezza);
QLabel* creaetichetta(QWidget* genitore, const char* nome, const QString& testo, QWidget* compagno);
// A caption and its box in one row of a grid: the caption at colonna, the box right of it
// over campata columns. The caption is the box's buddy.
QLabel* aggiungiriga(QGridLayout* griglia, int riga, const char* nome, const QString& testo,
                     QWidget* casella, int colonna = 0, int campata = 1);
// A button; in the dialogs whose Enter must not press the focused button, invio false.
QPushButton* creapulsante(QWidget* genitore, const char* nome, const QString& testo,
                          bool invio = true);
// A window's row of buttons, at its right.
QHBoxLayout* rigapulsanti(std::initializer_list<QPushButton*> pulsanti);
// The caption whose buddy the control is, anywhere in its window, as read (a lone "&" marks
// the mnemonic, "&&" is one "&"); "" when none is.
QString didascaliadi(const QWidget* controllo);

// The numeric keypad's decimal key types the decimal comma in the box.
void installavirgoladecimale(QLineEdit* casella);
// What a number box accepts: up to interi digits, then the decimal comma and up to decimali
// digits when decimali is not 0, a leading minus when consegno.
QString formanumero(int interi, int decimali = 0, bool consegno = false);
// A box that takes only such numbers; with decimals the keypad's decimal key types the comma.
QLineEdit* creanumero(QWidget* genitore, const char* nome, int interi, int decimali = 0,
                      bool consegno = false);
// The number a box holds, read with the decimal comma and its thousands points; 0 when it
// holds none.
double valorenumero(const QLineEdit* casella);
// A number as a box shows it: the decimal comma, no thousands separator, no trailing zeros.
QString testocasella(double numero);
// An amount as a box of fixed decimals shows it ("900,00"): the decimal comma, no thousands
// separator, the last digit rounded half away from zero.
QString testocasella(Importo importo, int decimali);
// An amount as an amount box shows it once left: two decimals after the comma and the
// thousands grouped, as the printouts and totals read ("1.220,00", "534,40").
QString testoimportocasella(Importo importo);
QString testoimportocasella(double importo);
// An amount box: once the user leaves it, what was typed reads as testoimportocasella writes
// it; while the user types in it its digits show grouped the same way at each key. A point
// typed by its key is always taken: where the points group thousands the digits regroup, else
// the text stays as typed and leaving the box says what is wrong with it, the text kept. A
// pasted point is taken only where the whole text groups thousands. A text that is no amount,
// an empty box and a read-only one stay as they are. Without migliaia the box writes
// no thousands point (the texts another program takes as typed). Where the user types or pastes
// what the box cannot take, it says so, naming the box by its own name or its caption; blanks
// and a leading "€" of a paste are dropped, the amount taken.
void installaformatoimporto(QLineEdit* casella, bool migliaia = true);
// Before a save: true, once it is said and the box has the focus, when an amount box of finestra
// still holds a text whose points group no thousands ("1.5") or no amount at all ("-"), which
// would read as no amount. A save by its Alt key leaves no box, so the message of the leave may
// not have come. The box is named as that message names it: its own name (the row's caption,
// the line's number) or its caption.
bool importorifiutato(QWidget* finestra);
// The message for a text that an amount box or cell named nome cannot take: a point that groups
// no thousands (with percentuale, any point), or characters of no number.
QString testonumerorifiutato(const QString& nome, const QString& testo, bool percentuale = false);
// A number box that says so where the digits typed or pasted are more than it takes, before or
// after the comma, naming the box; another key it cannot take only beeps.
void installaavvisocifre(QLineEdit* casella);
// A text put in a box as the user would have left it: an amount box shows it so, or, while the
// user is in it, grouped with its decimals as they come.
void scrivicasella(QLineEdit* casella, const QString& testo);
// A date box typed digit by digit as "gg/mm/aaaa" behind the mask "__/__/____".
QLineEdit* creadata(QWidget* genitore, const char* nome);
// The date typed, "" while the mask is untouched.
QString testodata(const QLineEdit* casella);

QCheckBox* creaspunta(QWidget* genitore, const char* nome, const QString& testo);
// A titled frame for a group of check or option buttons, with a column layout for them.
QGroupBox* creariquadro(QWidget* genitore, const char* nome, const QString& titolo);
// An option button, of the group when there is one: only one of a group is on.
QRadioButton* creaopzione(QButtonGroup* gruppo, QWidget* genitore, const char* nome,
                          const QString& testo);
QComboBox* creacombo(QWidget* genitore, const char* nome, const QStringList& voci = {},
                     bool modificabile = false);
// The font of the program's column-aligned texts: Courier New, or the system's typewriter
// font where it is missing.
QFont caratterefisso(int dimensione = 10);
// A list whose items are laid out in fixed columns, in caratterefisso(), wide enough for
// colonne characters when colonne is not 0.
QListWidget* crealista(QWidget* genitore, const char* nome, int colonne = 0);
// A read-only grid with the given column headers, chosen a whole row at a time, no row
// numbers.
QTableWidget* creagriglia(QWidget* genitore, const char* nome, const QStringList& intestazioni);

// A scroll area over controls, without a frame, its content as wide and high as the area where
// it needs no more: only the controls inside take the focus, never the area (no stop of Tab),
// and the control that has it is in sight.
QScrollArea* creascorrimento(QWidget* genitore, const char* nome, QWidget* contenuto);

// F1 anywhere in the window opens the manual at the window's page: the window sees the key
// before its controls.
void installaguida(QWidget* finestra, const QString& nome);
// Esc closes a view or list window (its MDI frame too), unless a control used the key.
void installaesc(QWidget* finestra);
// A text pane among other controls: Tab and Shift+Tab go on to them as from any box, Ctrl+Tab
// types the tab into the text.
void installatabulazione(QTextEdit* riquadro);

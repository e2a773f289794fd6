// The shared popup menus: the edit menu, the spreadsheet menu and the notes menu, and what
// their entries do.
#pragma once

#include <QString>

class MenuPopup;
class QFontDialog;
class QTextEdit;

// Makes "PopMenu1", "PopMenu3" and "PopMenu7" on the popup control with their entries.
void costruiscimenupopup(MenuPopup* controllo);

// Carries out the entry of the key; an unknown key does nothing.
void eseguivocepopup(const QString& chiave);

// The rich-text pane of the notes windows named by riquadronote, or nullptr.
QTextEdit* riquadronotes();

// The font of the pane's selection through the font dialog, which keeps its last values.
void caratterenote(QTextEdit* riquadro, QFontDialog* dialogo);

// Layout aids for the windows with the most controls, so that they fit a small screen.
#pragma once

#include <QTabWidget>

class QComboBox;
class QFontMetrics;

// A tab control whose titles wrap onto a few lines, so that a window of many pages shows every
// title whole at the width of a small screen, with no scroll arrows. The titles themselves
// (tabText, what the accessibility bus reads) stay as they are: only their drawing wraps.
class SchedeAcapo : public QTabWidget {
    Q_OBJECT
public:
    // Each title wraps at its blanks and slashes onto at most `righe` lines (two or three), as
    // evenly as they go.
    SchedeAcapo(int righe, QWidget* parent = nullptr);
};

// The title as drawn: its words on at most `righe` lines whose longest is the shortest it can be.
QString titoloacapo(const QString& titolo, const QFontMetrics& misure, int righe);

// A list of long entries (codes with their description) that takes the width its layout gives
// it, from `caratteri` characters on: each entry and the chosen one are read whole in their
// tip, and the open list is as wide as its longest entry, within the screen.
void vocilunghe(QComboBox* lista, int caratteri);

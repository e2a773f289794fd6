// Layout aids for the windows with the most controls, so that they fit a small screen.
#pragma once

#include <QTabWidget>

class QComboBox;
class QFontMetrics;
class QGridLayout;
class QLayout;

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

// Every box of the window that takes more characters than a box shows whole (40) takes what its
// row gives it, from 20 characters on, rather than the width of 40.
void lunghecedevoli(QWidget* finestra);

// Caption and box pairs two to a row of a grid of four columns, in the order of their tab stops;
// a caption longer than 30 characters goes on two lines, one longer than 60 on three.
struct RighePaia {
    QGridLayout* g;
    int riga = 0;
    int colonna = 0;

    void acapo();
    // The pair at the next place; intera: on a row of its own, the box across the row.
    void metti(const char* nome, const QString& testo, QWidget* casella, bool intera = false);
    // A control or a layout across a row of its own.
    void tutta(QWidget* w);
    void tutta(QLayout* l);
};

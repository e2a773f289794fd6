// Every window that the menus and the tool buttons open, by name: how it opens (a child window
// of the frame or a modal dialog) and what makes it. A window of a later part of the program
// that is not built yet opens as a stand-in with its title that says so; building the window
// means giving its row a maker, nothing else changes.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class QMdiArea;

enum class Apertura { Figlia, Modale };

// Makes the window. A modal window is made with the main window as parent and must be a
// QDialog; a child window is made without a parent and placed in the frame. A maker may hand
// back the instance it already keeps (the spreadsheet).
using FabbricaFinestra = std::function<QWidget*(QWidget* genitore)>;

template <typename W> QWidget* crea(QWidget* genitore) {
    return new W(genitore);
}

struct VoceFinestra {
    const char* nome;
    const char* titolo; // the stand-in's title
    Apertura apertura;
    FabbricaFinestra fabbrica; // empty: the stand-in
};

// The names of every registered window, in the registry's order.
QStringList nomifinestre();

// The row of the window, nullptr for a name that has none.
const VoceFinestra* cercafinestra(const QString& nome);

// Replaces the maker of a window at run time and gives back the one it had (tests).
FabbricaFinestra impostafabbrica(const QString& nome, FabbricaFinestra fabbrica);

// The open child window of that name, nullptr when it is not loaded.
QWidget* finestraaperta(const QString& nome);

// Shows the window: a child window that is loaded comes to the front as it is; otherwise it is
// made and shown, in the frame of the main window (area) or modally, in which case the call
// returns once it has been closed. Answers 0, or the number of the error that kept the window
// from loading (7 out of memory, 5 any other failure).
int mostrafinestra(const QString& nome, QMdiArea* area, QWidget* principale);

// Closes the child window of that name when it is loaded and shows it anew.
int riaprifinestrafiglia(const QString& nome, QMdiArea* area, QWidget* principale);

// The window that stands in for one not built yet: named and titled as the window, a dialog
// when the window opens modally.
QWidget* creasostituto(const VoceFinestra& voce, QWidget* genitore);

// The text every stand-in shows.
QString testonondisponibile();

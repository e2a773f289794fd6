// The user's hands on the year's windows: a box typed over and left with Tab, a list line
// clicked, a button pressed, and what the program said meanwhile gathered as failures.
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

class QMdiArea;

namespace annata {

// Failures of the building, read by the checks; each names where it happened.
void guasto(const QString& dove, const QString& cosa);
const QStringList& guasti();

// Shows the window offscreen, active, so that focus moves as with a person.
void mostra(QWidget* finestra);
// Waits until a window that shows itself (a modal one) is the active one.
void attiva(QWidget* finestra);
// The box of that object name: focused, emptied, typed and left with Tab.
void scrivi(QWidget* finestra, const QString& nome, const QString& testo);
void scrivi(QLineEdit* casella, const QString& testo);
// The first line of the list whose text, or the whole line it keeps behind (Qt::UserRole),
// contains the text given, clicked; false when none.
bool clicca(QListWidget* lista, const QString& contiene);
// The messages shown since the last call; those not in attesi are failures of dove.
void nessunmessaggio(const QString& dove, const QStringList& attesi = {});

// The printer, replaced: what it is sent is kept, each document as the texts of its pages, and
// handed over (and forgotten) by prendistampe.
void catturastampe();
std::vector<QStringList> prendistampe();

// The frame the windows open in, as the main window's registry places them; shown once.
void preparacornice();
void chiudicornice();
// The window of that name opened through the registry (a child window in the frame); nullptr,
// told as a failure, when it did not open as a W.
QWidget* aprifinestra(const QString& nome);
template <typename W> W* apri(const QString& nome) {
    W* w = qobject_cast<W*>(aprifinestra(nome));
    if (!w) guasto(nome, QStringLiteral("finestra non aperta"));
    return w;
}
// Closes a child window as its own "&Annulla" would, and lets it go.
void chiudi(QWidget* finestra);
// A modal window of the registry, opened as its menu item does; the wait for it is the
// caller's (testsupport::rispondimodale).
void aprimodale(const QString& nome);

} // namespace annata

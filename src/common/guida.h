// The user manual opened at a window's page (F1), and the starting of outside programs.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

// The manual's page that documents the window named nome, compared without regard to case;
// 3 for a window the manual does not document.
int paginaguida(const QString& nome);

// The windows that have a page of their own, as the page table names them.
QStringList finestreguida();

// Opens the manual of the data folder at the window's page with the PDF reader of the
// parameters; without a reader, the message naming the parameter. Goes on at once.
void apriguida(const QString& nome);

// The message shown when the parameters name no reader that exists.
QString testolettoremancante();

// The first PDF reader found among the programs of the folders (the system's search path when
// none are given) that takes a page on its command line: evince, okular, qpdfview, zathura.
// "" when there is none.
QString cercalettorepdf(const QStringList& cartelle = {});

// The arguments that open the manual at the page, by the reader's program name; a reader
// whose page option is not known gets the file alone.
QStringList argomentilettore(const QString& lettore, int pagina, const QString& manuale);

// Every outside program and document is started through these, never through a shell, so
// that tests can see what would start. Both answer false when nothing could be started.
bool avviaprogramma(const QString& programma, const QStringList& argomenti);
bool apridocumento(const QString& percorso);
// The same for an address that is not a file (a "mailto:" link).
bool apridocumento(const QUrl& indirizzo);

// Replace the starters (tests); an empty function restores QProcess::startDetached and
// QDesktopServices::openUrl.
using AvviatoreProgramma =
    std::function<bool(const QString& programma, const QStringList& argomenti)>;
using ApritoreDocumento = std::function<bool(const QUrl& indirizzo)>;
void impostaavviatoreprogramma(AvviatoreProgramma avviatore);
void impostaapritoredocumento(ApritoreDocumento apritore);

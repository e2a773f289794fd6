// Start-up: the steps the main window's load runs before the company choice, as free
// functions, and the program's start object.
#pragma once

#include "common/parametristampa.h" // marginemm

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

// The folder of the executable, ending with "/".
QString cartellaprogramma();

// The data folder from the first line of "rr" in the program folder: the program folder
// itself for "mono", an empty line or no readable file; otherwise the folder the line names,
// ending with "/" whether the line ends with one or not.
QString leggicartelladati(const QString& cartellaprogramma);

// Makes the working folders under the data folder; a folder that cannot be made is passed over.
void creacartelle();

// The version name of the system the program runs on, as the older platform names it.
QString leggiversionewindows();

// Copies the print settings and the run's constants from letturaparam.
void impostastampa();

// The fonts the print system can use. "Courier New" is among them also when the font system
// stands a metric-compatible font in for it.
QStringList caratteristampante();

// Keeps caratterestampa when the fonts have it; else falls back to "Courier New" silently, or
// warns once when that is missing too.
void controllacaratterestampa(const QStringList& caratteri);

// The update library's entry point: instance, mode, product code, title, program folder.
using ChiamataAggiornamento = std::function<int32_t(int32_t, int32_t, const QByteArray&,
                                                    const QByteArray&, const QByteArray&)>;

// The entry point of the update library found by name among the system's libraries; empty
// when the library or its entry point is missing.
ChiamataAggiornamento libreriaaggiornamento();

// Asks the library whether an update exists and, when the user wants it, starts the download.
// Without a library nothing happens.
void controllaaggiornamento(const ChiamataAggiornamento& chiamata, const QString& cartella);

// The start object: the splash window, then the main window's load.
void avvio();

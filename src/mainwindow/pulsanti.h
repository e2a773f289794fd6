// The tool buttons of the main window, told apart by their index, and the calculator.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

struct PulsanteStrumenti {
    int indice;
    int sinistra; // twips
    const char* suggerimento;
    const char* icona; // the icon theme's name
};

// The buttons in the order of the bar.
const std::vector<PulsanteStrumenti>& pulsantistrumenti();

// The click on button `indice`.
void eseguipulsante(int indice);

// The message of a window or program that could not be loaded, with the error number.
void mostraerrorecaricamento(int errore);

// Shows a window of the registry under the hourglass pointer when asked; a failure to load it
// is reported. Answers the error number (0: shown).
int aprifinestra(const QString& nome, bool clessidra = false);

// The notebook or the note cards by the parameter as the tool button reads it: "" "0" "1"
// give "NOTES", "2" "NOTES2", anything else nothing.
QString finestranotes(const QString& parametro);

// The desktop's calculators tried in turn.
const QStringList& calcolatrici();
// The first calculator found among the folders (the PATH when none is given); "" for none.
QString trovacalcolatrice(const QStringList& cartelle = {});
// Starts the calculator; answers 0 or the error number (53: none found, 75: it did not start).
int avviacalcolatrice();

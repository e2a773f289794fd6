// The menu bar: its groups, entries and keys, and the dispatch of a chosen key to its window.
#pragma once

#include <QString>

class QMenuBar;

// Builds the groups and their entries in order on the bar; each command carries its key as
// object name and data, and choosing it runs eseguimenu.
void costruiscimenu(QMenuBar* barra);

// Opens the window of the key (exact text), under the single-window rule where the key asks
// for it; a key without a window says "non identificato".
void eseguimenu(const QString& chiave);

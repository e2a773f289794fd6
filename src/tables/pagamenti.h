// Payment terms "cpag" of the installation, opened and closed around each operation. Accounts
// name their term by its description, which is unique.
#pragma once

#include "common/rec_installazione.h"

#include <QString>
#include <QStringList>
#include <optional>

// What the window's options and check boxes choose.
struct SceltePagamento {
    bool ricevutabancaria = false; // "Ricevuta bancaria" rather than "Rimessa diretta"
    int rate = 1;                  // 0 "a vista", 1 to 4
    int salto = 1;                 // 1 to 5: "30 gg." to "150 gg."
    int giorno = 0;                // 0 "data fattura", 10, 15, 20, 30 "fine mese"
    bool agostofinemese = false;   // Check1
    bool agostodicembre15 = false; // Check4
    bool saltaagosto = false;      // Check2
    bool solodescrizione = false;  // Check3
};

// The built-in term, which is never deleted.
inline const QString pagamentopredefinito = QStringLiteral("Rimessa diretta a vista");

RecCpag recordpagamento(const QString& descrizione, const SceltePagamento& scelte);

// Descriptions in the order of the description index.
QStringList elencopagamenti();

// The first code from "0001" to "2000" that no term holds, "" when all are taken. Needs "cpag"
// open.
QString codicepagamentolibero();

enum class EsitoPagamento {
    Fatto,
    Rifiutato, // a check failed; its message (or beep) was given
    NonFatto,  // the archive refused (reported)
};

EsitoPagamento inseriscipagamento(const QString& descrizione, const SceltePagamento& scelte);
// Asks for confirmation first; "" means no line is selected.
EsitoPagamento eliminapagamento(const QString& descrizione);
// The term of the description, for the click on a line (read reported).
std::optional<RecCpag> leggipagamento(const QString& descrizione);

// The payment reminder letter: to one client or to every client with open due dates up to a
// date, each letter its own document with the client's address, twelve lines of text kept in
// the installation's parameters and the table of the open due dates with their total.
#pragma once

#include "common/money.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

struct RecPc;

// One client's open due dates up to the limit, in due-date order: every one is listed, so that
// the letter's rows add up to its total.
struct ScadenzeSollecito {
    QStringList righe;           // the table lines
    int conteggio = 0;           // the qualifying due dates
    Importo totale;              // of every qualifying due date
    bool letturafallita = false; // a read failed and was reported
};

// The client's (code) due dates of "sd" (open) whose due date is not after limite (yyyymmdd).
ScadenzeSollecito raccoglisollecito(const QString& codice, const QString& limite);

// A table line of 50 characters.
QString rigasollecito(const QString& numero, const QString& datafattura, double importo,
                      const QString& scadenza);

struct TestoSollecito {
    std::array<QString, 12> righe;
    int16_t salto = 0;   // empty lines before the letter
    QString datalettera; // as typed; no date line when its leading number is 0
};

// The lines of one letter.
QStringList letterasollecito(const RecPc& cliente, const ScadenzeSollecito& scadenze,
                             const TestoSollecito& testo);

struct Solleciti {
    std::vector<QStringList> lettere;
    std::vector<QString> destinatari; // the client's name, of each letter
    bool letturafallita = false;
};

// The letter's lines on sheets of at most righe lines. A letter longer than a sheet has its
// sheets of righe lines numbered at their foot ("pagina 2 di 6"), every one after the first
// headed by the addressee and, where it goes on with the due dates, by the column heading; the
// table's heading never ends a sheet, its closing rule and total never begin one.
std::vector<QStringList> foglisollecito(const QString& destinatario, const QStringList& lettera,
                                        int righe);

// Every client in name order with at least one qualifying due date gets a letter (generale);
// otherwise the client named gets one, due dates or not.
Solleciti componisolleciti(bool generale, const QString& nome, const QString& limite,
                           const TestoSollecito& testo);

// Writes the twelve lines and the skip count into "param" on a fresh read, in one transaction,
// every other field as stored; the read buffer then holds the record written. False when
// nothing was written (reported).
bool salvatestosollecito(const TestoSollecito& testo);

// "OK" of the window: the letters, each previewed or printed as its own document on sheets
// that hold their lines at the font's own pitch (the letters after one that went nowhere not
// tried), the message when in general mode none was due, then the text saved.
void stampasolleciti(const QString& titolo, bool generale, const QString& nome,
                     const QString& limite, const TestoSollecito& testo, bool anteprima);

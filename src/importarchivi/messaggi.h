// The import programs talk to the user through the system message box only.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

namespace importa {

// The title of every box that names none.
inline const QString titoloprogramma = QStringLiteral("Importazione dati");

// Styles: 16 critical, 48 exclamation, 64 information (one "OK"); 292 question with Yes and
// No, No the default. Answers: 1 OK, 6 Yes, 7 No. An empty title is the program title.
enum : int16_t { RispostaOk = 1, RispostaSi = 6, RispostaNo = 7 };
// A carriage return in the text breaks its line as a line feed does.
int16_t messaggiosistema(const QString& testo, int16_t stile, const QString& titolo = {});
void beep();

// Test hook: while active, no box is shown; every box and beep is recorded, and the answers
// come from the queue (7, No, once it is empty, so that an unplanned question never ends the
// program).
namespace messaggitest {

struct Mostrato {
    QString testo;
    int16_t stile;
    QString titolo;
};

void attiva();
void disattiva();
void accoda(int16_t risposta);
const std::vector<Mostrato>& mostrati();
QStringList testi();
int beep();
void pulisci();

class Ambito {
public:
    Ambito() { attiva(); }
    ~Ambito() { disattiva(); }
    Ambito(const Ambito&) = delete;
    Ambito& operator=(const Ambito&) = delete;
};

} // namespace messaggitest
} // namespace importa

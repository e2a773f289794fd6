// Every message, warning and yes/no question goes through messaggio and the MESSAGG window.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

// Styles: 16 stop, 48 warning, 64 information (one "OK" button); 4, 36 question with "SI"/"NO";
// 292 question and 308 warning with "SI"/"NO", "NO" the default.
// Answers: 1 OK, 6 SI, 7 NO, 0 closed without a button.
enum : int16_t { RispostaNessuna = 0, RispostaOk = 1, RispostaSi = 6, RispostaNo = 7 };

int16_t messaggio(const QString& testo, int16_t stile, const QString& titolo);
// The few checks that show their text in the system's own message box: the exclamation icon,
// one "OK" button, the program title, no beep of their own. The test hook records them as
// style 48 with the program title, and answers none of its queue.
void avvisosistema(const QString& testo);

// The window that shows a message: it reads messaggiotesto/stile/titolo and sets
// messaggiorisposta. The main program installs MESSAGG here.
using PresentatoreMessaggio = std::function<void()>;
void impostapresentatoremessaggio(PresentatoreMessaggio presentatore);

// Test hook: while active, messaggio shows no window; it records every message and answers
// from the queue (0 once the queue is empty). An answer may come with what the user does while
// the message is up (keys typed ahead, a click on the window behind): it runs from an event
// loop of the message's own, as the message's window runs it.
namespace messaggiotest {

struct Mostrato {
    QString testo;
    int16_t stile;
    QString titolo;
};

void attiva();
void disattiva();
void accoda(int16_t risposta, std::function<void()> mentre = {});
const std::vector<Mostrato>& mostrati();
void pulisci();
// The texts of the messages shown; prendi also forgets them.
QStringList testi();
QStringList prendi();

// Turns the hook on for one scope (a test), off again at its end.
class Ambito {
public:
    Ambito() { attiva(); }
    ~Ambito() { disattiva(); }
    Ambito(const Ambito&) = delete;
    Ambito& operator=(const Ambito&) = delete;
};

} // namespace messaggiotest

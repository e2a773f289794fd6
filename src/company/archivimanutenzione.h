// What the maintenance windows (deletion, index rebuild, backup, restore) share: the program's
// own files in the data folder, the company register read as a list, the years of a company,
// and the five archives kept open for the run, which they close and open again around their
// work.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

// Accounting years run from 1990 to 2050 everywhere.
constexpr int primoannocontabile = 1990;
constexpr int ultimoannocontabile = 2050;

// The files of the data folder that are the program's own, by plain file name: the scope
// databases ("installazione.db", "AB.db", "2026AB.db"), the program logs ("2026AB--.isx") and
// the backup stamps ("2026ABBK.DAT").
bool nomedatabase(const QString& nome);
bool nomefileprogramma(const QString& nome);

// The system's error behind an engine status that a failing disk gives (a full disk, an
// input/output error, too many files open), for the user's message; 0 for the other statuses.
int codicedisco(int16_t stato);

// Runs prova until it answers anything but another workstation's writing (the engine's Busy or
// LocksNotShared), pausing between tries, as a save waits for a counter another workstation
// holds: after about ten seconds the user is asked whether to go on waiting for the archive
// (its file name). Answers prova's last answer, the other workstation's writing when the user
// gave up.
int16_t attendiarchivio(const QString& nome, const std::function<int16_t()>& prova);
// The pause between tries and the wait before the user is asked (tests shorten them).
void impostaattesaarchivi(int pausams, int attesams);

struct AziendaElencata {
    QString codice;
    QString ragionesociale;
};

// The companies of the register in name order, read from the start of the name index until a
// read fails. Answers 0 at the normal end (past the last), else the failing read's status.
int16_t elencaaziende(std::vector<AziendaElencata>& aziende);

// The years of the company, four digits each, whose "ct" archive opens.
QStringList anniazienda(const QString& codice);

// Reads the slot of the code into letturadataz: true when the read succeeded and the slot
// holds the name (when one is given).
bool leggislot(const QString& codice, const QString& ragionesociale = QString());

// Reads the current company's slot back into letturadataz (not reported).
void rileggiaziendacorrente();

// Report positions of the five archives, in the order dataz, civa, ct, pc, pr.
struct PosizioniArchivi {
    int16_t dataz, civa, ct, pc, pr;
};
// Close "dataz", "civa", "ct", "pc", "pr" / open again "civa", "dataz", "ct", "pc", "pr" into
// their shared handles, each reported; true when every one succeeded.
bool chiudiarchiviaperti(const PosizioniArchivi& posizioni);
bool riapriarchiviaperti(const PosizioniArchivi& posizioni);

// The single-window rule: the maintenance windows open only while no other window of the
// program is visible beside the main window (contafinestre); tests may install another count.
void impostacontafinestre(std::function<int()> conta);
int contafinestreaperte();
// False, after the beep and the message, when other windows are open; some menu operations
// say it in the short form.
bool finestraunicapermessa(bool testobreve = false);

// Runs the window modally when no other window is open; otherwise refuses as above.
template <typename Finestra> int mostrafinestraunica(QWidget* genitore) {
    if (!finestraunicapermessa()) return QDialog::Rejected;
    Finestra finestra(genitore);
    return finestra.exec();
}

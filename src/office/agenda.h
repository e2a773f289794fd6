// The agenda's pages in "gg": one record per day and user, keyed by the day serial (days since
// 30/12/1899) in eight digits and the user name, so that key order is day order. The window
// AGENDA shows them; these functions are its work without the widgets.
#pragma once

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>

class Superficie;

// The first and last day the agenda reaches: 1/1/1995 and 31/12/2050.
inline constexpr int32_t primogiornoagenda = 34700;
inline constexpr int32_t ultimogiornoagenda = 55153;

int32_t serialegiorno(const QDate& data);
QDate datagiorno(int32_t giorno);

// "00046086amministratore": the day in eight digits, then nomeutente.
QString chiavegiorno(int32_t giorno);

// Reads the day's page into letturagg through hgg; the engine status, never reported.
int16_t caricagiorno(int32_t giorno);

// Stores the page under the day: the plain text and the page as HTML. A page without a
// character has no record: one stored before is removed, so it does not come back. A failure
// is reported as a write of the agenda.
void registragg(int32_t giorno, const QString& testo, const QString& html);

// The next (avanti) or previous stored day of this user whose plain text holds the text,
// compared without regard to case, starting beside the day given (whose page is not searched).
struct PaginaTrovata {
    int32_t giorno = 0;
    QString html;
    int inizio = 0; // the first occurrence, counted from 0
};
std::optional<PaginaTrovata> cercapagina(int32_t giorno, const QString& testo, bool avanti);

// The heading of the print: "Data: 05/03/2026".
QString intestazionegiorno(const QDate& data);

// The day's page under its bold heading, straight to the printer: set up the surface, compose,
// end the document.
void componigiorno(Superficie& superficie, const QDate& data, const QString& html);
void stampagiorno(const QDate& data, const QString& html);

// The archive password and the company password: settings and checks that the main program and
// the import programs share. The company register keeps no form of a company password that could
// be turned back into it: only a salted, slow hash ("pbkdf2-sha256$iterations$salt$hash", base64
// parts).
#pragma once

#include <QByteArray>
#include <QString>

// The archive password, passed on every open and create. An installation setting: the program
// folder's file "chiavearchivi" may replace this default.
inline QString passwordarchivio = QStringLiteral("KP75WADRYLZ6604727H");
void caricapasswordarchivio(const QString& cartellaprogramma);

// The work factor of a new stored form.
inline constexpr int iterazionipassword = 600000;

// The work factor a new stored form gets when none is named: iterazionipassword unless set
// otherwise for the run (the test suites set a cheap one). Each stored form carries its own
// count, so forms made under any factor keep verifying.
void impostaiterazionipassword(int iterazioni);

// The stored form of a password as typed: "" when it is empty after trimming blanks, else the
// hash of the trimmed text with a fresh random salt.
QString formapassword(const QString& chiara);
QString formapassword(const QString& chiara, int iterazioni);

// True when the typed text, trimmed, is the password of the stored form. A stored form that is
// not one of ours matches nothing.
bool verificapassword(const QString& memorizzata, const QString& digitata);

// PBKDF2 with HMAC-SHA256 (RFC 8018): the stored forms' key derivation.
QByteArray pbkdf2sha256(const QByteArray& chiave, const QByteArray& sale, int iterazioni,
                        int lunghezza);

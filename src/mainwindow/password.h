// The company password. The register keeps no form of it that could be turned back into the
// password: only a salted, slow hash ("pbkdf2-sha256$iterations$salt$hash", base64 parts).
#pragma once

#include <QString>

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

// Rewrites the password field of the current company's register entry, re-read just before,
// and leaves the new form in letturadataz. False, with the old password kept in the register
// and in letturadataz, when the read or the write failed.
bool salvapassword(const QString& memorizzata);

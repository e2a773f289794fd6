// Text in the system's single-byte code page (Windows-1252), for the files written in it.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// Characters the code page cannot hold become "?".
QByteArray inwindows1252(const QString& testo);
// The first characters of a text, at most massimo, into uscita; answers the bytes written.
qsizetype inwindows1252(QStringView testo, char* uscita, qsizetype massimo);
QString dawindows1252(const QByteArray& byte);
// Whether every character is ASCII (below 0x80).
bool soloascii(QStringView testo);

// Control characters (line breaks, tabs, the C1 set, the Unicode line and paragraph
// separators) as blanks, so that a value stays on its line of a file of lines or of records.
// leggibile answers testo itself when it has none, else a view of copia.
QStringView leggibile(QStringView testo, QString& copia);
// A cell's text as the values of the record files take it: leggibile, then the blanks at both
// ends removed.
QStringView valorecella(const QString& cella, QString& copia);
QString senzacontrollo(const QString& testo);
// The same for every text of a list, the list copied only when one of them changes.
void senzacontrollo(QStringList& testi);

// The text composed (Unicode NFC), so that an accent typed or pasted as a letter followed by a
// combining mark is the one accented letter the code page holds; ASCII comes back as it is.
QString composto(const QString& testo);

// The first character of a text that the code page cannot hold (a pair of surrogates whole),
// also once upper-cased when maiuscolo; control characters count as held (they go as blanks).
std::optional<QString> primononrappresentabile(QStringView testo, bool maiuscolo = false);
// "<dove>: il carattere "<carattere>" non può essere salvato"; a character that shows nothing
// of its own (a zero-width space, a lone accent, a format mark) is named by its code, "U+200B".
QString messaggiocarattere(const QString& dove, const QString& carattere);

// Text in the system's single-byte code page (Windows-1252), for the files written in it.
#pragma once

#include <QByteArray>
#include <QString>

// Characters the code page cannot hold become "?".
QByteArray inwindows1252(const QString& testo);
// The first characters of a text, at most massimo, into uscita; answers the bytes written.
qsizetype inwindows1252(QStringView testo, char* uscita, qsizetype massimo);
QString dawindows1252(const QByteArray& byte);

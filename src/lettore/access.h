// The reader program's work on an Access database with libmdb. Each throws when the database
// or the table cannot be read; what libmdb warns of goes to the error output, which the program
// that started the reader counts.
#pragma once

#include <QByteArray>

// The user tables, every one with its definition and columns read.
QByteArray tabelleaccess(const QByteArray& file);
// The field names and the records of a table as texts (dates dd/mm/yyyy), with the rows its
// definition says it holds.
QByteArray tabellaaccess(const QByteArray& file, const QByteArray& tabella);

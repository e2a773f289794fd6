// The composed FatturaPA file checked against the official schema 1.2.2 and the signature
// schema it imports, both shipped with the program (src/einvoice/schema) and read from it,
// never from the network.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

struct ErroreSchema {
    int riga = 0;     // the file's line, from 1; 0 when the schema itself could not be loaded
    QString elemento; // the element refused
    QString valore;   // its text, when it has no elements inside
};

// The first fault the schema finds in the file; none when the file is valid.
std::optional<ErroreSchema> controllaschema(const QByteArray& file);

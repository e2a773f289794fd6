// The reader's answers for an Access database (lettore.h), written by the reader program and read
// back by the import: a run of little-endian 32-bit numbers and texts (their UTF-8's length, then
// the UTF-8). The catalogue: how many tables, then their names. A table: the rows its definition
// says it holds, 1 when its definition is damaged (0 otherwise), how many fields, their names
// (none for a damaged definition), how many rows were read, then each row's fields.
// Read back, every count and length is held to what is left of the answer before anything is
// taken for it, and the answer must end where its last field does.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QStringList>
#include <optional>

QByteArray rispostatabelle(const QList<QByteArray>& nomi);
std::optional<QStringList> leggitabelle(QByteArrayView risposta);

struct TabellaAccess {
    quint32 dichiarate = 0; // the rows its definition says it holds
    // Its definition does not hold together, or counts other rows than its pages hold: none of
    // it is read.
    bool definizioneguasta = false;
    QStringList intestazioni;
    QList<QStringList> righe; // every one as long as the fields
};

QByteArray rispostatabella(quint32 dichiarate, const QList<QByteArray>& intestazioni,
                           const QList<QList<QByteArray>>& righe);
// The answer for a table whose definition is damaged.
QByteArray rispostadefinizioneguasta(quint32 dichiarate);
std::optional<TabellaAccess> leggitabella(QByteArrayView risposta);

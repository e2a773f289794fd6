// The workbook's stream handed to freexl in a compound file of the reader's own layout.
#pragma once

#include <QByteArray>
#include <QString>

// The stream alone, in regular sectors of 4,096 bytes, with no table of small streams: freexl
// reads that whatever the stream's size, while it reads a small stream only from the start of
// the small streams' stream, and a directory only in its first sector.
QByteArray compostoperlalibreria(const QByteArray& flusso);

// The file put in memory of the reader's own, as a path freexl opens (empty when it cannot be):
// it goes with the process.
QString inmemoria(const QByteArray& file);

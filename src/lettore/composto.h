// The workbook's stream handed to freexl in a compound file of the reader's own layout.
#pragma once

#include <QByteArray>
#include <QString>

// The stream in a compound file of the reader's own, in memory of its own, as a path freexl
// opens (empty when it cannot be made); it goes with the process. The stream stands alone in
// regular sectors of 4,096 bytes, with no table of small streams: freexl reads that whatever
// the stream's size, while it reads a small stream only from the start of the small streams'
// stream, and a directory only in its first sector.
QString inmemoria(const QByteArray& flusso);

// The two due-date archives seen alike: "sd" and "sf" share their first ten fields under
// different names, so the lists and reports read either through one view.
#pragma once

#include "duedates/scadenzario.h"

#include <QString>
#include <cstdint>

struct ArchivioScadenze {
    void (*apri)();
    void (*chiudi)();
    int32_t* handle;
    int16_t numero; // of the error report: 17 "sd", 19 "sf"
};

const ArchivioScadenze& archivioscadenze(TipoScadenza tipo);

struct VistaScadenza {
    QString numero;
    QString datafattura; // yyyymmdd
    QString conto;       // the party's code
    double importo = 0.0;
    QString scadenza;  // yyyymmdd
    QString pagamento; // yyyymmdd, "" while open
    QString tipo;      // "rd", "rb"
};

// Reads of one kind's archive (open) into its shared read buffer (letturasd, letturasf).
class LetturaScadenze {
public:
    explicit LetturaScadenze(TipoScadenza tipo) : tipo_(tipo) {}
    // The engine status; on 0 the record and its key are this reading's.
    int16_t leggi(int16_t chiave, int16_t modo, const QString& valore);
    const VistaScadenza& scadenza() const { return vista_; }
    const QString& chiave() const { return chiave_; }

private:
    TipoScadenza tipo_;
    VistaScadenza vista_;
    QString chiave_;
};

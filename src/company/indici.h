// Index rebuild of the archives of the current company, its working year and the installation,
// and the rebuild of the chart of accounts through a fresh copy.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

// The index tool's two operations on an archive (named as the engine takes it). The map
// answers a status that nothing tests; the rebuild answers 0 when the archive was read through
// and its indexes rebuilt, with the closing message "-EOF-," (vmx::StoredDiskError when the
// rebuild is stored but the disk reported an error), else a status and what went wrong.
// After a rebuild that failed, integro tells whether the archive is sound all the same (the
// engine's check): the failure is then the disk's, not the archive's. Without it every failure
// counts as the archive's.
struct StrumentoIndici {
    std::function<int16_t(const QString& archivio)> creamappa;
    std::function<int16_t(const QString& archivio, QString& messaggio)> ricostruisci;
    std::function<bool(const QString& archivio)> integro;
};

// The engine's check and rebuild.
int16_t VTMakeMap(const QString& archivio);
int16_t VTRebuild(const QString& archivio, QString& messaggio);

// The tool the rebuild uses; tests put their own in its place.
StrumentoIndici& strumentoindici();

struct EsitoRicostruzione {
    QStringList righe; // one per archive, as the window lists them
    int errori = 0;
    int guastidisco = 0; // of the errors, those of the disk on sound archives
};

// "OK" of the rebuild window: the archives' lines, the chart's copy, the closing message, the
// five archives kept open opened again, and the log line. The full rebuild, or the reduced one
// when versionewindows is "Vista". Each line goes to mostrariga as soon as it is built, so that
// the window lists it before the closing message.
EsitoRicostruzione ricostruisciindici(const std::function<void(const QString&)>& mostrariga = {});

// The chart of accounts of the working year copied record by record into "temppc" of the same
// year, which then takes the chart's place in one transaction; 0 when every step succeeded, else
// the status of the first that failed (reported). A copy that stopped short never takes the
// chart's place.
int16_t ricostruiscipc();

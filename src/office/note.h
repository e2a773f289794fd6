// The notes' pages in "nn" and their looks in "parnot": the notebook's five sections of ten
// pages, shown two at a time, and the eight note cards. The windows NOTES and NOTES2 and the
// dialogs PARNOTE1 and PARNOTE2 show them; these functions are their work without the widgets.
#pragma once

#include "common/rec_installazione.h"

#include <QString>
#include <cstdint>
#include <optional>

inline constexpr int sezioninotebook = 5;
inline constexpr int paginesezione = 10;
inline constexpr int schedenotecards = 8;

// "1" + section digit + page "01".."10"; "2" + card digit + "00".
QString chiavelibro(int sezione, int pagina);
QString chiavescheda(int scheda);

// What one pane of the open book holds at a position: the page it shows (none: it keeps what
// it had, so it is hidden) and the page its changes are stored under (none: it is read-only).
struct RiquadroLibro {
    std::optional<QString> mostra;
    std::optional<QString> registra;
};
struct PosizioneLibro {
    RiquadroLibro sinistro;
    RiquadroLibro destro;
};
// Positions 0 to 10 of a section: 0 shows the previous section's page 10 on the left, 1 page 1
// on the right, 2 to 9 an even page on the left and the odd one after it on the right, 10 page
// 10 on the left.
PosizioneLibro mappalibro(int sezione, int posizione);

// One page of "nn" through the window's own handle. caricanota answers the stored rich text,
// or an empty text when there is none or the read fails (never reported); registranota writes
// the whole record and answers the status (0 when stored, a disk's warning included), a
// failure reported unless the handle is 0 (the open that failed was).
QString caricanota(int32_t handle, const QString& chiave);
int16_t registranota(int32_t handle, const QString& chiave, const QString& html);

// Opens "nn" with a handle of the window's own; a failure is reported and the handle stays 0.
int32_t aprinote();
void chiudinote(int32_t& handle);

// Reads the record "1" of "parnot" into letturaparnot (opened for the read alone); a failure is
// reported and letturaparnot keeps what it held.
void leggiparametrinote();

// Which dialog writes: each owns its fields and copies the other's.
enum class PartiNote { Notebook, Notecards };

// The record to write: the part's own fields (its tabs or cards, and for the notebook the cover
// colour) from the dialog, the other part's from the stored record, everything else zero or
// empty.
RecParnot unisciparametrinote(PartiNote parte, const RecParnot& dialogo, const RecParnot& archivio);

// "OK" of the dialogs: reads the stored record again, writes the merged one, reads it back into
// letturaparnot. Each failing step is reported and the next still runs.
void registraparametrinote(PartiNote parte, const RecParnot& dialogo);

// A stored caption colour as a tab shows it: 1 white, 2 black, none for any other value.
std::optional<uint32_t> coloreetichetta(int16_t codice);

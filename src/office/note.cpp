/*
 * Builds the keys of the notes' records, maps a book position to the pages its two panes show and
 * store, and reads and writes those records. Pages go through a handle the caller gets from
 * aprinote and gives back to chiudinote; the looks go through the shared hparnot, opened and
 * closed within each call. Outcomes pass through the shared statoarchivio, and records through
 * shared buffers that the next read or write overwrites.
 */
#include "office/note.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/errori.h"
#include "common/rec_ufficio.h"
#include "common/shared.h"

namespace {

constexpr int16_t archivionote = 48;
constexpr int16_t archivioparametri = 47;
const QString chiaveparametri = QStringLiteral("1");

// Needs hparnot already open, so callers run apriparnot first.
void leggiparametri() {
    statoarchivio = leggirecord(hparnot, 0, vmx::ModeEqual, chiaveparametri, letturaparnot);
    erroriarchivio(OpLettura, archivioparametri, 1312);
}

} // namespace

// Sections count from 0 and pages from 1: section 2, page 7 gives "1207". The padding keeps every
// key of pages 1 to 10 four characters long.
QString chiavelibro(int sezione, int pagina) {
    return QStringLiteral("1%1%2").arg(sezione).arg(pagina, 2, 10, QLatin1Char('0'));
}

QString chiavescheda(int scheda) {
    return QStringLiteral("2") + QString::number(scheda) + QStringLiteral("00");
}

PosizioneLibro mappalibro(int sezione, int posizione) {
    PosizioneLibro p;
    const auto pagina = [sezione](int numero) { return chiavelibro(sezione, numero); };
    if (posizione == 0) {
        // Only mostra is set, so the earlier section's last page is read-only here. Section 0 has
        // none before it and both panes stay empty.
        if (sezione > 0) p.sinistro.mostra = chiavelibro(sezione - 1, paginesezione);
    } else if (posizione == 1) {
        p.destro = {pagina(1), pagina(1)};
    } else if (posizione == paginesezione) {
        p.sinistro = {pagina(paginesezione), pagina(paginesezione)};
    } else if (posizione > 1 && posizione < paginesezione) {
        // Positions 4 and 5 both give 4, hence the same spread of pages 4 and 5.
        const int pari = posizione % 2 == 0 ? posizione : posizione - 1;
        p.sinistro = {pagina(pari), pagina(pari)};
        p.destro = {pagina(pari + 1), pagina(pari + 1)};
    }
    return p;
}

QString caricanota(int32_t handle, const QString& chiave) {
    statoarchivio = leggirecord(handle, 0, vmx::ModeEqual, chiave, letturann);
    // The status is checked first because after a failed read the shared buffer may still hold
    // another page.
    return statoarchivio == 0 ? letturann.nn_rtf : QString();
}

int16_t registranota(int32_t handle, const QString& chiave, const QString& html) {
    scritturann.nn_rtf = html;
    statoarchivio = scrivirecord(handle, chiave, scritturann, vmx::PutInsertOrReplace);
    // A window whose archive would not open was told so at its open, not at every key.
    if (handle != 0) erroriarchivio(OpRegistrazione, archivionote, 1292);
    return statoarchivio;
}

int32_t aprinote() {
    int32_t handle = 0;
    statoarchivio = apriarchivio(nomeinstallazione(QStringLiteral("nn")), handle, passwordarchivio);
    erroriarchivio(OpApertura, archivionote, 1291);
    return statoarchivio == 0 ? handle : 0;
}

void chiudinote(int32_t& handle) {
    if (handle == 0) return;
    statoarchivio = VmxClose(handle);
    // Cleared whatever the close answered, so a second call does nothing.
    handle = 0;
    erroriarchivio(OpChiusura, archivionote, 1293);
}

void leggiparametrinote() {
    apriparnot();
    leggiparametri();
    chiudiparnot();
}

RecParnot unisciparametrinote(PartiNote parte, const RecParnot& dialogo,
                              const RecParnot& archivio) {
    const bool notebook = parte == PartiNote::Notebook;
    // Each half of the record has one source: when the notebook's dialog writes, the cards come
    // from the archive, and the reverse.
    const RecParnot& libro = notebook ? dialogo : archivio;
    const RecParnot& schede = notebook ? archivio : dialogo;
    RecParnot r;
    // The record's arrays are used from index 1, unlike the sections in the page keys.
    for (int i = 1; i <= sezioninotebook; ++i) {
        r.pn_colore_notebook[i] = libro.pn_colore_notebook[i];
        r.pn_etichetta_notebook[i] = libro.pn_etichetta_notebook[i];
        r.pn_coloreetichetta_notebook[i] = libro.pn_coloreetichetta_notebook[i];
    }
    for (int i = 1; i <= schedenotecards; ++i) {
        r.pn_colore_notecards[i] = schede.pn_colore_notecards[i];
        r.pn_etichetta_notecards[i] = schede.pn_etichetta_notecards[i];
        r.pn_coloreetichetta_notecards[i] = schede.pn_coloreetichetta_notecards[i];
    }
    r.pn_colore_copertina = libro.pn_colore_copertina;
    return r;
}

void registraparametrinote(PartiNote parte, const RecParnot& dialogo) {
    apriparnot();
    // Read just before merging, so that looks the other dialog has stored since are not
    // overwritten with older ones.
    leggiparametri();
    scritturaparnot = unisciparametrinote(parte, dialogo, letturaparnot);
    statoarchivio =
        scrivirecord(hparnot, chiaveparametri, scritturaparnot, vmx::PutInsertOrReplace);
    erroriarchivio(OpRegistrazione, archivioparametri, 1311);
    leggiparametri();
    chiudiparnot();
}

std::optional<uint32_t> coloreetichetta(int16_t codice) {
    if (codice == 1) return 0xFFFFFFu;
    if (codice == 2) return 0u;
    // Black is itself 0, so "no colour" needs an empty optional.
    return std::nullopt;
}

// The layout designer's image of a layout and the operations on it, without the window: the
// canvas measures in twips (567 to the centimetre), the image in centimetres.
#pragma once

#include "common/rec_installazione.h"
#include "printing/codici.h"
#include "printing/stampamodulo.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>

inline constexpr int postimassimi = 300;         // field places of the canvas
inline constexpr int colonnedisegnabili = 20;    // column labels of the canvas
inline constexpr double larghezzapagina = 11900; // twips
inline constexpr double altezzapagina = 16840;
inline constexpr double larghezzaetichetta = 2265; // a new label, about 4 x 0.5 cm
inline constexpr double altezzaetichetta = 285;

struct CampoDisegno {
    bool inuso = false;
    RecModulo2c valori; // colours as whole numbers
};

struct ColonnaDisegno {
    bool inuso = false;
    RecModulo2r valori;
};

// The body block as its boxes hold it.
struct CorpoDisegno {
    double righe = 1.0;
    double colonne = 1.0;
    double x = 0.0;
    double y = 0.0;
    QString bordi = QStringLiteral("Colonne");
    uint32_t colore = 0;
};

struct ImmagineModulo {
    std::array<CampoDisegno, campimassimi + 1> campi;       // entries 1 to 999
    std::array<ColonnaDisegno, colonnemassime + 1> colonne; // entries 1 to 30
    CorpoDisegno corpo;
};

// A label on the canvas, twips from the page's top-left corner.
struct Rettangolo {
    double x = 0.0, y = 0.0, larghezza = 0.0, altezza = 0.0;
    bool operator==(const Rettangolo&) const = default;
};

// Twips shown as centimetres: the quotient held with four decimals, then one decimal with
// halves up (1700 shows 3.0, 1740 shows 3.1).
double cmvisualizzati(double twips);
// "3,1": the Italian decimal separator.
QString testocm(double centimetri);
// A typed number, with a comma or a point; 0 when it is not one.
double leggicm(const QString& testo);

void azzeratabelle(ImmagineModulo& immagine);
// The first free place 1 to 300; 0 when all are in use.
int postolibero(const ImmagineModulo& immagine, int dopo = 0);

struct OpzioniInserimento {
    bool stessedimensioni = false;
    bool adestra = false;
    bool sotto = false;
    bool testoecodice = false;
};

// Where a new label goes: at the top of the page with the left edge and size last given
// (ultima), then placed against the selected label when there is one.
Rettangolo posizionenuovocampo(const Rettangolo& ultima, const Rettangolo* riferimento,
                               const OpzioniInserimento& opzioni);
// The second label of "Testo + codice": inside the lower half of the first.
Rettangolo posizionesecondocampo(const Rettangolo& primo);

// The property panel as its controls hold it, for a field and a column alike.
struct PannelloProprieta {
    int sezione = 0; // 1 head, 2 tail; 0 when neither is chosen (the field keeps its own)
    QString x, y, larghezza, altezza; // centimetres as typed
    QString carattere, dimensione;
    bool grassetto = false, sottolineato = false, corsivo = false;
    uint32_t colorecarattere = 0, colorebordo = 0, coloresfondo = 0xFFFFFF;
    QString bordi, allineamento;
    bool codice = false; // a data code (its item ends with the five-character code), else text
    QString voce;
    QString testo;
    bool immagine = false;
    QString fileimmagine;
};

// The panel written into a placed field; the line values are cleared.
void applicacampo(RecModulo2c& campo, const PannelloProprieta& pannello);
// The panel written into a body column: width, font, colours, alignment and content.
void applicacolonna(RecModulo2r& colonna, const PannelloProprieta& pannello);
// The field's place taken from its label on the canvas, in centimetres as shown.
void collocacampo(RecModulo2c& campo, const Rettangolo& etichetta);
// The label of a stored field on the canvas.
Rettangolo rettangolocampo(const RecModulo2c& campo);
enum class MisuraCampo { X, Y, Larghezza, Altezza };
// One typed measure, in centimetres, into the field and into its label.
void impostamisura(RecModulo2c& campo, Rettangolo& etichetta, MisuraCampo misura, double cm);
// A field taken off the canvas: free again, no longer a placed field, back at the left edge.
void liberacampo(ImmagineModulo& immagine, int n);
// The widths of the body columns after one was dragged, from the first column.
void impostalarghezzecolonne(ImmagineModulo& immagine, const std::vector<double>& larghezze);

// The corrections of the body boxes; true when the value was corrected (the window beeps).
bool correggirighe(double& righe);
bool correggicolonne(double& colonne);
bool correggicorpox(double& x);
bool correggicorpoy(double& y);

// The width of each of n columns from X to 20.8 cm, one decimal with halves up.
double larghezzacolonne(double x, int colonne);
// The column entries of a new body block, every one a copy of the panel's values with the
// shared width; the earlier columns are forgotten. The labels of the columns in twips.
std::vector<Rettangolo> disponicorpo(ImmagineModulo& immagine, const RecModulo2r& pannello);
// The column labels of the block as it stands in the image.
std::vector<Rettangolo> etichettecolonne(const ImmagineModulo& immagine);

// Storage, each opening and closing the layout archives. The stored names in key order; the
// reading stops at the first status other than 0.
QStringList elencamoduli();
// False (image untouched) when the name is empty or has no header.
bool caricamodulo(const QString& nome, ImmagineModulo& immagine);

// Whether the split-payment notation finds room with every net to pay of the layout (on a
// layout without one, where it goes then), its codes at their longest and every body row
// filled, head and tail on one page as on a last page.
bool postoperladicitura(const ImmagineModulo& immagine);

enum class EsitoRegistrazione { NomeVuoto, Rinunciato, Fallito, Registrato, RegistratoNuovo };
// Asks whether to save a layout without room for the split-payment notation, and before
// overwriting; the header, the fields in use renumbered from 001 and the columns
// up to the header's count replace every earlier record of the name, in one transaction: a
// failed write is reported and nothing changes.
EsitoRegistrazione registramodulo(const QString& nome, const ImmagineModulo& immagine);
// Asks twice; false when declined or the name is empty.
bool eliminamodulo(const QString& nome);

// Test hook: a write under a key for which it answers non-zero fails with that status.
namespace registrazionetest {
inline std::function<int16_t(const QString& chiave)> guasto;
}

// The preview of the image on a page of its own: codes mode shows each code, filler mode a
// run of "*" as long as the code's longest value, in every body row.
// A picture that cannot be read gives the one held from the last successful read.
PaginaStampata anteprimamodulo(const ImmagineModulo& immagine, const ElencoCodici& codici,
                               bool riempi, QImage& immaginetenuta);
// A new document on the surface with the page alone, named titolo for the printer's queue.
void disegnaanteprima(Superficie& superficie, const QString& titolo, const PaginaStampata& pagina);

// Issued documents printed through their print layout. The pages are first worked out as plain
// data, every code already turned into its text; then they are laid on the page surface.
// The entry points are ANTEP::stampamodulo and ANTEP::Stampamodulo2x.
#pragma once

#include "common/rec_documenti.h"
#include "printing/codici.h"
#include "printing/moduli.h"
#include "printing/superficie.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

// Lengths in centimetres from the paper's top-left corner, as the layout designer shows them.
struct RiquadroStampato {
    double x = 0.0, y = 0.0, larghezza = 0.0;
    double altezza = 0.0; // 0: the height of the content
    QString carattere;
    QString dimensione;
    bool grassetto = false, sottolineato = false, corsivo = false;
    uint32_t coloretesto = colorenero;
    uint32_t colorebordo = colorenero;
    std::optional<uint32_t> coloresfondo = colorebianco; // none: what lies under it shows
    BordoTabella bordo = BordoTabella::Nessuno;
    int allineamento = AltoSinistra;
    QImage immagine; // null: no picture
    int allineamentoimmagine = ImmagineSinistra;
    QString testo;
    bool nettoapagare = false; // the box of the net to pay, "[100]"
};

// A field's place, font and colours as printed; border, alignment and picture are the caller's.
RiquadroStampato riquadrodelcampo(const RecModulo2c& campo);

struct ColonnaStampata {
    double larghezza = 0.0;
    QString carattere;
    QString dimensione;
    bool grassetto = false, sottolineato = false, corsivo = false;
    uint32_t coloretesto = colorenero;
    uint32_t coloresfondo = colorebianco;
    int allineamento = AltoSinistra;
};

// A body column's width, font and colours as printed; the alignment is the caller's.
ColonnaStampata colonnadelcorpo(const RecModulo2r& colonna);

// The alignment of a layout's text: "Destra", "Centro", "Giustif." where justifying is drawn;
// any other text top left. A picture goes left, centre or right by the same texts.
int allineamentomodulo(const QString& testo, bool giustificato = false);
int allineamentoimmaginemodulo(const QString& testo);

// The body block of one page: its rows show the next document lines.
struct CorpoStampato {
    double x = 0.0, y = 0.0;
    BordoTabella bordo = BordoTabella::Nessuno;
    uint32_t colorebordo = colorenero;
    std::vector<ColonnaStampata> colonne;
    std::vector<QStringList> righe; // one text per column
};

struct LineaStampata {
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    double spessore = 0.0; // millimetres
    uint32_t colore = colorenero;
};

using OggettoStampato = std::variant<RiquadroStampato, CorpoStampato, LineaStampata>;

struct PaginaStampata {
    std::vector<OggettoStampato> oggetti; // in drawing order
    // The split-payment notations that found no room on the page: the page is not to print.
    int dicituresenzaposto = 0;
};

// The kinds the printing knows: "fv", "nc", "fp", "bv".
bool tipodocumentonoto(const QString& tipo);

// Number and date as printed, the VAT summary (rates and descriptions from the open "civa")
// and its totals, for the kind in contesto.tipodocumento.
void preparadocumento(ContestoCodici& contesto, const RecXx& documento);

// The print job's name of the document prepared in the context: its kind, number and date
// ("Fattura/parcella n. 00012 del 05/03/2026").
QString nomestampadocumento(const ContestoCodici& contesto);

// The highest document line with a text or an amount; 0 when there is none.
int righedocumento(const RecXx& documento);

// The pages of the document in letturaxx through the layout: the head on every page, the body
// rows over as many pages as the lines need, the tail on the last page; for a split-payment
// document the notation with each net to pay, or on the last page where the layout prints no
// net to pay (aggiungidicitura). Advances the page and the body
// row of the context. A layout without body rows gives no page.
std::vector<PaginaStampata> impaginamodulo(const ModuloCaricato& modulo, ContestoCodici& contesto);

// Starts a document named titolo on the surface with the margins, orientation and font of the
// print settings, as issued documents print.
void preparasuperficiemodulo(Superficie& superficie, const QString& titolo);

// The split-payment notation of each net-to-pay box of the page, drawn last, in the box's font
// without its styles, 12 cm wide (less where the paper ends), ending where the box ends (from
// where it starts when the box is too near the paper's left edge), without a background. It
// stands where its words lie on nothing the page prints (texts, lines, pictures, coloured
// backgrounds), measured as the page is composed: 0.5 cm under the top of a box of no height of
// its own, or under its height; where that is taken, the free place whole on the paper
// nearest to it, below or above (below where two are as near). A page without a net to pay
// carries one all the same where senzanetto says so (a layout that prints none): under all the
// page prints, ending 1.5 cm from the paper's right edge, in the print font. Answers how many
// found no room (and were not added).
int aggiungidicitura(PaginaStampata& pagina, bool senzanetto = false);

// Lays the pages on the surface's open document, a new page before each after the first.
void disegnamodulo(Superficie& superficie, const std::vector<PaginaStampata>& pagine);

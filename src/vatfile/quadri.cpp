/*
 * Holds the coordinates at which the fields of the telematic file are placed on numbered page
 * images, together with the way each value is rendered. The detail sections are described
 * compactly, as field columns crossed with the row heights of each document block, and are
 * expanded into a hash that trova reads by document and field. sezionedettaglio picks such a table
 * by the two-letter list code, sezionetotali gives the one for the totals, and frontespizio gives
 * a flat list keyed by character ranges instead. The tables are function-local statics, built on
 * the first request and then shared as const objects, so no set-up call is needed.
 */
#include "vatfile/quadri.h"

#include <QHash>
#include <initializer_list>

namespace {

// Packs both numbers into one hash key: document 2, field 10 gives 2010. Keys stay distinct while
// field numbers are between 0 and 999; field 1000 of document 1 would collide with field 0 of
// document 2.
int chiave(int documento, int campo) {
    return documento * 1000 + campo;
}

// Supplies the lookup for both kinds of section. The derived constructors fill the hash and
// nothing here changes it afterwards.
class Tabella : public Sezione {
public:
    // Answers nullptr for a pair that the table lacks, so callers must test the result. The
    // pointer leads into the hash itself: it is borrowed, and stays valid as long as the table
    // lives and its hash is not modified.
    const Posto* trova(int documento, int campo) const override {
        const auto trovato = posti_.constFind(chiave(documento, campo));
        return trovato == posti_.constEnd() ? nullptr : &*trovato;
    }

protected:
    // Keyed by chiave(documento, campo). An insert after construction could move the entries and
    // invalidate pointers handed out by trova.
    QHash<int, Posto> posti_;
};

// A section of documents in blocks: each field at its x in a row of the block, each block's
// rows at their y.
struct CampoSezione {
    // The number of the field within its document, the same in every block; together with the
    // document number it makes the key.
    int campo;
    Resa resa;
    int x;
    // Picks one of the y values that each block lists, so it must not exceed the length of the
    // shortest block in the table.
    int riga; // from 1
};

// Replaces the y of a single field in a single document, for blocks that are not perfectly
// regular; x and rendering stay those of the field.
struct Eccezione {
    int documento;
    int campo;
    int y;
};

// Expands the cross product of fields and blocks into one Posto per pair, so that a lookup needs
// no arithmetic.
class SezioneDocumenti : public Tabella {
public:
    // Documents are numbered from 1 by the order of righe, so inserting or reordering a block
    // renumbers those after it. The lists are read only during construction; what is kept is the
    // computed places.
    SezioneDocumenti(int immagine_, std::initializer_list<CampoSezione> campi,
                     std::initializer_list<std::initializer_list<int>> righe,
                     std::initializer_list<Eccezione> eccezioni = {}) {
        immagine = immagine_;
        int documento = 0;
        for (const auto& y : righe) {
            ++documento;
            // Copied into a vector because an initializer_list has no indexing.
            const std::vector<int> yriga(y);
            for (const CampoSezione& c : campi) {
                // The row counts from 1 and the vector from 0. In fe, field 7 of document 2 has x
                // 110 and row 2, which gives y 62 under key 2007. The index is not checked, so
                // each block needs a y for every row its fields name.
                Posto p{c.x, yriga[c.riga - 1], c.resa};
                for (const Eccezione& e : eccezioni)
                    if (e.documento == documento && e.campo == c.campo) p.y = e.y;
                // Inserted after the exceptions are applied, because the hash stores a copy. A
                // field listed twice would keep its last place.
                posti_.insert(chiave(documento, c.campo), p);
            }
        }
    }
};

// Places the totals one by one, since they follow no repeating block, and renders every one as
// Conteggio. It also sets ultima, which the document sections leave untouched.
class Totali : public Tabella {
public:
    // Keyed by document and field number together: 4001 for the element "TA004001".
    Totali(int immagine_, std::initializer_list<std::pair<int, std::pair<int, int>>> voci) {
        // Assigned in the body because these members belong to the base Sezione and cannot appear
        // in this class's initializer list.
        immagine = immagine_;
        ultima = true;
        for (const auto& [voce, xy] : voci)
            posti_.insert(voce, Posto{xy.first, xy.second, Resa::Conteggio});
    }
};

using R = Resa;

const SezioneDocumenti& fe() {
    // Six documents of three rows. The two exceptions put fields 10 and 11 of document 2 at y 69
    // instead of the 70 of their row.
    static const SezioneDocumenti s(6,
                                    {{1, R::Codice, 47, 1},
                                     {2, R::Codice, 113, 1},
                                     {3, R::Flag, 48, 2},
                                     {4, R::Flag, 64, 2},
                                     {5, R::ComeE, 80, 2},
                                     {6, R::Flag, 95, 2},
                                     {7, R::Data, 110, 2},
                                     {8, R::Data, 153, 2},
                                     {9, R::ComeE, 46, 3},
                                     {10, R::Importo, 105, 3},
                                     {11, R::Importo, 150, 3}},
                                    {{21, 33, 40},
                                     {50, 62, 70},
                                     {78, 90, 98},
                                     {106, 119, 125},
                                     {135, 147, 155},
                                     {163, 175, 182}},
                                    {{2, 10, 69}, {2, 11, 69}});
    return s;
}

const SezioneDocumenti& fr() {
    static const SezioneDocumenti s(
        7,
        {{1, R::Codice, 47, 1},
         {2, R::Flag, 103, 1},
         {3, R::Data, 112, 1},
         {4, R::Data, 152, 1},
         {5, R::Flag, 52, 2},
         {6, R::Flag, 75, 2},
         {7, R::Flag, 95, 2},
         {8, R::Importo, 110, 2},
         {9, R::Importo, 152, 2}},
        {{25, 36}, {50, 61}, {74, 86}, {98, 110}, {122, 134}, {147, 159}});
    return s;
}

// Document 010 goes on a second page, in the place of document 001.
SezioneDocumenti creane() {
    // Not const, unlike the other tables, because secondapagina has to be set after construction.
    // The tenth block repeats the heights of the first, 25, 33 and 40, so the two differ only by
    // page.
    SezioneDocumenti s(8,
                       {{1, R::Codice, 47, 1},
                        {2, R::Codice, 113, 1},
                        {3, R::Data, 48, 2},
                        {4, R::Data, 91, 2},
                        {5, R::ComeE, 140, 2},
                        {6, R::Importo, 48, 3},
                        {7, R::Importo, 91, 3}},
                       {{25, 33, 40},
                        {53, 61, 70},
                        {82, 90, 98},
                        {110, 119, 126},
                        {139, 147, 155},
                        {167, 176, 183},
                        {196, 204, 211},
                        {225, 233, 240},
                        {253, 261, 269},
                        {25, 33, 40}});
    s.secondapagina = SecondaPagina{10, 9};
    return s;
}

const SezioneDocumenti& ne() {
    // Keeps the finished section, so creane runs once and the pointers from trova refer to this
    // lasting object.
    static const SezioneDocumenti s = creane();
    return s;
}

const SezioneDocumenti& nr() {
    static const SezioneDocumenti s(10,
                                    {{1, R::Codice, 47, 1},
                                     {2, R::Data, 105, 1},
                                     {3, R::Data, 152, 1},
                                     {4, R::Importo, 47, 2},
                                     {5, R::Importo, 91, 2}},
                                    {{25, 32},
                                     {45, 52},
                                     {66, 73},
                                     {86, 93},
                                     {107, 113},
                                     {127, 135},
                                     {148, 155},
                                     {167, 175},
                                     {188, 195},
                                     {208, 215}});
    return s;
}

const SezioneDocumenti& df() {
    // One row per document, hence the single y in each block; all four fields share it, and the
    // date and amount use the narrow renderings.
    static const SezioneDocumenti s(
        11,
        {{1, R::Codice, 47, 1},
         {2, R::DataStretta, 127, 1},
         {3, R::ImportoStretto, 155, 1},
         {4, R::ComeE, 185, 1}},
        {{25}, {36}, {49}, {61}, {73}, {85}, {98}, {110}, {122}, {134}});
    return s;
}

const SezioneDocumenti& fn() {
    // Three documents of six rows. Field 10 of document 3, for example, is in row 4 and lands at x
    // 70, y 182.
    static const SezioneDocumenti s(
        12,
        {{1, R::Lungo, 47, 1},
         {2, R::Lungo, 100, 1},
         {3, R::Data, 152, 1},
         {4, R::Lungo, 47, 2},
         {5, R::ComeE, 150, 2},
         {6, R::ComeE, 172, 2},
         {7, R::Lungo, 46, 3},
         {8, R::Lungo, 115, 3},
         {9, R::ComeE, 50, 4},
         {10, R::Lungo, 70, 4},
         {11, R::Data, 47, 5},
         {12, R::Data, 91, 5},
         {13, R::ComeE, 131, 5},
         {14, R::ComeE, 184, 5},
         {15, R::Importo, 45, 6},
         {16, R::Importo, 78, 6}},
        {{25, 32, 45, 52, 65, 77}, {90, 98, 110, 119, 130, 142}, {154, 162, 174, 182, 195, 208}});
    return s;
}

const SezioneDocumenti& se() {
    // Differs from fn in giving field 11 a row of its own, which moves the dates to row 6 and the
    // amounts to row 7. The exception lowers field 13 of document 2 to y 144, while fields 12 and
    // 14 beside it stay at 143.
    static const SezioneDocumenti s(13,
                                    {{1, R::Lungo, 47, 1},
                                     {2, R::Lungo, 100, 1},
                                     {3, R::Data, 152, 1},
                                     {4, R::Lungo, 47, 2},
                                     {5, R::ComeE, 145, 2},
                                     {6, R::ComeE, 160, 2},
                                     {7, R::Lungo, 46, 3},
                                     {8, R::Lungo, 115, 3},
                                     {9, R::ComeE, 50, 4},
                                     {10, R::Lungo, 70, 4},
                                     {11, R::ComeE, 47, 5},
                                     {12, R::Data, 47, 6},
                                     {13, R::Data, 93, 6},
                                     {14, R::ComeE, 140, 6},
                                     {15, R::Importo, 45, 7},
                                     {16, R::Importo, 92, 7}},
                                    {{25, 32, 45, 52, 63, 74, 81},
                                     {93, 101, 112, 121, 132, 143, 150},
                                     {162, 171, 182, 191, 201, 212, 220}},
                                    {{2, 13, 144}});
    return s;
}

} // namespace

// The comparison is exact and case-sensitive, so "fe" or a code with blanks gives nullptr, which
// the caller must handle. The section returned is a shared static and must not be deleted.
const Sezione* sezionedettaglio(const QString& tipo) {
    if (tipo == QLatin1String("FE")) return &fe();
    if (tipo == QLatin1String("FR")) return &fr();
    if (tipo == QLatin1String("NE")) return &ne();
    if (tipo == QLatin1String("NR")) return &nr();
    if (tipo == QLatin1String("DF")) return &df();
    if (tipo == QLatin1String("FN")) return &fn();
    if (tipo == QLatin1String("SE")) return &se();
    return nullptr;
}

const Sezione& sezionetotali() {
    // The keys are written out in the form that chiave produces, so trova(4, 2) finds 4002 at x
    // 101, y 78. A key typed in another form would never be found.
    static const Totali s(15, {{1001, {50, 28}},
                               {2001, {50, 45}},
                               {3001, {50, 61}},
                               {3002, {101, 61}},
                               {3003, {152, 61}},
                               {4001, {50, 78}},
                               {4002, {101, 78}},
                               {5001, {50, 93}},
                               {5002, {101, 93}},
                               {6001, {50, 110}},
                               {7001, {50, 125}},
                               {8001, {50, 142}},
                               {9001, {50, 159}},
                               {10001, {50, 175}},
                               {11001, {50, 191}}});
    return s;
}

// Each entry starts with the first and last character position of its field, both included: 2 to
// 17 is sixteen characters, 90 to 90 a single one. The order is not strictly that of the positions
// (128 comes before 127), and some positions, such as 129, 159 to 170 and 593, have no entry.
const std::vector<CampoFrontespizio>& frontespizio() {
    using F = ResaFrontespizio;
    // The range 2 to 17 appears twice because the same text is placed both as Intestazione and as
    // Codice. The two Sesso entries alone carry a sixth number, so the field it fills keeps its
    // default elsewhere.
    static const std::vector<CampoFrontespizio> tabella = {
        {2, 17, F::Intestazione, 113, 20},
        {90, 90, F::Flag, 50, 52},
        {91, 91, F::Flag, 70, 52},
        {92, 92, F::Flag, 90, 52},
        {93, 109, F::ComeESePositivo, 117, 52},
        {110, 115, F::ComeESePositivo, 168, 52},
        {116, 116, F::Flag, 75, 60},
        {117, 117, F::Flag, 168, 60},
        {118, 118, F::Flag, 75, 77},
        {119, 119, F::Flag, 120, 77},
        {120, 120, F::Flag, 166, 77},
        {121, 121, F::Flag, 75, 95},
        {122, 122, F::Flag, 120, 95},
        {123, 123, F::Flag, 166, 95},
        {124, 124, F::Flag, 75, 102},
        {125, 125, F::Flag, 120, 102},
        {126, 126, F::Flag, 166, 102},
        {128, 128, F::Flag, 75, 114},
        {127, 127, F::Flag, 166, 114},
        {130, 140, F::Codice, 40, 130},
        {2, 17, F::Codice, 96, 130},
        {141, 146, F::ComeE, 176, 130},
        {147, 158, F::Rifilato, 96, 138},
        {171, 220, F::Rifilato, 40, 138},
        {221, 244, F::Rifilato, 40, 150},
        {245, 264, F::Rifilato, 100, 150},
        {265, 265, F::Sesso, 176, 150, 185},
        {266, 273, F::DataSePositivo, 40, 159},
        {274, 313, F::Rifilato, 81, 159},
        {314, 315, F::Rifilato, 180, 159},
        {316, 375, F::Rifilato, 40, 170},
        {376, 379, F::Rifilato, 120, 45},
        {380, 381, F::Rifilato, 175, 45},
        {382, 397, F::Codice, 40, 192},
        {398, 399, F::ComeESePositivo, 179, 192},
        {400, 407, F::DataSePositivo, 80, 204},
        {408, 415, F::DataSePositivo, 152, 204},
        {416, 439, F::Rifilato, 40, 215},
        {440, 459, F::Rifilato, 100, 215},
        {460, 460, F::Sesso, 177, 216, 186},
        {461, 468, F::DataSePositivo, 40, 224},
        {469, 508, F::Rifilato, 81, 224},
        {509, 510, F::Rifilato, 179, 224},
        {511, 570, F::Rifilato, 40, 235},
        {571, 586, F::Codice, 40, 252},
        {587, 591, F::RifilatoSePositivo, 165, 252},
        {592, 592, F::RifilatoSePositivo, 135, 252},
        {594, 601, F::DataSePositivo, 65, 260},
    };
    return tabella;
}

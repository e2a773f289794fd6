// Where the values of a communication file stand on the pages of the model: one table for the
// frontispiece (by columns of record B) and one for each section (by document and field
// number of the elements), positions in millimetres from the page's corner.
#pragma once

#include <QString>
#include <optional>
#include <vector>

enum class Resa {
    ComeE,
    Flag, // "X" for "1"
    Codice,
    Data,
    DataStretta,
    Importo,        // in 18 characters
    ImportoStretto, // in 13
    Lungo,          // joined with its "+" continuation
    Conteggio       // digits in 16
};

struct Posto {
    int x = 0;
    int y = 0;
    Resa resa = Resa::ComeE;
};

struct SecondaPagina {
    int documento = 0; // the first element of this document starts it
    int immagine = 0;
};

struct Sezione {
    int immagine = 0;
    bool ultima = false; // no new page after it
    std::optional<SecondaPagina> secondapagina;
    // The place of an element, by its document and field numbers; none when the model has no
    // box for it.
    virtual const Posto* trova(int documento, int campo) const = 0;
    virtual ~Sezione() = default;
};

// The section of a detail record by the type in its columns 90-91; none for another type.
const Sezione* sezionedettaglio(const QString& tipo);
const Sezione& sezionetotali();

enum class ResaFrontespizio {
    Intestazione,
    Flag,
    ComeE,
    ComeESePositivo,
    Codice,
    Rifilato,
    RifilatoSePositivo,
    DataSePositivo,
    Sesso // "X" at x for "M", at xf for "F"
};

struct CampoFrontespizio {
    int da = 0, a = 0; // columns of record B
    ResaFrontespizio resa = ResaFrontespizio::ComeE;
    int x = 0, y = 0;
    int xf = 0;
};

const std::vector<CampoFrontespizio>& frontespizio();

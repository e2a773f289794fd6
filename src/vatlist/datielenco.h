// What the communication window holds, as plain data: the declarant boxes as texts, the VAT
// code choices and the seven lists as rows of cells. The telematic file and the working copy
// read and write this, never the widgets.
#pragma once

#include "vatfile/datidichiarante.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

// The seven lists, in the order of their pages (3 to 9).
enum class Lista {
    FattureEmesse,        // XPLV1, record "FE"
    FattureRicevute,      // FXPLV1, "FR"
    NoteEmesse,           // XPLV2, "NE"
    NoteRicevute,         // XPLV6, "NR"
    Residenti,            // XPLV7, "DF"
    NonResidenti,         // XPLV8, "FN"
    AcquistiNonResidenti, // XPLV9, "SE"
};
inline constexpr int numeroliste = 7;
inline constexpr std::array<Lista, numeroliste> tutteleliste = {
    Lista::FattureEmesse, Lista::FattureRicevute, Lista::NoteEmesse,          Lista::NoteRicevute,
    Lista::Residenti,     Lista::NonResidenti,    Lista::AcquistiNonResidenti};

// One row: celle[0] is the row's own text (a name with every "&" doubled), celle[1] onward its
// cells in the order of the list's headers, one per column, the empty ones included.
struct RigaOperazione {
    QStringList celle;
    QString conto; // the counterpart's account code (lists of pages 3 to 6); "" when none
    bool operator==(const RigaOperazione&) const = default;
};

// A list's column: header, width, header alignment, and the alignment of its cells.
enum class Allineamento { Sinistra, Centro, Destra };
struct Colonna {
    const char* intestazione;
    int larghezza;
    Allineamento allineamentointestazione;
    Allineamento allineamentocella;
};

// The columns of a list, the row's own text first.
const std::vector<Colonna>& colonne(Lista lista);
// The list control's name ("XPLV1", "FXPLV1" ...).
QString nomelista(Lista lista);
// Whether the list keeps a hidden account code on its rows.
bool haconto(Lista lista);

// A name as the lists keep it (every "&" doubled) and as it is shown or sent (back to one).
QString nomeinlista(const QString& nome);
QString nomedallista(const QString& testo);

// The VAT code choices of page 2, as the boxes show them ("" when nothing is chosen).
struct CodiciIva {
    std::array<QString, 12> esclusi;   // Combo1A(1)..Combo1A(12)
    std::array<QString, 2> nonesposta; // ComboX1, ComboX2
    std::array<QString, 2> reverse;    // ComboY1, ComboY2
};

struct DatiElenco {
    DatiDichiarante dichiarante;
    CodiciIva codici;
    std::array<std::vector<RigaOperazione>, numeroliste> liste;

    std::vector<RigaOperazione>& righe(Lista lista) { return liste[static_cast<int>(lista)]; }
    const std::vector<RigaOperazione>& righe(Lista lista) const {
        return liste[static_cast<int>(lista)];
    }
};

// The fixed texts of the window.
QStringList ruolifirmatario(); // Combo601: a single blank, then the twelve roles
QStringList tipinoleggio();    // Combo800, Combo800x: an empty item, then "A - Autovetture" ..
QStringList vociimpegno();     // combo2
QString testoguida();          // page 11

// Where the telematic file will go (Label5): "Il file sarà salvato nella cartella: " and the
// file's path; "" when the trimmed code is empty (the label is then hidden).
QString testopercorsofile(const DatiDichiarante& dichiarante);

// What the telematic file reads of the window: the declarant and the cells of the seven lists.
struct DatiComunicazione;
DatiComunicazione daticomunicazione(const DatiElenco& dati);

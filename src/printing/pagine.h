// A composed document as plain data: each page is a display list in twips from the paper's
// top-left corner. One renderer paints it on the preview, the printer and the PDF writer, so
// the three place every text alike.
#pragma once

#include <QImage>
#include <QString>
#include <cstdint>
#include <variant>
#include <vector>

// 32-bit colour values as the system colour dialog gives them: red in the low byte.
inline constexpr uint32_t colorenero = 0x000000;
inline constexpr uint32_t colorebianco = 0xFFFFFF;

struct Carattere {
    QString nome = QStringLiteral("Courier New");
    double dimensione = 10.0; // points
    bool grassetto = false;
    bool corsivo = false;
    bool barrato = false;
    bool sottolineato = false;
    bool operator==(const Carattere&) const = default;
};

// One run of text on one line. x is its left end; y the top of its line, base the baseline.
struct TestoPagina {
    QString testo;
    double x = 0.0;
    double y = 0.0;
    double base = 0.0;
    uint16_t carattere = 0; // index into Documento::caratteri
    uint32_t colore = colorenero;
};

struct LineaPagina {
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    double spessore = 0.0; // twips; 0 the thinnest line the device draws
    uint32_t colore = colorenero;
};

// A filled rectangle (the background of a table cell).
struct RiquadroPagina {
    double x = 0.0, y = 0.0, larghezza = 0.0, altezza = 0.0;
    uint32_t colore = colorebianco;
};

struct ImmaginePagina {
    QImage immagine;
    double x = 0.0, y = 0.0, larghezza = 0.0, altezza = 0.0;
};

using ElementoPagina = std::variant<TestoPagina, LineaPagina, RiquadroPagina, ImmaginePagina>;

// Elements in drawing order: what comes later lies on top.
struct Pagina {
    std::vector<ElementoPagina> elementi;
};

struct Documento {
    // The name the print job and the PDF carry: the title of the report (of its window).
    QString titolo;
    double larghezzacarta = 0.0; // twips, as the page stands (orientation applied)
    double altezzacarta = 0.0;
    int16_t orientamento = 0; // 0 portrait, 1 landscape
    std::vector<Carattere> caratteri;
    std::vector<Pagina> pagine;
};

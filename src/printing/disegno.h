// The one renderer of composed pages: the preview, the printer and the PDF writer all paint
// through it.
#pragma once

#include "printing/pagine.h"

#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <memory>
#include <vector>

class QPainter;
class QPrinter;
struct MisureCarattere;

// Paints a page; the painter's user space must be twips from the paper's top-left corner.
void disegnapagina(QPainter& pittore, const Documento& documento, int indice);

// The page layout of the document: its paper (a standard size when it is one), orientation,
// no margins (the pages carry their own).
QPageLayout disposizionepagina(const Documento& documento);

// Every page into a PDF file; false when the file cannot be written.
bool scrivipdf(const QString& percorso, const Documento& documento);

// What one element of the document's pages covers, in twips from the paper's corner: a text to
// the end of its advance and its descent, a line, a picture, a coloured box; an empty rectangle
// for what prints nothing (a white box, an empty text).
class Ingombri {
public:
    explicit Ingombri(const Documento& documento);
    ~Ingombri();
    QRectF operator()(const ElementoPagina& elemento);

private:
    const Documento& documento_;
    std::vector<std::unique_ptr<MisureCarattere>> misure_;
};

// What the pages' drawing covers, all pages together; empty for pages that draw nothing.
QRectF ingombro(const Documento& documento);

// How pages covering `ingombro` are drawn whole inside `area` (both in twips): as they are
// where they fit, moved the least where they fit once moved, and otherwise scaled down, the
// same in both directions, just enough.
QTransform collocazione(const QRectF& ingombro, const QRectF& area);

enum class EsitoStampante {
    Stampata,
    SenzaCarta, // the printer has not the document's paper
    NonIntera,  // it cannot take the orientation, or prints nothing of the paper
    Fallita     // it could not be opened, or the job failed as far as Qt tells
};

// Every page onto a printer as it is set up (printer name or output file): the document's
// paper and orientation with the least margins the printer allows, each page drawn whole
// inside the area it prints.
EsitoStampante stampasu(QPrinter& stampante, const Documento& documento);

// The name of the document's paper as the user knows it ("A4"), or its size in millimetres.
QString nomecarta(const Documento& documento);

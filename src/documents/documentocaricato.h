// A stored document taken back into the document on screen: its client by code, its lines and
// its rows as stored (the revision's loading and the proforma's), and a schema's lines.
#pragma once

#include <QString>
#include <QStringList>

class DocumentoVideo;
class QWidget;
struct RecXx;

// The client's name and data lines; false, the box and lines left empty, when the code is no
// longer in the chart. Naming the same client again fills no remembered rows over the loaded
// ones.
bool caricaclientedocumento(DocumentoVideo& video, const QString& codice);
// Lines 1 to 50 with their kinds, and rows 0 to 4 with percentages, contributions,
// withholding and the total, as stored.
void caricarighedocumento(DocumentoVideo& video, const RecXx& documento);
// Empties the fifty lines (amounts 0, "Compenso", kind boxes hidden) and brings the rows up to
// date; then the lines given go into Des(1), Des(2) ... with amounts 0.
void caricalineeschema(DocumentoVideo& video, const QStringList& righe);

// "Carica sc&hema" and "Carica &prof." of the issue window: the chooser, then its answer into
// the document. Nothing changes when the chooser is left without a choice.
void caricaschemadocumento(DocumentoVideo& video, QWidget* finestra);
void caricaproformadocumento(DocumentoVideo& video, QWidget* finestra);

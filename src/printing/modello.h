// Printouts over the pictures of the pages of an official paper form: each page is the form's
// picture at the page's corner with the values written into its boxes, in a fixed-pitch font at
// positions in whole millimetres from that corner. The boxes of the forms are not spaced at the
// font's pitch, so codes, module numbers and dates are spread over them by fixed counts of
// blanks.
#pragma once

#include <QImage>
#include <QString>

class Superficie;

// The characters of a tax code or VAT number (up to 16) over the boxes of a form, each
// followed by its blanks; missing characters leave their blanks: 40 characters when full.
QString spaziacodice(const QString& testo);
// The same for the tax code at the head of a frontispiece, whose boxes stand otherwise.
QString spaziaintestazione(const QString& testo);
// The 8 characters of a module number: 19 characters.
QString spazianumeromodulo(const QString& testo);
// A date of 8 digits, day, month, year, over the form's three date boxes: four blanks between
// them, three in the narrow form.
QString spaziadata(const QString& testo);
QString spaziadatastretta(const QString& testo);

// The number a text starts with as a whole amount with Italian thousands separators (zero
// gives an empty text), right-aligned in larghezza characters.
QString importomodello(const QString& valore, int larghezza);
// The same as plain digits, for counts.
QString conteggiomodello(const QString& valore, int larghezza);

// Starts a document over form pages, named titolo for the printer's queue and the PDF: preview
// as asked, a fixed layout (nothing moves), portrait, margins 0, "COURIER NEW" 9 points.
void iniziamodello(Superficie& superficie, const QString& titolo, bool anteprima);
// The form's page picture at the page's top-left corner, at 77% of its own size.
void disegnapaginamodello(Superficie& superficie, const QImage& pagina);
// A text at x, y millimetres from the page's corner.
void scrivimm(Superficie& superficie, int x, int y, const QString& testo);

// A stand-in for a form page without its picture: a white page of 992 x 1403 pixels (A4 at
// 77%) with a thin frame and the page's name in the bottom band, where no value is written.
QImage paginasegnaposto(const QString& nome);

// The frame that list reports share: page set-up from the print settings, a heading block of
// five lines, a line counter that breaks the page past righepagina, a rule closing every
// page, then the preview or the printer. A report computes its body lines first and hands
// them here to be laid out.
#pragma once

#include "printing/misure.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class Superficie;

enum class NumeroPagina {
    ConSpazio,   // "Pag. " and the number with its sign blank: "Pag.  2"
    SenzaSpazio, // "Pag." and the number with its sign blank: "Pag. 2"
    Nessuno
};

struct SchemaRapporto {
    QString titolo;
    int lunghezzariga = 0;    // characters of the rule line
    int spaziprimatitolo = 0; // blanks between the date and the title
    int spazidopotitolo = 0;  // blanks between the title and "Pag."
    NumeroPagina numeropagina = NumeroPagina::ConSpazio;
    QString colonne; // the column heading line
    // Reports with a heading of their own (official registers) give it here; the standard
    // block is used when empty. Either way the counter stands at 5 after it.
    std::function<QStringList(int pagina)> intestazione;
    // A line after the last page's closing rule, for the listings that end on one.
    std::optional<QString> rigafinale;
    // Listings that end on their last line leave out the last page's closing rule.
    bool chiusurafinale = true;
    // An orientation of the report's own in place of the parameters' one.
    std::optional<int16_t> orientamento;
    // The print job's name: the title of the window that prints the report.
    QString nomestampa;
};

// A text in n columns, left- or right-aligned, cut to its first n characters when longer.
QString colonnasinistra(const QString& testo, int n);
QString colonnadestra(const QString& testo, int n);

// The pages of a report that keeps its own line counter: every line written counts one, a
// report sets the counter where its rules want it (after a heading) and breaks pages itself.
class PagineRapporto {
public:
    PagineRapporto() : pagine_(1) {}
    void scrivi(const QString& linea) {
        pagine_.back().append(linea);
        ++contatore_;
    }
    void scrivi(const QStringList& linee) {
        pagine_.back().append(linee);
        contatore_ += static_cast<int>(linee.size());
    }
    // Lines that the report's rules leave out of the count.
    void scrivisenzacontare(const QStringList& linee) { pagine_.back().append(linee); }
    void nuovapagina() { pagine_.emplace_back(); }
    int contatore() const { return contatore_; }
    void azzera(int valore) { contatore_ = valore; }
    const std::vector<QStringList>& pagine() const { return pagine_; }

private:
    std::vector<QStringList> pagine_;
    int contatore_ = 0;
};

// A report's lines as read, in groups, laid out for any lines a page: pagineadatte may ask again
// for fewer without the report's archives read again.
class GruppiRapporto {
public:
    GruppiRapporto() : gruppi_(1) {}
    void scrivi(const QString& riga) { gruppi_.back().append(riga); }
    // The end of a group: there the page breaks when its counter is past the lines a page.
    void salto() { gruppi_.emplace_back(); }
    // Under the schema's heading (the counter at 5 after it), each page closed by its rule; the
    // last one as the schema ends it.
    std::vector<QStringList> pagine(const SchemaRapporto& schema, int righeperpagina) const;

private:
    std::vector<QStringList> gruppi_;
};

// A rule of n macrons (code 175).
QString rigarapporto(int lunghezza);

// The heading's second line: "Data: " and data, the title, and the page number as the schema
// writes it; for the reports whose heading block is not the standard one.
QString rigadatarapporto(const SchemaRapporto& schema, const QString& data, int pagina);

// The heading block of a page: rule, date/title/page line, company name, rule, columns.
QStringList intestazionerapporto(const SchemaRapporto& schema, int pagina);

// The lines of every page, heading, closing rule and final line included.
std::vector<QStringList> impaginarapporto(const SchemaRapporto& schema, const QStringList& corpo,
                                          int righeperpagina);

// How a report's lines go across the page at the smallest size the surface shrinks a document
// to: in the parameters' orientation when they fit it, otherwise landscape; entra is false
// when they fit neither way and the widest are cut at the margin.
struct OrientamentoAdatto {
    int16_t orientamento = 0;
    bool entra = true;
};
OrientamentoAdatto orientamentoadatto(const std::vector<QStringList>& pagine);

// How a report's composed pages stand on the sheets.
enum class Fogli {
    Liberi,   // from the margins of the settings to the paper's right and bottom edges
    ConBordo, // bordofoglio kept on the right and at the bottom too, which printers cannot reach:
              // for a layout of one long page that runs on over as many sheets as it needs
    // ConBordo, and every page one sheet with its heading and number: the lines set closer
    // where the longest page would not fit at the font's own pitch, never closer than they
    // stand apart (pagineadatte gives such pages fewer lines). Every paged report's.
    PaginaIntera
};

// What a printer leaves unprinted at the paper's edges, in twips: 5 mm.
inline constexpr double bordofoglio = 0.5 * twipscentimetro;

// The most lines a sheet holds in that font and orientation below that top margin, with
// bordofoglio kept at the bottom, at the font's own pitch or (stretti) as close as a page of
// its own sets them.
int righefoglio(const QString& carattere, double dimensione, const QString& marginealto,
                int16_t orientamento, bool stretti = true);
// The same under the print settings, in the report's orientation or the parameters' one.
int righefoglio(std::optional<int16_t> orientamento = std::nullopt, bool stretti = true);

// The pages impagina lays out for righe counted lines a page, or for fewer where its longest
// page would not fit a sheet as close as its lines may stand: every page stays one sheet with
// its heading and number.
std::vector<QStringList>
pagineadatte(const std::function<std::vector<QStringList>(int righe)>& impagina, int righe,
             std::optional<int16_t> orientamento = std::nullopt);

// The start of a text report: margins and orientation from the print settings (or the report's
// own orientation), the preview when asked, a new document in the print font.
void iniziarapporto(Superficie& superficie, const QString& titolo, bool anteprima,
                    std::optional<int16_t> orientamento = std::nullopt,
                    Fogli fogli = Fogli::PaginaIntera);

// Pages already composed as lines, after iniziarapporto (a page after the first on a new page),
// then the end of the document (which then goes to the printer unless anteprima). titolo names
// the print job: the title of the window that prints. The answer of chiudidocumento: false when
// the document went nowhere.
bool componipagine(Superficie& superficie, const QString& titolo,
                   const std::vector<QStringList>& pagine, bool anteprima,
                   std::optional<int16_t> orientamento = std::nullopt,
                   Fogli fogli = Fogli::PaginaIntera);

// componipagine on the preview window's surface with the hourglass pointer; then the preview
// window shown modally, or the preview flag switched off after direct printing. True when the
// pages were shown in the preview or went out; a failure has been told to the user.
bool stampapagine(const QString& titolo, const std::vector<QStringList>& pagine, bool anteprima,
                  std::optional<int16_t> orientamento = std::nullopt,
                  Fogli fogli = Fogli::PaginaIntera);

// Sets the page up from the print settings, composes the pages and ends the document (which
// then goes to the printer unless anteprima), answering as componipagine.
bool componirapporto(Superficie& superficie, const SchemaRapporto& schema, const QStringList& corpo,
                     bool anteprima);

// The whole report on the preview window's surface with the hourglass pointer; then the
// preview window shown modally, or the preview flag switched off after direct printing.
// Answers as stampapagine.
bool stamparapporto(const SchemaRapporto& schema, const QStringList& corpo, bool anteprima);

// A definitive print records what it printed only when its document went out or was shown in
// the preview: uscito as given, and when false the user told that nothing was recorded.
bool definitivadaregistrare(bool uscito);

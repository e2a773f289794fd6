// The page surface on which every printout is composed: page set-up, fonts, the print
// position, text, rich text, pictures, lines and tables. It records pages as plain display
// lists (pagine.h) and needs no window; the preview window ANTEP shows it.
#pragma once

#include "printing/pagine.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct MisureCarattere;

enum class Margine { Sinistro = 0, Alto = 1, Destro = 2, Basso = 3 };

enum class StatoDocumento { Nessuno, InComposizione, Composto };

// Each part may be set alone; what is not given stays.
struct ModificaCarattere {
    std::optional<QString> nome;
    std::optional<double> dimensione;
    std::optional<bool> grassetto;
    std::optional<bool> corsivo;
    std::optional<bool> barrato;
    std::optional<bool> sottolineato;
};

enum class BordoTabella {
    Nessuno,
    Tutti, // frame and every row and column line
    SoloSotto,
    SoloSopra,
    SopraSotto,
    CorniceERighe,  // frame and the lines between rows
    CorniceEColonne // frame and the lines between columns
};

enum class ImpostazioneCella {
    LarghezzaColonna, // text with unit
    AltezzaRiga,      // text with unit; empty: the height follows the content
    NomeCarattere,
    DimensioneCarattere, // text
    Grassetto,           // switched on only
    Corsivo,
    Sottolineato,
    ColoreTesto,  // 32-bit colour value
    ColoreSfondo, // 32-bit colour value
    Allineamento, // AllineamentoCella
    Testo,
    Immagine,
    AllineamentoImmagine // AllineamentoImmagine
};

// Places of a cell's text, in the order the label window numbers them, then justified.
enum AllineamentoCella : int {
    AltoSinistra = 0,
    AltoCentro = 1,
    AltoDestra = 2,
    BassoSinistra = 3,
    BassoCentro = 4,
    BassoDestra = 5,
    MezzoSinistra = 6,
    MezzoCentro = 7,
    MezzoDestra = 8,
    Giustificato = 9
};
enum AllineamentoImmagine : int { ImmagineSinistra = 0, ImmagineCentro = 1, ImmagineDestra = 2 };

// Cells by row and column, from 1; the default is the whole table.
struct Celle {
    int riga1 = 0, colonna1 = 0, riga2 = 0, colonna2 = 0;
};

// The paper the pages stand on, portrait, in twips: A4 unless a caller sets another.
double larghezzaa4();
double altezzaa4();

class Superficie {
public:
    Superficie();
    ~Superficie();
    Superficie(const Superficie&) = delete;
    Superficie& operator=(const Superficie&) = delete;

    // Set-up; margins, orientation and paper set before iniziadocumento hold for the document.
    void impostaanteprima(bool anteprima) { anteprima_ = anteprima; }
    bool anteprima() const { return anteprima_; }
    void impostamargini(Margine margine, const QString& valore);
    void impostamargini(Margine margine, double twips);
    double margine(Margine margine) const { return margini_[static_cast<int>(margine)]; }
    void impostaorientamento(int16_t orientamento);
    int16_t orientamento() const { return orientamento_; }
    void impostacarta(double larghezza, double altezza); // portrait, twips
    // From the left margin to the right one, on the paper set in that orientation.
    double larghezzautile(int16_t orientamento) const;
    void impostacarattere(const ModificaCarattere& modifica);
    void impostacarattere(const QString& nome, double dimensione);
    const Carattere& carattere() const { return carattere_; }

    // The document, named titolo for the printer's queue and the PDF.
    void iniziadocumento(const QString& titolo = QString());
    void nuovapagina();
    // Ends the document, which then goes to the printer unless it is for the preview: true when
    // it is for the preview or went out (stampadocumento), false when nothing was in composition.
    bool chiudidocumento();
    // Drops a document in composition: nothing is printed or kept.
    void abbandonadocumento();
    // The next document places every text where it is asked: it is never laid out again nor
    // broken onto a new page, and a text that passes the paper's right edge is cut there. For
    // printouts over pictures of printed forms; the document after it is laid out as usual.
    void impostadisposizionefissa() { fissarichiesta_ = true; }
    bool disposizionefissa() const { return fissa_; }
    // The next document's pages hold up to righe lines of text each, the caller breaking every
    // page: where that many lines at the font's own pitch would not fit between the top and
    // bottom margins, its lines are set closer, so that each page is one sheet, down to the
    // closest pitch at which lines do not touch (past which a line goes on to a new sheet).
    // 0: the font's own pitch.
    void impostarighefoglio(int righe) { righefogliorichieste_ = std::max(0, righe); }
    // The most lines of the current font that a page holds between the top and bottom margins
    // set, in the orientation set: as close as they may stand, or at the font's own pitch.
    int righemassime(bool stretti = true) const;
    // The composed document to the current printer (with none, to a PDF file the user names):
    // true when the printer took it or the file was written; a failure is told to the user.
    bool stampadocumento();
    // The system's printer dialog; true when the user confirmed a printer.
    bool sceltastampante();

    // One line of text at the print position; a line that would cross the bottom margin goes
    // on to a new page. A line is never wrapped: when the widest line of a document is wider
    // than the margins allow, the document is laid out again in the largest font size at which
    // that line fits, down to 6 points, so that its columns stay aligned; what is still wider
    // is cut at the right margin.
    void scrivitesto(const QString& testo);
    // Positions from the paper's top-left corner; an empty text keeps that coordinate.
    void impostaposizione(const QString& orizzontale, const QString& verticale);
    double posizionex() const { return x_; }
    double posizioney() const { return y_; }
    // Rich text as Qt's HTML (or plain text), from the print position over as many pages as
    // it needs.
    void scrivirtf(const QString& html);
    // Width and height may be shares of the picture's own size ("77%"); empty: its own size.
    void disegnaimmagine(const QImage& immagine, const QString& sinistra, const QString& alto,
                         const QString& larghezza, const QString& altezza);
    void impostapenna(uint32_t colore, const QString& spessore);
    void disegnalinea(const QString& x1, const QString& y1, const QString& x2, const QString& y2);

    // Tables: open one at the print position, shape it, set its cells, lay it out. The indent
    // is measured from the left margin.
    void iniziatabella();
    void impostatabella(const QString& rientro, int righe, int colonne, BordoTabella bordo);
    void impostacella(ImpostazioneCella impostazione, const QString& valore, Celle celle = {});
    void impostacella(ImpostazioneCella impostazione, double valore, Celle celle = {});
    void impostacella(ImpostazioneCella impostazione, const QImage& immagine, Celle celle = {});
    void chiuditabella();

    StatoDocumento stato() const { return stato_; }
    const Documento& documento() const { return documento_; }
    int numeropagine() const { return static_cast<int>(documento_.pagine.size()); }
    // The text runs of a page (from 1), in the order they were placed.
    std::vector<TestoPagina> testipagina(int pagina) const;

    // Called when a document starts and when it ends (the preview refreshes its page count).
    void impostaavviso(std::function<void()> avviso) { avviso_ = std::move(avviso); }

private:
    struct CellaTabella;
    struct TabellaAperta;

    // Notes a composing call for a second layout (none in a fixed layout), unless it is made by
    // another noted call or while the notes are played back.
    class Nota {
    public:
        Nota(Superficie& s, std::function<void()> chiamata) : s_(s) {
            if (s.stato_ == StatoDocumento::InComposizione && !s.rigioco_ && !s.fissa_ &&
                s.profondita_ == 0)
                s.registro_.push_back(std::move(chiamata));
            ++s.profondita_;
        }
        ~Nota() { --s_.profondita_; }
        Nota(const Nota&) = delete;
        Nota& operator=(const Nota&) = delete;

    private:
        Superficie& s_;
    };
    // Lays the document out again from its notes, fonts scaled so that the widest line fits.
    void ridisponi();

    uint16_t indicecarattere(const Carattere& carattere);
    const MisureCarattere& misure(uint16_t indice) const;
    Pagina& paginacorrente() { return documento_.pagine.back(); }
    double sinistra() const { return documento_margini_[0]; }
    double alto() const { return documento_margini_[1]; }
    double limitedestro() const { return documento_.larghezzacarta - documento_margini_[2]; }
    double limitebasso() const { return documento_.altezzacarta - documento_margini_[3]; }
    // A new page when a line of the height would cross the bottom margin below the top.
    void fattispazio(double altezza);
    // From one line's top to the next one's, in that font.
    double passoriga(const MisureCarattere& misure) const;
    void aggiungitesto(const QString& testo, double x, double y, uint16_t carattere,
                       uint32_t colore);
    void disponicella(const CellaTabella& cella, double x, double y, double larghezza,
                      double altezza);
    double altezzacella(const CellaTabella& cella, double larghezza);
    Carattere caratterecella(const CellaTabella& cella) const;
    void bordisegmento(const TabellaAperta& t, const std::vector<double>& larghezze,
                       const std::vector<std::pair<double, double>>& righe);

    bool anteprima_ = false;
    bool fissarichiesta_ = false;
    bool fissa_ = false;
    int righefogliorichieste_ = 0;
    int righefoglio_ = 0;
    std::array<double, 4> margini_;
    int16_t orientamento_ = 0;
    double cartalarghezza_;
    double cartaaltezza_;
    Carattere carattere_;
    std::optional<uint16_t> carattereindice_; // of carattere_ in the document's font table
    uint32_t colorepenna_ = colorenero;
    double spessorepenna_ = 0.0;

    StatoDocumento stato_ = StatoDocumento::Nessuno;
    Documento documento_;
    std::array<double, 4> documento_margini_;
    std::vector<std::unique_ptr<MisureCarattere>> misure_; // parallel to documento_.caratteri
    double x_ = 0.0;
    double y_ = 0.0;
    std::unique_ptr<TabellaAperta> tabella_;
    std::function<void()> avviso_;

    // The document's calls, and what its widest line needs.
    std::vector<std::function<void()>> registro_;
    bool rigioco_ = false;
    int profondita_ = 0;
    double scala_ = 1.0; // of every font size in the second layout
    Carattere carattereiniziale_;
    uint32_t coloreiniziale_ = colorenero;
    double spessoreiniziale_ = 0.0;
    struct RigaLarga {
        QString testo;
        double disponibile = 0.0; // from its start to the right margin
        Carattere carattere;
        double rapporto = 1.0; // available over needed width
    };
    std::optional<RigaLarga> rigalarga_;
};

// The longest head of the text that is no wider than larghezza.
QString tagliatesto(const QString& testo, double larghezza, const MisureCarattere& misure);

// The largest font size, in half points from the font's own down to 6, at which the text is
// no wider than larghezza; 6 when it fits at none.
double dimensioneadatta(const QString& testo, double larghezza, const Carattere& carattere);

// Whether every line, its trailing blanks aside, fits larghezza at the smallest size a
// document is shrunk to (at its own size when that is smaller).
bool entraallaminima(const QStringList& linee, double larghezza, const Carattere& carattere);

// Writes every page of the composed document into a PDF file; false when there is no composed
// document or the file cannot be written.
bool salvapdf(const QString& percorso, const Superficie& superficie);

// Splits a paragraph into the lines that fit: the first in larghezzaprima, the others in
// larghezzaaltre; breaks at blanks (dropping them), inside a word only when it alone is wider.
std::vector<QString> spezzatesto(const QString& testo, double larghezzaprima, double larghezzaaltre,
                                 const MisureCarattere& misure);

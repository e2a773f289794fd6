/*
 * Composes a report into a Documento: each call adds texts, lines or pictures to the current page,
 * with written lines following a cursor that moves down and opens new pages. A document goes from
 * iniziadocumento, through composition, to chiudidocumento, which prints it unless it is a
 * preview, or to abbandonadocumento, which drops it. Composing calls are also logged; if a written
 * line was too wide, closing runs the log again with the fonts scaled down until that line fits or
 * reaches the smallest size. The free functions at the end measure, wrap and cut text for this
 * work.
 */
#include "printing/superficie.h"

#include "printing/caratteri.h"
#include "printing/disegno.h"
#include "printing/misure.h"
#include "printing/tabella.h"
#include "printing/uscita.h"

#include <QPageSize>
#include <algorithm>
#include <cmath>

namespace {

// Reports set the left and top margins. Right and bottom start at the paper's edge, so that
// the surface wraps and breaks pages by itself only where text would leave the paper, and
// never splits a page that a report has counted out itself.
constexpr std::array<double, 4> marginipredefiniti = {1440.0, 1440.0, 0.0, 0.0};

// The floor for shrinking, not for fonts in general: a text set smaller than this keeps its own
// size in the two functions that use it.
constexpr double dimensioneminima = 6.0; // points

double senzablanchi(const QString& testo, const MisureCarattere& m) {
    qsizetype fine = testo.size();
    while (fine > 0 && testo[fine - 1] == QLatin1Char(' '))
        --fine;
    return m.larghezza(testo.left(fine));
}

} // namespace

double larghezzaa4() {
    return QPageSize(QPageSize::A4).sizePoints().width() * twipspunto;
}
double altezzaa4() {
    return QPageSize(QPageSize::A4).sizePoints().height() * twipspunto;
}

Superficie::Superficie() : cartalarghezza_(larghezzaa4()), cartaaltezza_(altezzaa4()) {
    margini_ = marginipredefiniti;
    documento_margini_ = margini_;
}

Superficie::~Superficie() = default;

void Superficie::impostamargini(Margine margine, const QString& valore) {
    const Misura m = leggimisura(valore);
    if (m.valida && !m.percentuale) impostamargini(margine, m.valore);
}

// Changes the margins for the next document; the one being composed keeps the copy that
// iniziadocumento took. A negative value becomes 0.
void Superficie::impostamargini(Margine margine, double twips) {
    margini_[static_cast<int>(margine)] = std::max(0.0, twips);
}

void Superficie::impostaorientamento(int16_t orientamento) {
    orientamento_ = orientamento == 1 ? 1 : 0;
}

// Orientation 1 turns the sheet, so its height becomes the width. With the starting margins, 1440
// left and 0 right, an A4 of 11900 by 16840 twips gives 10460 upright and 15400 turned.
double Superficie::larghezzautile(int16_t orientamento) const {
    const double carta = orientamento == 1 ? cartaaltezza_ : cartalarghezza_;
    return carta - margine(Margine::Sinistro) - margine(Margine::Destro);
}

void Superficie::impostacarta(double larghezza, double altezza) {
    if (larghezza > 0) cartalarghezza_ = larghezza;
    if (altezza > 0) cartaaltezza_ = altezza;
}

void Superficie::impostacarattere(const ModificaCarattere& modifica) {
    const Nota nota(*this, [this, modifica] { impostacarattere(modifica); });
    if (modifica.nome && !modifica.nome->trimmed().isEmpty()) carattere_.nome = *modifica.nome;
    // The log holds the size as asked for, so the scale is applied once, during the replay: 10
    // points at a scale of 0.8 become 8.
    if (modifica.dimensione && *modifica.dimensione > 0)
        carattere_.dimensione = *modifica.dimensione * (rigioco_ ? scala_ : 1.0);
    if (modifica.grassetto) carattere_.grassetto = *modifica.grassetto;
    if (modifica.corsivo) carattere_.corsivo = *modifica.corsivo;
    if (modifica.barrato) carattere_.barrato = *modifica.barrato;
    if (modifica.sottolineato) carattere_.sottolineato = *modifica.sottolineato;
    carattereindice_.reset();
}

void Superficie::impostacarattere(const QString& nome, double dimensione) {
    ModificaCarattere modifica;
    modifica.nome = nome;
    modifica.dimensione = dimensione;
    impostacarattere(modifica);
}

// documento_.caratteri and misure_ run in parallel: an index means the same font in both, so they
// must be extended and cleared together. An equal font is reused rather than added again.
uint16_t Superficie::indicecarattere(const Carattere& carattere) {
    auto& tabella = documento_.caratteri;
    const auto trovato = std::find(tabella.begin(), tabella.end(), carattere);
    if (trovato != tabella.end()) return static_cast<uint16_t>(trovato - tabella.begin());
    tabella.push_back(carattere);
    misure_.push_back(std::make_unique<MisureCarattere>(carattere));
    return static_cast<uint16_t>(tabella.size() - 1);
}

// The reference survives the adding of further fonts, because the vector moves pointers and not
// the measures themselves; it ends when misure_ is cleared.
const MisureCarattere& Superficie::misure(uint16_t indice) const {
    return *misure_[indice];
}

void Superficie::iniziadocumento(const QString& titolo) {
    documento_ = Documento{};
    documento_.titolo = titolo;
    misure_.clear();
    carattereindice_.reset();
    tabella_.reset();
    documento_margini_ = margini_;
    // The fixed mode and the lines per sheet are requests for one document: they are taken over
    // here and reset, so the following one starts without them.
    fissa_ = fissarichiesta_;
    fissarichiesta_ = false;
    righefoglio_ = righefogliorichieste_;
    righefogliorichieste_ = 0;
    const bool orizzontale = orientamento_ == 1;
    documento_.orientamento = orientamento_;
    documento_.larghezzacarta = orizzontale ? cartaaltezza_ : cartalarghezza_;
    documento_.altezzacarta = orizzontale ? cartalarghezza_ : cartaaltezza_;
    documento_.pagine.emplace_back();
    stato_ = StatoDocumento::InComposizione;
    x_ = sinistra();
    y_ = alto();
    registro_.clear();
    rigalarga_.reset();
    scala_ = 1.0;
    // Font and pen as they stand now are the starting point of a replay; calls made before the
    // document opened are not in the log, which was just cleared.
    carattereiniziale_ = carattere_;
    coloreiniziale_ = colorepenna_;
    spessoreiniziale_ = spessorepenna_;
    if (avviso_) avviso_();
}

void Superficie::nuovapagina() {
    if (stato_ != StatoDocumento::InComposizione) return;
    const Nota nota(*this, [this] { nuovapagina(); });
    documento_.pagine.emplace_back();
    x_ = sinistra();
    y_ = alto();
}

bool Superficie::chiudidocumento() {
    if (stato_ != StatoDocumento::InComposizione) return false;
    if (tabella_) chiuditabella();
    if (rigalarga_) ridisponi();
    stato_ = StatoDocumento::Composto;
    if (avviso_) avviso_();
    return anteprima_ || stampadocumento();
}

// Drops a document still being composed; a composed one is left as it is. Margins, font and pen
// stay set for the next.
void Superficie::abbandonadocumento() {
    if (stato_ != StatoDocumento::InComposizione) return;
    documento_ = Documento{};
    misure_.clear();
    carattereindice_.reset();
    tabella_.reset();
    registro_.clear();
    rigalarga_.reset();
    fissa_ = false;
    stato_ = StatoDocumento::Nessuno;
    if (avviso_) avviso_();
}

bool Superficie::stampadocumento() {
    if (stato_ != StatoDocumento::Composto) return false;
    return uscita::stampa(documento_);
}

bool Superficie::sceltastampante() {
    return uscita::sceltastampante(documento_.titolo);
}

void Superficie::fattispazio(double altezza) {
    // The second condition stops a new page when the cursor is already at the top: something
    // taller than a page would otherwise leave an empty sheet before it.
    if (y_ + altezza > limitebasso() && y_ > alto()) nuovapagina();
}

// Spreads righefoglio_ lines over the page. With 15000 twips between the margins, a line height of
// 240 and 70 lines: (15000 - 240) / 69 = 213.913, cut to 213.91, so the last line ends at
// 14999.79. The result is held between passominimo and interlinea, and std::clamp needs the first
// not to exceed the second.
double Superficie::passoriga(const MisureCarattere& m) const {
    if (righefoglio_ < 2) return m.interlinea;
    // The last line's whole height ends on the bottom margin; the hundredth of a twip taken off
    // keeps the sum of the steps from passing it by a rounding.
    const double passo = (limitebasso() - alto() - m.interlinea) / (righefoglio_ - 1);
    // Never closer than lines stand apart: a page that needs less runs on to a new sheet.
    return std::clamp(std::floor(passo * 100.0) / 100.0, m.passominimo, m.interlinea);
}

int Superficie::righemassime(bool stretti) const {
    const MisureCarattere m(carattere_);
    const double passo = stretti ? m.passominimo : m.interlinea;
    const double carta = orientamento_ == 1 ? cartalarghezza_ : cartaaltezza_;
    const double spazio = carta - margine(Margine::Basso) - margine(Margine::Alto) - m.interlinea;
    if (spazio < 0) return 0;
    // Set that close, a line whose whole height would pass the bottom margin goes on.
    return static_cast<int>(std::floor(spazio / passo)) + 1;
}

void Superficie::aggiungitesto(const QString& testo, double x, double y, uint16_t carattere,
                               uint32_t colore) {
    paginacorrente().elementi.emplace_back(
        TestoPagina{testo, x, y, y + misure(carattere).ascendente, carattere, colore});
}

void Superficie::ridisponi() {
    const RigaLarga larga = *rigalarga_;
    const double dimensione = dimensioneadatta(larga.testo, larga.disponibile, larga.carattere);
    // The font and pen as composing left them stand for the next document.
    const Carattere finale = carattere_;
    const uint32_t colorefinale = colorepenna_;
    const double spessorefinale = spessorepenna_;
    // Moved out before it runs, so that whatever the repeated calls do to registro_ cannot disturb
    // the loop over it.
    const auto registro = std::move(registro_);
    registro_.clear();
    rigalarga_.reset();
    // The whole document shrinks, not just the wide line: if a 10 point line fits at 7.5, the
    // scale is 0.75 for all fonts. It is capped at 1, so a replay does not enlarge.
    scala_ = std::min(1.0, dimensione / larga.carattere.dimensione);
    documento_.caratteri.clear();
    documento_.pagine.assign(1, Pagina{});
    misure_.clear();
    carattereindice_.reset();
    tabella_.reset();
    carattere_ = carattereiniziale_;
    carattere_.dimensione *= scala_;
    colorepenna_ = coloreiniziale_;
    spessorepenna_ = spessoreiniziale_;
    x_ = sinistra();
    y_ = alto();
    // While this is on, new sizes are scaled and scrivitesto notes no further wide line, so there
    // is a single replay. A line still too wide at the smallest size stays cut.
    rigioco_ = true;
    for (const auto& chiamata : registro)
        chiamata();
    if (tabella_) chiuditabella();
    rigioco_ = false;
    // The replay leaves the font at its scaled size; without putting the old one back, the next
    // document would start smaller.
    carattere_ = finale;
    carattereindice_.reset();
    colorepenna_ = colorefinale;
    spessorepenna_ = spessorefinale;
}

void Superficie::scrivitesto(const QString& testo) {
    if (stato_ != StatoDocumento::InComposizione) return;
    const Nota nota(*this, [this, testo] { scrivitesto(testo); });
    if (!carattereindice_) carattereindice_ = indicecarattere(carattere_);
    const uint16_t indice = *carattereindice_;
    const MisureCarattere& m = misure(indice);
    // The fixed mode cuts at the paper's edge instead of the right margin, opens no new page and
    // asks for no shrinking.
    if (fissa_) {
        const QString tagliato = x_ + testo.size() * m.larghezzamassima > documento_.larghezzacarta
                                     ? tagliatesto(testo, documento_.larghezzacarta - x_, m)
                                     : testo;
        if (!tagliato.isEmpty()) aggiungitesto(tagliato, x_, y_, indice, colorenero);
        y_ += m.interlinea;
        x_ = sinistra();
        return;
    }
    // Must come before the room is worked out: a new page puts x_ back to the left margin and so
    // changes what is left of the line.
    fattispazio(m.interlinea);
    const double passo = passoriga(m);
    const double disponibile = limitedestro() - x_;
    // Most report lines fit by their length alone and need no measuring.
    if (!testo.isEmpty() && testo.size() * m.larghezzamassima > disponibile &&
        m.larghezza(testo) > disponibile) {
        const double necessaria = senzablanchi(testo, m);
        const double rapporto = disponibile / std::max(necessaria, 1.0);
        // Keeps the line that needs the most shrinking: 10000 twips of room for 12500 give 0.8,
        // and a later line at 0.7 takes its place. Until closing, the cut text stands on the page.
        // Trailing blanks alone do not cause a replay.
        if (!rigioco_ && necessaria > disponibile &&
            (!rigalarga_ || rapporto < rigalarga_->rapporto))
            rigalarga_ = RigaLarga{testo, disponibile, carattere_, rapporto};
        const QString tagliato = tagliatesto(testo, disponibile, m);
        if (!tagliato.isEmpty()) aggiungitesto(tagliato, x_, y_, indice, colorenero);
    } else if (!testo.isEmpty()) {
        aggiungitesto(testo, x_, y_, indice, colorenero);
    }
    y_ += passo;
    x_ = sinistra();
}

void Superficie::impostaposizione(const QString& orizzontale, const QString& verticale) {
    const Nota nota(*this, [=, this] { impostaposizione(orizzontale, verticale); });
    const Misura mx = leggimisura(orizzontale);
    const Misura my = leggimisura(verticale);
    if (mx.valida && !mx.percentuale) x_ = mx.valore;
    if (my.valida && !my.percentuale) y_ = my.valore;
}

void Superficie::disegnaimmagine(const QImage& immagine, const QString& sinistra,
                                 const QString& alto, const QString& larghezza,
                                 const QString& altezza) {
    if (stato_ != StatoDocumento::InComposizione || immagine.isNull()) return;
    const Nota nota(*this,
                    [=, this] { disegnaimmagine(immagine, sinistra, alto, larghezza, altezza); });
    // A percentage works as a factor on the picture's own size: 0.5 of 3000 twips gives 1500.
    // Width and height are settled separately, so giving one alone does not keep the proportions.
    const auto lato = [](const QString& testo, double propria) {
        const Misura m = leggimisura(testo);
        if (!m.valida || m.valore <= 0) return propria;
        return m.percentuale ? propria * m.valore : m.valore;
    };
    ImmaginePagina elemento;
    elemento.immagine = immagine;
    elemento.x = twipsdimisura(sinistra);
    elemento.y = twipsdimisura(alto);
    elemento.larghezza = lato(larghezza, immagine.width() * twipspixelimmagine);
    elemento.altezza = lato(altezza, immagine.height() * twipspixelimmagine);
    paginacorrente().elementi.emplace_back(std::move(elemento));
}

void Superficie::impostapenna(uint32_t colore, const QString& spessore) {
    const Nota nota(*this, [=, this] { impostapenna(colore, spessore); });
    colorepenna_ = colore & 0xFFFFFF;
    spessorepenna_ = std::max(0.0, twipsdimisura(spessore, spessorepenna_));
}

void Superficie::disegnalinea(const QString& x1, const QString& y1, const QString& x2,
                              const QString& y2) {
    if (stato_ != StatoDocumento::InComposizione) return;
    const Nota nota(*this, [=, this] { disegnalinea(x1, y1, x2, y2); });
    paginacorrente().elementi.emplace_back(LineaPagina{twipsdimisura(x1), twipsdimisura(y1),
                                                       twipsdimisura(x2), twipsdimisura(y2),
                                                       spessorepenna_, colorepenna_});
}

std::vector<TestoPagina> Superficie::testipagina(int pagina) const {
    std::vector<TestoPagina> testi;
    if (pagina < 1 || pagina > numeropagine()) return testi;
    for (const auto& elemento : documento_.pagine[pagina - 1].elementi)
        if (const auto* t = std::get_if<TestoPagina>(&elemento)) testi.push_back(*t);
    return testi;
}

bool salvapdf(const QString& percorso, const Superficie& superficie) {
    if (superficie.stato() != StatoDocumento::Composto || percorso.isEmpty()) return false;
    return scrivipdf(percorso, superficie.documento());
}

std::vector<QString> spezzatesto(const QString& testo, double larghezzaprima, double larghezzaaltre,
                                 const MisureCarattere& misure) {
    // Most report lines fit by their length alone and need no measuring.
    if (testo.size() * misure.larghezzamassima <= larghezzaprima) return {testo};
    std::vector<QString> righe;
    QStringView resto(testo);
    double disponibile = larghezzaprima;
    while (true) {
        qsizetype fine = resto.size();
        while (fine > 0 && resto[fine - 1] == QLatin1Char(' '))
            --fine;
        // Without any room the whole rest goes into one row; otherwise the loop could go on
        // cutting single characters from it.
        if (disponibile <= 0 || misure.larghezza(resto.left(fine).toString()) <= disponibile) {
            righe.push_back(resto.toString());
            return righe;
        }
        // The longest head that fits, then back to its last blank.
        qsizetype dentro = 0, fuori = fine;
        // A search by halves: a head of dentro characters fits and one of fuori does not, until
        // the two are neighbours. It relies on width growing with length.
        while (fuori - dentro > 1) {
            const qsizetype meta = (dentro + fuori) / 2;
            if (misure.larghezza(resto.left(meta).toString()) <= disponibile)
                dentro = meta;
            else
                fuori = meta;
        }
        // "uno due tre" with room for nine equal characters: the head "uno due t" would split a
        // word, so the cut goes back to the blank at 7. The row is "uno due" and, once its leading
        // blank is dropped, the rest is "tre". A word longer than the row has no such blank and is
        // split.
        qsizetype taglio = dentro;
        if (taglio < resto.size() && resto[taglio] != QLatin1Char(' ')) {
            const qsizetype spazio = resto.left(taglio).lastIndexOf(QLatin1Char(' '));
            if (spazio > 0) taglio = spazio;
        }
        qsizetype fineriga = taglio;
        while (fineriga > 0 && resto[fineriga - 1] == QLatin1Char(' '))
            --fineriga;
        // Reached when the head is blank or not even one character fits: at least one is taken, so
        // that each turn shortens the rest and the loop ends.
        if (fineriga == 0) fineriga = taglio = std::max<qsizetype>(dentro, 1);
        righe.push_back(resto.left(fineriga).toString());
        resto = resto.mid(taglio);
        while (!resto.isEmpty() && resto[0] == QLatin1Char(' '))
            resto = resto.mid(1);
        if (resto.isEmpty()) return righe;
        disponibile = larghezzaaltre;
    }
}

QString tagliatesto(const QString& testo, double larghezza, const MisureCarattere& misure) {
    // fuori starts one past the length so that the whole text can be the answer; if the first
    // character is already too wide, the result is empty.
    qsizetype dentro = 0, fuori = testo.size() + 1;
    while (fuori - dentro > 1) {
        const qsizetype meta = (dentro + fuori) / 2;
        if (misure.larghezza(testo.left(meta)) <= larghezza)
            dentro = meta;
        else
            fuori = meta;
    }
    return testo.left(dentro);
}

// Tests the lines at 6 points, or at the font's own size when that is smaller. The length check
// spares the measuring, and an empty list fits.
bool entraallaminima(const QStringList& linee, double larghezza, const Carattere& carattere) {
    Carattere minimo = carattere;
    minimo.dimensione = std::min(carattere.dimensione, dimensioneminima);
    const MisureCarattere m(minimo);
    return std::all_of(linee.begin(), linee.end(), [&](const QString& linea) {
        return linea.size() * m.larghezzamassima <= larghezza ||
               senzablanchi(linea, m) <= larghezza;
    });
}

double dimensioneadatta(const QString& testo, double larghezza, const Carattere& carattere) {
    Carattere prova = carattere;
    // Widths grow with the size, so the first size that fits is the largest.
    prova.dimensione = std::floor(carattere.dimensione * 2.0) / 2.0;
    while (prova.dimensione > dimensioneminima) {
        if (senzablanchi(testo, MisureCarattere(prova)) <= larghezza) return prova.dimensione;
        prova.dimensione -= 0.5;
    }
    return std::min(carattere.dimensione, dimensioneminima);
}

/*
 * Turns an issued document into pages of plain data and draws them on a page surface.
 * preparadocumento fills the context first; impaginamodulo then resolves the layout's fields
 * against it and letturaxx, with Impaginatore carrying the border from object to object while the
 * context counts pages and body rows. For split-payment documents aggiungidicitura composes a
 * finished page on a scratch surface, measures what it prints and appends the notation where there
 * is room. disegnamodulo lays the result on a document that preparasuperficiemodulo has opened,
 * through one disegna overload for each kind of object.
 */
#include "printing/stampamodulo.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/date.h"
#include "common/money.h"
#include "common/rec_documenti.h"
#include "common/rec_installazione.h"
#include "common/rec_param.h"
#include "common/shared.h"
#include "printing/disegno.h"
#include "printing/misure.h"

#include <QFileInfo>
#include <QRectF>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>

namespace {

// Works the pages out. The border of a box or body whose border text is none of the known
// names is the one of the object drawn before it, as on the page surface.
class Impaginatore {
public:
    Impaginatore(const ModuloCaricato& modulo, ContestoCodici& contesto)
        : modulo_(modulo), contesto_(contesto) {}

    // Depends on the calls made before it: with an unknown border text the box takes whatever
    // bordo_ holds, so fields must come here in the order they are drawn.
    RiquadroStampato riquadro(const RecModulo2c& campo) {
        RiquadroStampato r = riquadrodelcampo(campo);
        if (const auto b = bordocampomodulo(campo.bordi)) bordo_ = *b;
        r.bordo = bordo_;
        r.allineamento = allineamentomodulo(campo.allineamento);
        if (campo.immagine == 1) {
            r.immagine = immagine(campo.file_immagine);
            r.allineamentoimmagine = allineamentoimmaginemodulo(campo.allineamento);
        }
        r.testo = contenuto(campo.contenuto, campo.codice, campo.testo);
        // Marked by the field's code, not by its resolved text, so aggiungidicitura can find the
        // box whatever amount it shows.
        r.nettoapagare = campo.contenuto == 1 && campo.codice == camponettoapagare;
        return r;
    }

    CorpoStampato corpo() {
        const RecModulo2& intestazione = modulo_.corpo;
        CorpoStampato c;
        c.x = intestazione.posizione_x;
        c.y = intestazione.posizione_y;
        c.colorebordo = coloremodulo(intestazione.colore_bordi);
        if (const auto b = grigliacorpomodulo(intestazione.bordi)) bordo_ = *b;
        c.bordo = bordo_;
        const int colonne = std::clamp<int>(intestazione.colonne, 0, colonnemassime);
        for (int n = 1; n <= colonne; ++n) {
            const RecModulo2r& r = modulo_.colonne[n];
            ColonnaStampata colonna = colonnadelcorpo(r);
            colonna.allineamento = allineamentomodulo(r.allineamento);
            c.colonne.push_back(colonna);
        }
        for (int riga = 1; riga <= intestazione.righe; ++riga) {
            // Moved on before the columns are read: the cells of a row must resolve their codes
            // against the same document line.
            ++contesto_.rigacorrente;
            QStringList testi;
            for (int n = 1; n <= colonne; ++n) {
                const RecModulo2r& r = modulo_.colonne[n];
                testi << contenuto(r.contenuto, r.codice, r.testo);
            }
            c.righe.push_back(std::move(testi));
        }
        return c;
    }

    static LineaStampata linea(const RecModulo2c& campo) {
        return {campo.linea_x1, campo.linea_y1,       campo.linea_x2,
                campo.linea_y2, campo.linea_spessore, coloremodulo(campo.linea_colore)};
    }

private:
    QString contenuto(int16_t tipo, const QString& codice, const QString& testo) const {
        if (tipo == 2) return testo;
        if (tipo == 1) return risolvicodice(codice, contesto_);
        return {};
    }

    // Only a file of the layout-pictures folder, by its own name: a name carrying a path
    // reaches no other folder. A picture that cannot be read shows nothing.
    QImage immagine(const QString& nome) {
        // Cut at both kinds of separator: "loghi/vecchi\firma.png" becomes "firma.png", and a name
        // ending in a separator becomes empty and shows nothing.
        const QString base = nome.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
        if (base.isEmpty() || base == QLatin1String(".") || base == QLatin1String("..")) return {};
        const auto trovata = immagini_.find(base);
        if (trovata != immagini_.end()) return trovata->second;
        const QString percorso = cartelladati + QStringLiteral("ImmaginiModuli/") + base;
        QImage letta;
        if (QFileInfo(percorso).isFile()) letta.load(percorso);
        // A failed read is stored too, as a null picture, so a missing file is tried once and not
        // again for every page.
        immagini_.emplace(base, letta);
        return letta;
    }

    const ModuloCaricato& modulo_;
    ContestoCodici& contesto_;
    // Not reset between pages: a first box on page two with an unknown border text follows the
    // last box or body laid out on page one.
    BordoTabella bordo_ = BordoTabella::Nessuno;
    std::map<QString, QImage> immagini_;
};

// The indent of a table is measured from the left margin, the layouts from the paper's edge.
QString rientro(const Superficie& superficie, double centimetri) {
    // A box at 3 cm with a left margin of 1 cm gets the twips of 2 cm; one placed left of the
    // margin gets a negative indent.
    return QString::number(twipsdimisura(cm(centimetri)) - superficie.margine(Margine::Sinistro));
}

// Millimetres in the surface's form: "00.0mm".
QString mm(double millimetri) {
    return cm(millimetri).chopped(2) + QStringLiteral("mm");
}

void stili(Superficie& s, const QString& carattere, const QString& dimensione, bool grassetto,
           bool sottolineato, bool corsivo, Celle celle) {
    s.impostacella(ImpostazioneCella::NomeCarattere, carattere, celle);
    s.impostacella(ImpostazioneCella::DimensioneCarattere, dimensione, celle);
    if (grassetto) s.impostacella(ImpostazioneCella::Grassetto, 1.0, celle);
    if (sottolineato) s.impostacella(ImpostazioneCella::Sottolineato, 1.0, celle);
    if (corsivo) s.impostacella(ImpostazioneCella::Corsivo, 1.0, celle);
}

void disegna(Superficie& s, const RiquadroStampato& r) {
    s.impostaposizione(QString(), cm(r.y));
    s.iniziatabella();
    s.impostatabella(rientro(s, r.x), 1, 1, r.bordo);
    s.impostacella(ImpostazioneCella::LarghezzaColonna, cm(r.larghezza));
    const QString altezza = cm(r.altezza);
    // Tested in its text form, the one the cell receives: a height that reads as zero there is
    // passed as empty, and the row grows with its content.
    s.impostacella(ImpostazioneCella::AltezzaRiga,
                   twipsdimisura(altezza) > 0 ? altezza : QString());
    stili(s, r.carattere, r.dimensione, r.grassetto, r.sottolineato, r.corsivo, {});
    s.impostacella(ImpostazioneCella::ColoreTesto, static_cast<double>(r.coloretesto));
    s.impostacella(ImpostazioneCella::Allineamento, static_cast<double>(r.allineamento));
    s.impostapenna(r.colorebordo, QStringLiteral("0.0mm"));
    if (r.coloresfondo)
        s.impostacella(ImpostazioneCella::ColoreSfondo, static_cast<double>(*r.coloresfondo));
    if (!r.immagine.isNull()) {
        s.impostacella(ImpostazioneCella::Immagine, r.immagine);
        s.impostacella(ImpostazioneCella::AllineamentoImmagine,
                       static_cast<double>(r.allineamentoimmagine));
    }
    s.impostacella(ImpostazioneCella::Testo, r.testo);
    s.chiuditabella();
}

void disegna(Superficie& s, const CorpoStampato& c) {
    s.impostapenna(c.colorebordo, QStringLiteral("0.0mm"));
    s.impostaposizione(QString(), cm(c.y));
    s.iniziatabella();
    const int righe = static_cast<int>(c.righe.size());
    const int colonne = static_cast<int>(c.colonne.size());
    s.impostatabella(rientro(s, c.x), righe, colonne, c.bordo);
    for (int n = 1; n <= colonne; ++n) {
        const ColonnaStampata& k = c.colonne[n - 1];
        const Celle celle{1, n, righe, n};
        s.impostacella(ImpostazioneCella::LarghezzaColonna, cm(k.larghezza), celle);
        stili(s, k.carattere, k.dimensione, k.grassetto, k.sottolineato, k.corsivo, celle);
        s.impostacella(ImpostazioneCella::ColoreTesto, static_cast<double>(k.coloretesto), celle);
        s.impostacella(ImpostazioneCella::Allineamento, static_cast<double>(k.allineamento), celle);
        s.impostacella(ImpostazioneCella::ColoreSfondo, static_cast<double>(k.coloresfondo), celle);
    }
    for (int r = 1; r <= righe; ++r)
        for (int n = 1; n <= colonne; ++n)
            s.impostacella(ImpostazioneCella::Testo, c.righe[r - 1].value(n - 1), Celle{r, n});
    s.chiuditabella();
}

// The thickness is in millimetres while the ends are in centimetres. disegnalinea stores the pen
// as it is at the time of the call, so the pen must be set first.
void disegna(Superficie& s, const LineaStampata& l) {
    s.impostapenna(l.colore, mm(l.spessore));
    s.disegnalinea(cm(l.x1), cm(l.y1), cm(l.x2), cm(l.y2));
}

// The words keep half a point off a line: the thinnest has no width of its own.
constexpr double mezzalinea = 10.0; // twips
// Under the top of a net-to-pay box of no height of its own, centimetres.
constexpr double passodicitura = 0.5;

// Twips as the layouts' tenths of a centimetre, rounded up or down.
double decimiineccesso(double twips) {
    // The small allowance absorbs the error of the division: 30.0000001 tenths give 3.0, not 3.1.
    // Rounding up serves places that must lie under something, rounding down those that must end
    // over it.
    return std::ceil(twips / twipscentimetro * 10.0 - 1e-6) / 10.0;
}
double decimiindifetto(double twips) {
    return std::floor(twips / twipscentimetro * 10.0 + 1e-6) / 10.0;
}

// What the objects print, composed as a page of their own: a table that would run past the
// paper's bottom goes on to a page of its own, on the print as here.
std::vector<QRectF> ingombripagina(Superficie& s, const std::vector<OggettoStampato>& oggetti) {
    preparasuperficiemodulo(s, QString());
    for (const OggettoStampato& oggetto : oggetti)
        std::visit([&s](const auto& o) { disegna(s, o); }, oggetto);
    std::vector<QRectF> occupati;
    Ingombri ingombri(s.documento());
    for (const ElementoPagina& elemento : s.documento().pagine.front().elementi) {
        QRectF r = ingombri(elemento);
        // A level or upright line of no thickness has a rectangle without height or width, which
        // would count as empty below and block nothing; the padding makes it 20 twips thick.
        if (std::holds_alternative<LineaPagina>(elemento))
            r.adjust(-mezzalinea, -mezzalinea, mezzalinea, mezzalinea);
        if (!r.isEmpty()) occupati.push_back(r);
    }
    s.abbandonadocumento();
    return occupati;
}

// The notation's box and where its words stand on the page.
struct Dicitura {
    RiquadroStampato riquadro;
    std::vector<QRectF> testi;
};

// Where the notation of the net to pay goes: from primo (centimetres) its first place where it
// is whole on the paper and none of its words lies over anything the page prints; the places
// are those of the layouts, tenths of a centimetre.
std::optional<Dicitura> collocadicitura(Superficie& s, const RiquadroStampato& netto, double primo,
                                        const std::vector<QRectF>& occupati) {
    constexpr double larghezza = 12.0;
    RiquadroStampato d = netto;
    const double fine = netto.x + netto.larghezza;
    // A box from 15 to 19 cm puts the notation from 7 to 19, aligned right. One from 2 to 7 cm has
    // no 12 cm to the left of its end, so the notation starts at 2 and is aligned left.
    const bool adestra = fine >= larghezza;
    d.x = adestra ? fine - larghezza : netto.x;
    d.altezza = 0.0;
    d.grassetto = d.sottolineato = d.corsivo = false;
    d.bordo = BordoTabella::Nessuno;
    d.allineamento = adestra ? AltoDestra : AltoSinistra;
    d.immagine = QImage();
    d.testo = diciturascissione;
    d.nettoapagare = false;

    // Composed once at the paper's top, with a background that shows its cell (it prints
    // without one); a box lays its text out alike wherever it stands.
    preparasuperficiemodulo(s, QString());
    const Documento& documento = s.documento();
    // Narrowed where the paper ends: starting at 11 cm on a 21 cm sheet, 10 cm are left.
    d.larghezza = std::min(larghezza, documento.larghezzacarta / twipscentimetro - d.x);
    d.y = 0.0;
    d.coloresfondo = colorenero;
    disegna(s, d);
    d.coloresfondo.reset();
    Ingombri ingombri(documento);
    std::vector<QRectF> testi;
    QRectF cella;
    // With the box at 0, the rectangles found here are offsets from its top and need just a
    // vertical shift for any other place.
    for (const ElementoPagina& elemento : documento.pagine.front().elementi) {
        if (const auto* c = std::get_if<RiquadroPagina>(&elemento))
            cella = QRectF(c->x, c->y, c->larghezza, c->altezza);
        else if (std::holds_alternative<TestoPagina>(elemento))
            testi.push_back(ingombri(elemento));
    }
    // Copied out because documento refers to the surface's own document, which abbandonadocumento
    // empties, and prova runs after that.
    const double altezzacarta = documento.altezzacarta;
    // The horizontal place is the same for each try, so it is judged once. No text at all also
    // counts as not fitting, which keeps testi.front() valid further down.
    const bool dentro =
        !testi.empty() && std::all_of(testi.begin(), testi.end(), [&](const QRectF& t) {
            return t.left() >= 0 && t.right() <= documento.larghezzacarta;
        });
    s.abbandonadocumento();
    if (!dentro) return std::nullopt;

    // Tries one height, in centimetres from the paper's top, and gives the placed box or nothing.
    // The shift goes through the same text form that drawing uses, so both round alike. The whole
    // cell must stay on the paper, but only the words must keep clear of other things.
    const auto prova = [&](double y) -> std::optional<Dicitura> {
        const double dy = twipsdimisura(cm(y));
        if (y < 0 || cella.bottom() + dy > altezzacarta) return std::nullopt;
        Dicitura posta{d, {}};
        posta.riquadro.y = y;
        for (const QRectF& t : testi) {
            const QRectF r = t.translated(0, dy);
            if (std::any_of(occupati.begin(), occupati.end(),
                            [&r](const QRectF& o) { return r.intersects(o); }))
                return std::nullopt;
            posta.testi.push_back(r);
        }
        return posta;
    };
    if (auto posta = prova(primo)) return posta;
    // The free places run between the things the page prints and the paper's top and foot, so
    // the nearest to the first one starts right under one of them or ends right over one,
    // whatever stands in between; at the same distance, under rather than over. Its words
    // from the top of its box; tenths of a centimetre.
    double alto = testi.front().top(), basso = testi.front().bottom();
    for (const QRectF& t : testi) {
        alto = std::min(alto, t.top());
        basso = std::max(basso, t.bottom());
    }
    const auto decimi = [](double cm) { return static_cast<int>(std::lround(cm * 10.0)); };
    std::vector<int> posti{0, decimi(decimiindifetto(altezzacarta - cella.bottom()))};
    // In centimetres: words from 0.08 to 0.45 in their box and a thing from 10.00 to 10.23 give
    // 10.15, rounded up to 10.2, under it, and 9.55, rounded down to 9.5, over it. A negative
    // place is refused by prova.
    for (const QRectF& o : occupati) {
        posti.push_back(decimi(decimiineccesso(o.bottom() - alto)));
        posti.push_back(decimi(decimiindifetto(o.top() - basso)));
    }
    const int daprimo = decimi(primo);
    // With a first place at 100 tenths, 105 and 95 are equally far and 105 comes first. Two places
    // tie completely only when they are the same number, so duplicates end up side by side, as
    // std::unique needs.
    std::sort(posti.begin(), posti.end(), [daprimo](int a, int b) {
        const int da = std::abs(a - daprimo), db = std::abs(b - daprimo);
        return da != db ? da < db : a > b;
    });
    posti.erase(std::unique(posti.begin(), posti.end()), posti.end());
    for (const int y : posti)
        if (auto posta = prova(y / 10.0)) return posta;
    return std::nullopt;
}

} // namespace

bool tipodocumentonoto(const QString& tipo) {
    return tipo == QLatin1String("fv") || tipo == QLatin1String("nc") ||
           tipo == QLatin1String("fp") || tipo == QLatin1String("bv");
}

QString nomestampadocumento(const ContestoCodici& c) {
    QString nome = nometipodocumento(c.tipodocumento);
    if (!c.numerodocumento.trimmed().isEmpty())
        nome += QStringLiteral(" n. ") + c.numerodocumento.trimmed();
    // A date of slashes and blanks alone counts as no date. The test works on a copy because
    // remove() changes the string it is called on.
    if (!QString(c.datadocumento).remove(QLatin1Char('/')).trimmed().isEmpty())
        nome += QStringLiteral(" del ") + c.datadocumento.trimmed();
    return nome;
}

void preparadocumento(ContestoCodici& c, const RecXx& xx) {
    // Invoices and credit notes of the separate series are "2" and four digits; the series is
    // the document's own mark, so a main-series number from 20000 up keeps its first digit.
    const auto numerofattura = [&xx](const QString& numero) {
        // With sezionale at 1, "20012" prints as "0012"; otherwise it stays "20012". A number
        // shorter than the cut is taken whole.
        const QString cinque = numero.right(5);
        return xx.sezionale == 1 ? cinque.right(4) : cinque;
    };
    QString data;
    if (c.tipodocumento == QLatin1String("fv")) {
        c.numerodocumento = numerofattura(xx.numero_fattura);
        data = xx.data_fattura;
    } else if (c.tipodocumento == QLatin1String("nc")) {
        c.numerodocumento = numerofattura(xx.numero_nota_credito);
        data = xx.data_nota_credito;
    } else if (c.tipodocumento == QLatin1String("fp")) {
        c.numerodocumento = xx.numero_proforma;
        data = xx.data_proforma;
    } else if (c.tipodocumento == QLatin1String("bv")) {
        c.numerodocumento = xx.numero_bv;
        data = xx.data_bv;
    }
    c.datadocumento = dataconbarre(dataggmmaaaa(data));

    // All slots are emptied first, since riga writes just those in use and a context filled for
    // another document would keep its old amounts.
    c.codiciiva.fill(QString());
    c.descrizioniiva.fill(QString());
    c.aliquoteiva.fill(0.0);
    c.imponibiliiva.fill(0.0);
    c.importiiva.fill(0.0);
    // The code and amounts are stored even when civa has no such code; rate and description then
    // stay at the 0 and empty text set above.
    const auto riga = [&c](int n, double imponibile, double iva, const QString& codice) {
        c.imponibiliiva[n] = imponibile;
        c.importiiva[n] = iva;
        c.codiciiva[n] = codice;
        statoarchivio = leggirecord(hciva, 1, vmx::ModeEqual, codice, letturaciva);
        if (statoarchivio == 0) {
            c.aliquoteiva[n] = letturaciva.aliquota;
            c.descrizioniiva[n] = letturaciva.descrizione;
        }
    };
    // Slot 1 is filled even at zero, the others only when their taxable amount is not zero. The
    // slots are fixed: without a second amount, the third still goes to 3 and 2 stays blank.
    riga(1, xx.imponibile0, xx.iva0, xx.codice_iva0);
    if (xx.imponibile1 != 0.0) riga(2, xx.imponibile1, xx.iva1, xx.codice_iva1);
    if (xx.importo_cassa2 != 0.0) riga(3, xx.importo_cassa2, xx.iva2, xx.codice_iva2);
    if (xx.importo_cassa3 != 0.0) riga(4, xx.importo_cassa3, xx.iva3, xx.codice_iva3);
    // A VAT code not found does not fail the preparation, so the status left by the lookups is
    // cleared for whoever tests it next.
    statoarchivio = 0;

    // The totals come from the four slots, not from a total in the record, so they agree with the
    // summary; the sums run in Importo rather than in double.
    Importo imponibile, iva;
    for (int n = 1; n <= 4; ++n) {
        imponibile += Importo::dadouble(c.imponibiliiva[n]);
        iva += Importo::dadouble(c.importiiva[n]);
    }
    c.totaleimponibile = imponibile.adouble();
    c.totaleiva = iva.adouble();
}

int righedocumento(const RecXx& xx) {
    for (int i = static_cast<int>(xx.righe_descrizione.size()) - 1; i >= 1; --i)
        if (!xx.righe_descrizione[i].isEmpty() || xx.righe_importo[i] != 0.0) return i;
    return 0;
}

std::vector<PaginaStampata> impaginamodulo(const ModuloCaricato& modulo, ContestoCodici& c) {
    std::vector<PaginaStampata> pagine;
    const int righe = modulo.corpo.righe;
    if (righe <= 0) return pagine;
    const int linee = righedocumento(letturaxx);
    // Rounded up: 45 lines at 20 rows give (45 + 19) / 20 = 3 pages. A document without lines
    // still gets one.
    const int numeropagine = std::max(1, (linee + righe - 1) / righe);
    Impaginatore impaginatore(modulo, c);
    // Picks fields by type, 1 for boxes and 2 for lines, and by section, 1 for the head and 2 for
    // the tail, keeping the layout's order. The pointers hold as long as modulo.campi is not
    // changed.
    const auto campi = [&modulo](int16_t tipo, int16_t sezione) {
        std::vector<const RecModulo2c*> scelti;
        for (const RecModulo2c& campo : modulo.campi)
            if (campo.tipo == tipo && campo.sezione == sezione) scelti.push_back(&campo);
        return scelti;
    };
    const auto riquadritesta = campi(1, 1), lineetesta = campi(2, 1);
    const auto riquadricoda = campi(1, 2), lineecoda = campi(2, 2);

    c.rigacorrente = 0;
    for (int p = 1; p <= numeropagine; ++p) {
        c.paginacorrente = p;
        auto& oggetti = pagine.emplace_back().oggetti;
        // Boxes, then body, then lines: the order decides what is drawn over what and which border
        // an unknown border text repeats.
        for (const RecModulo2c* campo : riquadritesta)
            oggetti.emplace_back(impaginatore.riquadro(*campo));
        oggetti.emplace_back(impaginatore.corpo());
        for (const RecModulo2c* campo : lineetesta)
            oggetti.emplace_back(Impaginatore::linea(*campo));
    }
    // The tail is resolved after the last body, so its codes see the last page and row. At least
    // one page was made, so back() is valid.
    auto& ultima = pagine.back().oggetti;
    for (const RecModulo2c* campo : riquadricoda)
        ultima.emplace_back(impaginatore.riquadro(*campo));
    for (const RecModulo2c* campo : lineecoda)
        ultima.emplace_back(Impaginatore::linea(*campo));
    // A layout without a net to pay carries the notation once, on the last page.
    const bool senzanetto =
        std::none_of(modulo.campi.begin(), modulo.campi.end(), [](const RecModulo2c& campo) {
            // Must agree with how riquadro sets nettoapagare and with the sections laid out above;
            // otherwise the last page could get one notation too many or none.
            return campo.tipo == 1 && (campo.sezione == 1 || campo.sezione == 2) &&
                   campo.contenuto == 1 && campo.codice == camponettoapagare;
        });
    // Run once the pages are complete, tail included, because the notation must avoid all they
    // print. A net to pay in the head brings one on every page.
    if (letturaxx.split_payment == 1)
        for (PaginaStampata& pagina : pagine)
            pagina.dicituresenzaposto =
                aggiungidicitura(pagina, senzanetto && &pagina == &pagine.back());
    return pagine;
}

// Margins and orientation come before iniziadocumento, which fixes them for the document it opens.
// aggiungidicitura measures through this same function, so that its places hold on the print.
void preparasuperficiemodulo(Superficie& s, const QString& titolo) {
    s.impostamargini(Margine::Sinistro, marginesinistro);
    s.impostamargini(Margine::Alto, marginealto);
    s.impostaorientamento(letturaparam.pg_orientamento);
    s.iniziadocumento(titolo);
    s.impostacarattere(caratterestampa, dimensionecarattere);
}

// Works in two rounds: it gathers the net-to-pay boxes with a starting height for each, then looks
// for a place for each in turn. The page's own list is extended at the end, so the notations are
// drawn over the rest.
int aggiungidicitura(PaginaStampata& pagina, bool senzanetto) {
    std::vector<RiquadroStampato> netti;
    for (const OggettoStampato& o : pagina.oggetti)
        if (const auto* r = std::get_if<RiquadroStampato>(&o); r && r->nettoapagare)
            netti.push_back(*r);
    if (netti.empty() && !senzanetto) return 0;
    Superficie misura;
    std::vector<QRectF> occupati = ingombripagina(misura, pagina.oggetti);
    std::vector<double> primi;
    // A box at 20.0 of height 0.8 starts the search at 20.8; with no height of its own, at 20.5.
    for (const RiquadroStampato& netto : netti)
        primi.push_back(netto.y + (netto.altezza > 0.0 ? netto.altezza : passodicitura));
    if (netti.empty()) {
        // As the standard layout has it: its right end 1.5 cm from the paper's, in the print font,
        // under all the page prints.
        RiquadroStampato r;
        preparasuperficiemodulo(misura, QString());
        r.larghezza = 1.5;
        const double carta = misura.documento().larghezzacarta / twipscentimetro;
        // On a 21 cm sheet the right end is 21 - 1.5 = 19.5 and, less the width, x is 18.
        // collocadicitura then makes the notation end at 19.5.
        r.x = std::round((carta - r.larghezza) * 10.0) / 10.0 - r.larghezza;
        misura.abbandonadocumento();
        r.carattere = caratterestampa;
        r.dimensione = QString::number(dimensionecarattere);
        double fondo = 0.0;
        for (const QRectF& o : occupati)
            fondo = std::max(fondo, o.bottom());
        netti.push_back(r);
        primi.push_back(decimiineccesso(fondo));
    }
    std::vector<RiquadroStampato> diciture;
    int senzaposto = 0;
    for (size_t n = 0; n < netti.size(); ++n) {
        std::optional<Dicitura> d = collocadicitura(misura, netti[n], primi[n], occupati);
        // One notation without room does not stop the others; it is counted for the caller and
        // left out of the page.
        if (!d) {
            ++senzaposto;
            continue;
        }
        // The words just placed become an obstacle, so two nets close together do not get their
        // notations one over the other.
        occupati.insert(occupati.end(), d->testi.begin(), d->testi.end());
        diciture.push_back(std::move(d->riquadro));
    }
    for (RiquadroStampato& d : diciture)
        pagina.oggetti.emplace_back(std::move(d));
    return senzaposto;
}

void disegnamodulo(Superficie& superficie, const std::vector<PaginaStampata>& pagine) {
    for (size_t p = 0; p < pagine.size(); ++p) {
        if (p > 0) superficie.nuovapagina();
        for (const OggettoStampato& oggetto : pagine[p].oggetti)
            std::visit([&superficie](const auto& o) { disegna(superficie, o); }, oggetto);
    }
}

// Another text keeps the cell's own alignment, top left.
int allineamentomodulo(const QString& testo, bool giustificato) {
    if (testo == QLatin1String("Destra")) return AltoDestra;
    if (testo == QLatin1String("Centro")) return AltoCentro;
    // Both calls that lay out boxes and columns leave giustificato false, so "Giustif." prints top
    // left there.
    if (giustificato && testo == QLatin1String("Giustif.")) return Giustificato;
    return AltoSinistra;
}

int allineamentoimmaginemodulo(const QString& testo) {
    if (testo == QLatin1String("Destra")) return ImmagineDestra;
    if (testo == QLatin1String("Centro")) return ImmagineCentro;
    return ImmagineSinistra;
}

ColonnaStampata colonnadelcorpo(const RecModulo2r& r) {
    ColonnaStampata c;
    c.larghezza = r.larghezza;
    c.carattere = r.carattere;
    c.dimensione = r.dimensione;
    c.grassetto = r.grassetto == 1;
    c.sottolineato = r.sottolineato == 1;
    c.corsivo = r.corsivo == 1;
    c.coloretesto = coloremodulo(r.colore_carattere);
    c.coloresfondo = coloremodulo(r.colore_sfondo);
    return c;
}

RiquadroStampato riquadrodelcampo(const RecModulo2c& campo) {
    RiquadroStampato r;
    r.x = campo.posizione_x;
    r.y = campo.posizione_y;
    r.larghezza = campo.larghezza;
    r.altezza = campo.altezza;
    r.carattere = campo.carattere;
    r.dimensione = campo.dimensione;
    r.grassetto = campo.grassetto == 1;
    r.sottolineato = campo.sottolineato == 1;
    r.corsivo = campo.corsivo == 1;
    r.coloretesto = coloremodulo(campo.colore_carattere);
    r.colorebordo = coloremodulo(campo.colore_bordo);
    // A layout box thus has a background value and is painted; the notation's box is the one that
    // goes without.
    r.coloresfondo = coloremodulo(campo.colore_sfondo);
    return r;
}

/*
 * Loads, edits, previews and saves print layouts. A layout is held in an ImmagineModulo, whose
 * field places and columns are numbered from 1: caricamodulo fills it from three archives, the
 * panel and canvas functions change it, and registramodulo writes it back in one transaction.
 * anteprimamodulo turns it into a printable page, which also serves to test whether the
 * split-payment caption finds room. Records hold centimetres and canvas rectangles hold twips, so
 * values are converted between the two. The archive functions share the read buffers and
 * statoarchivio, and close what they opened before returning.
 */
#include "printing/designer.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/errori.h"
#include "common/messaggio.h"
#include "common/money.h"
#include "common/rec_installazione.h"
#include "common/shared.h"
#include "printing/misure.h"
#include "printing/moduli.h"
#include "printing/stampamodulo.h"

#include <QApplication>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Fixed point with four decimals, then one decimal with halves up.
double unadecimale(double valore) {
    // The first rounding removes noise left by earlier arithmetic: 2.24999999 becomes 2.25 and
    // then 2.3, where a single step would give 2.2.
    const double quattro = std::round(valore * 10000.0) / 10000.0;
    // floor after adding a half sends halves up for negative values too: -0.25 gives -0.2.
    return std::floor(quattro * 10.0 + 0.5) / 10.0;
}

// The room of a field stored without a height, by its font size.
double altezzapredefinita(const QString& dimensione) {
    // A size that is not a whole number reads as 0 and takes the smallest height, 0.4. Sizes 10 to
    // 12 fall through to 0.5.
    const int d = dimensione.trimmed().toInt();
    if (d <= 9) return 0.4;
    if (d >= 13 && d <= 15) return 0.6;
    if (d > 15) return 0.8;
    return 0.5;
}

// Only a file of the layout-pictures folder, by its own name.
QImage leggiimmagine(const QString& nome) {
    // Cuts at the last slash and then at the last backslash, so a stored path of either style
    // comes down to its file name: "C:\foto\logo.png" gives "logo.png".
    const QString base = nome.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
    if (base.isEmpty() || base == QLatin1String(".") || base == QLatin1String("..")) return {};
    const QString percorso = cartelladati + QStringLiteral("ImmaginiModuli/") + base;
    QImage letta;
    // A missing or unreadable file leaves the image null, which anteprimamodulo answers by reusing
    // the last picture read.
    if (QFileInfo(percorso).isFile()) letta.load(percorso);
    return letta;
}

// The filler of a code: "*" as many as its longest value; nothing for a number outside the
// table.
std::optional<QString> riempitivo(const QString& codice, const ElencoCodici& codici) {
    bool ok = false;
    const double numero = codice.mid(1, 3).toDouble(&ok);
    const long n = ok ? std::lround(numero) : -1;
    if (n < 0 || n > 300) return std::nullopt;
    // Code "[014]" has length 5 and gives "*****". A number within range that the list lacks has
    // length 0 and gives an empty text.
    return QString(codici.lunghezzecodici[n], QLatin1Char('*'));
}

// Each write of a save, through the test hook.
int16_t scrivi(int32_t handle, const QString& chiave, const auto& record) {
    // A nonzero status from the hook is returned as the outcome of the write, which is then not
    // made; zero lets the write go on.
    if (registrazionetest::guasto)
        if (const int16_t stato = registrazionetest::guasto(chiave)) return stato;
    return scrivirecord(handle, chiave, record, vmx::PutInsertOrReplace);
}

} // namespace

// The result has one decimal, so a canvas position stored through here snaps to the millimetre.
double cmvisualizzati(double twips) {
    return unadecimale(twips / twipscentimetro);
}

QString testocm(double centimetri) {
    return QString::number(centimetri, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(','));
}

double leggicm(const QString& testo) {
    QString t = testo.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

// Resets the stored values but leaves the inuso marks as they are.
void azzeratabelle(ImmagineModulo& immagine) {
    for (CampoDisegno& c : immagine.campi)
        c.valori = RecModulo2c{};
    for (ColonnaDisegno& c : immagine.colonne)
        c.valori = RecModulo2r{};
}

// Looks only after the given place, without wrapping round to earlier ones. 0 can mean "none"
// because places start at 1.
int postolibero(const ImmagineModulo& immagine, int dopo) {
    for (int n = dopo + 1; n <= postimassimi; ++n)
        if (!immagine.campi[n].inuso) return n;
    return 0;
}

Rettangolo posizionenuovocampo(const Rettangolo& ultima, const Rettangolo* riferimento,
                               const OpzioniInserimento& o) {
    // The starting point is the last field's column and size at the top of the page; without a
    // reference field this is the answer.
    Rettangolo r{ultima.x, 0.0, ultima.larghezza, ultima.altezza};
    if (!riferimento) return r;
    const Rettangolo& f = *riferimento;
    // The size is settled before the position because the two fit tests below use it.
    if (o.stessedimensioni) {
        r.altezza = f.altezza;
        r.larghezza = f.larghezza;
    }
    if (o.adestra && f.x + f.larghezza + r.larghezza < 11901) {
        r.y = f.y;
        r.x = f.x + f.larghezza;
    }
    // Tested after the right-hand option, so when both are asked for and both fit, the place below
    // wins.
    if (o.sotto && f.y + f.altezza + r.altezza < altezzapagina) {
        r.x = f.x;
        r.y = f.y + f.altezza;
    }
    if (o.testoecodice && !o.stessedimensioni) r.altezza = 567;
    return r;
}

Rettangolo posizionesecondocampo(const Rettangolo& primo) {
    // The second field sits inside the first, 56.7 in from each side (113.4 is twice that). In a
    // first field 567 high, it starts 283.5 down and is 283.5 high, filling the lower half. The
    // height does not go under 170.
    return {primo.x + 56.7, primo.y + 283.5, primo.larghezza - 113.4,
            std::max(170.0, primo.altezza / 2.0)};
}

// Like the other correggi functions, changes the value in place and returns true just when it did.
bool correggirighe(double& righe) {
    if (righe != 0) return false;
    righe = 1;
    return true;
}

bool correggicolonne(double& colonne) {
    if (colonne == 0)
        colonne = 1;
    else if (colonne > colonnedisegnabili)
        colonne = colonnedisegnabili;
    else
        return false;
    return true;
}

bool correggicorpox(double& x) {
    // A value past the limit goes back to 0 instead of stopping at the limit: 18 stays, 18.1
    // becomes 0.
    if (x <= 18) return false;
    x = 0;
    return true;
}

bool correggicorpoy(double& y) {
    if (y <= 28) return false;
    y = 0;
    return true;
}

double larghezzacolonne(double x, int colonne) {
    if (colonne <= 0) return 0.0;
    // Shares what is left of 20.8 cm equally. With x = 0.8 and four columns each gets 5.0; with x
    // = 0 and three, 6.93 becomes 6.9, so the columns together may not fill the width exactly.
    return unadecimale((20.8 - x) / colonne);
}

// Rebuilds the body from the panel: the first n columns lose their own settings and take the
// panel's with an equal width. Columns beyond n keep their values but are no longer in use.
std::vector<Rettangolo> disponicorpo(ImmagineModulo& immagine, const RecModulo2r& pannello) {
    for (int c = 1; c <= colonnemassime; ++c)
        immagine.colonne[c].inuso = false;
    // The count is kept as a double; it is rounded to a whole number and held within what the
    // canvas can draw before it serves as an index.
    const int n =
        std::clamp(static_cast<int>(std::nearbyint(immagine.corpo.colonne)), 0, colonnedisegnabili);
    const double w = larghezzacolonne(immagine.corpo.x, n);
    for (int c = 1; c <= n; ++c) {
        ColonnaDisegno& colonna = immagine.colonne[c];
        colonna.inuso = true;
        colonna.valori = pannello;
        // Must follow the copy, which brings the panel's own width with it.
        colonna.valori.larghezza = w;
    }
    return etichettecolonne(immagine);
}

std::vector<Rettangolo> etichettecolonne(const ImmagineModulo& immagine) {
    std::vector<Rettangolo> etichette;
    double x = immagine.corpo.x * twipscentimetro;
    // Stops at the first column not in use, so the columns in use must be contiguous from 1. With
    // the body at 1 cm and widths of 5 and 4 cm, the labels start at 1 and 6 cm, in twips.
    for (int c = 1; c <= colonnedisegnabili && immagine.colonne[c].inuso; ++c) {
        const double l = immagine.colonne[c].valori.larghezza * twipscentimetro;
        etichette.push_back({x, immagine.corpo.y * twipscentimetro, l, 283});
        x += l;
    }
    return etichette;
}

QStringList elencamoduli() {
    QStringList nomi;
    aprimodulo2();
    QString chiave;
    statoarchivio = leggirecord(hmodulo2, 0, vmx::ModeNext, QString(), letturamodulo2, &chiave);
    // Any nonzero status ends the walk, whether the archive is finished or a read failed.
    while (statoarchivio == 0) {
        nomi << chiave;
        statoarchivio = leggirecord(hmodulo2, 0, vmx::ModeNext, QString(), letturamodulo2, &chiave);
    }
    chiudimodulo2();
    return nomi;
}

bool caricamodulo(const QString& nome, ImmagineModulo& immagine) {
    if (nome.isEmpty()) return false;
    aprimodulo2();
    const QString chiave = chiavemodulo(nome);
    statoarchivio = leggirecord(hmodulo2, 0, vmx::ModeEqual, chiave, letturamodulo2);
    if (statoarchivio != 0) {
        chiudimodulo2();
        return false;
    }
    // The caller's layout is replaced only once the header record has been found; a failed load
    // leaves it as it was.
    immagine = ImmagineModulo{};
    const RecModulo2 h = letturamodulo2;
    immagine.corpo = {static_cast<double>(h.righe),
                      static_cast<double>(h.colonne),
                      h.posizione_x,
                      h.posizione_y,
                      h.bordi,
                      coloremodulo(h.colore_bordi)};
    for (int n = 1; n <= campimassimi; ++n) {
        statoarchivio = leggirecord(hmodulo2c, 0, vmx::ModeEqual, chiavecampomodulo(chiave, n),
                                    letturamodulo2c);
        // A place above the canvas's last has no label; the designer never writes one.
        if (statoarchivio != 0 || letturamodulo2c.tipo != 1 || n > postimassimi) continue;
        // The corrections are made on a copy, leaving the shared read buffer alone.
        RecModulo2c c = letturamodulo2c;
        for (double* k : {&c.colore_carattere, &c.colore_bordo, &c.colore_sfondo, &c.linea_colore})
            *k = coloremodulo(*k);
        if (c.altezza == 0) c.altezza = altezzapredefinita(c.dimensione);
        immagine.campi[n] = {true, c};
    }
    for (int n = 1; n <= colonnemassime; ++n) {
        statoarchivio = leggirecord(hmodulo2r, 0, vmx::ModeEqual, chiavecolonnamodulo(chiave, n),
                                    letturamodulo2r);
        if (statoarchivio != 0) continue;
        RecModulo2r r = letturamodulo2r;
        r.colore_carattere = coloremodulo(r.colore_carattere);
        r.colore_sfondo = coloremodulo(r.colore_sfondo);
        // Columns beyond those the canvas draws are loaded but not marked in use. Their values
        // still matter: the preview and the save go by the body's column count, not by this mark.
        immagine.colonne[n] = {n <= colonnedisegnabili, r};
    }
    // A field or column that is not there is normal, so its status must not stay behind as an
    // error.
    statoarchivio = 0;
    chiudimodulo2();
    return true;
}

bool postoperladicitura(const ImmagineModulo& immagine) {
    ElencoCodici codici;
    caricacodici(codici);
    QImage tenuta;
    // Tries the caption on a throwaway page whose codes are filled to their longest values, so
    // that the room is judged against the widest texts. The layout itself is not changed.
    PaginaStampata pagina = anteprimamodulo(immagine, codici, true, tenuta);
    return aggiungidicitura(pagina, true) == 0;
}

EsitoRegistrazione registramodulo(const QString& nome, const ImmagineModulo& immagine) {
    if (nome.isEmpty()) {
        QApplication::beep();
        messaggio(QStringLiteral("Non è stato inserito il nome del modulo"), 48, titoloprogramma);
        return EsitoRegistrazione::NomeVuoto;
    }
    // Both questions come before the transaction begins, so a refusal leaves the archives
    // untouched.
    if (!postoperladicitura(immagine) &&
        messaggio(QStringLiteral("Nel modulo non c'è posto per la dicitura \"") +
                      diciturascissione +
                      QStringLiteral("\" senza coprire altri campi: i "
                                     "documenti con scissione dei pagamenti non potranno essere "
                                     "stampati con questo modulo. Registrare comunque il modulo?"),
                  292, titoloprogramma) != RispostaSi)
        return EsitoRegistrazione::Rinunciato;
    aprimodulo2();
    const QString chiave = chiavemodulo(nome);
    const bool esiste = leggirecord(hmodulo2, 0, vmx::ModeEqual, chiave, letturamodulo2) == 0;
    if (esiste && messaggio(QStringLiteral("Il modulo risulta già registrato. Vuoi sovrascrivere?"),
                            292, titoloprogramma) != RispostaSi) {
        chiudimodulo2();
        return EsitoRegistrazione::Rinunciato;
    }

    RecModulo2 h;
    h.righe = static_cast<int16_t>(std::nearbyint(immagine.corpo.righe));
    h.colonne = static_cast<int16_t>(std::nearbyint(immagine.corpo.colonne));
    h.posizione_x = immagine.corpo.x;
    h.posizione_y = immagine.corpo.y;
    h.bordi = immagine.corpo.bordi;
    h.colore_bordi = immagine.corpo.colore;

    // All the records of the layout are replaced together, or none is.
    bool riuscito = false;
    {
        // The enclosing block ends the transaction object's life before chiudimodulo2 closes the
        // archives.
        vmx::Transaction transazione(hmodulo2);
        statoarchivio = transazione.status();
        // Runs after a step whether it went well or not: erroriarchivio is given the chance to
        // report, and statoarchivio then decides.
        const auto fallito = [](int16_t archivio, int16_t posizione) {
            erroriarchivio(OpRegistrazione, archivio, posizione);
            return statoarchivio != 0;
        };
        // As a lambda, it lets a failed step return at once, without reaching the commit.
        const auto registra = [&]() {
            if (fallito(ArchivioModuli, 3101)) return false;
            statoarchivio = scrivi(hmodulo2, chiave, h);
            if (fallito(ArchivioModuli, 3101)) return false;
            // Old records are removed up to the maximum, or a layout cut from ten fields to seven
            // would keep fields 8 to 10. The status of these deletions is not looked at, since
            // many of the keys may not exist.
            for (int n = 1; n <= campimassimi; ++n)
                cancellarecord(hmodulo2c, chiavecampomodulo(chiave, n));
            for (int n = 1; n <= colonnemassime; ++n)
                cancellarecord(hmodulo2r, chiavecolonnamodulo(chiave, n));
            int contatore = 0;
            for (int i = 1; i <= campimassimi; ++i) {
                if (!immagine.campi[i].inuso) continue;
                RecModulo2c c = immagine.campi[i].valori;
                // Fields are renumbered without gaps: places 2, 5 and 9 are stored as 1, 2 and 3.
                // After a reload a field may therefore sit at another place than before the save.
                c.numero = static_cast<int16_t>(++contatore);
                statoarchivio = scrivi(hmodulo2c, chiavecampomodulo(chiave, contatore), c);
                if (fallito(ArchivioCampiModulo, 3102)) return false;
            }
            // Written by the body's column count, whatever the inuso marks say.
            for (int c = 1; c <= std::clamp<int>(h.colonne, 0, colonnemassime); ++c) {
                statoarchivio =
                    scrivi(hmodulo2r, chiavecolonnamodulo(chiave, c), immagine.colonne[c].valori);
                if (fallito(ArchivioColonneModulo, 3102)) return false;
            }
            statoarchivio = transazione.commit();
            return !fallito(ArchivioModuli, 3101);
        };
        riuscito = registra();
    }
    chiudimodulo2();
    if (!riuscito) return EsitoRegistrazione::Fallito;
    return esiste ? EsitoRegistrazione::Registrato : EsitoRegistrazione::RegistratoNuovo;
}

bool eliminamodulo(const QString& nome) {
    if (nome.isEmpty()) return false;
    if (messaggio(QStringLiteral("Conferma cancellazione del modulo selezionato"), 292,
                  QStringLiteral("Tarvo")) != RispostaSi ||
        messaggio(QStringLiteral("Riconferma cancellazione"), 292, QStringLiteral("Tarvo")) !=
            RispostaSi)
        return false;
    aprimodulo2();
    const QString chiave = chiavemodulo(nome);
    {
        vmx::Transaction transazione(hmodulo2);
        statoarchivio = transazione.status();
        // A form holds fewer fields and columns than the most it may: those not there are not
        // a failure.
        const auto cancella = [](int32_t archivio, const QString& chiavearchivio) {
            // After a first failure the remaining deletions are skipped, so statoarchivio keeps
            // that error and the commit below is not attempted.
            if (statoarchivio != 0) return;
            statoarchivio = cancellarecord(archivio, chiavearchivio);
            if (statoarchivio == vmx::NotFound) statoarchivio = 0;
        };
        cancella(hmodulo2, chiave);
        for (int n = 1; n <= campimassimi; ++n)
            cancella(hmodulo2c, chiavecampomodulo(chiave, n));
        for (int n = 1; n <= colonnemassime; ++n)
            cancella(hmodulo2r, chiavecolonnamodulo(chiave, n));
        if (statoarchivio == 0) statoarchivio = transazione.commit();
        erroriarchivio(OpCancellazione, ArchivioModuli, 3101);
    }
    // The outcome is taken before the shared status is cleared.
    const bool eliminato = statoarchivio == 0;
    statoarchivio = 0;
    chiudimodulo2();
    return eliminato;
}

PaginaStampata anteprimamodulo(const ImmagineModulo& immagine, const ElencoCodici& codici,
                               bool riempi, QImage& immaginetenuta) {
    PaginaStampata pagina;
    // The border carries over: a field, or the body, whose border value is not recognised takes
    // the last one that was.
    BordoTabella bordo = BordoTabella::Nessuno;
    for (int i = 1; i <= campimassimi; ++i) {
        const RecModulo2c& f = immagine.campi[i].valori;
        // Goes by tipo and not by inuso, which is why liberacampo must clear tipo as well.
        if (f.tipo != 1) continue;
        RiquadroStampato r = riquadrodelcampo(f);
        if (const auto b = bordocampomodulo(f.bordi)) bordo = *b;
        r.bordo = bordo;
        r.allineamento = allineamentomodulo(f.allineamento);
        if (f.immagine == 1) {
            const QImage letta = leggiimmagine(f.file_immagine);
            // The last picture read is held by the caller, so it also lasts from one preview to
            // the next.
            if (!letta.isNull()) immaginetenuta = letta;
            r.immagine = immaginetenuta;
            r.allineamentoimmagine = allineamentoimmaginemodulo(f.allineamento);
        }
        if (f.contenuto == 2)
            r.testo = f.testo;
        else if (f.contenuto == 1)
            r.testo = riempi ? riempitivo(f.codice, codici).value_or(QString()) : f.codice;
        // Marks only a field that shows the code; a fixed text that happens to read "[100]" is not
        // marked.
        r.nettoapagare = f.contenuto == 1 && f.codice == camponettoapagare;
        pagina.oggetti.emplace_back(std::move(r));
    }

    const CorpoDisegno& k = immagine.corpo;
    CorpoStampato c;
    c.x = k.x;
    c.y = k.y;
    c.colorebordo = k.colore;
    if (const auto b = grigliacorpomodulo(k.bordi)) bordo = *b;
    c.bordo = bordo;
    const int colonne = std::clamp(static_cast<int>(std::nearbyint(k.colonne)), 0, colonnemassime);
    const int righe = std::max(0, static_cast<int>(std::nearbyint(k.righe)));
    c.righe.assign(righe, QStringList());
    for (int n = 1; n <= colonne; ++n) {
        const RecModulo2r& r = immagine.colonne[n].valori;
        ColonnaStampata s = colonnadelcorpo(r);
        s.allineamento = allineamentomodulo(r.allineamento, true);
        c.colonne.push_back(s);
        QString testo;
        if (r.contenuto == 2)
            testo = r.testo;
        else if (r.contenuto == 1)
            testo = riempi ? riempitivo(r.codice, codici).value_or(QString()) : r.codice;
        // Filled, the text repeats on each row; otherwise only the first row shows the code. The
        // empty texts are still added so that each row has one cell per column.
        for (int riga = 0; riga < righe; ++riga)
            c.righe[riga] << (riga == 0 || riempi ? testo : QString());
    }
    pagina.oggetti.emplace_back(std::move(c));
    return pagina;
}

void disegnaanteprima(Superficie& superficie, const QString& titolo, const PaginaStampata& pagina) {
    superficie.impostaanteprima(true);
    superficie.iniziadocumento(titolo);
    disegnamodulo(superficie, {pagina});
    superficie.chiudidocumento();
}

namespace {

// What a field and a body column take alike from the panel: width, font, colours, alignment
// and content.
template <typename R> void applicacomune(R& c, const PannelloProprieta& p) {
    c.larghezza = leggicm(p.larghezza);
    c.carattere = p.carattere;
    c.dimensione = p.dimensione;
    c.grassetto = p.grassetto;
    c.sottolineato = p.sottolineato;
    c.corsivo = p.corsivo;
    c.colore_carattere = p.colorecarattere;
    c.colore_sfondo = p.coloresfondo;
    c.allineamento = p.allineamento;
    // 1 means a code and 2 a fixed text, the values anteprimamodulo tells apart. The one not
    // chosen is emptied, so no stale content is saved.
    c.contenuto = p.codice ? 1 : 2;
    // The chosen list item ends with its code, so the last five characters are, for example,
    // "[001]".
    c.codice = p.codice ? p.voce.right(5) : QString();
    c.testo = p.codice ? QString() : p.testo;
}

} // namespace

void applicacampo(RecModulo2c& c, const PannelloProprieta& p) {
    // caricamodulo and anteprimamodulo pass over a field whose tipo is not 1.
    c.tipo = 1;
    // Another section number leaves the stored one unchanged.
    if (p.sezione == 1 || p.sezione == 2) c.sezione = static_cast<int16_t>(p.sezione);
    c.posizione_x = leggicm(p.x);
    c.posizione_y = leggicm(p.y);
    c.altezza = leggicm(p.altezza);
    applicacomune(c, p);
    c.colore_bordo = p.colorebordo;
    c.bordi = p.bordi;
    c.immagine = p.immagine ? 1 : 0;
    c.file_immagine = p.immagine ? p.fileimmagine : QString();
    c.linea_x1 = c.linea_x2 = c.linea_y1 = c.linea_y2 = c.linea_spessore = c.linea_colore = 0;
}

void applicacolonna(RecModulo2r& c, const PannelloProprieta& p) {
    applicacomune(c, p);
}

// The opposite of rettangolocampo, but with rounding: a rectangle taken through both comes back on
// a tenth of a centimetre.
void collocacampo(RecModulo2c& c, const Rettangolo& r) {
    c.posizione_x = cmvisualizzati(r.x);
    c.posizione_y = cmvisualizzati(r.y);
    c.larghezza = cmvisualizzati(r.larghezza);
    c.altezza = cmvisualizzati(r.altezza);
}

Rettangolo rettangolocampo(const RecModulo2c& c) {
    return {c.posizione_x * twipscentimetro, c.posizione_y * twipscentimetro,
            c.larghezza * twipscentimetro, c.altezza * twipscentimetro};
}

// Updates the record and the canvas rectangle together from one value in centimetres, so the two
// agree. The value is stored as given, without rounding.
void impostamisura(RecModulo2c& c, Rettangolo& r, MisuraCampo misura, double v) {
    switch (misura) {
    case MisuraCampo::X:
        c.posizione_x = v, r.x = v * twipscentimetro;
        break;
    case MisuraCampo::Y:
        c.posizione_y = v, r.y = v * twipscentimetro;
        break;
    case MisuraCampo::Larghezza:
        c.larghezza = v, r.larghezza = v * twipscentimetro;
        break;
    case MisuraCampo::Altezza:
        c.altezza = v, r.altezza = v * twipscentimetro;
        break;
    }
}

void liberacampo(ImmagineModulo& immagine, int n) {
    // inuso frees the place for postolibero and keeps it out of a save, while tipo takes it out of
    // the preview. The other values stay until overwritten.
    immagine.campi[n].inuso = false;
    immagine.campi[n].valori.tipo = 0;
    immagine.campi[n].valori.posizione_x = 0;
}

void impostalarghezzecolonne(ImmagineModulo& immagine, const std::vector<double>& larghezze) {
    // Widths count from 0 and columns from 1. Widths beyond the last column are ignored, and
    // columns without a width keep theirs.
    for (size_t c = 0; c < larghezze.size() && c < static_cast<size_t>(colonnemassime); ++c)
        immagine.colonne[c + 1].valori.larghezza = cmvisualizzati(larghezze[c]);
}

/*
 * Builds label texts from accounts or typed lines and lays them out as tables on a page surface,
 * one table a sheet. The accounts are read through the shared handle hpc, by index 0 to find one
 * code and by index 1 to walk the chart. Preview and print both set the mode, then the sheet
 * through impostafoglio, then open the document and its table, fill the cells row by row and close
 * table and document in that order.
 */
#include "parties/etichette.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/rec_conti.h"

#include <cmath>

namespace {

double numero(const QString& testo) {
    return QString(testo).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

// Twips as fixed-point numbers with four decimals.
QString twips(double millimetri) {
    // 10.5 mm gives 595.35, written "595.3500".
    return QString::number(std::round(millimetri * twipsmm * 10000.0) / 10000.0, 'f', 4);
}

void apritabella(Superficie& s, const LayoutEtichette& l, int colonne, int righe,
                 BordoTabella bordo) {
    s.iniziatabella();
    s.impostatabella(QString(), righe, colonne, bordo);
    s.impostacella(ImpostazioneCella::LarghezzaColonna, twips(l.larghezza));
    s.impostacella(ImpostazioneCella::AltezzaRiga, twips(l.altezza));
    s.impostacella(ImpostazioneCella::Allineamento, static_cast<double>(l.allineamento));
}

void mettietichetta(Superficie& s, int riga, int colonna, const QString& testo) {
    s.impostacella(ImpostazioneCella::Testo, testo, Celle{riga, colonna, riga, colonna});
}

// A text of exactly 31 characters fills the column with no blank after it; one of 32 keeps 30 and
// gains the blank.
QString colonna31(const QString& testo) {
    return testo.size() > 31 ? testo.left(30) + QLatin1Char(' ') : testo.leftJustified(31);
}

} // namespace

int parteintera(const QString& testo) {
    return static_cast<int>(std::trunc(numero(testo)));
}

QString testoetichetta(const std::array<QString, 5>& righe) {
    return QStringList(righe.begin(), righe.end()).join(QLatin1Char('\r'));
}

QString testoetichetta(const RecPc& conto) {
    QStringList righe{conto.descrizione};
    if (!conto.descrizione2.isEmpty()) righe.append(conto.descrizione2);
    righe.append(conto.indirizzo);
    righe.append(conto.cap + QLatin1Char(' ') + conto.citta + QLatin1Char(' ') + conto.provincia);
    return righe.join(QLatin1Char('\r'));
}

QString vocenominativo(const RecPc& conto, const QString& codice) {
    // The padding comes before the doubling, so each "&" makes the item one character longer;
    // where "&&" is drawn as one "&", the columns still line up.
    QString voce = colonna31(conto.descrizione) + colonna31(conto.indirizzo) + conto.citta +
                   QString(50, QLatin1Char(' ')) + codice;
    return voce.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Counts from the end because doubled ampersands shift the positions counted from the start.
QString codicedavoce(const QString& voce) {
    return voce.right(5);
}

QStringList vocinominativi(Parte parte) {
    QStringList voci;
    const QString tipo = tipoparte(parte);
    // hpc keeps its place between calls, so the walk goes back before the first record; ModeNext
    // then reads from the top.
    VmxBOF(hpc, 1);
    RecPc conto;
    QString chiave, codice;
    while (leggirecord(hpc, 1, vmx::ModeNext, QString(), conto, &chiave, &codice) == 0)
        if (conto.tipo == tipo) voci.append(vocenominativo(conto, codice));
    return voci;
}

std::optional<QStringList> raccoltaetichette(const QStringList& codici, int copie) {
    QStringList etichette;
    for (const QString& codice : codici) {
        RecPc conto;
        if (leggirecord(hpc, 0, vmx::ModeEqual, codice, conto) != 0) continue;
        // Tested before adding, and only for accounts that were read: 19990 labels and 10 copies
        // pass, 11 copies drop the whole collection rather than cut it short.
        if (etichette.size() + copie > massimoetichette) return std::nullopt;
        const QString testo = testoetichetta(conto);
        for (int i = 0; i < copie; ++i)
            etichette.append(testo);
    }
    return etichette;
}

void impostafoglio(Superficie& s, const LayoutEtichette& l) {
    ModificaCarattere m;
    m.nome = l.carattere.nome;
    m.dimensione = l.carattere.dimensione;
    m.grassetto = l.carattere.grassetto;
    m.corsivo = l.carattere.corsivo;
    m.barrato = l.carattere.barrato;
    m.sottolineato = l.carattere.sottolineato;
    s.impostacarattere(m);
    // Only the height: the width stays the surface's own.
    switch (l.tipocarta) {
    case 1:
        s.impostacarta(0, 16839.9);
        break;
    case 2:
        s.impostacarta(0, 11 * 1440.0);
        break;
    case 3:
        s.impostacarta(0, 12 * 1440.0);
        break;
    case 4:
        s.impostacarta(0, l.altezzapersonalizzata * twipsmm);
        break;
    default:
        break;
    }
    s.impostamargini(Margine::Sinistro, l.marginesinistro * twipsmm);
    s.impostamargini(Margine::Destro, 0.0);
    s.impostamargini(Margine::Alto, l.marginealto * twipsmm);
    s.impostamargini(Margine::Basso, 0.0);
}

void anteprimaetichette(Superficie& s, const LayoutEtichette& l) {
    s.impostaanteprima(true);
    impostafoglio(s, l);
    s.iniziadocumento();
    const int colonne = parteintera(l.colonne);
    const int righe = parteintera(l.righe);
    apritabella(s, l, colonne, righe, BordoTabella::Tutti);
    const QString testo = testoetichetta(l.testi);
    for (int r = 1; r <= righe; ++r)
        for (int c = 1; c <= colonne; ++c)
            mettietichetta(s, r, c, testo);
    s.chiuditabella();
    s.chiudidocumento();
}

void stampaetichette(Superficie& s, const QString& titolo, const LayoutEtichette& l,
                     const QStringList& etichette) {
    s.impostaanteprima(false);
    impostafoglio(s, l);
    const int colonne = parteintera(l.colonne);
    const int righe = parteintera(l.righe);
    s.iniziadocumento(titolo);
    const qsizetype n = etichette.size();
    // An empty list would be indexed at 0 below, and with no cells the loop would never advance. A
    // count typed as "0,5" truncates to 0 and ends here too.
    if (n == 0 || colonne <= 0 || righe <= 0) {
        s.chiudidocumento();
        return;
    }
    // messe is both the number of labels placed and the index of the next. With 12 labels on 3
    // columns by 2 rows, the twelfth fills the second sheet's last cell and returns there, so no
    // blank page follows.
    qsizetype messe = 0;
    while (true) {
        apritabella(s, l, colonne, righe, BordoTabella::Nessuno);
        for (int r = 1; r <= righe; ++r) {
            for (int c = 1; c <= colonne; ++c) {
                mettietichetta(s, r, c, etichette[messe]);
                if (++messe == n) {
                    s.chiuditabella();
                    s.chiudidocumento();
                    return;
                }
            }
        }
        s.chiuditabella();
        s.nuovapagina();
    }
}

QString erroreetichette(const LayoutEtichette& l) {
    if (l.tipocarta == 4 && l.altezzapersonalizzata == 0)
        return QStringLiteral("Non è stato inserita l'altezza del foglio personalizzato");
    // Text that is not a number reads as 0, so it gets the same message as an empty box.
    if (numero(l.colonne) == 0) return QStringLiteral("Non è stato inserito il numero di colonne");
    if (numero(l.righe) == 0) return QStringLiteral("Non è stato inserito il numero di righe");
    return {};
}

// With manuali the codes are not looked at; copie below 1 gives an empty list, which is not the
// nullopt of too many labels.
std::optional<QStringList> etichettedastampare(const LayoutEtichette& l, bool manuali,
                                               const QStringList& codici, int copie) {
    if (!manuali) return raccoltaetichette(codici, copie);
    QStringList etichette;
    const QString testo = testoetichetta(l.testi);
    for (int i = 0; i < copie; ++i)
        etichette.append(testo);
    return etichette;
}

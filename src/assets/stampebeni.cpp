/*
 * Turns the asset archive into lines of text for three printouts: cards, list and yearly summary.
 * Apart from the single card, which comes from trovabene, the records arrive through perognibene,
 * whose callbacks filter, format or add them up. Texts are padded to set widths so that columns
 * stand under their headings in a fixed-pitch font. The company's data come from the shared
 * letturadataz, which must be filled beforehand, and the current asset sits in the shared
 * letturaba.
 */
#include "assets/stampebeni.h"

#include "assets/beni.h"
#include "assets/piano.h"
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/errori.h"
#include "common/rec_documenti.h"
#include "common/rec_installazione.h"
#include "common/shared.h"
#include "printing/rapporto.h"

#include <QApplication>
#include <algorithm>
#include <cmath>

namespace {

QString importo(double valore) {
    return formattaimporto(Importo::dadouble(valore));
}

// Right-aligned in n columns; a longer text keeps its leftmost characters.
QString destra(const QString& testo, int n) {
    return testo.rightJustified(n, u' ', true);
}

// With a four-digit year the line is 91 columns wide: 4 + 15 + 7 + 7 + 7 + 15 + 6 + 15 + 15. The
// heading in schedabene ends its words on the same columns, so a width changed here must change
// there too.
QString rigascheda(const RecBa& b, size_t i) {
    return QString::number(b.piano_anno[i]) + destra(importo(b.piano_costo[i]), 15) +
           destra(importo(b.piano_percentuale_ordinaria[i]), 7) +
           destra(importo(b.piano_riduzione_accelerazione[i]), 7) +
           destra(importo(b.piano_percentuale_totale[i]), 7) +
           destra(importo(b.piano_quota_ordinaria[i]), 15) +
           destra(importo(b.piano_percentuale_anticipata[i]), 6) +
           destra(importo(b.piano_quota_anticipata[i]), 15) +
           destra(importo(b.piano_totale[i]), 15);
}

// The name is padded but not cut, so one longer than the field pushes the number to the right.
// With AnnoNumero, year 2024 and numero 7, the text 2024/7 starts after column 88.
QString rigaazienda(const OpzioniScheda& o) {
    const QString nome = letturadataz.ragione_sociale;
    switch (o.numerazione) {
    case NumerazioneScheda::Numero:
        return nome.leftJustified(92) + numerotesto(o.numero);
    case NumerazioneScheda::AnnoNumero:
        // "###" shows nothing for 0.
        return nome.leftJustified(88) + annolavoro + u'/' +
               (o.numero == 0 ? QString() : QString::number(o.numero));
    case NumerazioneScheda::Nessuna:
        break;
    }
    return nome;
}

// The assets of "ba" in description order, each handed to f; "ba" open only meanwhile.
template <typename F> void perognibene(F f) {
    // The archive stays open around the inner block, so the snapshot is gone before chiudiba runs.
    apriba();
    {
        const vmx::Snapshot lettura(hba); // one state of the assets, read under one lock
        statoarchivio = 0;
        // Any status other than 0 ends the walk, and f is not called for that read. Each read
        // overwrites letturaba, so a callback must copy what it wants to keep.
        while (statoarchivio == 0) {
            statoarchivio = leggirecord(hba, 1, vmx::ModeNext, QString(), letturaba);
            if (statoarchivio == 0) f(letturaba);
        }
    }
    chiudiba();
}

struct TotaliPiano {
    Importo totale, contabilizzato;
};
// Adds up the plan rows from 0 to ultima_riga, which is an index and not a count: 4 means five
// rows. The clamp keeps it inside the plan, so a negative value still reads row 0. Each quota
// becomes an Importo before it is added, so no sum is made in doubles.
TotaliPiano totalipiano(const RecBa& b) {
    TotaliPiano t;
    const int ultima = std::clamp<int>(b.ultima_riga, 0, righemassimepiano - 1);
    for (int i = 0; i <= ultima; ++i) {
        const Importo quota = Importo::dadouble(b.piano_totale[static_cast<size_t>(i)]);
        t.totale += quota;
        if (b.piano_contabilizzato[static_cast<size_t>(i)] == 1) t.contabilizzato += quota;
    }
    return t;
}

} // namespace

// Integer division cuts towards zero, so negative values are first pushed down by 99. A residual
// of 1.2345 gives 123 cents with 45 ten-thousandths over, and returns 1.23; 1.2370 leaves 70 and
// comes back unchanged. For -0.0150, (150 + 99) / 100 gives 2, so c is -0.02, 50 are over and
// -0.02 is returned.
Importo residuoscheda(Importo totale, Importo contabilizzato) {
    const Importo r = totale - contabilizzato;
    const int64_t d = r.diecimillesimi();
    // Int(100 x R) / 100: towards minus infinity.
    const int64_t centesimi = d >= 0 ? d / 100 : -((-d + 99) / 100);
    const Importo c = Importo::dacentesimi(centesimi);
    return (r - c).diecimillesimi() < 60 ? c : r;
}

QStringList schedabene(const RecBa& b, const OpzioniScheda& o) {
    QStringList righe;
    const QString regola = rigarapporto(96);
    righe << regola;
    const QString titolo = QStringLiteral("SCHEDA BENE AMMORTIZZABILE: ") + b.descrizione;
    // nearbyint takes halves to the even number in the default rounding mode: a title of 41
    // characters gives 27.5 and so 28 blanks, one of 43 gives 26.5 and so 26. A title wider than
    // 96 gives a negative value, which max turns into no blanks.
    const auto spazi = static_cast<int>(std::nearbyint((96.0 - titolo.size()) / 2.0));
    righe << QString(std::max(0, spazi), u' ') + titolo;
    righe << rigaazienda(o);
    if (o.intestazionecompleta)
        righe << letturadataz.indirizzo << letturadataz.citta
              << QStringLiteral("P.IVA ") + letturadataz.partita_iva;
    righe << regola;
    righe << QStringLiteral("Categoria: ") + b.categoria.leftJustified(30, u' ', true) +
                 QStringLiteral("  Classe: ") + b.classe;
    righe << QStringLiteral("Data: ") + b.data_acquisto + QStringLiteral("  Rif. doc.: ") +
                 b.documento;
    righe << QStringLiteral("Importo: ") + importo(b.importo).leftJustified(14) +
                 QStringLiteral("Importo già amm.: ") +
                 importo(b.importo_ammortizzato).leftJustified(14) +
                 QStringLiteral("Importo da amm.: ") +
                 importo(b.importo_da_ammortizzare).leftJustified(14);
    righe << b.note << QString();
    righe << QStringLiteral("anno          costo  %ord. -ri+an  %tot.   quota ordin. %ant.   "
                            "quota antic.   quota totale");
    // The same bounds as in totalipiano, so the rows printed are the rows added up below.
    const int ultima = std::clamp<int>(b.ultima_riga, 0, righemassimepiano - 1);
    for (int r = 0; r <= ultima; ++r) {
        const auto i = static_cast<size_t>(r);
        QString linea = rigascheda(b, i);
        if (b.piano_contabilizzato[i] == 1) linea += QStringLiteral(" ammort.");
        righe << linea;
        if (o.noteriga && !b.piano_note[i].trimmed().isEmpty())
            righe << QStringLiteral("     ") + b.piano_note[i];
    }
    righe << QString();
    const TotaliPiano t = totalipiano(b);
    // This is the sum of the plan's rows, not the field importo_da_ammortizzare printed above. The
    // three captions are 24 characters long, which keeps the amounts under one another.
    righe << QStringLiteral("Importo da ammortizzare:") + destra(formattaimporto(t.totale), 14);
    righe << QStringLiteral("Importo ammortizzato:   ") +
                 destra(formattaimporto(t.contabilizzato), 14);
    righe << QStringLiteral("Residuo da ammortizzare:") +
                 destra(formattaimporto(residuoscheda(t.totale, t.contabilizzato)), 14);
    righe << QString();
    if (b.dismesso == 1)
        righe << QStringLiteral("Bene dismesso: ") + b.data_dismissione + u' ' + b.note_dismissione;
    return righe;
}

std::vector<QStringList> schedebeni(const SceltaSchede& s) {
    std::vector<QStringList> schede;
    switch (s.modo) {
    case ModoSchede::Singolo:
        // A failed read is told as the disk's error, and no card is made.
        if (!s.descrizione.isEmpty() && trovabene(s.descrizione).trovata()) {
            // letturaba holds the asset that trovabene has just found. The options are copied so
            // that numbering can be switched off without touching the caller's choice.
            OpzioniScheda o = s.opzioni;
            o.numerazione = NumerazioneScheda::Nessuna;
            schede.push_back(schedabene(letturaba, o));
        }
        break;
    case ModoSchede::CategoriaClasse:
        perognibene([&](const RecBa& b) {
            if (!filtrocorrisponde(s.categoria, b.categoria) ||
                !filtrocorrisponde(s.classe, b.classe))
                return;
            OpzioniScheda o = s.opzioni;
            o.numerazione = NumerazioneScheda::Nessuna;
            schede.push_back(schedabene(b, o));
        });
        break;
    case ModoSchede::Tutti: {
        // Starts one below because the number is raised before use: with primonumero 5 the first
        // card gets 5.
        int numero = s.primonumero - 1;
        perognibene([&](const RecBa& b) {
            OpzioniScheda o = s.opzioni;
            o.numero = ++numero;
            schede.push_back(schedabene(b, o));
        });
        break;
    }
    }
    return schede;
}

// The amount headings in the last line end at columns 44, 60 and 76, where righeelenco ends its
// amounts; the two have to change together.
QStringList intestazioneelenco() {
    const QString regola = rigarapporto(88);
    return {regola, QString(33, u' ') + QStringLiteral("ELENCO BENI AMMORTIZZABILI "),
            letturadataz.ragione_sociale, regola,
            QStringLiteral("Descrizione                    Da ammortizz.  Già ammortizz. Residuo "
                           "da amm.")};
}

GruppiRapporto righeelenco(const SceltaElenco& s) {
    GruppiRapporto righe;
    bool primo = true;
    Importo totale, contabilizzato, residuo;
    perognibene([&](const RecBa& b) {
        if (!(s.anchedismessi || b.dismesso == 0) || !filtrocorrisponde(s.categoria, b.categoria) ||
            !filtrocorrisponde(s.classe, b.classe))
            return;
        const TotaliPiano t = totalipiano(b);
        // The plain difference, without the rounding residuoscheda gives the card, so the residual
        // total equals the difference of the other two totals.
        const Importo resto = t.totale - t.contabilizzato;
        totale += t.totale;
        contabilizzato += t.contabilizzato;
        residuo += resto;
        QString linea =
            b.descrizione.leftJustified(30, u' ', true) + destra(formattaimporto(t.totale), 14) +
            destra(formattaimporto(t.contabilizzato), 16) + destra(formattaimporto(resto), 16);
        if (b.dismesso == 1) linea += QStringLiteral(" dismesso");
        // Each asset a group, the totals in the last one: they never open a page of their own.
        if (primo)
            primo = false;
        else
            righe.salto();
        righe.scrivi(linea);
        if (s.note && !b.note.trimmed().isEmpty()) righe.scrivi(QStringLiteral("  ") + b.note);
    });
    // The dashes span the three amount columns, 14 + 16 + 16 = 46. When no asset qualifies, this
    // rule and the totals are the whole list.
    righe.scrivi(QString(30, u' ') + QString(46, u'-'));
    righe.scrivi(QString(30, u' ') + destra(formattaimporto(totale), 14) +
                 destra(formattaimporto(contabilizzato), 16) +
                 destra(formattaimporto(residuo), 16));
    return righe;
}

SchemaRapporto schemaelenco() {
    SchemaRapporto schema;
    schema.lunghezzariga = 88;
    schema.intestazione = [](int) { return intestazioneelenco(); };
    schema.chiusurafinale = false; // it ends on its totals
    return schema;
}

// Each call walks the archive again. A caller that may try several page lengths keeps the result
// of righeelenco and pages that, as ELENBENE::stampa does.
std::vector<QStringList> pagineelenco(const SceltaElenco& s, int righeperpagina) {
    return righeelenco(s).pagine(schemaelenco(), righeperpagina);
}

namespace {

QString rigariepilogo(const QString& nome, Importo somma) {
    // A longer name is cut, so that the amounts stay in their column.
    return nome.leftJustified(31, u' ', true) + destra(formattaimporto(somma), 14);
}

} // namespace

QStringList righeriepilogo(int anno, ModoRiepilogo modo, bool solocontabilizzati) {
    struct Gruppo {
        QString nome;
        Importo somma;
    };
    std::vector<Gruppo> gruppi;
    Importo generale;
    perognibene([&](const RecBa& b) {
        const int ultima = std::clamp<int>(b.ultima_riga, 0, righemassimepiano - 1);
        for (int r = 0; r <= ultima; ++r) {
            const auto i = static_cast<size_t>(r);
            if (b.piano_anno[i] != anno) continue;
            if (solocontabilizzati && b.piano_contabilizzato[i] != 1) continue;
            const Importo quota = Importo::dadouble(b.piano_totale[i]);
            if (modo == ModoRiepilogo::Generale) {
                generale += quota;
                continue;
            }
            const QString& nome = modo == ModoRiepilogo::PerCategoria ? b.categoria : b.classe;
            // Names are compared without regard to case and the first spelling met is printed:
            // Mobili followed by MOBILI makes one group called Mobili. Groups stay in the order
            // the walk meets them, by asset description and not by name.
            auto gruppo = std::find_if(gruppi.begin(), gruppi.end(), [&](const Gruppo& g) {
                return g.nome.toUpper() == nome.toUpper();
            });
            if (gruppo == gruppi.end())
                gruppi.push_back({nome, quota});
            else
                gruppo->somma += quota;
        }
    });
    if (modo == ModoRiepilogo::Generale)
        return {rigariepilogo(QStringLiteral("Totale:"), generale)};
    QStringList righe;
    for (const Gruppo& g : gruppi) {
        righe << rigariepilogo(g.nome, g.somma);
        // The walk adds to generale in the Generale mode alone, so here it starts untouched and
        // the total agrees with the group lines.
        generale += g.somma;
    }
    righe << QString(31, u' ') + QString(14, u'-');
    righe << rigariepilogo(QStringLiteral("Totale"), generale);
    return righe;
}

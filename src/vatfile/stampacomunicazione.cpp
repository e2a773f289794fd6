/*
 * Prints a communication file by writing the values of its records over pictures of the model's
 * pages. componicomunicazione reads it line by line: the first line decides whether the file is
 * accepted, the second must be record B, and from then on records D and E go to stampasezione
 * while other lines are passed over. The tables of quadri.h say where a value stands and in which
 * form, so the functions here cut the record up and look the places up. On a page the picture is
 * drawn first and the texts over it.
 */
#include "vatfile/stampacomunicazione.h"

#include "common/codifica.h"
#include "common/dialoghi.h"
#include "common/filesicuro.h"
#include "common/messaggio.h"
#include "common/shared.h"
#include "common/stato.h"
#include "common/tracciato.h"
#include "common/valore.h"
#include "printing/ANTEP.h"
#include "printing/modello.h"
#include "printing/superficie.h"
#include "vatfile/comunicazione.h"
#include "vatfile/quadri.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <map>

namespace {

// Columns da to a of a record, counted from 1.
QString colonne(const QString& riga, int da, int a) {
    // Both ends belong to the range, while mid counts from 0 and takes a length: columns 16 to 20
    // become mid(15, 5). A record that ends too early gives a shorter or empty text, so
    // comparisons with it simply fail.
    return riga.mid(da - 1, a - da + 1);
}

bool positivo(const QString& valore) {
    return valoretesto(valore) > 0.0;
}

// An empty result means that nothing is written in the box. Lungo passes unchanged because
// stampasezione has already joined the continuation.
QString resa(Resa r, const QString& valore) {
    switch (r) {
    case Resa::ComeE:
    case Resa::Lungo:
        return valore;
    case Resa::Flag:
        return valore == QLatin1String("1") ? QStringLiteral("X") : QString();
    case Resa::Codice:
        return spaziacodice(valore);
    case Resa::Data:
        return spaziadata(valore);
    case Resa::DataStretta:
        return spaziadatastretta(valore);
    case Resa::Importo:
        return importomodello(valore, 18);
    case Resa::ImportoStretto:
        return importomodello(valore, 13);
    case Resa::Conteggio:
        return conteggiomodello(valore, 16);
    }
    return QString();
}

void testata(Superficie& s, const QString& riga, int immagine) {
    disegnapaginamodello(s, paginacomunicazione(immagine));
    scrivimm(s, 40, 10, colonne(riga, 2, 17));
    scrivimm(s, 153, 10, spazianumeromodulo(colonne(riga, 18, 25)));
}

// Three digits as a number; -1 for anything else (an empty place).
int tre(QStringView cifre) {
    int n = 0;
    for (const QChar c : cifre) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return -1;
        n = n * 10 + (c.unicode() - '0');
    }
    // The length is tested last: "12" gets through the loop as 12 but still gives -1, so a number
    // cut off by the end of the record is refused. "007" gives 7.
    return cifre.size() == 3 ? n : -1;
}

QStringView rifila(QStringView testo) {
    while (!testo.isEmpty() && testo.front() == QLatin1Char(' '))
        testo = testo.mid(1);
    while (!testo.isEmpty() && testo.back() == QLatin1Char(' '))
        testo.chop(1);
    return testo;
}

// The page (or two) of a detail or totals record, by its section's table.
void stampasezione(Superficie& s, const QString& riga, const Sezione& sezione) {
    testata(s, riga, sezione.immagine);
    bool secondapagina = false;
    constexpr int posti = (1890 - colonnaelementi) / lunghezzaelemento + 1; // the last holds "A"
    const QStringView record(riga);
    // The start is held at the record's end, so a short record yields empty places, which the loop
    // skips, and not a position past the end.
    const auto posto = [&](int i) {
        return record
            .mid(std::min<qsizetype>(record.size(), colonnaelementi - 1 + i * lunghezzaelemento))
            .left(lunghezzaelemento);
    };
    for (int i = 0; i < posti; ++i) {
        const QStringView elemento = posto(i);
        // The first two characters of an element are not looked at; then come three digits of
        // document, three of field, and the value. With "002005" after those two, documento is 2
        // and campo is 5.
        const int documento = tre(elemento.mid(2, 3));
        const int campo = tre(elemento.mid(5, 3));
        if (documento < 0 || campo < 0) continue;
        const Posto* p = sezione.trova(documento, campo);
        if (!p) continue;
        // The flag lets the page change happen once per record. This test follows the lookup, so
        // an element without a box does not open the second page; elements after the change all
        // land on that page.
        if (sezione.secondapagina && documento == sezione.secondapagina->documento &&
            !secondapagina) {
            secondapagina = true;
            s.nuovapagina();
            testata(s, riga, sezione.secondapagina->immagine);
        }
        QString valore = rifila(elemento.mid(8)).toString();
        if (p->resa == Resa::Lungo && i + 1 < posti) {
            const QStringView seguente = posto(i + 1);
            const QStringView continua = rifila(seguente.mid(8));
            // A continuation repeats the field number and starts with "+": "ABCDE" followed by
            // "+FG" becomes "ABCDEFG". Advancing i keeps the second piece from being written again
            // as a value of its own.
            if (tre(seguente.mid(5, 3)) == campo && continua.startsWith(QLatin1Char('+'))) {
                valore += continua.mid(1);
                ++i;
            }
        }
        const QString testo = resa(p->resa, valore);
        if (!testo.isEmpty()) scrivimm(s, p->x, p->y, testo);
    }
    // The last section leaves its page for chiudidocumento to end; a new page here would come out
    // empty.
    if (!sezione.ultima) s.nuovapagina();
}

void stampafrontespizio(Superficie& s, const QString& riga) {
    disegnapaginamodello(s, paginacomunicazione(2));
    for (const CampoFrontespizio& c : frontespizio()) {
        const QString v = colonne(riga, c.da, c.a);
        QString testo;
        int x = c.x;
        switch (c.resa) {
        case ResaFrontespizio::Intestazione:
            testo = spaziaintestazione(v);
            break;
        case ResaFrontespizio::Flag:
            if (v == QLatin1String("1")) testo = QStringLiteral("X");
            break;
        case ResaFrontespizio::ComeE:
            testo = v;
            break;
        case ResaFrontespizio::ComeESePositivo:
            if (positivo(v)) testo = v;
            break;
        case ResaFrontespizio::Codice:
            testo = spaziacodice(v);
            break;
        case ResaFrontespizio::Rifilato:
            testo = senzablanchi(v);
            break;
        case ResaFrontespizio::RifilatoSePositivo:
            if (positivo(v)) testo = senzablanchi(v);
            break;
        case ResaFrontespizio::DataSePositivo:
            if (positivo(v)) testo = spaziadata(v);
            break;
        case ResaFrontespizio::Sesso:
            if (v == QLatin1String("M") || v == QLatin1String("F")) testo = QStringLiteral("X");
            // "M" and "F" give the same mark, and only its position differs; another value leaves
            // both boxes empty.
            if (v == QLatin1String("F")) x = c.xf;
            break;
        }
        if (!testo.isEmpty()) scrivimm(s, x, c.y, testo);
    }
    s.nuovapagina();
}

// A document begun is dropped, and the preview turned on for it turned off again.
void abbandona(Superficie& s, bool anteprima) {
    s.abbandonadocumento();
    if (anteprima) s.impostaanteprima(false);
}

// Calls made before iniziamodello pass false, since no preview has been turned on yet that would
// have to be turned off.
EsitoStampa errore(Superficie& s, const QString& testo, bool anteprima) {
    abbandona(s, anteprima);
    messaggio(testo, 48, QStringLiteral("Errore"));
    return EsitoStampa::Errore;
}

} // namespace

EsitoStampa componicomunicazione(Superficie& s, const QString& percorso, bool anteprima) {
    if (percorso.isEmpty() || !QFileInfo(percorso).isFile()) return EsitoStampa::Nessuno;
    QFile file(percorso);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        return errore(s, erroreletturafile(percorso, errno), false);
    QString riga;
    if (!leggirigatelematica(file, riga)) return errore(s, finelettura(file), false);
    // This test comes before iniziamodello, so a refused file has no document to drop. A line that
    // is too short fails it as well.
    if (colonne(riga, 16, 20) != QLatin1String("NSP00") ||
        colonne(riga, 530, 532) != QLatin1String("F10")) {
        messaggio(QStringLiteral("Il file non è valido"), 48, QString());
        return EsitoStampa::NonValido;
    }
    iniziamodello(s, QStringLiteral("Comunicazione Operazioni IVA"), anteprima);
    disegnapaginamodello(s, paginacomunicazione(1));
    s.nuovapagina();
    if (!leggirigatelematica(file, riga)) return errore(s, finelettura(file), anteprima);
    if (!riga.startsWith(QLatin1Char('B'))) {
        abbandona(s, anteprima);
        messaggio(QStringLiteral("Il file non è valido, manca record B"), 48, QString());
        return EsitoStampa::NonValido;
    }
    {
        const Clessidra clessidra;
        valorepassato = riga;
        stampafrontespizio(s, valorepassato);
        while (true) {
            // Cleared before each read, so the shared valorepassato is left empty when the loop
            // ends.
            valorepassato.clear();
            if (!leggirigatelematica(file, riga)) break;
            valorepassato = riga;
            if (valorepassato.startsWith(QLatin1Char('D'))) {
                if (const Sezione* sezione = sezionedettaglio(valorepassato.mid(89, 2)))
                    stampasezione(s, valorepassato, *sezione);
            } else if (valorepassato.startsWith(QLatin1Char('E'))) {
                stampasezione(s, valorepassato, sezionetotali());
            }
        }
    }
    // The loop ends in the same way at the end of the file and on a failed read. Only here are the
    // two told apart, and after a failure the whole document is dropped instead of being printed
    // in part.
    if (file.error() != QFileDevice::NoError) return errore(s, finelettura(file), anteprima);
    s.chiudidocumento();
    return EsitoStampa::Composto;
}

EsitoStampa stampacomunicazione(const QString& percorso, bool anteprima) {
    const EsitoStampa esito = componicomunicazione(antep().superficie(), percorso, anteprima);
    if (esito != EsitoStampa::Composto) return esito;
    if (anteprima)
        mostraantep();
    else
        antep().superficie().impostaanteprima(false);
    return esito;
}

QString sfogliacomunicazione(QWidget* genitore, const QString& attuale) {
    RichiestaFile richiesta;
    richiesta.cartella = cartellacomunicazione();
    const QString scelto = dialoghi().apri(genitore, richiesta);
    return scelto.isEmpty() ? attuale : scelto;
}

QImage paginacomunicazione(int numero) {
    static const std::map<int, const char*> nomi = {
        {1, "Copertina"},  {2, "Frontespizio"}, {6, "Quadro FE"},  {7, "Quadro FR"},
        {8, "Quadro NE"},  {9, "Quadro NE"},    {10, "Quadro NR"}, {11, "Quadro DF"},
        {12, "Quadro FN"}, {13, "Quadro SE"},   {15, "Totali"}};
    static std::map<int, QImage> pagine;
    const auto nome = nomi.find(numero);
    if (nome == nomi.end()) return QImage();
    // Pictures are made on first request and kept for later calls. The name is looked up before
    // this line, so an unknown number adds no entry to the map.
    QImage& pagina = pagine[numero];
    if (pagina.isNull()) pagina = paginasegnaposto(QString::fromUtf8(nome->second));
    return pagina;
}

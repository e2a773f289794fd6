/*
 * Prints a certification by reading its telematic file back and writing the fields, at millimetre
 * positions, over images of the form's pages. The first record must carry the format mark and the
 * second must be a B; after them each D or H record becomes one page, and other records are passed
 * over. The front page comes from the B record and belongs to the ordinary model alone. The
 * document is begun after the first check, so later failures must drop it and undo the preview.
 * The record being printed is held in the shared valorepassato.
 */
#include "withholding/stampacertificazione.h"

#include "common/dialoghi.h"
#include "common/filesicuro.h"
#include "common/messaggio.h"
#include "common/shared.h"
#include "common/stato.h"
#include "common/tracciato.h"
#include "printing/ANTEP.h"
#include "printing/modello.h"
#include "printing/superficie.h"
#include "withholding/certificazione.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <map>

namespace {

// Columns da to a of a record, counted from 1.
QString colonne(const QString& riga, int da, int a) {
    // Both ends are included: columns 2 to 17 are the 16 characters from index 1. A line too short
    // gives a shorter or empty text, not an error.
    return riga.mid(da - 1, a - da + 1);
}

// The number a field's digits make, 0 for none.
long long numero(const QString& testo) {
    // "00000012" gives 12. Text that is not a number also gives 0, so callers can take 0 as
    // nothing to print.
    bool ok = false;
    const long long n = senzablanchi(testo).toLongLong(&ok);
    return ok ? n : 0;
}

// Works by fixed columns, since the B record is not made of the block and field elements that
// elementi reads in D and H.
void stampafrontespiziocu(Superficie& s, const QString& r) {
    disegnapaginamodello(s, paginacertificazione(1, ModelloCertificazione::Ordinario));
    const QString codice = colonne(r, 2, 17);
    scrivimm(s, 113, 35, spaziaintestazione(codice));
    scrivimm(s, 40, 60, codice);
    if (colonne(r, 91, 91) == QLatin1String("1")) scrivimm(s, 60, 48, QStringLiteral("X"));
    if (colonne(r, 92, 92) == QLatin1String("1")) scrivimm(s, 120, 48, QStringLiteral("X"));
    // Columns 93 to 116 and 137 to 196 are written at the same place, 40 and 72: the page counts
    // on one of the two being blank.
    scrivimm(s, 40, 72, colonne(r, 93, 116));
    scrivimm(s, 120, 72, colonne(r, 117, 136));
    scrivimm(s, 40, 72, colonne(r, 137, 196));
    scrivimm(s, 40, 85, colonne(r, 297, 308));
    scrivimm(s, 85, 85, colonne(r, 197, 296));
    scrivimm(s, 40, 98, colonne(r, 321, 336));
    scrivimm(s, 115, 98, colonne(r, 337, 338));
    // Eleven zeros stand for no company, and the box then stays empty.
    const QString societa = colonne(r, 383, 393);
    if (societa != QLatin1String("00000000000")) scrivimm(s, 138, 98, spaziacodice(societa));
    scrivimm(s, 40, 109, colonne(r, 339, 362));
    scrivimm(s, 121, 109, colonne(r, 363, 382));
    // Going through a number drops the leading zeros: "00000012" prints as " 12".
    scrivimm(s, 45, 120, QLatin1Char(' ') + QString::number(numero(colonne(r, 402, 409))));
    scrivimm(s, 75, 133, colonne(r, 412, 427));
    // A date of all zeros means none was given; without this test the zeros would be printed as a
    // date.
    const QString impegno = colonne(r, 429, 436);
    if (numero(impegno) > 0) scrivimm(s, 58, 150, spaziadatastretta(impegno));
    const QString tipo = colonne(r, 428, 428);
    if (numero(tipo) > 0) scrivimm(s, 185, 140, tipo);
}

// How a value is written: Rifilato as trimmed, Unito joined to its continuation when there is one,
// Data with its digits spaced, Flag as an X for "1", Importo padded on the left to 18 characters.
enum class Resa { Rifilato, Unito, Data, Flag, Importo };

// The place on the page in millimetres, and the way the value is written there.
struct Posto {
    int x, y;
    Resa resa;
};

// The element places of a record: block and field (characters 3 to 8), the trimmed value.
struct Elemento {
    QString blocco, campo, valore, grezzo; // grezzo: the 16 characters as they stand
};

// Cuts the record into its elements: two characters skipped, three of block, three of field,
// sixteen of value. An element beginning "DA001002ROSSI" gives block 001, field 002 and value
// ROSSI. The loop stops before an element that would pass the last column. Blank elements are kept
// with an empty value, and the order is that of the record, which joining split texts depends on.
std::vector<Elemento> elementi(const QString& r) {
    std::vector<Elemento> e;
    for (int c = colonnaelementi; c + lunghezzaelemento - 1 <= colonnerecord;
         c += lunghezzaelemento) {
        const QString posto = colonne(r, c, c + lunghezzaelemento - 1);
        e.push_back(
            {posto.mid(2, 3), posto.mid(5, 3), senzablanchi(posto.mid(8, 16)), posto.mid(8, 16)});
    }
    return e;
}

// The table is keyed by block and field together, because field numbers repeat from block to
// block: 001001, 002001 and 003001 are three boxes. A field missing from the table is not printed,
// so a new box needs its entry here.
void stampapercipientecu(Superficie& s, const QString& r, ModelloCertificazione modello) {
    static const std::map<QString, Posto> posti = {
        {"001001", {42, 49, Resa::Rifilato}},   {"001002", {92, 49, Resa::Unito}},
        {"001003", {150, 49, Resa::Unito}},     {"001004", {42, 57, Resa::Unito}},
        {"001005", {110, 57, Resa::Rifilato}},  {"001006", {118, 57, Resa::Rifilato}},
        {"001007", {135, 57, Resa::Unito}},     {"001008", {42, 65, Resa::Rifilato}},
        {"001009", {92, 65, Resa::Unito}},      {"001010", {160, 65, Resa::Rifilato}},
        {"001011", {177, 65, Resa::Rifilato}},  {"002001", {42, 73, Resa::Rifilato}},
        {"002002", {92, 73, Resa::Unito}},      {"002003", {150, 73, Resa::Unito}},
        {"002004", {42, 85, Resa::Rifilato}},   {"002005", {49, 85, Resa::Data}},
        {"002006", {78, 85, Resa::Unito}},      {"002007", {125, 85, Resa::Rifilato}},
        {"002008", {150, 85, Resa::Rifilato}},  {"002009", {165, 85, Resa::Rifilato}},
        {"002020", {42, 98, Resa::Unito}},      {"002021", {160, 98, Resa::Rifilato}},
        {"002022", {177, 98, Resa::Rifilato}},  {"002023", {42, 110, Resa::Unito}},
        {"002024", {160, 110, Resa::Rifilato}}, {"002025", {177, 110, Resa::Rifilato}},
        {"002030", {42, 122, Resa::Rifilato}},  {"002040", {42, 134, Resa::Rifilato}},
        {"002041", {88, 134, Resa::Unito}},     {"002042", {42, 146, Resa::Unito}},
        {"002044", {177, 146, Resa::Rifilato}}, {"003001", {42, 159, Resa::Data}},
    };
    disegnapaginamodello(s, paginacertificazione(3, modello));
    scrivimm(s, 162, 24, QStringLiteral("2015"));
    const std::vector<Elemento> e = elementi(r);
    // Walks by index and not by element, as a split text needs to look at the next element and
    // then step over it.
    for (size_t i = 0; i < e.size(); ++i) {
        const auto posto = posti.find(e[i].blocco + e[i].campo);
        if (posto == posti.end() || e[i].valore.isEmpty()) continue;
        QString testo = e[i].valore;
        // A text longer than 16 characters goes on in the next element, with the same field and a
        // leading "+". "VIA GIUSEPPE GAR" followed by "+IBALDI 12" prints as "VIA GIUSEPPE
        // GARIBALDI 12". The "+" is dropped, so two elements hold up to 16 + 15 = 31 characters.
        if (posto->second.resa == Resa::Data) {
            testo = spaziadatastretta(testo);
        } else if (posto->second.resa == Resa::Unito && i + 1 < e.size() &&
                   e[i + 1].campo == e[i].campo && e[i + 1].valore.startsWith(QLatin1Char('+'))) {
            // A split text keeps the blank that may stand at its 16th character.
            testo = senzablanchi(e[i].grezzo + e[i + 1].valore.mid(1, 15));
            // Steps over the continuation: it has the same block and field, and would be printed
            // again on top of the joined text.
            ++i;
        }
        scrivimm(s, posto->second.x, posto->second.y, testo);
    }
}

// Prints an H record. Here the table is keyed by the field alone, which holds because elements
// outside block 001 are passed over first.
void stampaautonomocu(Superficie& s, const QString& r, ModelloCertificazione modello) {
    static const std::map<QString, Posto> posti = {
        {"001", {44, 36, Resa::Rifilato}},  {"002", {59, 48, Resa::Rifilato}},
        {"003", {76, 48, Resa::Flag}},      {"004", {104, 48, Resa::Importo}},
        {"005", {155, 48, Resa::Importo}},  {"006", {46, 61, Resa::Rifilato}},
        {"007", {55, 61, Resa::Importo}},   {"008", {104, 61, Resa::Importo}},
        {"009", {155, 61, Resa::Importo}},  {"010", {55, 74, Resa::Importo}},
        {"011", {104, 74, Resa::Importo}},  {"012", {155, 74, Resa::Importo}},
        {"013", {55, 85, Resa::Importo}},   {"014", {104, 85, Resa::Importo}},
        {"015", {155, 85, Resa::Importo}},  {"016", {55, 98, Resa::Importo}},
        {"017", {104, 98, Resa::Importo}},  {"018", {155, 98, Resa::Importo}},
        {"019", {55, 110, Resa::Importo}},  {"020", {104, 110, Resa::Importo}},
        {"021", {155, 110, Resa::Importo}},
    };
    disegnapaginamodello(s, paginacertificazione(7, modello));
    scrivimm(s, 42, 8, colonne(r, 26, 41));
    // Eight digits printed without leading zeros: "00000003" becomes " 3".
    scrivimm(s, 183, 8, QLatin1Char(' ') + QString::number(numero(colonne(r, 18, 25))));
    for (const Elemento& e : elementi(r)) {
        if (e.blocco != QLatin1String("001") || e.valore.isEmpty()) continue;
        const auto posto = posti.find(e.campo);
        if (posto == posti.end()) continue;
        // A flag other than "1" becomes empty and is not written. An amount is padded on the left,
        // so "1000,00" gets 11 blanks before it; a value has at most 16 characters, so the cut to
        // 18 loses nothing.
        QString testo = e.valore;
        if (posto->second.resa == Resa::Flag)
            testo = e.valore == QLatin1String("1") ? QStringLiteral("X") : QString();
        else if (posto->second.resa == Resa::Importo)
            testo = testo.left(18).rightJustified(18, QLatin1Char(' '));
        if (!testo.isEmpty()) scrivimm(s, posto->second.x, posto->second.y, testo);
    }
}

// A document begun is dropped, and the preview turned on for it turned off again.
void abbandona(Superficie& s, bool anteprima) {
    s.abbandonadocumento();
    if (anteprima) s.impostaanteprima(false);
}

// The document is dropped before the message is shown. anteprima tells whether the preview has
// been turned on: calls made before iniziamodello pass false, so that the surface's setting is
// left as it was.
EsitoStampaCertificazione errore(Superficie& s, const QString& testo, bool anteprima) {
    abbandona(s, anteprima);
    messaggio(testo, 48, QStringLiteral("Errore"));
    return EsitoStampaCertificazione::Errore;
}

} // namespace

EsitoStampaCertificazione stampacertificazione(const QString& percorso,
                                               ModelloCertificazione modello, Superficie& s,
                                               bool anteprima) {
    // No path, or a path that is not a file, is no error: the answer is Nessuno and nothing is
    // shown.
    if (percorso.isEmpty() || !QFileInfo(percorso).isFile())
        return EsitoStampaCertificazione::Nessuno;
    QFile file(percorso);
    // Cleared so that, if the opening fails without setting it, the message does not report the
    // error of some earlier call.
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        return errore(s, erroreletturafile(percorso, errno), false);
    QString riga;
    if (!leggirigatelematica(file, riga)) return errore(s, finelettura(file), false);
    // Tested before the document is begun, so a file of another kind can be refused with nothing
    // to undo.
    if (colonne(riga, 16, 20) != QLatin1String("CUR16")) {
        messaggio(QStringLiteral("Il file non è valido"), 48, QString());
        return EsitoStampaCertificazione::NonValido;
    }
    iniziamodello(s, QStringLiteral("Certificazione Unica"), anteprima);
    if (!leggirigatelematica(file, riga)) return errore(s, finelettura(file), anteprima);
    // By now the document is open, so this refusal has to drop it, unlike the one above.
    if (!riga.startsWith(QLatin1Char('B'))) {
        abbandona(s, anteprima);
        messaggio(QStringLiteral("Il file non è valido, manca record B"), 48, QString());
        return EsitoStampaCertificazione::NonValido;
    }
    {
        // Lives until the end of this block, so it is gone before the error message that may
        // follow.
        const Clessidra clessidra;
        // Each page but the first begins a new one, so that the document ends on its last page.
        bool primapagina = true;
        const auto pagina = [&] {
            if (!primapagina) s.nuovapagina();
            primapagina = false;
        };
        valorepassato = riga;
        if (modello == ModelloCertificazione::Ordinario) {
            pagina();
            stampafrontespiziocu(s, valorepassato);
        }
        // The loop leaves on the end of the file and on a read error alike. The two are told apart
        // after it, by file.error(). Records that are neither D nor H, such as Z, add no page.
        while (true) {
            valorepassato.clear();
            if (!leggirigatelematica(file, riga)) break;
            valorepassato = riga;
            if (valorepassato.startsWith(QLatin1Char('D'))) {
                pagina();
                stampapercipientecu(s, valorepassato, modello);
            } else if (valorepassato.startsWith(QLatin1Char('H'))) {
                pagina();
                stampaautonomocu(s, valorepassato, modello);
            }
        }
    }
    // A file that broke off while being read must not come out as a complete print, so the pages
    // already composed are dropped.
    if (file.error() != QFileDevice::NoError) return errore(s, finelettura(file), anteprima);
    s.chiudidocumento();
    return EsitoStampaCertificazione::Composto;
}

// Composes on the shared surface of antep(). Any outcome but Composto returns at once: the preview
// window is opened just for a finished document, and when printing the surface is left with the
// preview off.
EsitoStampaCertificazione stampacertificazione(const QString& percorso,
                                               ModelloCertificazione modello, bool anteprima) {
    const EsitoStampaCertificazione esito =
        stampacertificazione(percorso, modello, antep().superficie(), anteprima);
    if (esito != EsitoStampaCertificazione::Composto) return esito;
    if (anteprima)
        mostraantep();
    else
        antep().superficie().impostaanteprima(false);
    return esito;
}

// An empty choice keeps the current path, so closing the dialog without choosing does not clear
// it.
QString sfogliacertificazione(QWidget* genitore, const QString& attuale) {
    RichiestaFile richiesta;
    richiesta.cartella = cartellacertificazione();
    const QString scelto = dialoghi().apri(genitore, richiesta);
    return scelto.isEmpty() ? attuale : scelto;
}

// Knows pages 1, 3 and 7; another number gives a null image. Page 1 has one name, and so one
// image, for both models.
QImage paginacertificazione(int numero, ModelloCertificazione modello) {
    const bool sintetico = modello == ModelloCertificazione::Sintetico;
    const char* nome = nullptr;
    if (numero == 1) nome = "Frontespizio";
    if (numero == 3)
        nome = sintetico ? "Dati anagrafici - modello sintetico"
                         : "Dati anagrafici - modello ordinario";
    if (numero == 7)
        nome = sintetico ? "Lavoro autonomo - modello sintetico"
                         : "Lavoro autonomo - modello ordinario";
    if (!nome) return QImage();
    static std::map<QString, QImage> pagine;
    // The first request for a name inserts a null image, which the next line takes as the sign to
    // build it. The map is static, so later pages of the same kind reuse the image.
    QImage& pagina = pagine[QString::fromUtf8(nome)];
    if (pagina.isNull()) pagina = paginasegnaposto(QString::fromUtf8(nome));
    return pagina;
}

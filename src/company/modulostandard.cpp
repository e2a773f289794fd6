/*
 * Builds a ready-made print layout in memory and stores it when the layout archives hold none. A
 * table of boxes gives positions, texts and styles; campo, linea and colonna turn boxes, ruled
 * lines and body columns into archive records, and modulostandard gathers them in one
 * ModuloCaricato. creamodulostandard creates the missing archives, opens them, looks for a first
 * record and writes the layout inside a transaction only when there is none. The outcome of
 * opening, creating and reading goes into the shared statoarchivio and is not returned to the
 * caller.
 */
#include "company/modulostandard.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/errori.h"
#include "common/rec_installazione.h"
#include "common/shared.h"

#include <cstdint>

// The extern declaration in the header gives this const external linkage; without that include it
// would be private to this file.
const QString nomemodulostandard = QStringLiteral("Modulo standard");

namespace {

constexpr uint32_t nero = 0x000000;
constexpr uint32_t bianco = 0xFFFFFF;
// All three colours have equal red, green and blue bytes, so the byte order of the stored value
// makes no difference to them.
constexpr uint32_t grigio = 0xE0E0E0;

enum Sezione : int16_t { Testa = 1, Coda = 2 };

// One box of the layout: fixed text, or a code when the text is one ("[001]").
struct Riquadro {
    Sezione sezione;
    double x, y, larghezza, altezza;
    // Points to a string literal, so a box stays valid after the local tables of riquadri are
    // gone.
    const char* testo;
    // Boxes are filled by position: to set a later member, every one before it must be spelled
    // out, and a member inserted in the middle would shift the existing rows.
    const char* dimensione = "10";
    bool grassetto = false;
    const char* allineamento = "Sinistra";
    const char* bordi = "Nessuno";
    uint32_t sfondo = bianco;
};

// Columns of the VAT summary (what the row taxes first) and of the totals.
constexpr double ivaX[] = {1.5, 5.5, 7.5, 9.3, 13.3, 16.1};
// Each width reaches the start of the next column: 1.5 + 4.0 = 5.5, 5.5 + 2.0 = 7.5. Change a
// width and the ivaX values after it must move too.
constexpr double ivaL[] = {4.0, 2.0, 1.8, 4.0, 2.8, 2.4};
// The captions end where the amounts begin, 12.3 + 4.2 = 16.5, and the amounts end at 19.5, the
// right end of the ruled lines.
constexpr double etichettaX = 12.3, etichettaL = 4.2, valoreX = 16.5, valoreL = 3.0;

std::vector<Riquadro> riquadri() {
    std::vector<Riquadro> r = {
        // Company heading.
        {Testa, 1.5, 1.0, 11.0, 0, "[001]", "14", true},
        {Testa, 1.5, 1.8, 11.0, 0, "[002]"},
        {Testa, 1.5, 2.3, 11.0, 0, "[003]"},
        {Testa, 1.5, 2.8, 2.8, 0, "Partita iva"},
        {Testa, 4.3, 2.8, 5.0, 0, "[004]"},
        // Client.
        {Testa, 11.5, 4.0, 8.0, 0, "Spett.le"},
        {Testa, 11.5, 4.5, 8.0, 0, "[011]", "10", true},
        {Testa, 11.5, 5.0, 8.0, 0, "[012]"},
        {Testa, 11.5, 5.5, 8.0, 0, "[013]"},
        {Testa, 11.5, 6.0, 1.5, 0, "[014]"},
        {Testa, 13.0, 6.0, 5.0, 0, "[015]"},
        {Testa, 18.0, 6.0, 1.5, 0, "[016]"},
        {Testa, 11.5, 6.5, 2.8, 0, "Partita iva"},
        {Testa, 14.3, 6.5, 5.2, 0, "[017]"},
        {Testa, 11.5, 7.0, 2.8, 0, "Codice fiscale"},
        {Testa, 14.3, 7.0, 5.2, 0, "[019]"},
        // Kind, number, date, page and payment.
        {Testa, 1.5, 8.0, 4.6, 0, "[009]", "10", true},
        {Testa, 6.1, 8.0, 0.6, 0, "n.", "10", true},
        {Testa, 6.7, 8.0, 2.4, 0, "[008]", "10", true},
        {Testa, 9.1, 8.0, 0.8, 0, "del"},
        {Testa, 9.9, 8.0, 2.5, 0, "[007]"},
        {Testa, 16.5, 8.0, 1.5, 0, "Pagina"},
        {Testa, 18.0, 8.0, 1.5, 0, "[010]", "10", false, "Destra"},
        {Testa, 1.5, 8.6, 2.6, 0, "Pagamento"},
        {Testa, 4.1, 8.6, 10.0, 0, "[026]"},
        // Headings of the body columns.
        {Testa, 1.5, 9.4, 14.5, 0.6, "Descrizione", "10", true, "Sinistra", "Tutti", grigio},
        {Testa, 16.0, 9.4, 3.5, 0.6, "Importo", "10", true, "Destra", "Tutti", grigio},
    };
    // VAT summary: headings, then rows 1 to 4; an empty row prints nothing.
    const char* intestazioni[] = {"Voce",        "Codice iva", "Aliquota",
                                  "Descrizione", "Imponibile", "Iva"};
    for (int k = 0; k < 6; ++k)
        r.push_back({Coda, ivaX[k], 20.6, ivaL[k], 0, intestazioni[k], "10", true,
                     k >= 4 ? "Destra" : "Sinistra", "In basso"});
    static const char* const codiciiva[4][6] = {
        {"[102]", "[106]", "[111]", "[116]", "[123]", "[138]"},
        {"[103]", "[107]", "[112]", "[117]", "[126]", "[141]"},
        {"[104]", "[108]", "[113]", "[118]", "[129]", "[144]"},
        {"[105]", "[109]", "[114]", "[119]", "[132]", "[147]"},
    };
    // Row n and column k pick the code and its place: n = 2, k = 1 puts "[108]" at x 5.5, y 22.2.
    // Columns 4 and 5 are right-aligned like their headings.
    for (int n = 0; n < 4; ++n)
        for (int k = 0; k < 6; ++k)
            r.push_back({Coda, ivaX[k], 21.2 + n * 0.5, ivaL[k], 0, codiciiva[n][k], "10", false,
                         k >= 4 ? "Destra" : "Sinistra"});
    // Pension-fund contributions and the withholding rate, each caption printed with its
    // amount only.
    const char* casse[3][3] = {
        {"[070]", "[065]", "[062]"}, {"[071]", "[066]", "[063]"}, {"[072]", "[069]", ""}};
    for (int n = 0; n < 3; ++n) {
        const double y = 23.8 + n * 0.5;
        r.push_back({Coda, 1.5, y, 4.5, 0, casse[n][0]});
        r.push_back({Coda, 6.0, y, 1.3, 0, casse[n][1], "10", false, "Destra"});
        if (*casse[n][2]) r.push_back({Coda, 7.3, y, 2.5, 0, casse[n][2], "10", false, "Destra"});
    }
    // Totals.
    const char* totali[4][2] = {{"Totale imponibile", "[096]"},
                                {"Totale iva", "[098]"},
                                {"Totale documento", "[101]"},
                                {"[073]", "[068]"}};
    // The caption of the fourth row is itself a code, so campo stores it as one and not as fixed
    // text.
    for (int n = 0; n < 4; ++n) {
        const double y = 23.8 + n * 0.5;
        r.push_back({Coda, etichettaX, y, etichettaL, 0, totali[n][0]});
        r.push_back({Coda, valoreX, y, valoreL, 0, totali[n][1], "10", false, "Destra"});
    }
    // The two boxes meet at 16.5, so their top borders form one line from 12.3 to 19.5, below the
    // last total at 25.3.
    r.push_back({Coda, etichettaX, 25.9, etichettaL, 0, "Netto a pagare", "10", true, "Sinistra",
                 "In alto"});
    r.push_back({Coda, valoreX, 25.9, valoreL, 0, "[100]", "10", true, "Destra", "In alto"});
    return r;
}

RecModulo2c campo(const Riquadro& r) {
    RecModulo2c c;
    c.tipo = 1;
    c.sezione = r.sezione;
    c.posizione_x = r.x;
    c.posizione_y = r.y;
    c.larghezza = r.larghezza;
    c.altezza = r.altezza;
    c.carattere = QStringLiteral("Arial");
    c.dimensione = QString::fromLatin1(r.dimensione);
    c.grassetto = r.grassetto ? 1 : 0;
    c.colore_carattere = nero;
    c.bordi = QString::fromLatin1(r.bordi);
    c.allineamento = QString::fromLatin1(r.allineamento);
    c.colore_bordo = nero;
    c.colore_sfondo = r.sfondo;
    const QString testo = QString::fromUtf8(r.testo);
    // Five characters opening with a bracket make a code: "[001]" goes into codice with contenuto
    // 1, "Pagina" into testo with contenuto 2. A fixed caption of that same shape would be taken
    // for a code.
    const bool codice = testo.size() == 5 && testo.startsWith(QLatin1Char('['));
    c.contenuto = codice ? 1 : 2;
    (codice ? c.codice : c.testo) = testo;
    return c;
}

// A horizontal line across the page: both ends share y, and tipo 2 sets the record apart from the
// boxes of campo, which have 1.
RecModulo2c linea(Sezione sezione, double y) {
    RecModulo2c c;
    c.tipo = 2;
    c.sezione = sezione;
    c.linea_x1 = 1.5;
    c.linea_x2 = 19.5;
    c.linea_y1 = y;
    c.linea_y2 = y;
    c.linea_spessore = 0.3;
    c.linea_colore = nero;
    return c;
}

RecModulo2r colonna(double larghezza, const char* codice, const char* allineamento) {
    RecModulo2r c;
    c.larghezza = larghezza;
    c.carattere = QStringLiteral("Arial");
    c.dimensione = QStringLiteral("10");
    c.colore_carattere = nero;
    c.allineamento = QString::fromLatin1(allineamento);
    c.colore_sfondo = bianco;
    c.contenuto = 1;
    c.codice = QString::fromLatin1(codice);
    return c;
}

// An archive of the layouts that is not there yet is created empty.
template <typename R> void creaseassente(const char* codice, int16_t numero) {
    const QString nome = nomeinstallazione(QString::fromLatin1(codice));
    int32_t handle = 0;
    // Opening serves as the test of existence, so a handle obtained here is closed at once.
    statoarchivio = apriarchivio(nome, handle, passwordarchivio);
    if (statoarchivio == 0) {
        statoarchivio = VmxClose(handle);
        return;
    }
    // Only a missing archive is created; one that fails to open for another reason is left
    // untouched.
    if (statoarchivio != vmx::Missing) return;
    statoarchivio = creaarchivio<R>(nome);
    erroriarchivio(OpCreazione, numero, 30);
}

} // namespace

ModuloCaricato modulostandard() {
    ModuloCaricato m;
    m.corpo.righe = 20;
    m.corpo.colonne = 2;
    m.corpo.posizione_x = 1.5;
    // The body starts where the heading boxes end, 9.4 + 0.6 = 10.0.
    m.corpo.posizione_y = 10.0;
    m.corpo.bordi = QStringLiteral("Colonne");
    m.corpo.colore_bordi = nero;
    for (const Riquadro& r : riquadri())
        m.campi.push_back(campo(r));
    m.campi.push_back(linea(Testa, 3.5));
    m.campi.push_back(linea(Coda, 23.5));
    // Columns are filled from index 1, and corpo.colonne must agree with how many there are. Their
    // widths, 14.5 and 3.5, repeat those of the heading boxes, so change them together.
    m.colonne[1] = colonna(14.5, "[050]", "Sinistra");
    m.colonne[2] = colonna(3.5, "[051]", "Destra");
    return m;
}

void creamodulostandard() {
    creaseassente<RecModulo2>("modulo2", ArchivioModuli);
    creaseassente<RecModulo2c>("modulo2c", ArchivioCampiModulo);
    creaseassente<RecModulo2r>("modulo2r", ArchivioColonneModulo);
    aprimodulo2();
    // Only an archive that holds no layout at all gets the standard one.
    statoarchivio = VmxBOF(hmodulo2, 0);
    // The first record read from the start tells whether a layout exists, whatever its name.
    // Success or an error other than NotFound writes nothing.
    if (statoarchivio == 0)
        statoarchivio = leggirecord(hmodulo2, 0, vmx::ModeNext, QString(), letturamodulo2);
    if (statoarchivio == vmx::NotFound) {
        vmx::Transaction transazione(hmodulo2);
        // The commit runs only once scrivimodulo has returned 0, so a layout written in part is
        // not committed here.
        if (scrivimodulo(nomemodulostandard, modulostandard()) == 0) {
            statoarchivio = transazione.commit();
        }
        erroriarchivio(OpRegistrazione, ArchivioModuli, 31);
    }
    chiudimodulo2();
}

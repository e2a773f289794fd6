#include "lettore/excel.h"

#include "common/formulexls.h"
#include "common/lettore.h"
#include "lettore/composto.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <freexl.h>
#include <unistd.h>

namespace {

// Whether freexl gives the cell a value of its own (formula cells it gives as empty).
bool pieno(const FreeXL_CellValue& v) {
    switch (v.type) {
    case FREEXL_CELL_INT:
    case FREEXL_CELL_DOUBLE:
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_TIME:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
        return true;
    default:
        return false;
    }
}

// A date or time, which the walk reads from the cell's number (the library counts a 29
// February in every fourth year, and a time in the day's last half second as 24:00:00).
bool data(const FreeXL_CellValue& v) {
    return v.type == FREEXL_CELL_DATE || v.type == FREEXL_CELL_DATETIME ||
           v.type == FREEXL_CELL_TIME;
}

// A cell that holds something into the answer, texts as freexl gives them (UTF-8), dates as
// the programs write them, and a date's time of day, when its format shows one, after it as
// freexl gives a time ("14:30:00").
void scrivi(RispostaXls& r, int riga, int colonna, const FreeXL_CellValue& v) {
    switch (v.type) {
    case FREEXL_CELL_INT:
        r.numero(riga, colonna, v.value.int_value);
        break;
    case FREEXL_CELL_DOUBLE:
        r.numero(riga, colonna, v.value.double_value);
        break;
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME: {
        // "yyyy-mm-dd", and " hh:mm:ss" after it for a date-time.
        const QByteArray testo(v.value.text_value);
        const QDate d =
            QDate::fromString(QString::fromLatin1(testo.left(10)), QStringLiteral("yyyy-MM-dd"));
        if (!d.isValid()) {
            r.testo(riga, colonna, testo);
            break;
        }
        QByteArray data = d.toString(QStringLiteral("dd/MM/yyyy")).toUtf8();
        if (v.type == FREEXL_CELL_DATETIME) data += testo.mid(10);
        r.testo(riga, colonna, data);
        break;
    }
    default:
        r.testo(riga, colonna, v.value.text_value);
    }
}

// The sheet at indice of the workbook open in xls, into r.
bool leggifoglio(RispostaXls& r, const void* xls, const std::optional<LibroXls>& libro, int indice,
                 LetturaXls l) {
    const char* nome = nullptr;
    unsigned int righe = 0;
    unsigned short colonne = 0;
    if (indice < 0 || indice >= l.fogli.size() ||
        freexl_get_worksheet_name(xls, static_cast<unsigned short>(indice), &nome) != FREEXL_OK ||
        freexl_select_active_worksheet(xls, static_cast<unsigned short>(indice)) != FREEXL_OK ||
        freexl_worksheet_dimensions(xls, &righe, &colonne) != FREEXL_OK) {
        r.testa(l);
        return r.fine(LetturaXls::NonXls);
    }
    l.righe = righe;
    l.colonne = colonne;
    if (!motivooltre(righe, colonne).isEmpty()) {
        r.testa(l);
        return r.fine(LetturaXls::Oltre);
    }
    l.nome = QString::fromUtf8(nome);
    // freexl gives formula cells as empty: their last values are in the sheet's records.
    const FormuleXls formule = libro ? libro->valori(indice, righe, colonne) : FormuleXls{};
    l.avviso = avvisoformule(formule);
    if (formule.troppe) {
        r.testa(l);
        return r.fine(LetturaXls::TroppeCelle);
    }
    // Every cell twice: first to count those that hold something, so that the program takes
    // room for them once, then to write them.
    for (int passo = 0; passo < 2; ++passo) {
        if (passo == 1) r.testa(l);
        for (unsigned int r0 = 0; r0 < righe; ++r0)
            for (unsigned short c0 = 0; c0 < colonne; ++c0) {
                FreeXL_CellValue v;
                if (freexl_get_cell_value(xls, r0, c0, &v) != FREEXL_OK) {
                    if (passo == 0) r.testa(l);
                    return r.fine(LetturaXls::NonXls);
                }
                const int riga = static_cast<int>(r0) + 1, colonna = c0 + 1;
                // What the walk read where freexl reads nothing or wrong: a text, a date, a
                // formula's value.
                const QString* testo = nullptr;
                const QVariant* formula = nullptr;
                if (const auto t = formule.testi.empty() ? formule.testi.end()
                                                         : formule.testi.find({riga, colonna});
                    t != formule.testi.end()) {
                    if (t->second.isEmpty()) continue;
                    testo = &t->second;
                } else if (!pieno(v) || data(v)) {
                    const auto f = formule.valori.find({riga, colonna});
                    if (f != formule.valori.end())
                        formula = &f->second;
                    else if (!pieno(v))
                        continue;
                }
                if (passo == 0) {
                    if (++l.celle > massimecelle) {
                        r.testa(l);
                        return r.fine(LetturaXls::TroppeCelle);
                    }
                } else if (testo) {
                    r.testo(riga, colonna, testo->toUtf8());
                } else if (formula) {
                    r.valore(riga, colonna, *formula);
                } else {
                    scrivi(r, riga, colonna, v);
                }
            }
    }
    return r.fine(LetturaXls::Letto);
}

} // namespace

namespace {

// The workbook open: what the file declares checked first (its sheets' grids, its shared texts),
// then freexl. False, and the answer given, when it cannot be.
struct Aperto {
    std::optional<LibroXls> libro;
    const void* xls = nullptr;
    LetturaXls fogli;
};

bool apri(RispostaXls& r, const QByteArray& file, Aperto& a) {
    LetturaXls& l = a.fogli;
    const auto rifiuta = [&](LetturaXls::Esito esito) {
        r.testa(l);
        r.fine(esito);
        return false;
    };
    const QString percorso = QFile::decodeName(file);
    if (QFileInfo(percorso).size() > massimofilexls) return rifiuta(LetturaXls::TroppoGrande);
    bool protetto = false;
    a.libro = LibroXls::apri(percorso, &protetto);
    if (protetto) return rifiuta(LetturaXls::Protetto);
    // freexl takes room for every sheet's declared grid when it opens the file.
    if (a.libro)
        for (const auto& [righe, colonne] : a.libro->dimensioni())
            if (!motivooltre(righe, colonne).isEmpty()) {
                l.righe = righe;
                l.colonne = colonne;
                return rifiuta(LetturaXls::Oltre);
            }
    // A file the walk cannot read whole is never given to freexl, which would read what its
    // fields say as they are, and answer one way or another from one open to the next. What it
    // is given is the stream as the walk read it, in the one layout it reads.
    if (!a.libro || !a.libro->testisani() || !a.libro->foglisani() || !a.libro->recordsani())
        return rifiuta(LetturaXls::NonXls);
    const QString copia = inmemoria(a.libro->perlalibreria());
    if (copia.isEmpty()) return rifiuta(LetturaXls::Illeggibile);
    if (freexl_open(QFile::encodeName(copia).constData(), &a.xls) != FREEXL_OK)
        return rifiuta(LetturaXls::NonXls);
    unsigned int fogli = 0;
    if (freexl_get_info(a.xls, FREEXL_BIFF_SHEET_COUNT, &fogli) != FREEXL_OK) fogli = 0;
    // A sheet without a name freexl gives is one that neither program can read.
    bool nominati = true;
    for (unsigned int i = 0; i < fogli && i < 65536; ++i) {
        const char* n = nullptr;
        nominati =
            nominati &&
            freexl_get_worksheet_name(a.xls, static_cast<unsigned short>(i), &n) == FREEXL_OK &&
            n && *n;
        l.fogli << (nominati ? QString::fromUtf8(n) : QString());
    }
    // A workbook has a sheet at least: one that freexl opens and counts none in is no workbook
    // it can read, for the import's list of sheets as for the spreadsheet's first sheet.
    if (l.fogli.isEmpty() || !nominati) {
        l.fogli.clear();
        return rifiuta(LetturaXls::NonXls);
    }
    return true;
}

// One line of the standard input, without its end, read a block at a time: what came after it
// is kept for the next. None at its end, or for a line longer than a request may be.
std::optional<QByteArray> riga() {
    static QByteArray venuti;
    char blocco[65536];
    for (qsizetype cercati = 0;;) {
        const qsizetype fine = venuti.indexOf('\n', cercati);
        if (fine >= 0) {
            QByteArray letta = venuti.left(fine);
            venuti.remove(0, fine + 1);
            if (letta.size() > massimarichiesta) return std::nullopt;
            return letta;
        }
        if (venuti.size() > massimarichiesta) return std::nullopt;
        cercati = venuti.size();
        const ssize_t n = read(STDIN_FILENO, blocco, sizeof blocco);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return std::nullopt;
        venuti.append(blocco, n);
    }
}

} // namespace

// What the library took is not given back: the reader ends as soon as it has answered, and
// freeing the library's cells one at a time would only keep the program waiting.
bool leggilibro(RispostaXls& r, const QByteArray& file, int indice, const QString* nome) {
    Aperto a;
    if (!apri(r, file, a)) return r.scritta();
    if (nome) indice = static_cast<int>(a.fogli.fogli.indexOf(*nome));
    return leggifoglio(r, a.xls, a.libro, indice, a.fogli);
}

bool servilibro(const QByteArray& file) {
    Aperto a;
    RispostaXls r(descrittorerisposta);
    if (!apri(r, file, a)) return r.scritta();
    r.testa(a.fogli);
    if (!r.fine(LetturaXls::Letto)) return false;
    while (const auto nome = riga()) {
        RispostaXls foglio(descrittorerisposta);
        const int indice = static_cast<int>(a.fogli.fogli.indexOf(QString::fromUtf8(*nome)));
        if (!leggifoglio(foglio, a.xls, a.libro, indice, a.fogli)) return false;
    }
    return true;
}

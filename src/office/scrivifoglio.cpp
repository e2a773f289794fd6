#include "office/scrivifoglio.h"

#include "common/erroresistema.h"
#include "common/filesicuro.h"
#include "common/xlsxdinamico.h"
#include "office/cella.h"
#include "office/formato.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QTableWidget>
#include <QTemporaryFile>
#include <cerrno>
#include <clocale>
#include <locale.h>
#include <map>
#include <vector>
#include <xlsxwriter.h>

namespace {

// The sheet's column widths and set row heights, in the workbook's units. A width counts
// characters of the sheet font's digit, so a column fitted to its text on screen holds it in
// the workbook's own font too; a row height keeps its ratio to the sheet's normal row, whose
// workbook height is 15 points.
lxw_error scrividimensioni(const QTableWidget& foglio, lxw_worksheet* pagina) {
    const double cifra = QFontMetricsF(foglio.font()).horizontalAdvance(QLatin1Char('0'));
    for (int c = 0; c < foglio.columnCount(); ++c) {
        const int pixel = foglio.columnWidth(c);
        if (pixel <= 0 || cifra <= 0) continue;
        const lxw_error esito = worksheet_set_column(pagina, c, c, pixel / cifra, nullptr);
        if (esito != LXW_NO_ERROR) return esito;
    }
    const int normale = foglio.verticalHeader()->defaultSectionSize();
    for (int r = 0; r < foglio.rowCount() && normale > 0; ++r) {
        const int pixel = foglio.rowHeight(r);
        if (pixel <= 0 || pixel == normale) continue;
        const lxw_error esito =
            worksheet_set_row(pagina, r, LXW_DEF_ROW_HEIGHT * pixel / normale, nullptr);
        if (esito != LXW_NO_ERROR) return esito;
    }
    return LXW_NO_ERROR;
}

// One workbook format per distinct look of the cells.
class Formati {
public:
    Formati(lxw_workbook* cartella, const QFont& normale)
        : cartella_(cartella), normale_(normale) {}

    lxw_format* di(const QTableWidgetItem& cella, bool numero) {
        const QString formato = numero ? cella.data(ruoloformato).toString() : QString();
        const QFont f = cella.data(Qt::FontRole).isValid() ? cella.font() : normale_;
        const bool carattere = f != normale_;
        const QVariant sfondo = cella.data(Qt::BackgroundRole);
        const int allineamento = cella.data(ruoloallineamento).toInt();
        const Bordi b = Bordi::dacella(cella);
        if (!carattere && !sfondo.isValid() && !allineamento && b.vuoti()) {
            // Most cells differ by their number format alone.
            if (formato.isEmpty()) return nullptr;
            lxw_format*& solo = soloformato_[formato];
            if (!solo) {
                solo = workbook_add_format(cartella_);
                format_set_num_format(solo, formatoxlsx(formato).toUtf8().constData());
            }
            return solo;
        }
        QString chiave = formato + u'|' + (carattere ? f.toString() : QString()) + u'|' +
                         (sfondo.isValid() ? cella.background().color().name() : QString()) + u'|' +
                         QString::number(allineamento);
        for (int i = 0; i < 4; ++i)
            chiave += QStringLiteral("|%1/%2").arg(b.stile[i]).arg(b.colore[i]);
        lxw_format*& x = formati_[chiave];
        if (x) return x;
        x = workbook_add_format(cartella_);
        if (!formato.isEmpty()) format_set_num_format(x, formatoxlsx(formato).toUtf8().constData());
        if (carattere) {
            format_set_font_name(x, f.family().toUtf8().constData());
            if (f.pointSizeF() > 0) format_set_font_size(x, f.pointSizeF());
            if (f.bold()) format_set_bold(x);
            if (f.italic()) format_set_italic(x);
            if (f.underline()) format_set_underline(x, LXW_UNDERLINE_SINGLE);
            if (f.strikeOut()) format_set_font_strikeout(x);
        }
        if (const QVariant testo = cella.data(Qt::ForegroundRole); testo.isValid())
            format_set_font_color(x, cella.foreground().color().rgb() & 0xFFFFFF);
        if (sfondo.isValid()) {
            format_set_pattern(x, LXW_PATTERN_SOLID);
            format_set_bg_color(x, cella.background().color().rgb() & 0xFFFFFF);
        }
        switch (allineamento) {
        case 2:
            format_set_align(x, LXW_ALIGN_LEFT);
            break;
        case 3:
            format_set_align(x, LXW_ALIGN_CENTER);
            break;
        case 4:
            format_set_align(x, LXW_ALIGN_RIGHT);
            break;
        case 7:
            format_set_align(x, LXW_ALIGN_CENTER_ACROSS);
            break;
        default:
            break;
        }
        if (allineamento) format_set_align(x, LXW_ALIGN_VERTICAL_CENTER);
        void (*const stili[4])(lxw_format*, uint8_t) = {format_set_left, format_set_right,
                                                        format_set_top, format_set_bottom};
        void (*const colori[4])(lxw_format*,
                                lxw_color_t) = {format_set_left_color, format_set_right_color,
                                                format_set_top_color, format_set_bottom_color};
        for (int i = 0; i < 4; ++i)
            if (b.stile[i]) {
                stili[i](x, static_cast<uint8_t>(b.stile[i]));
                colori[i](x, b.colore[i]);
            }
        return x;
    }

private:
    lxw_workbook* cartella_;
    QFont normale_;
    std::map<QString, lxw_format*> formati_;
    std::map<QString, lxw_format*> soloformato_;
};

// A header or footer text as the workbook's codes read it: centred, "&" kept.
QByteArray testopagina(const QString& testo) {
    QString t = testo;
    t.replace(u'&', QStringLiteral("&&"));
    return (QStringLiteral("&C") + t).left(255).toUtf8();
}

lxw_error scrivistampa(lxw_worksheet* pagina, const ImpostazioniStampa& s) {
    if (!s.intestazione.isEmpty())
        if (lxw_error e = worksheet_set_header(pagina, testopagina(s.intestazione).constData()))
            return e;
    if (!s.piedipagina.isEmpty())
        if (lxw_error e = worksheet_set_footer(pagina, testopagina(s.piedipagina).constData()))
            return e;
    if (s.orizzontale) worksheet_set_landscape(pagina);
    worksheet_gridlines(pagina, s.griglia ? LXW_SHOW_ALL_GRIDLINES : LXW_SHOW_SCREEN_GRIDLINES);
    return LXW_NO_ERROR;
}

// The workbook into the file at percorso, which the caller has made and owns.
bool scrivicartella(const QTableWidget& foglio, const QString& nomefoglio, const QString& percorso,
                    const ImpostazioniStampa* stampa, QString* errore) {
    QString cellarifiutata;
    auto sbaglia = [&](lxw_error esito) {
        if (!errore) return;
        const int sistema = errno;
        if (!libxlsxwriterdisponibile())
            *errore = QStringLiteral("manca la libreria libxlsxwriter, che scrive le cartelle di "
                                     "lavoro .xlsx");
        else if (esito == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED && !cellarifiutata.isEmpty())
            *errore =
                QStringLiteral("la cella %1 contiene più di 32.767 caratteri").arg(cellarifiutata);
        else
            *errore =
                (esito == LXW_ERROR_CREATING_XLSX_FILE || esito == LXW_ERROR_CREATING_TMPFILE) &&
                        sistema
                    ? testoerrore(sistema)
                    : QStringLiteral("errore %1 nella scrittura della cartella di lavoro")
                          .arg(static_cast<int>(esito));
    };
    const QByteArray file = QFile::encodeName(percorso);
    errno = 0;
    lxw_workbook* cartella = workbook_new(file.constData());
    if (!cartella) {
        sbaglia(LXW_ERROR_MEMORY_MALLOC_FAILED);
        return false;
    }

    const QByteArray nome = nomefoglio.toUtf8();
    const bool nomevalido =
        workbook_validate_sheet_name(cartella, nome.constData()) == LXW_NO_ERROR;
    lxw_worksheet* pagina =
        workbook_add_worksheet(cartella, nomevalido ? nome.constData() : nullptr);
    lxw_error esito = pagina ? LXW_NO_ERROR : LXW_ERROR_MEMORY_MALLOC_FAILED;
    if (!esito) esito = scrividimensioni(foglio, pagina);
    if (!esito && stampa) esito = scrivistampa(pagina, *stampa);
    Formati formati(cartella, foglio.font());
    // Merged cells first: the library writes blanks over a merge, then the cells their values.
    // Merges never overlap, so a cell is the first of its merge unless a merge met before, in
    // this column, reaches its row (unita: the last row so covered, per column).
    std::vector<int> unita(static_cast<size_t>(foglio.columnCount()), -1);
    for (int r = 0; !esito && r < foglio.rowCount(); ++r)
        for (int c = 0; !esito && c < foglio.columnCount(); ++c) {
            if (unita[static_cast<size_t>(c)] >= r) continue;
            const int righe = foglio.rowSpan(r, c), colonne = foglio.columnSpan(r, c);
            if (righe == 1 && colonne == 1) continue;
            for (int k = c; k < c + colonne && k < foglio.columnCount(); ++k)
                unita[static_cast<size_t>(k)] = r + righe - 1;
            esito =
                worksheet_merge_range(pagina, r, c, r + righe - 1, c + colonne - 1, "", nullptr);
        }

    for (int r = 0; !esito && r < foglio.rowCount(); ++r) {
        for (int c = 0; !esito && c < foglio.columnCount(); ++c) {
            const QTableWidgetItem* cella = foglio.item(r, c);
            if (!cella) continue;
            const QVariant valore = cella->data(Qt::EditRole);
            const bool numero = valorenumerico(valore);
            const QString testo = numero ? QString() : valore.toString();
            const bool formula = !formulacella(cella).isEmpty();
            const ValoreCella calcolato =
                formula || numero ? valorecella(foglio, r + 1, c + 1) : ValoreCella{};
            lxw_format* formato =
                formati.di(*cella, numero || calcolato.tipo == ValoreCella::Numero);
            if (numero && calcolato.tipo == ValoreCella::Numero) {
                esito = worksheet_write_number(pagina, r, c, calcolato.numero, formato);
            } else if (formula || numero) {
                // A number that is none is its error: the library writes no error cell, so it
                // goes as the formula of the error alone, which every program computes to it.
                const QByteArray f = formulaxlsx(formula ? testo : calcolato.testo).toUtf8();
                esito = calcolato.tipo == ValoreCella::Numero
                            ? worksheet_write_formula_num(pagina, r, c, f.constData(), formato,
                                                          calcolato.numero)
                            : worksheet_write_formula_str(pagina, r, c, f.constData(), formato,
                                                          (calcolato.tipo == ValoreCella::Errore
                                                               ? formulaxlsx(calcolato.testo)
                                                               : calcolato.testo)
                                                              .toUtf8()
                                                              .constData());
            } else if (!testo.isEmpty()) {
                esito = worksheet_write_string(pagina, r, c, testo.toUtf8().constData(), formato);
            } else if (formato) {
                esito = worksheet_write_blank(pagina, r, c, formato);
            }
            if (esito) cellarifiutata = letterecolonna(c + 1) + QString::number(r + 1);
        }
    }
    // Closing writes the file, and frees the workbook even after a failed cell.
    errno = 0;
    const lxw_error chiusura = workbook_close(cartella);
    if (!esito) esito = chiusura;
    if (esito) sbaglia(esito);
    return !esito;
}

} // namespace

bool scrivifoglioxlsx(const QTableWidget& foglio, const QString& nomefoglio,
                      const QString& percorso, const ImpostazioniStampa* stampa, QString* errore) {
    // The workbook is made whole beside the user's file and takes its place only once synced,
    // so that a refused cell, a full disk or a kill leaves the older file as it was.
    // Qt's own texts are English: the reason is taken from the system's code, read by each
    // caller before the look at the target, which sets its own.
    const auto motivo = [&](int sistema) {
        const int codice = QFileInfo(percorso).isDir() ? EISDIR : sistema;
        return codice ? testoerrore(codice) : QStringLiteral("il file non è stato scritto");
    };
    // The library writes by name: its draft lives in the temporary folder, so that a kill
    // leaves nothing beside the user's file.
    QTemporaryFile bozza;
    if (!bozza.open()) {
        if (errore) *errore = motivo(errno);
        return false;
    }
    bozza.close();
    // The library prints its numbers through the C library, which follows the user's locale:
    // an Italian one would write "25,5" where the workbook wants "25.5".
    const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    const locale_t utente = c ? uselocale(c) : nullptr;
    const bool scritta = scrivicartella(foglio, nomefoglio, bozza.fileName(), stampa, errore);
    if (c) {
        uselocale(utente);
        freelocale(c);
    }
    if (!scritta) return false;
    QFile fatto(bozza.fileName());
    FileSicuro file(percorso);
    if (!fatto.open(QIODevice::ReadOnly)) {
        if (errore) *errore = motivo(errno);
        return false;
    }
    const QByteArray contenuto = fatto.readAll();
    if (fatto.error() != QFileDevice::NoError) {
        if (errore) *errore = motivo(errno);
        return false;
    }
    if (!file.open(QIODevice::WriteOnly) || file.write(contenuto) != contenuto.size() ||
        !salvafile(file)) {
        // The failed step's own code, whatever ran after it.
        if (errore) *errore = motivo(file.codice());
        return false;
    }
    return true;
}

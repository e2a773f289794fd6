#include "office/scrivifoglio.h"

#include <QFile>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QTableWidget>
#include <map>
#include <xlsxwriter.h>

namespace {

bool numerico(const QVariant& valore) {
    switch (valore.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// The sheet control's Italian pattern ("#.##0,00") as the workbook writes it ("#,##0.00").
QByteArray formatoxlsx(const QString& formato) {
    QString f;
    for (const QChar c : formato)
        f += c == u'.' ? QChar(u',') : c == u',' ? QChar(u'.') : c;
    return f.toUtf8();
}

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

} // namespace

bool scrivifoglioxlsx(const QTableWidget& foglio, const QString& nomefoglio,
                      const QString& percorso) {
    const QByteArray file = QFile::encodeName(percorso);
    lxw_workbook* cartella = workbook_new(file.constData());
    if (!cartella) return false;

    const QByteArray nome = nomefoglio.toUtf8();
    const bool nomevalido =
        workbook_validate_sheet_name(cartella, nome.constData()) == LXW_NO_ERROR;
    lxw_worksheet* pagina =
        workbook_add_worksheet(cartella, nomevalido ? nome.constData() : nullptr);
    bool riuscito = pagina != nullptr;
    std::map<QString, lxw_format*> formati;
    if (riuscito) riuscito = scrividimensioni(foglio, pagina) == LXW_NO_ERROR;

    for (int r = 0; riuscito && r < foglio.rowCount(); ++r) {
        for (int c = 0; riuscito && c < foglio.columnCount(); ++c) {
            const QTableWidgetItem* cella = foglio.item(r, c);
            if (!cella) continue;
            const QVariant valore = cella->data(Qt::EditRole);
            lxw_error esito = LXW_NO_ERROR;
            if (numerico(valore)) {
                // The number format Foglio::formatonumero gave the cell.
                const QString testoformato = cella->data(Qt::UserRole + 1).toString();
                lxw_format*& formato = formati[testoformato];
                if (!testoformato.isEmpty() && !formato) {
                    formato = workbook_add_format(cartella);
                    format_set_num_format(formato, formatoxlsx(testoformato).constData());
                }
                esito = worksheet_write_number(pagina, r, c, valore.toDouble(), formato);
            } else {
                const QString testo = valore.toString();
                if (testo.isEmpty()) continue;
                esito = worksheet_write_string(pagina, r, c, testo.toUtf8().constData(), nullptr);
            }
            riuscito = esito == LXW_NO_ERROR;
        }
    }
    // Closing writes the file, and frees the workbook even after a failed cell.
    const bool scritto = workbook_close(cartella) == LXW_NO_ERROR;
    return riuscito && scritto;
}

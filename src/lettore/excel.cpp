#include "lettore/excel.h"

#include "common/formulexls.h"

#include <QDate>
#include <QFile>
#include <freexl.h>

namespace {

// What freexl gives of a cell that holds something; dates as the programs write them.
std::optional<QVariant> valore(const FreeXL_CellValue& v) {
    switch (v.type) {
    case FREEXL_CELL_INT:
        return static_cast<double>(v.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return v.value.double_value;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_TIME:
        return QString::fromUtf8(v.value.text_value);
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME: {
        const QString testo = QString::fromUtf8(v.value.text_value);
        const QDate d = QDate::fromString(testo.left(10), QStringLiteral("yyyy-MM-dd"));
        return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : testo;
    }
    default:
        return std::nullopt;
    }
}

LetturaXls oltre(qint64 righe, qint64 colonne) {
    LetturaXls l;
    l.esito = LetturaXls::Oltre;
    l.righe = righe;
    l.colonne = colonne;
    return l;
}

// The sheet at indice of the workbook open in xls.
LetturaXls leggifoglio(const void* xls, const QString& percorso, int indice, LetturaXls l) {
    const char* nome = nullptr;
    unsigned int righe = 0;
    unsigned short colonne = 0;
    if (indice < 0 || indice >= l.fogli.size() ||
        freexl_get_worksheet_name(xls, static_cast<unsigned short>(indice), &nome) != FREEXL_OK ||
        freexl_select_active_worksheet(xls, static_cast<unsigned short>(indice)) != FREEXL_OK ||
        freexl_worksheet_dimensions(xls, &righe, &colonne) != FREEXL_OK) {
        l.esito = LetturaXls::NonXls;
        return l;
    }
    if (!motivooltre(righe, colonne).isEmpty()) return oltre(righe, colonne);
    l.nome = QString::fromUtf8(nome);
    l.righe = righe;
    l.colonne = colonne;
    // freexl gives formula cells as empty: their last values are in the sheet's records.
    const FormuleXls formule = valoriformulexls(percorso, indice, righe, colonne);
    l.avviso = avvisoformule(formule);
    l.esito = formule.troppe ? LetturaXls::TroppeCelle : LetturaXls::Letto;
    for (unsigned int r = 0; l.esito == LetturaXls::Letto && r < righe; ++r)
        for (unsigned short c = 0; c < colonne; ++c) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(xls, r, c, &v) != FREEXL_OK) {
                l.esito = LetturaXls::NonXls;
                break;
            }
            CellaXls cella{static_cast<int>(r) + 1, c + 1, {}};
            if (auto letto = valore(v)) {
                cella.valore = std::move(*letto);
            } else {
                const auto formula = formule.valori.find({cella.riga, cella.colonna});
                if (formula == formule.valori.end()) continue;
                cella.valore = formula->second;
            }
            if (static_cast<qsizetype>(l.celle.size()) >= massimecelle) {
                l.esito = LetturaXls::TroppeCelle;
                break;
            }
            l.celle.push_back(std::move(cella));
        }
    if (l.esito != LetturaXls::Letto) l.celle.clear();
    return l;
}

} // namespace

LetturaXls leggilibro(const QByteArray& file, int indice, const QString* nome) {
    const QString percorso = QFile::decodeName(file);
    // freexl takes room for every sheet's declared grid when it opens the file.
    if (const auto dimensioni = dimensionixls(percorso))
        for (const auto& [righe, colonne] : *dimensioni)
            if (!motivooltre(righe, colonne).isEmpty()) return oltre(righe, colonne);
    LetturaXls l;
    const void* xls = nullptr;
    if (freexl_open(file.constData(), &xls) != FREEXL_OK) {
        if (xls) freexl_close(xls);
        l.esito = LetturaXls::NonXls;
        return l;
    }
    unsigned int fogli = 0;
    if (freexl_get_info(xls, FREEXL_BIFF_SHEET_COUNT, &fogli) != FREEXL_OK) fogli = 0;
    for (unsigned int i = 0; i < fogli && i < 65536; ++i) {
        const char* nome = nullptr;
        l.fogli << (freexl_get_worksheet_name(xls, static_cast<unsigned short>(i), &nome) ==
                                FREEXL_OK &&
                            nome
                        ? QString::fromUtf8(nome)
                        : QString());
    }
    if (nome) indice = static_cast<int>(l.fogli.indexOf(*nome));
    if (indice < 0 && !nome)
        l.esito = LetturaXls::Letto;
    else
        l = leggifoglio(xls, percorso, indice, std::move(l));
    freexl_close(xls);
    return l;
}

#include "importazione/sorgente.h"

#include "common/formulexls.h"
#include "importazione/sorgenteaccess.h"

#include <QFile>
#include <QFileInfo>
#include <freexl.h>
#include <vector>

namespace {

QString testonumero(double v) {
    if (v == static_cast<double>(static_cast<long long>(v)) && v > -1e15 && v < 1e15)
        return QString::number(static_cast<long long>(v));
    return QString::number(v, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

// "yyyy-mm-dd", possibly followed by a time, as dd/mm/yyyy.
QString testodata(const char* testo) {
    const QString s = QString::fromUtf8(testo);
    if (s.size() < 10) return s;
    return s.mid(8, 2) + QLatin1Char('/') + s.mid(5, 2) + QLatin1Char('/') + s.left(4);
}

class SorgenteExcel : public SorgenteImportazione {
public:
    explicit SorgenteExcel(const QString& percorso) : percorso_(percorso) {
        if (!QFileInfo(percorso).isFile())
            throw ErroreSorgente(QStringLiteral("Il file ") + percorso +
                                 QStringLiteral(" non esiste."));
        if (freexl_open(QFile::encodeName(percorso).constData(), &xls_) != FREEXL_OK) {
            if (xls_) freexl_close(xls_);
            xls_ = nullptr;
            throw ErroreSorgente(nonleggibile(percorso, "una cartella di lavoro Excel"));
        }
        unsigned int fogli = 0;
        if (freexl_get_info(xls_, FREEXL_BIFF_SHEET_COUNT, &fogli) != FREEXL_OK) fogli = 0;
        for (unsigned short i = 0; i < fogli; ++i) {
            const char* nome = nullptr;
            if (freexl_get_worksheet_name(xls_, i, &nome) == FREEXL_OK && nome)
                fogli_ << QString::fromUtf8(nome);
            else
                fogli_ << QString();
        }
    }
    ~SorgenteExcel() override {
        if (xls_) freexl_close(xls_);
    }
    SorgenteExcel(const SorgenteExcel&) = delete;
    SorgenteExcel& operator=(const SorgenteExcel&) = delete;

    QStringList tabelle() override { return fogli_; }
    QString avviso() const override { return avviso_; }

    TabellaSorgente leggi(const QString& tabella) override {
        const qsizetype indice = fogli_.indexOf(tabella);
        unsigned int righe = 0;
        unsigned short colonne = 0;
        if (indice < 0 ||
            freexl_select_active_worksheet(xls_, static_cast<unsigned short>(indice)) !=
                FREEXL_OK ||
            freexl_worksheet_dimensions(xls_, &righe, &colonne) != FREEXL_OK)
            throw ErroreSorgente(QStringLiteral("Impossibile leggere il foglio ") + tabella);
        // freexl gives formula cells as empty: their last values are in the sheet's records.
        const FormuleXls formule = valoriformulexls(percorso_, static_cast<int>(indice));
        TabellaSorgente letta;
        avviso_ = avvisoformule(formule);
        for (unsigned int r = 0; r < righe; ++r) {
            QStringList riga;
            riga.reserve(colonne);
            for (unsigned short c = 0; c < colonne; ++c) {
                QString testo = cella(r, c);
                const auto formula = formule.valori.find({static_cast<int>(r) + 1, c + 1});
                if (testo.isEmpty() && formula != formule.valori.end())
                    testo = formula->second.typeId() == QMetaType::Double
                                ? testonumero(formula->second.toDouble())
                                : formula->second.toString();
                riga << testo;
            }
            if (r == 0)
                letta.intestazioni = riga;
            else
                letta.righe << riga;
        }
        return letta;
    }

private:
    QString cella(unsigned int r, unsigned short c) {
        FreeXL_CellValue v;
        if (freexl_get_cell_value(xls_, r, c, &v) != FREEXL_OK) return {};
        switch (v.type) {
        case FREEXL_CELL_INT:
            return QString::number(v.value.int_value);
        case FREEXL_CELL_DOUBLE:
            return testonumero(v.value.double_value);
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
        case FREEXL_CELL_TIME:
            return QString::fromUtf8(v.value.text_value);
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
            return testodata(v.value.text_value);
        default:
            return {};
        }
    }

    const void* xls_ = nullptr;
    QString percorso_, avviso_;
    QStringList fogli_;
};

} // namespace

QString nonleggibile(const QString& percorso, const char* tipo) {
    return QStringLiteral("Il file ") + QFileInfo(percorso).fileName() + QStringLiteral(" non è ") +
           QString::fromUtf8(tipo) + QStringLiteral(" leggibile.");
}

std::unique_ptr<SorgenteImportazione> aprisorgente(bool excel, const QString& percorso) {
    if (excel) return std::make_unique<SorgenteExcel>(percorso);
    return apriaccess(percorso);
}

#include "importazione/sorgente.h"

#include "common/formulexls.h"

#include <QFile>
#include <QFileInfo>
#include <freexl.h>
#include <mdbtools.h>
#include <vector>

namespace {

QString nonleggibile(const QString& percorso, const char* tipo) {
    return QStringLiteral("Il file ") + QFileInfo(percorso).fileName() + QStringLiteral(" non è ") +
           QString::fromUtf8(tipo) + QStringLiteral(" leggibile.");
}

class SorgenteAccess : public SorgenteImportazione {
public:
    explicit SorgenteAccess(const QString& percorso) {
        if (!QFileInfo(percorso).isFile())
            throw ErroreSorgente(QStringLiteral("Il file ") + percorso +
                                 QStringLiteral(" non esiste."));
        mdb_ = mdb_open(QFile::encodeName(percorso).constData(), MDB_NOFLAGS);
        if (!mdb_ || !mdb_read_catalog(mdb_, MDB_TABLE)) {
            if (mdb_) mdb_close(mdb_);
            mdb_ = nullptr;
            throw ErroreSorgente(nonleggibile(percorso, "un database Access"));
        }
        mdb_set_date_fmt(mdb_, "%d/%m/%Y");
    }
    ~SorgenteAccess() override {
        if (mdb_) mdb_close(mdb_);
    }
    SorgenteAccess(const SorgenteAccess&) = delete;
    SorgenteAccess& operator=(const SorgenteAccess&) = delete;

    QStringList tabelle() override {
        QStringList nomi;
        for (guint i = 0; i < mdb_->num_catalog; ++i) {
            auto* voce = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb_->catalog, i));
            if (voce->object_type != MDB_TABLE || mdb_is_system_table(voce)) continue;
            const QString nome = QString::fromUtf8(voce->object_name);
            if (nome.startsWith(QStringLiteral("MSys"), Qt::CaseInsensitive)) continue;
            nomi << nome;
        }
        return nomi;
    }

    TabellaSorgente leggi(const QString& tabella) override {
        if (!tabelle().contains(tabella))
            throw ErroreSorgente(QStringLiteral("La tabella ") + tabella +
                                 QStringLiteral(" non esiste nel database."));
        QByteArray nome = tabella.toUtf8();
        MdbTableDef* t = mdb_read_table_by_name(mdb_, nome.data(), MDB_TABLE);
        if (!t) throw ErroreSorgente(QStringLiteral("Impossibile leggere la tabella ") + tabella);
        TabellaSorgente letta;
        if (!mdb_read_columns(t)) {
            mdb_free_tabledef(t);
            throw ErroreSorgente(QStringLiteral("Impossibile leggere la tabella ") + tabella);
        }
        const int colonne = static_cast<int>(t->num_cols);
        std::vector<std::vector<char>> valori(static_cast<size_t>(colonne),
                                              std::vector<char>(MDB_BIND_SIZE));
        std::vector<int> lunghezze(static_cast<size_t>(colonne));
        for (int c = 0; c < colonne; ++c) {
            auto* col = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, c));
            letta.intestazioni << QString::fromUtf8(col->name);
            mdb_bind_column(t, c + 1, valori[static_cast<size_t>(c)].data(),
                            &lunghezze[static_cast<size_t>(c)]);
        }
        mdb_rewind_table(t);
        while (mdb_fetch_row(t)) {
            QStringList riga;
            riga.reserve(colonne);
            for (int c = 0; c < colonne; ++c) {
                const auto i = static_cast<size_t>(c);
                riga << (lunghezze[i] > 0 ? QString::fromUtf8(valori[i].data(), lunghezze[i])
                                          : QString());
            }
            letta.righe << riga;
        }
        mdb_free_tabledef(t);
        return letta;
    }

private:
    MdbHandle* mdb_ = nullptr;
};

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

std::unique_ptr<SorgenteImportazione> aprisorgente(bool excel, const QString& percorso) {
    if (excel) return std::make_unique<SorgenteExcel>(percorso);
    return std::make_unique<SorgenteAccess>(percorso);
}

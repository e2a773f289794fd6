#include "lettore/access.h"

#include "common/rispostaaccess.h"

#include <QList>
#include <mdbtools.h>
#include <stdexcept>
#include <vector>

namespace {

// The database opened with its catalogue.
class Database {
public:
    explicit Database(const QByteArray& percorso)
        : mdb_(mdb_open(percorso.constData(), MDB_NOFLAGS)) {
        if (!mdb_ || !mdb_read_catalog(mdb_, MDB_TABLE)) throw std::runtime_error("catalogo");
        mdb_set_date_fmt(mdb_, "%d/%m/%Y");
    }
    ~Database() {
        if (mdb_) mdb_close(mdb_);
    }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    QList<QByteArray> tabelle() {
        QList<QByteArray> nomi;
        for (guint i = 0; i < mdb_->num_catalog; ++i) {
            auto* voce = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb_->catalog, i));
            if (voce->object_type != MDB_TABLE || mdb_is_system_table(voce)) continue;
            const QByteArray nome(voce->object_name);
            if (nome.toLower().startsWith("msys")) continue;
            MdbTableDef* t = mdb_read_table(voce);
            const bool letta = t && mdb_read_columns(t);
            if (t) mdb_free_tabledef(t);
            if (!letta) throw std::runtime_error("tabella");
            nomi << nome;
        }
        return nomi;
    }

    // The rows its definition says it holds into dichiarate: those read may be fewer or more
    // from a damaged file, without a warning.
    void leggi(QByteArray nome, quint32* dichiarate, QList<QByteArray>* intestazioni,
               QList<QList<QByteArray>>* righe) {
        MdbTableDef* t = mdb_read_table_by_name(mdb_, nome.data(), MDB_TABLE);
        if (!t || !mdb_read_columns(t)) {
            if (t) mdb_free_tabledef(t);
            throw std::runtime_error("tabella");
        }
        const int colonne = static_cast<int>(t->num_cols);
        std::vector<std::vector<char>> valori(static_cast<size_t>(colonne),
                                              std::vector<char>(MDB_BIND_SIZE));
        std::vector<int> lunghezze(static_cast<size_t>(colonne));
        for (int c = 0; c < colonne; ++c) {
            auto* col = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, c));
            *intestazioni << QByteArray(col->name);
            mdb_bind_column(t, c + 1, valori[static_cast<size_t>(c)].data(),
                            &lunghezze[static_cast<size_t>(c)]);
        }
        *dichiarate = t->num_rows;
        mdb_rewind_table(t);
        while (mdb_fetch_row(t)) {
            QList<QByteArray> riga;
            riga.reserve(colonne);
            for (int c = 0; c < colonne; ++c) {
                const auto i = static_cast<size_t>(c);
                riga << (lunghezze[i] > 0 ? QByteArray(valori[i].data(), lunghezze[i])
                                          : QByteArray());
            }
            *righe << riga;
        }
        mdb_free_tabledef(t);
    }

private:
    MdbHandle* mdb_;
};

} // namespace

QByteArray tabelleaccess(const QByteArray& file) {
    return rispostatabelle(Database(file).tabelle());
}

QByteArray tabellaaccess(const QByteArray& file, const QByteArray& tabella) {
    quint32 dichiarate = 0;
    QList<QByteArray> intestazioni;
    QList<QList<QByteArray>> righe;
    Database(file).leggi(tabella, &dichiarate, &intestazioni, &righe);
    return rispostatabella(dichiarate, intestazioni, righe);
}

#include "importazione/sorgenteaccess.h"

#include "importazione/figlio.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <mdbtools.h>
#include <stdexcept>
#include <vector>

namespace {

// The catalogue of a sound database takes a moment; a table as long as it needs, within bounds.
constexpr int tempocatalogo = 1500;
constexpr int tempotabella = 30000;

// Whole pages, of 2 KiB (Jet 3, version byte 0) or 4 KiB (later versions), at least two.
bool paginecomplete(const QString& percorso) {
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray testata = file.read(0x15);
    if (testata.size() < 0x15) return false;
    const qint64 pagina = testata.at(0x14) == 0 ? 2048 : 4096;
    return file.size() >= 2 * pagina && file.size() % pagina == 0;
}

// In the child: the database opened with its catalogue, or an exception.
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

    // The user tables, every one with its definition and columns read.
    QStringList tabelle() {
        QStringList nomi;
        for (guint i = 0; i < mdb_->num_catalog; ++i) {
            auto* voce = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb_->catalog, i));
            if (voce->object_type != MDB_TABLE || mdb_is_system_table(voce)) continue;
            const QString nome = QString::fromUtf8(voce->object_name);
            if (nome.startsWith(QStringLiteral("MSys"), Qt::CaseInsensitive)) continue;
            MdbTableDef* t = mdb_read_table(voce);
            const bool letta = t && mdb_read_columns(t);
            if (t) mdb_free_tabledef(t);
            if (!letta) throw std::runtime_error("tabella");
            nomi << nome;
        }
        return nomi;
    }

    TabellaSorgente leggi(const QString& tabella) {
        QByteArray nome = tabella.toUtf8();
        MdbTableDef* t = mdb_read_table_by_name(mdb_, nome.data(), MDB_TABLE);
        if (!t || !mdb_read_columns(t)) {
            if (t) mdb_free_tabledef(t);
            throw std::runtime_error("tabella");
        }
        TabellaSorgente letta;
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
    MdbHandle* mdb_;
};

class SorgenteAccess : public SorgenteImportazione {
public:
    explicit SorgenteAccess(const QString& percorso) : file_(QFile::encodeName(percorso)) {
        if (!QFileInfo(percorso).isFile())
            throw ErroreSorgente(QStringLiteral("Il file ") + percorso +
                                 QStringLiteral(" non esiste."));
        const QString rifiuto = nonleggibile(percorso, "un database Access");
        if (!paginecomplete(percorso)) throw ErroreSorgente(rifiuto);
        const auto esito = neifiglio(
            [this] {
                QByteArray b;
                QDataStream flusso(&b, QIODevice::WriteOnly);
                flusso << Database(file_).tabelle();
                return b;
            },
            {tempocatalogo});
        // A warning while reading the catalogue is a page that was not there or not sound.
        if (!esito || esito->avvisi > 0) throw ErroreSorgente(rifiuto);
        QDataStream flusso(esito->uscita);
        flusso >> tabelle_;
    }

    QStringList tabelle() override { return tabelle_; }

    TabellaSorgente leggi(const QString& tabella) override {
        if (!tabelle_.contains(tabella))
            throw ErroreSorgente(QStringLiteral("La tabella ") + tabella +
                                 QStringLiteral(" non esiste nel database."));
        const auto esito = neifiglio(
            [this, &tabella] {
                const TabellaSorgente t = Database(file_).leggi(tabella);
                QByteArray b;
                QDataStream flusso(&b, QIODevice::WriteOnly);
                flusso << t.intestazioni << t.righe;
                return b;
            },
            {tempotabella});
        if (!esito)
            throw ErroreSorgente(QStringLiteral("Impossibile leggere la tabella ") + tabella);
        TabellaSorgente letta;
        QDataStream flusso(esito->uscita);
        flusso >> letta.intestazioni >> letta.righe;
        return letta;
    }

private:
    QByteArray file_;
    QStringList tabelle_;
};

} // namespace

std::unique_ptr<SorgenteImportazione> apriaccess(const QString& percorso) {
    return std::make_unique<SorgenteAccess>(percorso);
}

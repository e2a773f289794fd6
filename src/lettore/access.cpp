#include "lettore/access.h"

#include "common/rispostaaccess.h"

#include <QList>
#include <QString>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mdbtools.h>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// libmdb takes a row as its definition lays it out and gives what it does not find there as
// empty, without a word: a damaged byte in a row or in the definition empties cells in silence.
// What it took is held here to the definition, and a fault said as libmdb's warnings are, on
// the error output, which the program that started the reader counts.
void avvisa(const char* tabella, const char* guasto) {
    std::fprintf(stderr, "warning: %s: %s\n", tabella, guasto);
}

// The bytes written to the error output so far, libmdb's warnings and the reader's own: what it
// writes there is passed on as it is, and counted, so that a warning while a table's definition
// is read tells its damage from that of its rows. glibc lets stderr be set as any variable.
qint64 scrittiavvisi = 0;

ssize_t passaavviso(void*, const char* dati, size_t n) {
    for (size_t fatti = 0; fatti < n;) {
        const ssize_t scritti = write(STDERR_FILENO, dati + fatti, n - fatti);
        if (scritti < 0 && errno == EINTR) continue;
        if (scritti <= 0) return fatti > 0 ? static_cast<ssize_t>(fatti) : -1;
        fatti += static_cast<size_t>(scritti);
        scrittiavvisi += scritti;
    }
    return static_cast<ssize_t>(n);
}

// -1 when they cannot be counted: a warning is then taken, as libmdb's always reach the program
// that started the reader, for one of the rows'.
qint64 avvisiscritti() {
    static const bool contati = [] {
        FILE* contato = fopencookie(nullptr, "w", {nullptr, passaavviso, nullptr, nullptr});
        if (!contato) return false;
        std::fflush(stderr);
        std::setvbuf(contato, nullptr, _IONBF, 0);
        stderr = contato;
        return true;
    }();
    return contati ? scrittiavvisi : -1;
}

// The bytes a fixed column of a kind takes in a row (a yes/no none: it is its bit of the null
// mask); -1 for a kind that is variable, or none.
int fissa(int tipo) {
    switch (tipo) {
    case MDB_BOOL:
        return 0;
    case MDB_BYTE:
        return 1;
    case MDB_INT:
        return 2;
    case MDB_LONGINT:
    case MDB_FLOAT:
    case MDB_COMPLEX:
        return 4;
    case MDB_MONEY:
    case MDB_DOUBLE:
    case MDB_DATETIME:
        return 8;
    case MDB_REPID:
        return 16;
    case MDB_NUMERIC:
        return 17;
    default:
        return -1;
    }
}

bool variabile(int tipo) {
    return tipo == MDB_TEXT || tipo == MDB_MEMO || tipo == MDB_OLE || tipo == MDB_BINARY;
}

// Whether each column's entry agrees with itself and with the others on the rows' layout: its
// kind one Access has, fixed or variable as its kind is, a fixed one as long as its kind, and
// the fixed values side by side from the row's start, none over another, none apart when no
// column has been deleted (whose bytes may still stand between them). libmdb reads a value as
// its entry says, the bytes beside it included.
bool colonnesane(MdbTableDef* t, bool senzacancellate) {
    std::vector<std::pair<int, int>> fisse; // where each fixed value begins and ends
    for (guint c = 0; c < t->num_cols; ++c) {
        const auto* col = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, c));
        const int dimensione = fissa(col->col_type);
        if (!col->is_fixed) {
            if (!variabile(col->col_type)) return false;
            continue;
        }
        if (dimensione < 0 || (dimensione > 0 && col->col_size != dimensione)) return false;
        if (dimensione > 0) fisse.emplace_back(col->fixed_offset, col->fixed_offset + dimensione);
    }
    std::sort(fisse.begin(), fisse.end());
    for (size_t i = 0; i < fisse.size(); ++i) {
        const int prima = i == 0 ? 0 : fisse[i - 1].second;
        if (fisse[i].first < prima || (senzacancellate && fisse[i].first != prima)) return false;
    }
    return true;
}

// The columns of t, with massime the columns its rows may hold (those deleted since
// included): each its own bit of the rows' null mask and, when variable, its own entry of
// their offsets, within what a row holds; and each its own name. The names follow the
// columns' definitions, so that a count of columns lower than the definitions there takes the
// last of them as names, which come out blank or as bytes that are no name.
bool definizionesana(MdbTableDef* t, int massime) {
    if (t->num_cols == 0 || static_cast<int>(t->num_cols) > massime ||
        static_cast<int>(t->num_var_cols) > massime)
        return false;
    std::vector<bool> bit(static_cast<size_t>(massime)), posto(static_cast<size_t>(massime));
    QList<QString> nomi;
    unsigned int variabili = 0;
    for (guint c = 0; c < t->num_cols; ++c) {
        const auto* col = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, c));
        const QString nome = QString::fromUtf8(col->name);
        if (nome.trimmed().isEmpty() || nomi.contains(nome, Qt::CaseInsensitive) ||
            std::any_of(nome.cbegin(), nome.cend(), [](QChar q) { return q < u' '; }))
            return false;
        nomi << nome;
        if (col->col_num < 0 || col->col_num >= massime || bit[static_cast<size_t>(col->col_num)])
            return false;
        bit[static_cast<size_t>(col->col_num)] = true;
        if (col->is_fixed) continue;
        if (col->var_col_num >= static_cast<unsigned int>(massime) || posto[col->var_col_num])
            return false;
        posto[col->var_col_num] = true;
        ++variabili;
    }
    // The definition's count of variable columns may still hold those deleted.
    return variabili <= t->num_var_cols && colonnesane(t, static_cast<int>(t->num_cols) == massime);
}

// The columns of t that a row must hold a value in, by their place among its columns: those its
// primary key holds, and those its properties call required ("Required"); nullopt when the
// definitions of its indexes cannot be read. libmdb takes one for each its count says,
// following the definition's pages wherever they lead: a count no table has (Access keeps a few
// dozen at most, its relationships' included) is damage.
std::optional<std::vector<bool>> nonnulle(MdbTableDef* t) {
    if (t->num_idxs > 1000) return std::nullopt;
    mdb_read_indices(t);
    if (!t->indices) return std::nullopt;
    std::vector<bool> piene(t->num_cols);
    for (guint i = 0; i < t->indices->len; ++i) {
        const auto* indice = static_cast<MdbIndex*>(g_ptr_array_index(t->indices, i));
        if (indice->index_type != 1) continue; // a primary key
        for (unsigned int k = 0; k < indice->num_keys && k < MDB_MAX_IDX_COLS; ++k)
            if (indice->key_col_num[k] >= 1 &&
                indice->key_col_num[k] <= static_cast<int>(t->num_cols))
                piene[static_cast<size_t>(indice->key_col_num[k] - 1)] = true;
    }
    for (guint c = 0; c < t->num_cols; ++c) {
        const char* richiesta =
            mdb_col_get_prop(static_cast<MdbColumn*>(g_ptr_array_index(t->columns, c)), "Required");
        if (richiesta && std::strcmp(richiesta, "yes") == 0) piene[c] = true;
    }
    return piene;
}

// The row that mdb_fetch_row has just taken from the page it holds: no more columns than the
// definition's rows may hold, every value libmdb took inside the row, ahead of its null mask,
// and no column that must hold a value (piene) null.
bool rigasana(MdbHandle* mdb, MdbTableDef* t, int massime, const std::vector<bool>& piene) {
    int inizio = 0;
    size_t lunghezza = 0;
    if (t->cur_row == 0 ||
        mdb_find_row(mdb, static_cast<int>(t->cur_row) - 1, &inizio, &lunghezza) != 0)
        return false;
    inizio &= 0x1fff; // its flags off
    const bool jet3 = IS_JET3(mdb);
    // The counts of columns, the row's first bytes, and of variable ones, before its null mask.
    const long conteggio = jet3 ? 1 : 2;
    if (static_cast<long>(lunghezza) < conteggio) return false;
    const int colonne =
        jet3 ? mdb_get_byte(mdb->pg_buf, inizio) : mdb_get_int16(mdb->pg_buf, inizio);
    if (colonne > massime) return false;
    const long dati = inizio + conteggio;
    const long maschera = inizio + static_cast<long>(lunghezza) - (colonne + 7) / 8;
    if (maschera - (t->num_var_cols == 0 ? 0 : conteggio) < dati) return false;
    // libmdb takes as many fixed values as the row's count of columns less its count of
    // variable ones, and the variable ones whose place is within that count, and gives the rest
    // as empty: a count lowered by a damaged byte empties columns in silence. Every column the
    // row holds (numbered as its null mask is, deleted ones counted) must be among those it
    // counts, and no count past what the definition has.
    const int variabili = t->num_var_cols == 0 ? 0
                          : jet3               ? mdb_get_byte(mdb->pg_buf, maschera - 1)
                                               : mdb_get_int16(mdb->pg_buf, maschera - 2);
    if (variabili > static_cast<int>(t->num_var_cols) || variabili > colonne) return false;
    int fisse = 0;
    long finefisse = dati; // where the fixed values end, and the variable ones begin
    for (guint c = 0; c < t->num_cols; ++c) {
        const auto* col = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, c));
        if (col->col_num >= colonne) continue; // added since the row was written
        if (!col->is_fixed) {
            if (static_cast<int>(col->var_col_num) >= variabili) return false;
            continue;
        }
        // libmdb counts a yes/no column among the fixed ones, though it is its bit of the null
        // mask alone.
        ++fisse;
        if (col->col_type != MDB_BOOL)
            finefisse = std::max(finefisse, dati + col->fixed_offset + col->col_size);
    }
    if (fisse > colonne - variabili) return false;
    // The null mask's bits past the row's columns are clear: one set is a column's (a yes/no
    // column's value) that a lowered count drops.
    for (int b = colonne; b < (colonne + 7) / 8 * 8; ++b)
        if (mdb_get_byte(mdb->pg_buf, static_cast<int>(maschera) + b / 8) & (1 << (b % 8)))
            return false;
    for (guint c = 0; c < t->num_cols; ++c) {
        const auto* col = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, c));
        // A yes/no column is its bit of the null mask, with nothing in the row.
        if (col->col_type == MDB_BOOL || col->cur_value_len <= 0) continue;
        if (col->cur_value_start < dati ||
            col->cur_value_start + static_cast<long>(col->cur_value_len) > maschera)
            return false;
    }
    // With no column deleted, whose place would still be in the row, a row without variable
    // columns ends its fixed values at its null mask: one that holds more holds the value of a
    // fixed column its count drops.
    const bool senzacancellate = static_cast<int>(t->num_cols) == massime;
    if (senzacancellate && t->num_var_cols == 0 && maschera != finefisse) return false;
    // libmdb gives a variable column as empty when the null mask says so, or when its offsets
    // run backwards: one that is null holds nothing between its offsets, and none ends before
    // it begins.
    std::vector<MdbField> campi(std::max<size_t>(t->num_cols, MDB_MAX_COLS));
    if (mdb_crack_row(t, inizio, lunghezza, campi.data()) == 0) return false;
    // Nor a text longer than its column takes, nor one that begins among the fixed values, nor
    // (with no column deleted) one that does not begin where they end; nor a column of the
    // primary key or a required one, which Access never leaves empty, null in a row that holds
    // it.
    for (guint c = 0; c < t->num_cols; ++c) {
        const MdbField& campo = campi[c];
        const auto* col = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, c));
        if (!campo.is_fixed && (campo.siz < 0 || (campo.is_null && campo.siz > 0))) return false;
        if (!campo.is_fixed && campo.value &&
            (campo.start < finefisse ||
             (senzacancellate && col->var_col_num == 0 && campo.start != finefisse) ||
             (col->col_type == MDB_TEXT && campo.siz > col->col_size + (jet3 ? 0 : 2))))
            return false;
        if (piene[c] && col->col_type != MDB_BOOL && col->col_num < colonne && campo.is_null)
            return false;
    }
    return true;
}

// The rows that the data pages of t hold, those marked deleted aside, every page of the file
// looked at, whatever its table's map of pages says: as many as libmdb took when its walk lost
// none.
qint64 righesullepagine(MdbHandle* mdb, MdbTableDef* t) {
    struct stat stato {};
    if (fstat(fileno(mdb->f->stream), &stato) != 0) return -1;
    const int pagina = static_cast<int>(mdb->fmt->pg_size), conta = mdb->fmt->row_count_offset;
    qint64 righe = 0;
    for (qint64 p = 1; p < stato.st_size / pagina; ++p) {
        if (mdb_read_pg(mdb, static_cast<unsigned long>(p)) != pagina) return -1;
        if (mdb->pg_buf[0] != MDB_PAGE_DATA ||
            mdb_get_int32(mdb->pg_buf, 4) != static_cast<long>(t->entry->table_pg))
            continue;
        const int quante = mdb_get_int16(mdb->pg_buf, conta);
        for (int r = 0; r < quante && conta + 4 + 2 * r <= pagina; ++r)
            if (!(mdb_get_int16(mdb->pg_buf, conta + 2 + 2 * r) & 0x4000)) ++righe;
    }
    return righe;
}

// Whether an object's property data (its LvProp) holds together as libmdb reads it: each of its
// blocks, and each property in a block, steps on to the next by its own length, which libmdb
// takes as it stands: one of no length holds it on that block for ever, one past the data reads
// past it. Each at least its header (with a property's value) and within what holds it.
bool proprietasane(const unsigned char* d, size_t n) {
    const auto u16 = [d](size_t p) { return static_cast<size_t>(d[p] | d[p + 1] << 8); };
    if (n < 4) return false;
    size_t nomi = 0; // the names of the properties, which a block of values numbers
    for (size_t p = 4; p < n;) {
        if (n - p < 6) return false;
        const size_t lunghezza = u16(p) | u16(p + 2) << 16, tipo = u16(p + 4);
        if (lunghezza < 6 || lunghezza > n - p) return false;
        const size_t inizio = p + 6, fine = p + lunghezza;
        if (tipo == 0x80) {
            nomi = 0;
            for (size_t q = inizio; q < fine; ++nomi) {
                if (fine - q < 2 || u16(q) > fine - q - 2) return false;
                q += 2 + u16(q);
            }
        } else if (tipo <= 2) {
            // Its own length and name first, then its properties until one names none.
            if (fine - inizio < 6 || u16(inizio + 4) > fine - inizio - 6) return false;
            for (size_t q = inizio + 6 + u16(inizio + 4); q < fine;) {
                if (fine - q < 8) return false;
                if (u16(q + 4) >= nomi) break;
                const size_t proprio = u16(q), valore = u16(q + 6);
                if (valore > fine - q - 8) break;
                if (proprio < 8 + valore || proprio > fine - q) return false;
                q += proprio;
            }
        }
        p = fine;
    }
    return true;
}

// The catalogue read as libmdb's mdb_read_catalog reads it for the tables, without what it
// does with them: its rows counted against those its definition says it holds (a page of it
// whose count reads lower loses tables in silence), and the property data of every table, which
// libmdb reads, held together. It reads no other object's, which neither program needs.
struct Catalogo {
    guint32 righe = 0, dichiarate = 0;
    bool proprieta = true;
};

Catalogo leggicatalogo(MdbHandle* mdb) {
    MdbCatalogEntry voce{};
    voce.mdb = mdb;
    voce.object_type = MDB_TABLE;
    voce.table_pg = 2; // where every database keeps its catalogue's definition
    MdbTableDef* t = mdb_read_table(&voce);
    if (!t || !mdb_read_columns(t)) {
        if (t) mdb_free_tabledef(t);
        throw std::runtime_error("catalogo");
    }
    std::vector<char> tipo(MDB_BIND_SIZE), proprieta(MDB_BIND_SIZE);
    int lunghezza = 0;
    char nomeproprieta[] = "LvProp", nometipo[] = "Type";
    const int colonna = mdb_bind_column_by_name(t, nomeproprieta, proprieta.data(), &lunghezza);
    if (mdb_bind_column_by_name(t, nometipo, tipo.data(), nullptr) == -1 || colonna == -1) {
        mdb_free_tabledef(t);
        throw std::runtime_error("catalogo");
    }
    auto* col = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, colonna - 1));
    Catalogo c;
    c.dichiarate = t->num_rows;
    mdb_rewind_table(t);
    while (mdb_fetch_row(t)) {
        ++c.righe;
        if (lunghezza == 0 || std::atoi(tipo.data()) != MDB_TABLE) continue;
        size_t n = 0;
        void* dati = mdb_ole_read_full(mdb, col, &n);
        if (dati && !proprietasane(static_cast<const unsigned char*>(dati), n)) c.proprieta = false;
        std::free(dati);
    }
    mdb_free_tabledef(t);
    return c;
}

// The database opened with its catalogue.
class Database {
public:
    explicit Database(const QByteArray& percorso)
        : mdb_(mdb_open(percorso.constData(), MDB_NOFLAGS)) {
        if (!mdb_) throw std::runtime_error("catalogo");
        catalogo_ = leggicatalogo(mdb_);
        if (!catalogo_.proprieta || !mdb_read_catalog(mdb_, MDB_TABLE))
            throw std::runtime_error("catalogo");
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
        // One in which no table is read at all is told as such by the program that asked.
        if (!nomi.isEmpty() && catalogo_.righe != catalogo_.dichiarate)
            avvisa("MSysObjects", "catalog rows");
        return nomi;
    }

    // The rows its definition says it holds into dichiarate: those read may be fewer or more
    // from a damaged file, without a warning. A definition or a row that does not hold together
    // is warned of, and the reading ends there. False, with nothing read, when it is the
    // definition that is damaged: it does not hold together, libmdb warned while reading it, or
    // it counts other rows than its pages hold, all of which libmdb took.
    bool leggi(QByteArray nome, quint32* dichiarate, QList<QByteArray>* intestazioni,
               QList<QList<QByteArray>>* righe) {
        const qint64 avvisi = avvisiscritti();
        MdbTableDef* t = mdb_read_table_by_name(mdb_, nome.data(), MDB_TABLE);
        if (!t) throw std::runtime_error("tabella");
        *dichiarate = t->num_rows;
        const auto guasta = [&] {
            avvisa(nome.constData(), "table definition");
            mdb_free_tabledef(t);
            intestazioni->clear();
            righe->clear();
            return false;
        };
        // The columns its rows may hold, on the definition's first page, which is the one held
        // until its columns are read.
        const int massime = mdb_get_int16(mdb_->pg_buf, mdb_->fmt->tab_num_cols_offset - 4);
        if (!mdb_read_columns(t)) return guasta();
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
        const auto piene = definizionesana(t, massime) ? nonnulle(t) : std::nullopt;
        if (!piene || (avvisi >= 0 && avvisiscritti() != avvisi)) return guasta();
        mdb_rewind_table(t);
        while (mdb_fetch_row(t)) {
            if (!rigasana(mdb_, t, massime, *piene)) {
                avvisa(nome.constData(), "row layout");
                break;
            }
            QList<QByteArray> riga;
            riga.reserve(colonne);
            for (int c = 0; c < colonne; ++c) {
                const auto i = static_cast<size_t>(c);
                riga << (lunghezze[i] > 0 ? QByteArray(valori[i].data(), lunghezze[i])
                                          : QByteArray());
            }
            *righe << riga;
        }
        if (righe->size() != *dichiarate && avvisi >= 0 && avvisiscritti() == avvisi &&
            righesullepagine(mdb_, t) == righe->size())
            return guasta();
        mdb_free_tabledef(t);
        return true;
    }

private:
    MdbHandle* mdb_;
    Catalogo catalogo_;
};

} // namespace

QByteArray tabelleaccess(const QByteArray& file) {
    return rispostatabelle(Database(file).tabelle());
}

QByteArray tabellaaccess(const QByteArray& file, const QByteArray& tabella) {
    quint32 dichiarate = 0;
    QList<QByteArray> intestazioni;
    QList<QList<QByteArray>> righe;
    if (!Database(file).leggi(tabella, &dichiarate, &intestazioni, &righe))
        return rispostadefinizioneguasta(dichiarate);
    return rispostatabella(dichiarate, intestazioni, righe);
}

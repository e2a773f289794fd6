/*
 * Inspects and damages SQLite database files directly, builds and alters zip files, and fills
 * archives with sample records through the Vmx calls. The database functions open a short-lived
 * connection for one call and get every value back as typed text, which is unwrapped where a plain
 * name or number is needed. The zip functions either go through libzip or patch the raw bytes that
 * the plain file helpers load and store. Nothing is kept in memory between calls: results pass
 * from one function to the next only through files on disk.
 */
#include "manutenzione_supporto.h"

#include <fstream>
#include <sqlite3.h>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <zip.h>

namespace manutenzione {

namespace {

// Owns one connection for its scope. Pass it by reference, since a copy would close the same
// handle twice.
struct Db {
    sqlite3* db = nullptr;
    explicit Db(const std::string& percorso) {
        // Without SQLITE_OPEN_CREATE a missing file is an error, so a mistyped path cannot leave
        // an empty database behind.
        if (sqlite3_open_v2(percorso.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open " + percorso);
    }
    ~Db() { sqlite3_close(db); }

    std::vector<std::vector<std::string>> righe(const std::string& sql) const {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
        std::vector<std::vector<std::string>> out;
        while (sqlite3_step(s) == SQLITE_ROW) {
            std::vector<std::string> riga;
            for (int i = 0; i < sqlite3_column_count(s); ++i) {
                // The length comes from sqlite3_column_bytes, so embedded zero bytes survive; NULL
                // and zero-length blobs give a null pointer, replaced here by "".
                auto* testo = reinterpret_cast<const char*>(sqlite3_column_blob(s, i));
                riga.push_back(std::to_string(sqlite3_column_type(s, i)) + ":" +
                               std::string(testo ? testo : "",
                                           static_cast<size_t>(sqlite3_column_bytes(s, i))));
            }
            out.push_back(std::move(riga));
        }
        sqlite3_finalize(s);
        return out;
    }
    void esegui(const std::string& sql) const {
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
};

// Cuts at the first colon only, the one righe adds after the type code: "3:a:b" gives "a:b".
std::string valore(const std::string& tipato) {
    return tipato.substr(tipato.find(':') + 1);
}

std::vector<long> paginetabella(const Db& db, const std::string& tabella) {
    // An index has its own pages under its own name in dbstat, so the index names are looked up in
    // sqlite_master and added to the table's.
    const std::string sql = "SELECT pageno FROM dbstat WHERE (name = '" + tabella +
                            "' OR name IN (SELECT name FROM sqlite_master WHERE type = 'index' "
                            "AND tbl_name = '" +
                            tabella + "'))";
    std::vector<long> pagine;
    for (const auto& r : db.righe(sql + " ORDER BY pageno"))
        pagine.push_back(std::stol(valore(r[0])));
    return pagine;
}

long dimensionepagina(const Db& db) {
    return std::stol(valore(db.righe("PRAGMA page_size")[0][0]));
}

} // namespace

Contenuto contenuto(const std::string& database) {
    Db db(database);
    Contenuto out;
    for (const auto& t : db.righe("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                  "name NOT LIKE 'sqlite_%' ORDER BY name")) {
        const std::string nome = valore(t[0]);
        // A fixed sort key makes the result comparable between two files; vmx_catalogue is sorted
        // by code, every other table must have an id column.
        const std::string ordine = nome == "vmx_catalogue" ? "code" : "id";
        for (const auto& riga : db.righe("SELECT * FROM \"" + nome + "\" ORDER BY " + ordine)) {
            std::string unita;
            // The separator after each value keeps the column boundaries, so text moved from one
            // column to the next changes the string.
            for (const auto& v : riga)
                unita += v + '\x1f';
            // The map entry appears with the first row, so an empty table looks the same as an
            // absent one.
            out[nome].push_back(unita);
        }
    }
    return out;
}

std::string paginedi(const std::string& database, const std::string& tabella) {
    long dimensione = 0;
    std::vector<long> pagine;
    {
        Db db(database);
        dimensione = dimensionepagina(db);
        pagine = paginetabella(db, tabella);
    }
    const std::string file = leggifile(database);
    std::string out;
    // Page numbers start at 1: with 4096-byte pages, page 3 begins at byte 8192. Pages are joined
    // in ascending order.
    for (long p : pagine)
        out +=
            file.substr(static_cast<size_t>((p - 1) * dimensione), static_cast<size_t>(dimensione));
    return out;
}

void disallineaindice(const std::string& database, const std::string& tabella,
                      const std::string& colonna) {
    Db db(database);
    // Touches only the row with the lowest id; on an empty table min(id) is NULL, so nothing
    // changes and no error is raised.
    db.esegui("UPDATE \"" + tabella + "\" SET " + colonna +
              " = 'zzz' WHERE id = (SELECT min(id) "
              "FROM \"" +
              tabella + "\")");
}

// Binary mode keeps the bytes unchanged; a file that cannot be opened yields an empty string.
std::string leggifile(const std::string& percorso) {
    std::ifstream in(percorso, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void scrivifile(const std::string& percorso, const std::string& dati) {
    std::ofstream out(percorso, std::ios::binary | std::ios::trunc);
    out << dati;
}

void creazip(const std::string& percorso, const std::vector<Voce>& voci) {
    int errore = 0;
    zip_t* z = zip_open(percorso.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &errore);
    if (!z) throw std::runtime_error("cannot create " + percorso);
    for (const auto& v : voci) {
        // The final 0 leaves the buffer with the caller: libzip reads it only in zip_close, so
        // voci must stay alive and unchanged until then.
        zip_source_t* s = zip_source_buffer(z, v.dati.data(), v.dati.size(), 0);
        zip_int64_t i = zip_file_add(z, v.nome.c_str(), s, ZIP_FL_ENC_UTF_8);
        if (i < 0) throw std::runtime_error(zip_strerror(z));
        // Unix mode bits sit in the upper half of the external attributes: S_IFLNK | 0777 is
        // 0xA1FF, stored as 0xA1FF0000.
        if (v.collegamento)
            zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(i), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
    }
    if (zip_close(z) != 0) throw std::runtime_error(zip_strerror(z));
}

void dichiaradimensione(const std::string& zip, const std::string& nome, uint32_t dimensione) {
    std::string byte = leggifile(zip);
    // Reads n bytes as a little-endian number, starting from the highest: 2C 01 becomes 0x012C,
    // 300.
    auto leggi = [&](size_t at, int n) {
        uint32_t v = 0;
        for (int i = n - 1; i >= 0; --i)
            v = v << 8 | static_cast<unsigned char>(byte.at(at + static_cast<size_t>(i)));
        return v;
    };
    // The inverse of leggi, always four bytes: 300 is written as 2C 01 00 00. The string keeps its
    // length, so no offset in the zip moves.
    auto scrivi = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            byte.at(at + static_cast<size_t>(i)) = static_cast<char>(v >> (8 * i) & 0xff);
    };
    bool trovata = false;
    // Central directory entries: signature, sizes at 20/24, name length at 28, local header
    // offset at 42, name at 46. The local header holds the uncompressed size at 22.
    for (size_t at = byte.find("PK\x01\x02"); at != std::string::npos;
         at = byte.find("PK\x01\x02", at + 4)) {
        const uint32_t lunghezza = leggi(at + 28, 2);
        if (byte.compare(at + 46, lunghezza, nome) != 0 || lunghezza != nome.size()) continue;
        scrivi(at + 24, dimensione);
        // The central entry's offset field leads to the matching local header, so both copies of
        // the size agree.
        scrivi(leggi(at + 42, 4) + 22, dimensione);
        trovata = true;
    }
    // Throws before anything is written, leaving the zip untouched when the name is not found.
    if (!trovata) throw std::runtime_error("no entry " + nome + " in " + zip);
    scrivifile(zip, byte);
}

std::vector<std::string> vocizip(const std::string& percorso) {
    int errore = 0;
    zip_t* z = zip_open(percorso.c_str(), ZIP_RDONLY, &errore);
    if (!z) throw std::runtime_error("cannot open " + percorso);
    std::vector<std::string> nomi;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i)
        nomi.emplace_back(zip_get_name(z, static_cast<zip_uint64_t>(i), 0));
    // Closes the archive without writing anything back.
    zip_discard(z);
    return nomi;
}

std::string estraivoce(const std::string& zip, const std::string& nome) {
    int errore = 0;
    zip_t* z = zip_open(zip.c_str(), ZIP_RDONLY, &errore);
    if (!z) throw std::runtime_error("cannot open " + zip);
    zip_file_t* f = zip_fopen(z, nome.c_str(), 0);
    std::string out;
    // A name that is not in the zip gives an empty string, just like an entry with no data.
    if (f) {
        char buffer[8192];
        zip_int64_t n;
        while ((n = zip_fread(f, buffer, sizeof buffer)) > 0)
            out.append(buffer, static_cast<size_t>(n));
        zip_fclose(f);
    }
    zip_discard(z);
    return out;
}

} // namespace manutenzione

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/rec_documenti.h"
#include "common/shared.h"
#include "company/creazionearchivi.h"
#include "engine/descriptor.h"

namespace manutenzione {

namespace {

void scriviuno(const QString& nome, int16_t lunghezzachiave, const char* descrittore,
               const std::string& valore) {
    int32_t h = 0;
    // On result 13 the archive is created from the descriptor and opened again, because h is
    // filled by the opening call.
    if (apriarchivio(nome, h, passwordarchivio) == 13) {
        VmxCreate(nome.toStdString(), lunghezzachiave, 0, 0, 0, descrittore);
        apriarchivio(nome, h, passwordarchivio);
    }
    vmx::Record record = vmx::emptyRecord(*vmx::parseDescriptor(descrittore));
    // Only the text fields take valore; fields of other types stay as emptyRecord made them.
    for (auto& campo : record)
        if (auto* testo = std::get_if<std::string>(&campo)) *testo = valore;
    // The key repeats the first character to the full key length: "abc" with length 4 gives
    // "aaaa". Values sharing their first character therefore replace each other's record.
    const std::string chiave(static_cast<size_t>(lunghezzachiave),
                             valore.empty() ? '7' : valore[0]);
    if (VmxPut(h, chiave, record, vmx::PutInsertOrReplace) != 0)
        throw std::runtime_error("cannot write " + nome.toStdString());
    VmxClose(h);
}

} // namespace

void riempiarchivi(const QString& anno, const QString& codice, const std::string& valore) {
    for (const auto& a : archivinuovaazienda())
        scriviuno(nomearchivionuovo(a, anno, codice), a.lunghezzachiave, a.descrittore, valore);
    // These two are written apart from the archivinuovaazienda list: "bp" is named by year and
    // company code, "nx" by company code alone, so calls for different years share the same "nx".
    scriviuno(cartelladati + anno + codice + "bp", RecBp::lunghezzachiave, RecBp::descrittore,
              valore);
    scriviuno(cartelladati + codice + "nx", RecNx::lunghezzachiave, RecNx::descrittore, valore);
}

} // namespace manutenzione

// The import programs against their libraries alone, in the same run:
//   - the sibling copy of a chart of 50,000 clients and suppliers into an empty company-year,
//     against plain SQLite inserting the same records in one transaction with a prepared
//     statement;
//   - filling the import grid from a 10,000-row .xls sheet, against freexl reading every cell
//     of it;
//   - importing a 5,000-row sheet with every row registered through its window, against plain
//     SQLite on the same file doing one transaction a row with the counter (and, in a second
//     baseline, reading the payment terms for each row as the window does), the results
//     compared first.
#include "../support/cartella.h"
#include "../support/clienti.h"
#include "../support/letturafreexl.h"
#include "../support/principale.h"
#include "common/accesso.h"
#include "common/password.h"
#include "common/rec_conti.h"
#include "common/rec_installazione.h"
#include "importarchivi/messaggi.h"
#include "importarchivi/prx1.h"
#include "importazione/Form1.h"
#include "importazione/RCLIENTE.h"
#include "importazione/griglia.h"
#include "importazione/statoimport.h"
#include "siblingimport/copia.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstring>
#include <memory>
#include <sqlite3.h>
#include <vector>

namespace {

// Times three jobs of the import programs, each beside the same job done with the bare library:
// copying a chart of accounts, filling the grid from a sheet, and registering the rows of a sheet
// one by one. Each writing pass gets a new folder prepared with the clock stopped, because the job
// needs an empty company-year. For the registrations, Foglio5000 first runs the window and both
// SQLite variants once and requires identical tables; the timed runs then reuse its sheet and its
// rows. State shared with the program lies in the globals of importa and in the hook
// FormImportazione::primadimostrare.
constexpr int kConti = 50000;
constexpr int kRighe = 10000;

// Account i of the chart to copy. One in five is a supplier, so i from 1 to 50,000 gives 10,000
// suppliers and 40,000 clients.
RecPc conto(int i) {
    RecPc r;
    r.descrizione = QStringLiteral("Cliente %1").arg(i);
    r.indirizzo = QStringLiteral("Via Roma %1").arg(i % 300);
    r.citta = QStringLiteral("Forlì");
    r.provincia = QStringLiteral("FC");
    r.cap = QStringLiteral("47121");
    r.partita_iva = QStringLiteral("01404480202");
    r.tipo = i % 5 == 0 ? QStringLiteral("f") : QStringLiteral("c");
    r.mastro = i % 5 == 0 ? QStringLiteral("00002") : QStringLiteral("00001");
    // Built from mastro, so it comes after it: i = 5 gives 0000200005 and i = 7 gives 0000100007.
    // The last five digits are the record's key from chiave().
    r.codice_completo = r.mastro + QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
    r.pagamento = QStringLiteral("Rimessa diretta a vista");
    r.email = QStringLiteral("cliente%1@esempio.it").arg(i);
    return r;
}

QString chiave(int i) {
    // Zero-padded so that text order is number order: 7 gives 00007. Five digits are enough up to
    // 99,999 accounts.
    return QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
}

void BM_CopiaSibling(benchmark::State& state) {
    // The source is filled once, ahead of the loop and in one transaction, and its archive is
    // closed before the copies begin.
    TempFolder origine;
    const QString o = origine.folder();
    check(creaarchivio<RecPc>(o + QStringLiteral("2015XYpc")) == 0, "create source");
    int32_t h = 0;
    check(apriarchivio(o + QStringLiteral("2015XYpc"), h, passwordarchivio) == 0, "open source");
    check(VmxBegin(h) == 0, "begin");
    for (int i = 1; i <= kConti; ++i)
        check(scrivirecord(h, chiave(i), conto(i), vmx::PutInsert) == 0, "fill source");
    check(VmxCommit(h) == 0, "commit");
    VmxClose(h);
    std::vector<std::unique_ptr<TempFolder>> cartelle; // removed after the timing
    for (auto _ : state) {
        state.PauseTiming();
        cartelle.push_back(std::make_unique<TempFolder>());
        // These globals name the company-year that receives the copy, so they are set before
        // nomeannoazienda is asked for the names of its archives.
        importa::impostacartella(cartelle.back()->folder());
        importa::codiceazienda = QStringLiteral("AB");
        importa::annolavoro = QStringLiteral("2026");
        check(creaarchivio<RecPc>(importa::nomeannoazienda(QStringLiteral("pc"))) == 0, "pc");
        check(creaarchivio<RecPr>(importa::nomeannoazienda(QStringLiteral("pr"))) == 0, "pr");
        state.ResumeTiming();
        // The one step timed in a pass. A copy that fails ends the run, so it cannot count as a
        // quick one.
        check(copiaanagrafiche(o + QStringLiteral("2015XYPC")), "copy");
    }
    state.counters["conti"] = kConti;
}

// The same records, read from memory, inserted by one prepared statement in one transaction.
void BM_CopiaSQLite(benchmark::State& state) {
    // The records are converted before the timing, so the baseline measures SQLite and not the
    // making of the data.
    std::vector<vmx::Record> righe;
    righe.reserve(kConti);
    for (int i = 1; i <= kConti; ++i)
        righe.push_back(conto(i).toRecord());
    std::vector<std::unique_ptr<TempFolder>> cartelle;
    for (auto _ : state) {
        state.PauseTiming();
        cartelle.push_back(std::make_unique<TempFolder>());
        sqlite3* db = nullptr;
        check(sqlite3_open(
                  (cartelle.back()->folder() + QStringLiteral("base.db")).toUtf8().constData(),
                  &db) == SQLITE_OK,
              "open");
        std::string crea = "CREATE TABLE pc(k TEXT UNIQUE";
        std::string inserisci = "INSERT INTO pc VALUES(?";
        // The 41 fields of a RecPc. With the key before them and i1 after them the table has 43
        // columns, and the statement built alongside has 43 parameters.
        for (int c = 1; c <= 41; ++c) {
            crea += ", f" + std::to_string(c);
            inserisci += ",?";
        }
        crea += ", i1 TEXT); CREATE INDEX pc_i1 ON pc(i1)";
        inserisci += ",?)";
        check(sqlite3_exec(db, crea.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK, "create");
        // From here preparing the statement, the transaction, finalizing and closing are all
        // timed.
        state.ResumeTiming();
        sqlite3_stmt* s = nullptr;
        check(sqlite3_prepare_v2(db, inserisci.c_str(), -1, &s, nullptr) == SQLITE_OK, "prepare");
        check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK, "begin");
        for (int i = 0; i < kConti; ++i) {
            // The loop counts from 0 and the keys from 1, so righe[0] goes in under 00001.
            const std::string k = chiave(i + 1).toStdString();
            sqlite3_bind_text(s, 1, k.c_str(), -1, SQLITE_TRANSIENT);
            const vmx::Record& r = righe[static_cast<size_t>(i)];
            for (size_t c = 0; c < r.size(); ++c) {
                // Parameter 1 is the key, so the value at index c goes to c + 2, and the 41 fields
                // take 2 to 42.
                const int p = static_cast<int>(c) + 2;
                if (const auto* t = std::get_if<std::string>(&r[c]))
                    sqlite3_bind_text(s, p, t->c_str(), -1, SQLITE_TRANSIENT);
                else if (const auto* d = std::get_if<double>(&r[c]))
                    sqlite3_bind_double(s, p, *d);
                else if (const auto* n = std::get_if<int16_t>(&r[c]))
                    sqlite3_bind_int(s, p, *n);
            }
            const auto* nome = std::get_if<std::string>(&r[0]);
            // Parameter 43 is the indexed column i1: the name cut to 30 bytes, or empty text where
            // the first field is not text. substr makes a temporary that dies with this line, so
            // SQLite has to take its own copy, as SQLITE_TRANSIENT asks.
            sqlite3_bind_text(s, 43, nome ? nome->substr(0, 30).c_str() : "", -1, SQLITE_TRANSIENT);
            check(sqlite3_step(s) == SQLITE_DONE, "insert");
            sqlite3_reset(s);
        }
        check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK, "commit");
        sqlite3_finalize(s);
        sqlite3_close(db);
    }
    state.counters["conti"] = kConti;
}

void BM_GrigliaXls(benchmark::State& state) {
    TempFolder cartella;
    const QString file = scriviclienti(cartella.folder(), kRighe);
    const importa::messaggitest::Ambito silenzio;
    // The window is made and connected to the sheet once; the loop repeats just sceglitabella,
    // which fills the grid.
    FormImportazione f(cartella.folder());
    f.option11->click();
    f.text99->setText(file);
    f.connetti();
    f.combo1->setCurrentIndex(0);
    for (auto _ : state) {
        f.sceglitabella();
        // The same window is filled at each pass, so this also shows that the rows are replaced: a
        // fill that added to the old ones would reach 20,000 on the second pass.
        check(f.Grid1->rowCount() == kRighe, "rows");
    }
    state.counters["righe"] = kRighe;
}

void BM_GrigliaFreexl(benchmark::State& state) {
    TempFolder cartella;
    const QByteArray file = scriviclienti(cartella.folder(), kRighe).toUtf8();
    for (auto _ : state) {
        unsigned int righe = 0;
        unsigned short colonne = 0;
        // The baseline opens and closes the file inside the timing, and gets the sheet's size from
        // the opening.
        const void* xls = aprifreexl(file, righe, colonne);
        size_t caratteri = 0;
        for (unsigned int r = 0; r < righe; ++r)
            for (unsigned short c = 0; c < colonne; ++c) {
                FreeXL_CellValue v;
                // freexl has two kinds for text, one held in the cell and one in the workbook's
                // table of shared strings. Both are measured; cells of other kinds are read but
                // add nothing to the count.
                if (freexl_get_cell_value(xls, r, c, &v) == FREEXL_OK &&
                    (v.type == FREEXL_CELL_TEXT || v.type == FREEXL_CELL_SST_TEXT))
                    caratteri += std::strlen(v.value.text_value);
            }
        // Makes the sum count as used, so the compiler cannot leave out the measuring of the
        // texts.
        benchmark::DoNotOptimize(caratteri);
        freexl_close(xls);
    }
    state.counters["righe"] = kRighe;
}

// The import of a sheet with every row registered: an empty company-year "AB" of this year with
// counter "conto" at 0, the payment terms, and the sheet's 5,000 rows mapped on the window's
// columns.
constexpr int kRegistrate = 5000;

// Taken once when the program starts, so the archives' names, the data file's name and the check
// on the window's year agree.
const QString annoimport = QString::number(QDate::currentDate().year());

// Makes the least that an import needs: the company and the payment terms in the folder itself,
// and the year's empty ct, pc and pr under a name such as 2026AB. The one handle h is closed after
// each archive and used again for the next.
void preparaazienda(const QString& cartella) {
    check(creaarchivio<RecDataz>(cartella + QStringLiteral("dataz")) == 0, "dataz");
    int32_t h = 0;
    check(apriarchivio(cartella + QStringLiteral("dataz"), h, passwordarchivio) == 0, "dataz");
    RecDataz azienda;
    azienda.ragione_sociale = QStringLiteral("Studio AB");
    azienda.usato = azienda.occupato = 1;
    check(scrivirecord(h, QStringLiteral("AB"), azienda, vmx::PutInsert) == 0, "company");
    VmxClose(h);
    check(creaarchivio<RecCpag>(cartella + QStringLiteral("cpag")) == 0, "cpag");
    check(apriarchivio(cartella + QStringLiteral("cpag"), h, passwordarchivio) == 0, "cpag");
    int n = 0;
    // registrasqlite expects exactly these two terms, in the order of their index, with the direct
    // payment second. Adding or renaming one means changing its check as well.
    for (const char* d : {"Bonifico 30 gg", "Rimessa diretta a vista"}) {
        RecCpag pagamento;
        pagamento.pag_descrizione = QString::fromUtf8(d);
        check(scrivirecord(h, QString::number(++n), pagamento, vmx::PutInsert) == 0, "term");
    }
    VmxClose(h);
    const QString base = cartella + annoimport + QStringLiteral("AB");
    check(creaarchivio<RecCt>(base + QStringLiteral("ct")) == 0, "ct");
    check(creaarchivio<RecPc>(base + QStringLiteral("pc")) == 0, "pc");
    check(creaarchivio<RecPr>(base + QStringLiteral("pr")) == 0, "pr");
    check(apriarchivio(base + QStringLiteral("pr"), h, passwordarchivio) == 0, "pr");
    // A default record, so the counter starts at 0 and the first account registered gets 00001.
    // Both the window and the SQLite version read it from here.
    check(scrivirecord(h, QStringLiteral("conto"), RecPr{}, vmx::PutInsert) == 0, "counter");
    VmxClose(h);
}

// The window connected to the sheet, the company and year chosen, the columns mapped.
void preparaimport(FormImportazione& f, const QString& file) {
    f.option11->click();
    f.text99->setText(file);
    f.connetti();
    f.combo1->setCurrentIndex(0);
    f.sceglitabella();
    check(f.Grid1->rowCount() == kRegistrate, "rows");
    // The name that preparaazienda gave the company; the two texts have to match for findText to
    // find it.
    f.combo5->setCurrentIndex(f.combo5->findText(QStringLiteral("Studio AB")));
    f.sceglizienda();
    // Makes sure the choice of the company led to the year whose archives were made, before any
    // row is registered.
    check(f.combo4->currentText() == annoimport, "year");
    // Name, address, city, province, postcode, VAT number, email, phone.
    const std::pair<int, int> colonne[] = {{1, 1}, {3, 2}, {4, 3},  {5, 4},
                                           {6, 5}, {7, 6}, {11, 7}, {9, 8}};
    // Each pair is a box of the window and a column of the sheet counted from 1. righedelfoglio
    // reads the same columns from the grid counted from 0: the city is the pair {4, 3} here and
    // testo(r, 2) there.
    for (const auto& [campo, colonna] : colonne)
        f.FF[static_cast<size_t>(campo)]->setValue(colonna);
}

// Every row's window registers its row as soon as it is shown.
void registraognuna() {
    // The hook runs before the window is shown, and the zero timer puts the registration off until
    // events are being handled. Should the window still be open after registra(), it is closed as
    // rejected, so the import goes on to the next row instead of waiting for a person. The hook
    // stays set until it is replaced or cleared.
    FormImportazione::primadimostrare = [](RegistrazioneImportata* w) {
        QTimer::singleShot(0, w, [w] {
            w->registra();
            if (w->isVisible()) w->done(QDialog::Rejected);
        });
    };
}

QString filedati(const QString& cartella) {
    // One SQLite file holds the tables of the year, such as 2026AB.db; the queries below find both
    // pc and pr in it.
    return cartella + annoimport + QStringLiteral("AB.db");
}

void importa5000(const QString& cartella, const QString& file, benchmark::State* state) {
    FormImportazione f(cartella);
    preparaimport(f, file);
    // A caller that passes a state has stopped the clock already. It runs for ok() alone and is
    // stopped again on return, so the window's making and destruction are left out. With a null
    // state nothing is timed.
    if (state) state->ResumeTiming();
    f.ok();
    if (state) state->PauseTiming();
    check(!importa::programmaterminato, "finished");
}

// The rows as the window's boxes hold them: the grid's texts of the mapped columns.
std::vector<RecPc> righedelfoglio(const QString& cartella, const QString& file) {
    // A window prepared as for an import but never started: it serves to read the grid, and
    // registers nothing.
    FormImportazione f(cartella);
    preparaimport(f, file);
    std::vector<RecPc> righe;
    for (int r = 0; r < f.Grid1->rowCount(); ++r) {
        RecPc c;
        // The name is the one text trimmed here; the others are taken as the grid holds them.
        c.descrizione = f.Grid1->testo(r, 0).trimmed();
        c.indirizzo = f.Grid1->testo(r, 1);
        c.citta = f.Grid1->testo(r, 2);
        c.provincia = f.Grid1->testo(r, 3);
        c.cap = f.Grid1->testo(r, 4);
        c.partita_iva = f.Grid1->testo(r, 5);
        c.email = f.Grid1->testo(r, 6);
        c.telefono = f.Grid1->testo(r, 7);
        // These three are not in the sheet. They have to equal what the window gives a new
        // account, or the comparison in Foglio5000 fails.
        c.mastro = QStringLiteral("00001");
        c.tipo = QStringLiteral("c");
        c.pagamento = QStringLiteral("Rimessa diretta a vista");
        righe.push_back(c);
    }
    return righe;
}

std::string prefisso(const std::string& testo, size_t caratteri) {
    size_t i = 0;
    // Cuts by characters and not by bytes. Each turn takes a character's first byte and then the
    // bytes of the form 10xxxxxx that continue it, so a letter is not split: five characters of
    // "Forlì" are six bytes. A text shorter than the limit comes back whole.
    for (size_t n = 0; i < testo.size() && n < caratteri; ++n)
        do
            ++i;
        while (i < testo.size() && (static_cast<unsigned char>(testo[i]) & 0xC0) == 0x80);
    return testo.substr(0, i);
}

void legatesto(sqlite3_stmt* s, int p, const std::string& t) {
    // An index column without a value holds NULL and not empty text. contenuto() tells the two
    // apart, so the difference would show in the comparison.
    if (t.empty())
        sqlite3_bind_null(s, p);
    else
        sqlite3_bind_text(s, p, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
}

// One transaction a row on the file the engine made, with the same journal and syncs: the name
// looked up on its index, the counter read, the account inserted with its six index columns,
// the counter written. With pagamenti, each row first reads the payment terms in the order of
// their index from the installation's file, as each row's window does when it loads.
void registrasqlite(const QString& cartella, const std::vector<RecPc>& righe,
                    benchmark::State* state, bool pagamenti = false) {
    // Both stay null unless the payment terms are wanted; SQLite accepts a null in the finalize
    // and close at the end and does nothing.
    sqlite3 *db = nullptr, *installazione = nullptr;
    sqlite3_stmt* termini = nullptr;
    if (pagamenti) {
        check(sqlite3_open((cartella + QStringLiteral("installazione.db")).toUtf8().constData(),
                           &installazione) == SQLITE_OK,
              "open installation");
        check(sqlite3_exec(installazione, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=EXTRA",
                           nullptr, nullptr, nullptr) == SQLITE_OK,
              "pragma installation");
        check(sqlite3_prepare_v2(installazione,
                                 "SELECT i1 FROM cpag WHERE i1 IS NOT NULL ORDER BY i1, id", -1,
                                 &termini, nullptr) == SQLITE_OK,
              "prepare terms");
    }
    // The database has to exist with its tables, as preparaazienda leaves it; without them the
    // statements below could not be prepared.
    check(sqlite3_open(filedati(cartella).toUtf8().constData(), &db) == SQLITE_OK, "open");
    check(sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=EXTRA", nullptr, nullptr,
                       nullptr) == SQLITE_OK,
          "pragma");
    // 48 columns: the key, the 41 fields, and the six columns kept for the indexes. The fields
    // take parameters 2 to 42 and the index columns 43 to 48.
    std::string inserisci = "INSERT INTO pc (k";
    for (int c = 1; c <= 41; ++c)
        inserisci += ", f" + std::to_string(c);
    inserisci += ", i1, i7, i11, i13, i58, i59) VALUES (?1";
    for (int c = 2; c <= 48; ++c)
        inserisci += ", ?" + std::to_string(c);
    inserisci += ")";
    sqlite3_stmt *cerca = nullptr, *leggi = nullptr, *metti = nullptr, *conta = nullptr;
    check(sqlite3_prepare_v2(db, "SELECT id FROM pc WHERE i1 = ?1", -1, &cerca, nullptr) ==
              SQLITE_OK,
          "prepare name");
    check(sqlite3_prepare_v2(db, "SELECT f1 FROM pr WHERE k = 'conto'", -1, &leggi, nullptr) ==
              SQLITE_OK,
          "prepare counter");
    check(sqlite3_prepare_v2(db, inserisci.c_str(), -1, &metti, nullptr) == SQLITE_OK, "prepare");
    check(sqlite3_prepare_v2(db, "UPDATE pr SET f1 = ?1, f2 = '' WHERE k = 'conto'", -1, &conta,
                             nullptr) == SQLITE_OK,
          "prepare write");
    // The connections and statements are ready by now, so the time covers the rows alone.
    if (state) state->ResumeTiming();
    // Taken by value, because the account's full code is filled in below while righe has to serve
    // other runs unchanged.
    for (RecPc conto : righe) {
        if (termini) {
            // The list is built again for each row, to stand beside a window that loads its terms
            // each time it opens.
            std::vector<std::string> elenco;
            while (sqlite3_step(termini) == SQLITE_ROW)
                elenco.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(termini, 0)));
            sqlite3_reset(termini);
            check(elenco.size() == 2 && elenco[1] == "Rimessa diretta a vista", "terms");
        }
        const std::string nome = conto.descrizione.toStdString();
        check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK, "begin");
        sqlite3_bind_text(cerca, 1, nome.data(), static_cast<int>(nome.size()), SQLITE_STATIC);
        // SQLITE_DONE here means that no account has this name yet. A row found would mean the
        // folder was not a new one.
        check(sqlite3_step(cerca) == SQLITE_DONE, "already there");
        sqlite3_reset(cerca);
        check(sqlite3_step(leggi) == SQLITE_ROW, "counter");
        const int valore = sqlite3_column_int(leggi, 0) + 1;
        // This statement stopped on a row and not at its end, so it is still active; the reset
        // ends it before the counter is written and the transaction committed.
        sqlite3_reset(leggi);
        const QString codice = QStringLiteral("%1").arg(valore, 5, 10, QChar('0'));
        // With the counter at 0, valore is 1, codice is 00001 and the full code is 0000100001. It
        // has to be set before toRecord() below copies the fields.
        conto.codice_completo = conto.mastro + codice;
        const std::string k = codice.toStdString();
        sqlite3_bind_text(metti, 1, k.data(), static_cast<int>(k.size()), SQLITE_TRANSIENT);
        const vmx::Record r = conto.toRecord();
        for (size_t c = 0; c < r.size(); ++c) {
            const int p = static_cast<int>(c) + 2;
            // Each kind of value is bound by its own function. int32_t is handled here too, which
            // BM_CopiaSQLite does not do.
            if (const auto* t = std::get_if<std::string>(&r[c]))
                sqlite3_bind_text(metti, p, t->data(), static_cast<int>(t->size()),
                                  SQLITE_TRANSIENT);
            else if (const auto* d = std::get_if<double>(&r[c]))
                sqlite3_bind_double(metti, p, *d);
            else if (const auto* n = std::get_if<int16_t>(&r[c]))
                sqlite3_bind_int(metti, p, *n);
            else if (const auto* n32 = std::get_if<int32_t>(&r[c]))
                sqlite3_bind_int(metti, p, *n32);
        }
        // Takes the field's number counted from 1, as in the column names. std::get throws if that
        // field is not text.
        const auto testo = [&r](size_t campo) { return std::get<std::string>(r[campo - 1]); };
        const std::string tipo = testo(11);
        // From here the index columns are worked out by hand, each a prefix of its field: 30
        // characters of field 1, 16 of field 7, 2 of field 11 and 10 of field 13.
        legatesto(metti, 43, prefisso(testo(1), 30));
        legatesto(metti, 44, prefisso(testo(7), 16));
        legatesto(metti, 45, prefisso(tipo, 2));
        legatesto(metti, 46, prefisso(testo(13), 10));
        const bool senzachiave = tipo.empty() && testo(1).empty();
        std::string tipo2 = prefisso(tipo, 2);
        // The type is padded with spaces to two characters so that the name starts at a fixed
        // place. For type "c" and name "Rossi", i58 is "cRossi" and i59 is "c Rossi"; both are
        // NULL when type and name are empty.
        tipo2.append(2 - tipo2.size(), ' ');
        legatesto(metti, 47,
                  senzachiave ? std::string() : prefisso(tipo, 1) + prefisso(testo(1), 30));
        legatesto(metti, 48, senzachiave ? std::string() : tipo2 + prefisso(testo(1), 30));
        check(sqlite3_step(metti) == SQLITE_DONE, "insert");
        sqlite3_reset(metti);
        sqlite3_bind_int(conta, 1, valore);
        check(sqlite3_step(conta) == SQLITE_DONE, "write counter");
        sqlite3_reset(conta);
        // The account and the counter are committed together, so a code cannot be used without the
        // counter having moved past it. This durable commit is paid once for each row.
        check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK, "commit");
    }
    if (state) state->PauseTiming();
    // Statements go before their connections, since a close with statements left is refused.
    for (sqlite3_stmt* s : {cerca, leggi, metti, conta, termini})
        sqlite3_finalize(s);
    sqlite3_close(db);
    sqlite3_close(installazione);
}

// Every row of the chart and the counters, as text, in key order.
std::vector<std::string> contenuto(const QString& cartella) {
    sqlite3* db = nullptr;
    check(sqlite3_open(filedati(cartella).toUtf8().constData(), &db) == SQLITE_OK, "open");
    std::vector<std::string> righe;
    // All the columns are selected, the row id and the index columns among them, so two folders
    // compare equal only if the rows were also inserted in the same order.
    for (const char* sql : {"SELECT * FROM pc ORDER BY k", "SELECT * FROM pr ORDER BY k"}) {
        sqlite3_stmt* s = nullptr;
        check(sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK, "select");
        while (sqlite3_step(s) == SQLITE_ROW) {
            std::string riga;
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
                // Marks NULL with a text of its own, so that it does not compare equal to an empty
                // string.
                riga += (t ? t : "<null>") + std::string("|");
            }
            righe.push_back(riga);
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return righe;
}

// The sheet of 5,000 rows and its accounts, made once, along with the proof that the three ways of
// registering agree. cartella is a member because the timed imports read the sheet from it later.
struct Foglio5000 {
    TempFolder cartella;
    QString file;
    std::vector<RecPc> righe;
    Foglio5000() {
        file = scriviclienti(cartella.folder(), kRegistrate);
        const importa::messaggitest::Ambito silenzio;
        // Three company-years alike, one for each way of registering, because each run needs the
        // counter at 0 and no accounts.
        TempFolder prova, base, pagamenti;
        preparaazienda(prova.folder());
        preparaazienda(base.folder());
        preparaazienda(pagamenti.folder());
        // Read before the import, which then uses the same folder; reading leaves the company-year
        // as it was.
        righe = righedelfoglio(prova.folder(), file);
        // The two write the same accounts under the same codes, to the byte.
        registraognuna();
        importa5000(prova.folder(), file, nullptr);
        registrasqlite(base.folder(), righe, nullptr);
        registrasqlite(pagamenti.folder(), righe, nullptr, true);
        const auto programma = contenuto(prova.folder());
        // 5,000 accounts and the one counter record. Without this count, results that were equally
        // short would pass the comparisons below.
        check(programma.size() == kRegistrate + 1, "accounts registered");
        check(programma == contenuto(base.folder()), "the same accounts");
        check(programma == contenuto(pagamenti.folder()), "the same accounts, terms read");
    }
};

const Foglio5000& foglio5000() {
    // Built at the first call, from whichever registration benchmark runs first. If a check
    // throws, the static is not made and no registration gets timed.
    static const Foglio5000 f;
    return f;
}

void BM_ImportaRegistra(benchmark::State& state) {
    const Foglio5000& foglio = foglio5000();
    const importa::messaggitest::Ambito silenzio;
    // Set again although Foglio5000 sets it too: that happens just once, and this benchmark clears
    // the hook when it ends.
    registraognuna();
    std::vector<std::unique_ptr<TempFolder>> cartelle; // removed after the timing
    for (auto _ : state) {
        state.PauseTiming();
        cartelle.push_back(std::make_unique<TempFolder>());
        preparaazienda(cartelle.back()->folder());
        // Called with the clock stopped, and returns with it stopped. The loop starts it again at
        // the end of the pass, as the library expects it to be running there.
        importa5000(cartelle.back()->folder(), foglio.file, &state);
        state.ResumeTiming();
    }
    // Back to no hook, so that windows opened afterwards are not registered by themselves.
    FormImportazione::primadimostrare = nullptr;
    state.counters["righe"] = kRegistrate;
}

void BM_RegistraSQLite(benchmark::State& state) {
    const Foglio5000& foglio = foglio5000();
    // The benchmark's argument, 0 or 1, chooses whether each row reads the payment terms first.
    const bool pagamenti = state.range(0) != 0;
    std::vector<std::unique_ptr<TempFolder>> cartelle;
    for (auto _ : state) {
        state.PauseTiming();
        cartelle.push_back(std::make_unique<TempFolder>());
        preparaazienda(cartelle.back()->folder());
        // Starts and stops the clock in the same way as importa5000, so that preparing the folder,
        // opening the database and closing it stay out of the time.
        registrasqlite(cartelle.back()->folder(), foglio.righe, &state, pagamenti);
        state.ResumeTiming();
    }
    state.counters["righe"] = kRegistrate;
}

BENCHMARK(BM_CopiaSibling)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopiaSQLite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrigliaXls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrigliaFreexl)->Unit(benchmark::kMillisecond);
// One pass is enough to average over, since it already holds 5,000 registrations.
BENCHMARK(BM_ImportaRegistra)->Unit(benchmark::kMillisecond)->Iterations(1);
// 0: the registrations alone; 1: each row also reads the payment terms.
BENCHMARK(BM_RegistraSQLite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    return mainqt(argc, argv);
}

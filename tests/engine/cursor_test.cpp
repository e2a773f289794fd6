// Keyed reads: positions after a miss, both directions, index entries and their order, the
// chart's kind-then-name key, cursors that outlive other handles' writes, range reads, scans, and
// walks told where they end.
#include "engine_fixture.h"
#include "faultvfs.h"

#include <algorithm>
#include <functional>
#include <sqlite3.h>
#include <tuple>
#include <unistd.h>

using namespace enginetest;
using Keys = std::vector<std::string>;

namespace {

class Cursors : public EngineTest {
protected:
    // Field 1 a name indexed on 4 characters, field 2 a plain text.
    int32_t names() { return make("2015ABnm", 8, "x4$,$"); }
    void put(int32_t h, const std::string& key, const std::string& name) {
        ASSERT_EQ(VmxPut(h, key, texts({name, key}, 2), vmx::PutInsert), vmx::Ok) << key;
    }
};

} // namespace

TEST_F(Cursors, MissPositionsWhereTheValueWouldStand) {
    int32_t h = make("2015ABpp", 8, "x8$,$");
    for (const char* k : {"DELTA", "BETA"})
        ASSERT_EQ(VmxPut(h, k, texts({k}, 2), vmx::PutInsert), vmx::Ok);

    // On the primary key and on the index alike.
    for (int16_t key : {0, 1}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(get(h, key, vmx::ModeEqual, "CHARLIE").status, vmx::NotFound);
        EXPECT_EQ(get(h, key, vmx::ModeNext).primary, "DELTA");
        EXPECT_EQ(get(h, key, vmx::ModeEqual, "CHARLIE").status, vmx::NotFound);
        EXPECT_EQ(get(h, key, vmx::ModePrevious).primary, "BETA");
        EXPECT_EQ(get(h, key, vmx::ModeEqualAlias, "CHARLIE").status, vmx::NotFound);
        EXPECT_EQ(get(h, key, vmx::ModeNext).primary, "DELTA");

        EXPECT_EQ(get(h, key, vmx::ModeEqual, "A").status, vmx::NotFound);
        EXPECT_EQ(get(h, key, vmx::ModePrevious).status, vmx::NotFound);
        EXPECT_EQ(get(h, key, vmx::ModeNext).primary, "BETA"); // back from before the first
        EXPECT_EQ(get(h, key, vmx::ModeEqual, "ZULU").status, vmx::NotFound);
        EXPECT_EQ(get(h, key, vmx::ModeNext).status, vmx::NotFound);
        EXPECT_EQ(get(h, key, vmx::ModePrevious).primary, "DELTA"); // back from past the last

        EXPECT_EQ(VmxBOF(h, key), vmx::Ok);
        EXPECT_EQ(get(h, key, vmx::ModeNext).primary, "BETA");
        EXPECT_EQ(get(h, key, vmx::ModeNext).primary, "DELTA");
        EXPECT_EQ(get(h, key, vmx::ModeNext).status, vmx::NotFound);
        EXPECT_EQ(get(h, key, vmx::ModePrevious).primary, "DELTA");
        EXPECT_EQ(get(h, key, vmx::ModePrevious).primary, "BETA");
        EXPECT_EQ(get(h, key, vmx::ModePrevious).status, vmx::NotFound);
    }
}

TEST_F(Cursors, FailedReadLeavesTheCallersValues) {
    int32_t h = make("2015ABpp", 8, "x8$,$");
    ASSERT_EQ(VmxPut(h, "BETA", texts({"BETA", "b"}, 2), vmx::PutInsert), vmx::Ok);
    std::string key = "kept", primary = "kept too";
    vmx::Record record = texts({"as", "it was"}, 2);
    const vmx::Record before = record;
    EXPECT_EQ(VmxGet(h, 1, vmx::ModeEqual, "ALFA", key, primary, record), vmx::NotFound);
    EXPECT_EQ(VmxGet(h, 1, vmx::ModePrevious, "", key, primary, record), vmx::NotFound);
    EXPECT_EQ(VmxGet(h, 7, vmx::ModeEqual, "BETA", key, primary, record), vmx::BadArgument);
    EXPECT_EQ(VmxGet(h, 1, 3, "BETA", key, primary, record), vmx::BadArgument);
    EXPECT_EQ(key, "kept");
    EXPECT_EQ(primary, "kept too");
    EXPECT_EQ(record, before);
}

TEST_F(Cursors, IndexSkipsEmptyTextsAndKeepsInsertionOrder) {
    int32_t h = names();
    put(h, "3", "ROSSI");
    put(h, "9", "");
    put(h, "1", "BIANCHI");
    put(h, "2", "ROSSINI"); // equal to ROSSI on the first 4 characters
    put(h, "0", "ROSS");
    put(h, "8", "");

    EXPECT_EQ(walk(h, 1), (Keys{"1", "3", "2", "0"}));
    EXPECT_EQ(walk(h, 1, vmx::ModePrevious), (Keys{"0", "2", "3", "1"}));
    EXPECT_EQ(walk(h, 0), (Keys{"0", "1", "2", "3", "8", "9"}));

    // A search value counts on the index's width too.
    Found found = get(h, 1, vmx::ModeEqual, "ROSSETTI");
    EXPECT_EQ(found.status, vmx::Ok);
    EXPECT_EQ(found.primary, "3");
    EXPECT_EQ(found.key, "ROSS");
    EXPECT_EQ(get(h, 1, vmx::ModeNext).primary, "2");
    EXPECT_EQ(get(h, 1, vmx::ModePrevious).primary, "3");
    EXPECT_EQ(get(h, 1, vmx::ModeEqual, "").status, vmx::NotFound);
    EXPECT_EQ(get(h, 1, vmx::ModeNext).primary, "1");

    // A changed name takes its new place; emptied, it leaves the index.
    ASSERT_EQ(VmxPut(h, "1", texts({"VERDI"}, 2), vmx::PutReplace), vmx::Ok);
    ASSERT_EQ(VmxPut(h, "3", texts({""}, 2), vmx::PutInsertOrReplace), vmx::Ok);
    EXPECT_EQ(walk(h, 1), (Keys{"2", "0", "1"}));
}

TEST_F(Cursors, KeysCompareByTheBytesOfTheirText) {
    int32_t h = make("dataz", 2, "x40$");
    const Keys names{"Zeta", "alfa", "\xC3\x88lite", "Alfa", "0100", "1", " spazio"};
    for (size_t i = 0; i < names.size(); ++i)
        ASSERT_EQ(VmxPut(h, std::to_string(i), texts({names[i]}, 1), vmx::PutInsert), vmx::Ok);
    std::vector<std::string> order;
    for (const auto& primary : walk(h, 1))
        order.push_back(names[std::stoul(primary)]);
    EXPECT_EQ(order, (Keys{" spazio", "0100", "1", "Alfa", "Zeta", "alfa", "\xC3\x88lite"}));
}

TEST_F(Cursors, ChartKindThenNameKey) {
    const std::string chart = "x30$,$,$,$,$,$,x16$,$,$,$,x2$,$,x10$,$,$,$,$,$,$,#,#,#,#,#,#,$,$,"
                              "$,$,$,%,$,$,$,$,$,$,$,$,$,$";
    int32_t h = make("2015ABpc", 5, chart);
    auto entry = [](const std::string& name, const std::string& type) {
        vmx::Record r = texts({name}, 41);
        r[10] = type;
        for (size_t i = 19; i < 25; ++i)
            r[i] = 0.0;
        r[30] = int16_t{0};
        return r;
    };
    struct Entry {
        const char* code;
        const char* name;
        const char* type;
    };
    for (const Entry& e : {Entry{"00050", "Rossi", "c"}, Entry{"00051", "Banca", "cc"},
                           Entry{"00052", "Acquisti", "m"}, Entry{"00053", "Bianchi", "f"},
                           Entry{"00054", "Zeta", "ag"}, Entry{"00055", "Verdi", "f"}})
        ASSERT_EQ(VmxPut(h, e.code, entry(e.name, e.type), vmx::PutInsert), vmx::Ok);

    EXPECT_EQ(walk(h, vmx::KeyKindName),
              (Keys{"00054", "00051", "00050", "00053", "00055", "00052"}));
    Found found = get(h, vmx::KeyKindName, vmx::ModeEqual, "fBianchi");
    EXPECT_EQ(found.status, vmx::Ok);
    EXPECT_EQ(found.primary, "00053");
    EXPECT_EQ(found.key, "fBianchi");
    EXPECT_EQ(get(h, vmx::KeyKindName, vmx::ModeNext).primary, "00055");
    EXPECT_EQ(get(h, vmx::KeyKindName, vmx::ModeEqual, "fR").status, vmx::NotFound);
    EXPECT_EQ(get(h, vmx::KeyKindName, vmx::ModeNext).key, "fVerdi");
    EXPECT_EQ(walk(h, 11), (Keys{"00054", "00050", "00051", "00053", "00055", "00052"}));

    // Keys that the archive does not have.
    for (int16_t key : {2, 12, 42, 99, -1})
        EXPECT_EQ(get(h, key, vmx::ModeEqual, "x").status, vmx::BadArgument) << key;
    EXPECT_EQ(VmxBOF(h, 2), vmx::BadArgument);
    int32_t other = make("2015ABiv", 8, "x30$,$,$,$,$,$,$,$,$,$,x2$");
    EXPECT_EQ(get(other, vmx::KeyKindName, vmx::ModeNext).status, vmx::BadArgument);
}

TEST_F(Cursors, CursorOutlivesOtherHandlesWrites) {
    int32_t reader = names();
    int32_t writer = open("2015ABnm");
    for (const char* k : {"A", "B", "D", "E"})
        put(writer, k, k);

    ASSERT_EQ(VmxBOF(reader, 0), vmx::Ok);
    EXPECT_EQ(get(reader, 0, vmx::ModeNext).primary, "A");
    ASSERT_EQ(VmxDelete(writer, "B"), vmx::Ok);
    put(writer, "C", "C");
    EXPECT_EQ(get(reader, 0, vmx::ModeNext).primary, "C");
    ASSERT_EQ(VmxDelete(writer, "C"), vmx::Ok); // the record the reader stands on
    EXPECT_EQ(get(reader, 0, vmx::ModeNext).primary, "D");
    EXPECT_EQ(get(writer, 0, vmx::ModeEqual, "E").primary, "E"); // the writer's own cursor
    EXPECT_EQ(get(reader, 0, vmx::ModePrevious).primary, "A");

    // On an index with equal values: the reader stands on the newest of them, which goes,
    // and a newcomer of the same value must still come after it.
    put(writer, "X1", "SAME");
    put(writer, "X2", "SAME");
    EXPECT_EQ(get(reader, 1, vmx::ModeEqual, "SAME").primary, "X1");
    EXPECT_EQ(get(reader, 1, vmx::ModeNext).primary, "X2");
    ASSERT_EQ(VmxDelete(writer, "X2"), vmx::Ok);
    put(writer, "X3", "SAME");
    EXPECT_EQ(get(reader, 1, vmx::ModeNext).primary, "X3");
    EXPECT_EQ(get(reader, 1, vmx::ModeNext).status, vmx::NotFound);
}

TEST_F(Cursors, LongWalksAndChangingKeys) {
    int32_t h = names();
    int32_t writer = open("2015ABnm");
    Keys expected;
    {
        vmx::Transaction batch(writer);
        for (int i = 0; i < 700; ++i) {
            std::string key = std::to_string(100000 + i);
            put(writer, key, i % 2 ? "PARI" : "DISPARI");
            expected.push_back(key);
        }
        ASSERT_EQ(batch.commit(), vmx::Ok);
    }
    EXPECT_EQ(walk(h, 0), expected);
    Keys backwards(expected.rbegin(), expected.rend());
    EXPECT_EQ(walk(h, 0, vmx::ModePrevious), backwards);

    // Halfway through a long walk another handle writes ahead of the reader.
    ASSERT_EQ(VmxBOF(h, 0), vmx::Ok);
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(get(h, 0, vmx::ModeNext).primary, expected[i]);
    ASSERT_EQ(VmxDelete(writer, expected[300]), vmx::Ok);
    EXPECT_EQ(get(h, 0, vmx::ModeNext).primary, expected[301]);

    // Mode 2 on another key goes on from the same record in that key's order.
    EXPECT_EQ(get(h, 0, vmx::ModeEqual, "100003").primary, "100003"); // "PARI"
    Found next = get(h, 1, vmx::ModeNext);
    EXPECT_EQ(next.primary, "100005");
    EXPECT_EQ(next.key, "PARI");
    EXPECT_EQ(get(h, 0, vmx::ModePrevious).primary, "100004");
}

TEST_F(Cursors, ReadsAheadNeverOutliveAWriteOrRollback) {
    int32_t reader = names();
    int32_t writer = open("2015ABnm");
    for (const char* k : {"A", "B", "D", "E", "F", "G"})
        put(writer, k, k);

    // In a transaction nobody else can write, so only this process's steps can stale a read.
    ASSERT_EQ(VmxBegin(writer), vmx::Ok);
    ASSERT_EQ(VmxBOF(reader, 0), vmx::Ok);
    EXPECT_EQ(get(reader, 0, vmx::ModeNext).primary, "A");
    ASSERT_EQ(VmxDelete(writer, "B"), vmx::Ok);
    EXPECT_EQ(get(reader, 0, vmx::ModeNext).primary, "D");
    put(writer, "DD", "DD");
    put(writer, "DE", "DE");
    EXPECT_EQ(get(reader, 0, vmx::ModeNext).primary, "DD");
    ASSERT_EQ(VmxRollback(writer), vmx::Ok);
    EXPECT_EQ(get(reader, 0, vmx::ModeNext).primary, "E"); // "DE" is gone again
    EXPECT_EQ(get(reader, 0, vmx::ModePrevious).primary, "D");
    EXPECT_EQ(get(reader, 0, vmx::ModePrevious).primary, "B");
}

TEST_F(Cursors, AnotherProcessesWritesShowWithinMoments) {
    int32_t h = names();
    for (const char* k : {"A", "D", "E", "F"})
        put(h, k, k);
    closeAll();
    std::string name = path("2015ABnm");
    Child child([&](Child& parent) {
        int32_t writer = 0;
        VmxOpen(name, 0, 3, writer, "");
        for (char key; (key = parent.receive()) != 0 && key != 'q';)
            parent.send(static_cast<char>(VmxDelete(writer, std::string(1, key))));
    });
    int32_t reader = open("2015ABnm");
    ASSERT_EQ(VmxBOF(reader, 0), vmx::Ok);
    EXPECT_EQ(get(reader, 0, vmx::ModeNext).primary, "A");

    child.send('D');
    ASSERT_EQ(child.receive(), vmx::Ok);
    usleep(30000); // longer than a read-ahead lives outside a transaction
    EXPECT_EQ(get(reader, 0, vmx::ModeNext).primary, "E");
    child.send('q');
    EXPECT_EQ(child.wait(), 0);
}

namespace {

struct RangeCase {
    const char* what;
    int16_t key;
    std::string from, to;
    int16_t field;
    std::string equals;
    Keys expected; // primary keys, in the order read
};

// Each entry is checked against a lookup through another handle, whose position that moves.
Keys rangeOf(int32_t h, int32_t lookup, const RangeCase& c) {
    std::vector<vmx::Entry> entries{{"stale", "stale", {}}};
    EXPECT_EQ(VmxGetRange(h, c.key, c.from, c.to, c.field, c.equals, entries), vmx::Ok);
    Keys keys;
    for (const vmx::Entry& e : entries) {
        keys.push_back(e.primary);
        // Each entry whole, with its key value as the index holds it.
        Found one = get(lookup, 0, vmx::ModeEqual, e.primary);
        EXPECT_EQ(e.record, one.record) << e.primary;
        EXPECT_EQ(e.key, c.key == 0 ? e.primary : std::get<std::string>(e.record[0]).substr(0, 4))
            << e.primary;
    }
    return keys;
}

} // namespace

TEST_F(Cursors, ARangeReadsOneValueSpanAndPassesOverTheOtherSide) {
    // Field 1 a name indexed on 4 characters, field 2 the side, field 3 an amount.
    int32_t h = make("2015ABrg", 8, "x4$,$,#");
    const auto add = [&](const std::string& key, const std::string& name, const std::string& side) {
        vmx::Record r{name, side, 1.5};
        ASSERT_EQ(VmxPut(h, key, r, vmx::PutInsert), vmx::Ok) << key;
    };
    add("7", "ROSSI", "f");
    add("2", "BIANCHI", "c");
    add("5", "ROSSINI", "c"); // equal to ROSSI on the index's 4 characters
    add("4", "", "c");        // no entry in the name index
    add("3", "ROSS", "f");
    add("6", "VERDI", "c");
    add("1", "ROSSO", "cc"); // a side that only begins as "c" does
    const int32_t lookup = open("2015ABrg");

    const std::vector<RangeCase> cases = {
        {"all of the index", 1, "", "ZZZZ", 0, "", {"2", "7", "5", "3", "1", "6"}},
        {"one side", 1, "", "ZZZZ", 2, "c", {"2", "5", "6"}},
        {"the other", 1, "", "ZZZZ", 2, "f", {"7", "3"}},
        {"values cut to the key's width", 1, "ROSSETTI", "ROSSXXXX", 0, "", {"7", "5", "3", "1"}},
        {"a span and a side", 1, "B", "ROSS", 2, "c", {"2", "5"}},
        {"a side that matches no entry", 1, "", "ZZZZ", 2, "C", {}},
        {"an empty span", 1, "S", "R", 0, "", {}},
        {"the primary key", 0, "2", "5", 2, "c", {"2", "4", "5"}},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rangeOf(h, lookup, c), c.expected);
    }

    // The position does not move.
    EXPECT_EQ(get(h, 1, vmx::ModeEqual, "BIANCHI").primary, "2");
    EXPECT_EQ(rangeOf(h, lookup, cases[1]), cases[1].expected);
    EXPECT_EQ(get(h, 1, vmx::ModeNext).primary, "7");

    // Inside a transaction it sees its writes, and none once rolled back.
    ASSERT_EQ(VmxBegin(h), vmx::Ok);
    add("8", "ALBA", "c");
    ASSERT_EQ(VmxDelete(h, "5"), vmx::Ok);
    EXPECT_EQ(rangeOf(h, lookup, cases[1]), (Keys{"8", "2", "6"}));
    ASSERT_EQ(VmxRollback(h), vmx::Ok);
    EXPECT_EQ(rangeOf(h, lookup, cases[1]), cases[1].expected);

    // What it cannot read by leaves the entries empty.
    for (auto [key, field, from] : std::vector<std::tuple<int16_t, int16_t, std::string>>{
             {2, 0, ""}, // field 2 has no index
             {1, 3, ""}, // an amount
             {1, 4, ""}, // no such field
             {1, -1, ""},
             {1, 0, "\xC3"}, // not UTF-8
         }) {
        SCOPED_TRACE(std::to_string(key) + "/" + std::to_string(field));
        std::vector<vmx::Entry> entries{{"stale", "stale", {}}};
        EXPECT_EQ(VmxGetRange(h, key, from, "ZZZZ", field, "c", entries), vmx::BadArgument);
        EXPECT_TRUE(entries.empty());
    }
    std::vector<vmx::Entry> entries{{"stale", "stale", {}}};
    EXPECT_EQ(VmxGetRange(h + 100, 1, "", "Z", 0, "", entries), vmx::BadHandle);
    EXPECT_TRUE(entries.empty());
}

namespace {

// The records a scan hands over, in the order given: texts joined by "/", amounts as numbers.
Keys scanned(int32_t h, const std::vector<int16_t>& fields, int16_t expected = vmx::Ok) {
    Keys seen;
    EXPECT_EQ(VmxScan(h, fields,
                      [&](const vmx::Record& r) {
                          std::string line;
                          for (const vmx::Field& f : r) {
                              if (!line.empty()) line += '/';
                              if (const auto* t = std::get_if<std::string>(&f))
                                  line += *t;
                              else
                                  line += std::to_string(static_cast<int>(std::get<double>(f)));
                          }
                          seen.push_back(line);
                      }),
              expected);
    std::sort(seen.begin(), seen.end());
    return seen;
}

} // namespace

TEST_F(Cursors, AScanHandsEveryRecordsListedFieldsOnce) {
    // Field 1 a name indexed on 4 characters, field 2 a side, field 3 an amount.
    int32_t h = make("2015ABsc", 8, "x4$,$,#");
    const auto add = [&](const std::string& key, const std::string& name, double amount) {
        ASSERT_EQ(VmxPut(h, key, vmx::Record{name, key, amount}, vmx::PutInsert), vmx::Ok);
    };
    add("7", "ROSSI", 7);
    add("2", "BIANCHI", 2);
    add("4", "", 4); // no entry in the name index: a scan still meets it
    EXPECT_EQ(scanned(h, {3, 1}), (Keys{"2/BIANCHI", "4/", "7/ROSSI"}));
    EXPECT_EQ(scanned(h, {2}), (Keys{"2", "4", "7"}));

    // The position does not move.
    EXPECT_EQ(get(h, 1, vmx::ModeEqual, "BIANCHI").primary, "2");
    EXPECT_EQ(scanned(h, {1}), (Keys{"", "BIANCHI", "ROSSI"}));
    EXPECT_EQ(get(h, 1, vmx::ModeNext).primary, "7");

    // Inside a transaction it sees its writes, and none once rolled back.
    ASSERT_EQ(VmxBegin(h), vmx::Ok);
    add("8", "ALBA", 8);
    ASSERT_EQ(VmxDelete(h, "7"), vmx::Ok);
    EXPECT_EQ(scanned(h, {2}), (Keys{"2", "4", "8"}));
    ASSERT_EQ(VmxRollback(h), vmx::Ok);
    EXPECT_EQ(scanned(h, {2}), (Keys{"2", "4", "7"}));

    EXPECT_EQ(scanned(h, {4}, vmx::BadArgument), Keys{});
    EXPECT_EQ(scanned(h + 100, {1}, vmx::BadHandle), Keys{});
}

#ifndef NDEBUG
using CursorsDeathTest = Cursors;

// A scan hands out its records from a statement it steps to the end: its archive read meanwhile,
// through the scan's handle or another, stops a debug build there. Another archive of the scope
// may be read, and the archive again once the scan is over.
TEST_F(CursorsDeathTest, AReadOfTheArchiveAScanIsHandingOutStopsADebugBuild) {
    int32_t h = make("2015ABsc", 8, "x4$,$,#");
    ASSERT_EQ(
        VmxPut(h, "7", vmx::Record{std::string("ROSSI"), std::string("7"), 7.0}, vmx::PutInsert),
        vmx::Ok);
    const int32_t other = open("2015ABsc");
    const int32_t names = make("2015ABnm", 8, "x4$,$");
    const auto inside = [h](const std::function<void()>& read) {
        VmxScan(h, {1}, [&](const vmx::Record&) { read(); });
    };
    const char* const why = "VmxScan";
    std::vector<vmx::Entry> entries;
    EXPECT_DEATH(inside([&] { get(h, 1, vmx::ModeEqual, "ROSSI"); }), why);
    EXPECT_DEATH(inside([&] { get(other, 0, vmx::ModeEqual, "7"); }), why);
    EXPECT_DEATH(inside([&] { VmxGetRange(other, 1, "A", "Z", 0, "", entries); }), why);
    EXPECT_DEATH(inside([&] { VmxScan(other, {2}, [](const vmx::Record&) {}); }), why);

    int16_t status = -1;
    inside([&] { status = get(names, 1, vmx::ModeEqual, "ROSSI").status; });
    EXPECT_EQ(status, vmx::NotFound);
    EXPECT_EQ(get(other, 1, vmx::ModeEqual, "ROSSI").primary, "7");
}
#endif

namespace {

// Reads that reach the file, while counted.
int fileReads = 0;

struct CountedReads {
    CountedReads() {
        fileReads = 0;
        faultvfs::observe([](faultvfs::Call call, bool) {
            if (call == faultvfs::Call::Read) ++fileReads;
            return SQLITE_OK;
        });
    }
    ~CountedReads() { faultvfs::observe({}); }
};

} // namespace

TEST_F(Cursors, AWalkToldItsEndReadsNoFurtherAndAnswersAsAnyOther) {
    // Field 1 a month and a number, indexed on 9 characters; field 2 a text.
    int32_t h = make("2015ABwk", 8, "x9$,$");
    {
        vmx::Transaction batch(h);
        // March's rows small, then April's, each too large for a page of its own, then May's.
        const auto add = [&](const std::string& key, const std::string& month, size_t size) {
            ASSERT_EQ(VmxPut(h, key, texts({month, std::string(size, 'x')}, 2), vmx::PutInsert),
                      vmx::Ok);
        };
        for (int i = 0; i < 10; ++i)
            add("A" + std::to_string(i), "202603" + std::to_string(100 + i % 3), 10);
        for (int i = 0; i < 40; ++i)
            add("B" + std::to_string(10 + i), "202604" + std::to_string(100 + i), 9000);
        add("C1", "202605100", 10);
        ASSERT_EQ(batch.commit(), vmx::Ok);
    }
    // From the stretch's first value to the end, as the registers walk, told or not where the
    // walk ends; the other handle's write halfway drops what was read ahead.
    const int32_t writer = open("2015ABwk");
    const auto walkFrom = [&](const std::string& from, const std::string& end, int writeAt) {
        if (!end.empty()) {
            EXPECT_EQ(VmxWalkUpTo(h, 1, end), vmx::Ok);
        }
        Keys keys;
        Found f = get(h, 1, vmx::ModeEqual, from);
        if (f.status == vmx::NotFound) f = get(h, 1, vmx::ModeNext);
        for (; f.status == vmx::Ok; f = get(h, 1, vmx::ModeNext)) {
            keys.push_back(f.primary);
            if (static_cast<int>(keys.size()) == writeAt) {
                EXPECT_EQ(VmxPut(writer, "D1", texts({"202603101", "new"}, 2), vmx::PutInsert),
                          vmx::Ok);
                EXPECT_EQ(VmxDelete(writer, "D1"), vmx::Ok);
            }
        }
        EXPECT_EQ(f.status, vmx::NotFound);
        return keys;
    };
    for (const auto& [from, end] : std::vector<std::pair<std::string, std::string>>{
             {"202603", "202603"},
             {"202603", "2026031"},
             {"202603101", "202603101"}, // the end inside a run of equal values
             {"2026", "2025"},           // an end before the start
             {"202604", "202604"},
             {"202605", "202612"}, // nothing past the end
             {"202603", std::string("202603\xC3\xA8", 8)},
         }) {
        for (int writeAt : {0, 3, 11}) {
            SCOPED_TRACE(from + " to " + end + ", write at " + std::to_string(writeAt));
            const Keys plain = walkFrom(from, "", writeAt);
            EXPECT_EQ(walkFrom(from, end, writeAt), plain);
        }
    }

    // March's walk, its pages read afresh each time (another connection's write empties the
    // cache): told its end, it does not go on reading April's large rows ahead.
    sql("2015AB.db", "CREATE TABLE other (x)");
    const auto march = [&](const std::string& end) {
        sql("2015AB.db", "INSERT INTO other VALUES (1)");
        CountedReads counted;
        if (!end.empty()) {
            EXPECT_EQ(VmxWalkUpTo(h, 1, end), vmx::Ok);
        }
        Found f = get(h, 1, vmx::ModeEqual, "202603");
        if (f.status == vmx::NotFound) f = get(h, 1, vmx::ModeNext);
        int rows = 0;
        for (; f.status == vmx::Ok && f.key.compare(0, 6, "202603") <= 0;
             f = get(h, 1, vmx::ModeNext))
            ++rows;
        EXPECT_EQ(rows, 10);
        EXPECT_EQ(f.primary, "B10");
        return fileReads;
    };
    march(""); // the first after the new table reads the schema again
    const int told = march("202603");
    const int untold = march("");
    EXPECT_LT(told + 4, untold) << told << " " << untold;

    EXPECT_EQ(VmxWalkUpTo(h, 7, "2026"), vmx::BadArgument);
    EXPECT_EQ(VmxWalkUpTo(h, 1, "\xC3"), vmx::BadArgument);
    EXPECT_EQ(VmxWalkUpTo(h + 100, 1, "2026"), vmx::BadHandle);
}

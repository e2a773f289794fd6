// The chart of accounts' reads of its lists: the exact kind-then-name key (also on a chart made
// before it), and reads that decode only the fields asked for.
#include "engine/maintenance.h"
#include "engine_fixture.h"

#include <sqlite3.h>

using namespace enginetest;
using Keys = std::vector<std::string>;

namespace {

const std::string kChart = "x30$,$,$,$,$,$,x16$,$,$,$,x2$,$,x10$,$,$,$,$,$,$,#,#,#,#,#,#,$,$,"
                           "$,$,$,%,$,$,$,$,$,$,$,$,$,$";

class Chart : public EngineTest {
protected:
    vmx::Record entry(const std::string& name, const std::string& type,
                      const std::string& city = "") {
        vmx::Record r = texts({name}, 41);
        r[3] = city;
        r[10] = type;
        for (size_t i = 19; i < 25; ++i)
            r[i] = 0.0;
        r[30] = int16_t{0};
        return r;
    }
    // Clients and accounts named alike, with a supplier, a mastro and an entry without name.
    int32_t fill() {
        int32_t h = make("2015ABpc", 5, kChart);
        const struct {
            const char* code;
            const char* name;
            const char* type;
        } entries[] = {
            {"00050", "Rossi", "c"}, {"00051", "Rossetti", "cc"}, {"00052", "Banca", "cc"},
            {"00053", "Rossi", "f"}, {"00054", "Rosa", "c"},      {"00055", "Acquisti", "m"},
            {"00056", "", "c"},      {"00057", "Zeta", "ag"},     {"00058", "Rossini", "cc"}};
        for (const auto& e : entries)
            EXPECT_EQ(VmxPut(h, e.code, entry(e.name, e.type, e.code), vmx::PutInsert), vmx::Ok);
        return h;
    }
};

const Keys kExactOrder{"00057", "00056", "00054", "00050", "00052",
                       "00051", "00058", "00053", "00055"};

} // namespace

TEST_F(Chart, ExactKindThenNameKeyKeepsClientsAndAccountsApart) {
    int32_t h = fill();
    // Kinds padded with blanks: "ag", "c " (by name, the unnamed one first), "cc", "f ", "m ".
    EXPECT_EQ(walk(h, vmx::KeyExactKindName), kExactOrder);
    Found found = get(h, vmx::KeyExactKindName, vmx::ModeEqual, "c Rossi");
    EXPECT_EQ(found.primary, "00050");
    EXPECT_EQ(found.key, "c Rossi");
    EXPECT_EQ(get(h, vmx::KeyExactKindName, vmx::ModeNext).key, "ccBanca");
    EXPECT_EQ(get(h, vmx::KeyExactKindName, vmx::ModeEqual, "c ").primary, "00056");
    // A search among accounts starts past every client.
    EXPECT_EQ(get(h, vmx::KeyExactKindName, vmx::ModeEqual, "ccRos").status, vmx::NotFound);
    EXPECT_EQ(get(h, vmx::KeyExactKindName, vmx::ModeNext).key, "ccRossetti");
    // The first letter's order still mixes them.
    EXPECT_EQ(get(h, vmx::KeyKindName, vmx::ModeEqual, "cRos").status, vmx::NotFound);
    EXPECT_EQ(get(h, vmx::KeyKindName, vmx::ModeNext).key, "cRosa");

    // Rewritten as a supplier, an entry moves to the suppliers.
    ASSERT_EQ(VmxPut(h, "00054", entry("Rosa", "f"), vmx::PutReplace), vmx::Ok);
    EXPECT_EQ(get(h, vmx::KeyExactKindName, vmx::ModeEqual, "f Rosa").primary, "00054");
    std::string message;
    EXPECT_EQ(VmxCheck(path("2015ABpc"), message), vmx::Ok) << message;
}

// A chart made before the key: opened inside a transaction it reads without the key; its first
// open outside one adds and fills it.
TEST_F(Chart, OlderChartGetsTheExactKindKeyAtItsFirstOpen) {
    fill();
    closeAll();
    sql("2015AB.db", "DROP INDEX pc_i59; ALTER TABLE pc DROP COLUMN i59");

    int32_t other = make("2015ABxx", 4, "x4$");
    vmx::Transaction transaction(other);
    ASSERT_EQ(transaction.status(), vmx::Ok);
    int32_t h = open("2015ABpc");
    EXPECT_EQ(VmxBOF(h, vmx::KeyExactKindName), vmx::BadArgument);
    EXPECT_EQ(get(h, vmx::KeyKindName, vmx::ModeEqual, "cRossetti").primary, "00051");
    ASSERT_EQ(VmxPut(h, "00059", entry("Rossi", "cc"), vmx::PutInsert), vmx::Ok);
    ASSERT_EQ(transaction.commit(), vmx::Ok);
    closeAll();

    h = open("2015ABpc");
    Keys expected = kExactOrder;
    expected.insert(expected.begin() + 6, "00059"); // accounts: Banca, Rossetti, Rossi, Rossini
    EXPECT_EQ(walk(h, vmx::KeyExactKindName), expected);
    EXPECT_EQ(get(h, vmx::KeyExactKindName, vmx::ModeEqual, "ccRossi").primary, "00059");
    std::string message;
    closeAll();
    EXPECT_EQ(VmxCheck(path("2015ABpc"), message), vmx::Ok) << message;
}

TEST_F(Chart, ReadOfSomeFields) {
    int32_t h = fill();
    std::string key, primary;
    vmx::Record record;
    // The fields in the order asked, numbered as the keys are.
    ASSERT_EQ(VmxGetFields(h, 1, vmx::ModeEqual, "Rossetti", {11, 4, 1}, key, primary, record),
              vmx::Ok);
    EXPECT_EQ(key, "Rossetti");
    EXPECT_EQ(primary, "00051");
    EXPECT_EQ(record,
              (vmx::Record{std::string("cc"), std::string("00051"), std::string("Rossetti")}));
    ASSERT_EQ(VmxGetFields(h, 1, vmx::ModeNext, "", {31}, key, primary, record), vmx::Ok);
    EXPECT_EQ(primary, "00050");
    EXPECT_EQ(record, (vmx::Record{int16_t{0}}));
    ASSERT_EQ(VmxGetFields(h, 1, vmx::ModeNext, "", {}, key, primary, record), vmx::Ok);
    EXPECT_EQ(primary, "00053");
    EXPECT_TRUE(record.empty());

    // Whole and partial reads share the position, not the rows read ahead: a walk that changes
    // what it reads on the way gets what each read asks.
    ASSERT_EQ(VmxBOF(h, vmx::KeyExactKindName), vmx::Ok);
    Keys met;
    for (int i = 0;; ++i) {
        if (i % 3 == 1) {
            Found found = get(h, vmx::KeyExactKindName, vmx::ModeNext);
            if (found.status != vmx::Ok) break;
            EXPECT_EQ(found.record.size(), 41u);
            EXPECT_EQ(found.record[3], vmx::Field(found.primary));
            met.push_back(found.primary);
            continue;
        }
        if (VmxGetFields(h, vmx::KeyExactKindName, vmx::ModeNext, "", {4}, key, primary, record) !=
            vmx::Ok)
            break;
        EXPECT_EQ(record, (vmx::Record{primary}));
        met.push_back(primary);
    }
    EXPECT_EQ(met, kExactOrder);

    // A lookup of a few fields reads on with it; the next-read still finds what lies after it
    // then, also a record another handle has just written there.
    const auto next = [&](int16_t mode) {
        return VmxGetFields(h, 1, mode, "", {1}, key, primary, record) == vmx::Ok ? primary : "";
    };
    ASSERT_EQ(VmxGetFields(h, 1, vmx::ModeEqual, "Rosa", {1}, key, primary, record), vmx::Ok);
    int32_t writer = open("2015ABpc");
    ASSERT_EQ(VmxPut(writer, "00060", entry("Rosb", "c"), vmx::PutInsert), vmx::Ok);
    EXPECT_EQ(next(vmx::ModeNext), "00060");
    EXPECT_EQ(next(vmx::ModeNext), "00051");
    ASSERT_EQ(VmxGetFields(h, 1, vmx::ModeEqual, "Zeta", {1}, key, primary, record), vmx::Ok);
    EXPECT_EQ(next(vmx::ModeNext), "");
    EXPECT_EQ(next(vmx::ModePrevious), "00057");
    EXPECT_EQ(next(vmx::ModePrevious), "00058");
    EXPECT_EQ(VmxGetFields(h, 1, vmx::ModeEqual, "Rosz", {1}, key, primary, record), vmx::NotFound);
    EXPECT_EQ(next(vmx::ModePrevious), "00058");
    EXPECT_EQ(VmxGetFields(h, 1, vmx::ModeEqual, "Rosz", {1}, key, primary, record), vmx::NotFound);
    EXPECT_EQ(next(vmx::ModeNext), "00057");
    ASSERT_EQ(VmxGetFields(h, 0, vmx::ModeEqual, "00055", {}, key, primary, record), vmx::Ok);
    EXPECT_EQ(VmxGetFields(h, 0, vmx::ModeNext, "", {}, key, primary, record), vmx::Ok);
    EXPECT_EQ(primary, "00056");
    ASSERT_EQ(VmxGetFields(h, 0, vmx::ModeEqual, "00058", {}, key, primary, record), vmx::Ok);
    EXPECT_EQ(VmxGetFields(h, 0, vmx::ModeNext, "", {}, key, primary, record), vmx::Ok);
    EXPECT_EQ(primary, "00060");
    EXPECT_EQ(VmxGetFields(h, 0, vmx::ModeNext, "", {}, key, primary, record), vmx::NotFound);
    ASSERT_EQ(VmxGetFields(h, 1, vmx::ModeEqual, "Rossini", {1}, key, primary, record), vmx::Ok);

    // Fields the archive does not have; the caller's values stay.
    for (const std::vector<int16_t>& wrong : {std::vector<int16_t>{0}, {42}, {1, -1}})
        EXPECT_EQ(VmxGetFields(h, 1, vmx::ModeEqual, "Rossi", wrong, key, primary, record),
                  vmx::BadArgument);
    EXPECT_EQ(VmxGetFields(h, 2, vmx::ModeEqual, "Rossi", {1}, key, primary, record),
              vmx::BadArgument);
    EXPECT_EQ(VmxGetFields(0, 1, vmx::ModeEqual, "Rossi", {1}, key, primary, record),
              vmx::BadHandle);
    EXPECT_EQ(primary, "00058");
}

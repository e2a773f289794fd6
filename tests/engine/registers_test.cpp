// The VAT registers' month key: the engine's own index on a field their layouts leave
// unindexed, also on a register made before it.
#include "engine/descriptor.h"
#include "engine/maintenance.h"
#include "engine_fixture.h"

#include <sqlite3.h>

using namespace enginetest;
using Keys = std::vector<std::string>;

namespace {

struct Register {
    const char* code;
    const char* descriptor;
};

// The three registers' layouts: the month first, then fields of every kind.
const Register kRegisters[] = {
    {"iv", "$,x5$,$,x5$,#,$,$,#,$,#,x5$,$,x13$,x8$,#,#,$,$,#,#,#,#,#,#,#,#,$,$,$"},
    {"ia", "$,x5$,$,$,x5$,#,$,$,#,$,#,x5$,$,x13$,x8$,#,#,$,$,#,#,#,#,#"},
    {"ic", "$,x8$,$,#,$,$,#,#,x5$,x8$,#,#,$,$"},
};

class MonthKey : public EngineTest, public ::testing::WithParamInterface<Register> {
protected:
    std::string name() const { return std::string("2015AB") + GetParam().code; }

    // An empty row of the register's layout in the month.
    vmx::Record row(const std::string& month) const {
        vmx::Record r = vmx::emptyRecord(*vmx::parseDescriptor(GetParam().descriptor));
        r[0] = month;
        return r;
    }

    // Months in insertion order: March twice, an empty month, a longer text that starts like
    // March, April.
    int32_t fill() {
        int32_t h = make(name(), 8, GetParam().descriptor);
        const std::pair<const char*, const char*> rows[] = {
            {" 1", "03"}, {" 2", "04"}, {" 3", ""}, {" 4", "03"}, {" 5", "031"}};
        for (const auto& [key, month] : rows)
            EXPECT_EQ(VmxPut(h, key, row(month), vmx::PutInsert), vmx::Ok);
        return h;
    }
};

// By month, each month's rows in insertion order; a row without a month has no entry.
const Keys kByMonth{" 1", " 4", " 5", " 2"};

} // namespace

TEST_P(MonthKey, AMonthReadsItsOwnRowsInInsertionOrder) {
    int32_t h = fill();
    EXPECT_EQ(walk(h, vmx::KeyMonth), kByMonth);
    EXPECT_EQ(walk(h, vmx::KeyMonth, vmx::ModePrevious), (Keys{" 2", " 5", " 4", " 1"}));

    Found found = get(h, vmx::KeyMonth, vmx::ModeEqual, "03");
    EXPECT_EQ(found.primary, " 1");
    EXPECT_EQ(found.key, "03");
    EXPECT_EQ(get(h, vmx::KeyMonth, vmx::ModeNext).primary, " 4");
    // The longer text is a value of its own, after the month it starts like.
    found = get(h, vmx::KeyMonth, vmx::ModeNext);
    EXPECT_EQ(found.primary, " 5");
    EXPECT_EQ(found.key, "031");
    EXPECT_EQ(get(h, vmx::KeyMonth, vmx::ModeEqual, "05").status, vmx::NotFound);

    // A row moved to another month moves in the key, keeping its insertion order; a deleted one
    // leaves it.
    ASSERT_EQ(VmxPut(h, " 1", row("04"), vmx::PutReplace), vmx::Ok);
    ASSERT_EQ(VmxDelete(h, " 5"), vmx::Ok);
    EXPECT_EQ(walk(h, vmx::KeyMonth), (Keys{" 4", " 1", " 2"}));
    closeAll();
    std::string message;
    EXPECT_EQ(VmxCheck(path(name()), message), vmx::Ok) << message;
}

// A register made before the key: opened inside a transaction it reads without the key; its
// first open outside one adds the key and fills it from the rows already there.
TEST_P(MonthKey, OlderRegisterGetsTheMonthKeyAtItsFirstOpen) {
    fill();
    closeAll();
    const std::string code = GetParam().code;
    sql("2015AB.db", "DROP INDEX " + code + "_i1; ALTER TABLE " + code + " DROP COLUMN i1");

    int32_t other = make("2015ABxx", 4, "x4$");
    vmx::Transaction transaction(other);
    ASSERT_EQ(transaction.status(), vmx::Ok);
    int32_t h = open(name());
    EXPECT_EQ(VmxBOF(h, vmx::KeyMonth), vmx::BadArgument);
    EXPECT_EQ(walk(h, 0).size(), 5u);
    ASSERT_EQ(VmxPut(h, " 6", row("03"), vmx::PutInsert), vmx::Ok);
    ASSERT_EQ(transaction.commit(), vmx::Ok);
    closeAll();

    h = open(name());
    EXPECT_EQ(walk(h, vmx::KeyMonth), (Keys{" 1", " 4", " 6", " 5", " 2"}));
    closeAll();
    std::string message;
    EXPECT_EQ(VmxCheck(path(name()), message), vmx::Ok) << message;
}

INSTANTIATE_TEST_SUITE_P(Registers, MonthKey, ::testing::ValuesIn(kRegisters),
                         [](const auto& info) { return std::string(info.param.code); });

// Records through put and get: every field kind, the record's shape, the write modes.
#include "engine_fixture.h"

#include <cmath>
#include <limits>
#include <sqlite3.h>

using namespace enginetest;
using vmx::Record;

namespace {

// The empty item between A3& and A13# holds no field, so a record of this layout has eleven
// fields: A13# is field 9 counted from zero, and X30$ is field 10.
constexpr const char* kEveryKind = "x8$,$,%,&,#,A101$,A101#,A61%,A3&,,A13#,X30$";

// A text with every awkward byte: accents, a euro sign, a newline, quotes and a NUL.
constexpr char kWithNul[] = "Perù \xE2\x82\xAC 1.234,56\n\"virgolette\"\0fine";

// Builds a fresh record with one value for each field of kEveryKind, in its order. Array sizes
// must match the layout (101, 101, 61, 3 and 13), or the put is refused.
Record everyKind() {
    std::vector<std::string> names(101);
    std::vector<double> amounts(101);
    for (size_t i = 0; i < 101; ++i) {
        // Every third text, from index 0 on, is empty, so empty and filled elements stand side by
        // side; index 1 gives "riga 1 città".
        names[i] = i % 3 ? "riga " + std::to_string(i) + " città" : "";
        amounts[i] = static_cast<double>(i) * 0.1 - 5.05;
    }
    std::vector<int16_t> flags(61);
    // For i below 30 the subtraction wraps in size_t, and the narrowing cast brings the negative
    // value back: i = 0 gives -30000, i = 59 gives 29000.
    for (size_t i = 0; i < 61; ++i)
        flags[i] = static_cast<int16_t>(i * 1000 - 30000);
    // Replaces the 30000 the loop left here, so the lowest 16-bit value also travels inside an
    // array.
    flags[60] = std::numeric_limits<int16_t>::min();
    // Numbers are compared exactly after the round trip, so these include values that rounding to
    // fewer digits would change, such as 0.1 + 0.2, the smallest denormal and both infinities. A
    // NaN cannot be added: it never equals itself, and the comparison of records would fail.
    return {std::string("00000042"),
            std::string(kWithNul, sizeof kWithNul - 1),
            int16_t{-32768},
            std::numeric_limits<int32_t>::min(),
            0.1 + 0.2,
            names,
            amounts,
            flags,
            std::vector<int32_t>{std::numeric_limits<int32_t>::max(), -1, 0},
            std::vector<double>{1.0 / 3, -1e300, 5e-324, std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(), 123456789.0123, 0.0, 2.5,
                                -7.25, 1e-10, 99999999999.99, 0.01, -0.01},
            std::string("Descrizione del cespite")};
}

class Records : public EngineTest {};

} // namespace

// Writes one record, closes every handle, then finds it again by primary key and through two
// indexed fields, comparing the whole record by value.
TEST_F(Records, EveryKindComesBackExactly) {
    int32_t h = make("2015ABxk", 8, kEveryKind);
    Record written = everyKind();
    ASSERT_EQ(VmxPut(h, "K1", written, vmx::PutInsert), vmx::Ok);
    closeAll();

    int32_t again = open("2015ABxk"); // read back from the file, not from memory
    Found found = get(again, 0, vmx::ModeEqual, "K1");
    ASSERT_EQ(found.status, vmx::Ok);
    EXPECT_EQ(found.primary, "K1");
    EXPECT_EQ(found.key, "K1");
    EXPECT_EQ(found.record, written);

    // Key 0 is the primary key; a field's key number is its position in the record counted from
    // one, so key 1 is x8$. The entry leads back to the primary key K1.
    Found byField = get(again, 1, vmx::ModeEqual, "00000042");
    ASSERT_EQ(byField.status, vmx::Ok);
    EXPECT_EQ(byField.primary, "K1");
    // X30$ is the twelfth item of the layout but the eleventh field, and key 11 finds it: the
    // empty item takes no key number either.
    EXPECT_EQ(get(again, 11, vmx::ModeEqual, "Descrizione del cespite").primary,
              "K1"); // after the empty item
}

// Tries nine wrong shapes in each of three write modes, all under the key K1, and looks only at
// the end for anything stored by one of the 27 puts.
TEST_F(Records, MisshapedRecordIsRefusedAndNothingWritten) {
    int32_t h = make("2015ABxk", 8, kEveryKind);
    struct Case {
        const char* what;
        Record record;
    };
    std::vector<Case> cases;
    // Starts from a good record each time and changes a single field, so a refusal can only come
    // from that field.
    auto with = [](size_t field, vmx::Field value) {
        Record r = everyKind();
        r[field] = std::move(value);
        return r;
    };
    Record shorter = everyKind();
    shorter.pop_back();
    Record longer = everyKind();
    longer.push_back(std::string());
    cases.push_back({"one field less", shorter});
    cases.push_back({"one field more", longer});
    cases.push_back({"32-bit for 16-bit", with(2, int32_t{1})});
    cases.push_back({"text for a number", with(4, std::string("1"))});
    cases.push_back({"number for a text", with(1, 1.0)});
    // Right kind but one element short; the next case has the right count of 101 but the wrong
    // kind. Both must match.
    cases.push_back({"100 texts for 101", with(5, std::vector<std::string>(100))});
    cases.push_back({"numbers for texts", with(5, std::vector<double>(101))});
    cases.push_back({"62 for 61", with(7, std::vector<int16_t>(62))});
    cases.push_back({"single for array", with(10, 1.0)});
    // K1 never exists here, so PutReplace would answer NotFound if the key were looked up first;
    // BadArgument shows that the shape is judged before it.
    for (const auto& c : cases)
        for (int16_t mode : {vmx::PutInsertOrReplace, vmx::PutInsert, vmx::PutReplace})
            EXPECT_EQ(VmxPut(h, "K1", c.record, mode), vmx::BadArgument) << c.what << " " << mode;
    EXPECT_EQ(get(h, 0, vmx::ModeEqual, "K1").status, vmx::NotFound);
    // The walk also catches a row stored under some key other than K1.
    EXPECT_TRUE(walk(h, 0).empty());
}

// Follows a few keys through insert, replace and delete. The steps build on each other: each
// expected status depends on what the earlier puts left, and the final walk lists the sum of them.
TEST_F(Records, WriteModesAndKeys) {
    int32_t h = make("2015ABpr", 10, "&,$");
    Record first{int32_t{1}, std::string("uno")};
    Record second{int32_t{2}, std::string("due")};

    // Replacing an absent key must not create it, which the get that follows confirms.
    EXPECT_EQ(VmxPut(h, "conto", first, vmx::PutReplace), vmx::NotFound);
    EXPECT_EQ(get(h, 0, vmx::ModeEqual, "conto").status, vmx::NotFound);
    EXPECT_EQ(VmxPut(h, "conto", first, vmx::PutInsert), vmx::Ok);
    EXPECT_EQ(VmxPut(h, "conto", second, vmx::PutInsert), vmx::Duplicate);
    // The refused duplicate left the first record untouched.
    EXPECT_EQ(get(h, 0, vmx::ModeEqual, "conto").record, first);
    EXPECT_EQ(VmxPut(h, "conto", second, vmx::PutReplace), vmx::Ok);
    EXPECT_EQ(get(h, 0, vmx::ModeEqual, "conto").record, second);
    // This mode replaces here, where the key exists, and inserts below, where "iv" does not exist
    // yet.
    EXPECT_EQ(VmxPut(h, "conto", first, vmx::PutInsertOrReplace), vmx::Ok);
    EXPECT_EQ(get(h, 0, vmx::ModeEqual, "conto").record, first);
    EXPECT_EQ(VmxPut(h, "iv", second, vmx::PutInsertOrReplace), vmx::Ok);
    EXPECT_EQ(get(h, 0, vmx::ModeEqual, "iv").record, second);
    EXPECT_EQ(VmxPut(h, "xx", first, 3), vmx::BadArgument);

    // Blanks count; a key longer than the key length is refused.
    EXPECT_EQ(VmxPut(h, "iv ", first, vmx::PutInsert), vmx::Ok);
    // "iv " was stored as a key of its own, so "iv" still holds the second record.
    EXPECT_EQ(get(h, 0, vmx::ModeEqual, "iv").record, second);
    EXPECT_EQ(VmxPut(h, "ventiventi", first, vmx::PutInsert), vmx::Ok);
    // Eleven characters against a key length of ten. "perciòperci" has eleven too, while
    // "perciòperc" passes with ten characters although it takes eleven bytes in UTF-8.
    EXPECT_EQ(VmxPut(h, "ventiventi!", first, vmx::PutInsert), vmx::BadArgument);
    EXPECT_EQ(VmxPut(h, "perciòperci", first, vmx::PutInsert), vmx::BadArgument);
    EXPECT_EQ(VmxPut(h, "perciòperc", first, vmx::PutInsert), vmx::Ok); // ten characters

    EXPECT_EQ(VmxDelete(h, "nessuno"), vmx::NotFound);
    EXPECT_EQ(VmxDelete(h, "iv"), vmx::Ok);
    EXPECT_EQ(VmxDelete(h, "iv"), vmx::NotFound);
    EXPECT_EQ(get(h, 0, vmx::ModeEqual, "iv").status, vmx::NotFound);
    // Keys come in ascending order. "iv" is gone while "iv " stays, and neither the refused mode's
    // "xx" nor the overlong keys left a row.
    EXPECT_EQ(walk(h, 0), (std::vector<std::string>{"conto", "iv ", "perciòperc", "ventiventi"}));
}

// Key lengths count characters, so text that is not UTF-8 is refused where it enters: a short
// key followed by continuation bytes would otherwise pass for five characters.
TEST_F(Records, TextThatIsNotUtf8IsRefused) {
    int32_t h = make("2015ABxu", 5, "x8$,A2$");
    // Only the first array element varies; the second is a good text, so the array always has the
    // two elements the layout asks for.
    const auto record = [](const std::string& field, const std::string& element) {
        return Record{field, std::vector<std::string>{element, "b"}};
    };
    // With "abcde" in front this makes 100005 bytes, yet a count that skips continuation bytes
    // would see five characters, just the key length.
    const std::string stray(100000, '\x80');
    struct Case {
        const char* what;
        std::string text;
    };
    // The less obvious ones: C0 AF spells "/" in two bytes where one is due, ED A0 80 would be
    // U+D800, and F4 90 80 80 would be U+110000, one past the last code point.
    for (const Case& c :
         {Case{"continuation bytes", "abcde" + stray}, Case{"a lone continuation", "ab\x80"},
          Case{"a cut sequence", "ab\xC3"}, Case{"an overlong slash", "a\xC0\xAF"},
          Case{"a surrogate", "\xED\xA0\x80"}, Case{"beyond U+10FFFF", "\xF4\x90\x80\x80"},
          Case{"a byte FF", "\xFF"}}) {
        SCOPED_TRACE(c.what);
        // The same text is tried at each way in: as key, field, array element, search value on the
        // indexed first field, and key to delete. The last two must answer BadArgument, not
        // NotFound.
        EXPECT_EQ(VmxPut(h, c.text, record("a", "a"), vmx::PutInsert), vmx::BadArgument);
        EXPECT_EQ(VmxPut(h, "K1", record(c.text, "a"), vmx::PutInsert), vmx::BadArgument);
        EXPECT_EQ(VmxPut(h, "K1", record("a", c.text), vmx::PutInsert), vmx::BadArgument);
        EXPECT_EQ(get(h, 1, vmx::ModeEqual, c.text).status, vmx::BadArgument);
        EXPECT_EQ(VmxDelete(h, c.text), vmx::BadArgument);
    }
    EXPECT_EQ(walk(h, 0), std::vector<std::string>{});
    // Characters of every length pass, counted as characters.
    const std::string fiveCharacters = "a\xC3\xA8\xE2\x82\xAC\xF0\x9F\x98\x80z";
    // One, two, three, four and one bytes: eleven bytes but five characters, exactly the key
    // length. One more "z" makes six and is refused.
    EXPECT_EQ(VmxPut(h, fiveCharacters, record("Perù", "€"), vmx::PutInsert), vmx::Ok);
    EXPECT_EQ(VmxPut(h, fiveCharacters + "z", record("a", "a"), vmx::PutInsert), vmx::BadArgument);
    EXPECT_EQ(get(h, 0, vmx::ModeEqual, fiveCharacters).record, record("Perù", "€"));
}

// Texts are checked whole, however long their ASCII run before a bad byte and wherever they
// stand in an array of a document's size; the good ones of those are stored as given.
TEST_F(Records, EveryTextOfALongArrayIsCheckedToItsLastByte) {
    int32_t h = make("2015ABxl", 8, "x30$,A101$");
    const auto record = [](const std::string& field, size_t element, const std::string& text) {
        Record r(2);
        r[0] = field;
        // Turns the field into an array of 101 empty texts and keeps a reference to it, so only
        // the chosen element is filled.
        auto& lines = r[1].emplace<std::vector<std::string>>(101);
        lines[element] = text;
        return r;
    };
    struct Case {
        const char* what;
        std::string text;
    };
    // The bad byte stands at offsets 5, 4, 8, 11, 10, 16 and 16, so a check that takes several
    // bytes at a time must find it both inside a full step and in the remainder.
    for (const Case& c :
         {Case{"a stray byte past four", "abcde\x80"}, Case{"a cut sequence past four", "abcd\xC3"},
          Case{"a stray byte just past eight", "abcdefgh\x80"},
          Case{"a cut sequence past eleven", "abcdefghijk\xC3"},
          Case{"a byte FF far from the end", "abcdefghij\xFFklmnopqrstuvwxyz"},
          Case{"a surrogate past sixteen", "abcdefghijklmnop\xED\xA0\x80"},
          Case{"a good accent then a stray byte", "perch\xC3\xA9 abcdefgh\xBF"}}) {
        SCOPED_TRACE(c.what);
        for (int16_t mode : {vmx::PutInsertOrReplace, vmx::PutInsert, vmx::PutReplace}) {
            EXPECT_EQ(VmxPut(h, "K1", record(c.text, 0, ""), mode), vmx::BadArgument);
            // The first, an inner and the last of the 101 elements: a check that stops early in
            // the array would miss the later ones.
            for (size_t element : {0, 57, 100})
                EXPECT_EQ(VmxPut(h, "K1", record("a", element, c.text), mode), vmx::BadArgument)
                    << element;
        }
        EXPECT_EQ(VmxPut(h, c.text, record("a", 0, ""), vmx::PutInsert), vmx::BadArgument);
    }
    EXPECT_EQ(walk(h, 0), std::vector<std::string>{});

    Record written = record("Citt\xC3\xA0 abcdefghijklmnop", 3,
                            "Onorario per consulenza fiscale, perch\xC3\xA9 dovuto");
    auto& lines = std::get<std::vector<std::string>>(written[1]);
    lines[57] = "abcdefgh";
    lines[100] = "citt\xC3\xA0";
    ASSERT_EQ(VmxPut(h, "K1", written, vmx::PutInsert), vmx::Ok);
    Record rewritten = record("abcdefghijklmnop \xE2\x82\xAC", 0, "");
    // Every element is one four-byte character, so no text in this array has an ASCII run at all.
    rewritten[1] = std::vector<std::string>(101, "\xF0\x9F\x98\x80");
    ASSERT_EQ(VmxPut(h, "K2", rewritten, vmx::PutInsertOrReplace), vmx::Ok);
    closeAll();
    const int32_t again = open("2015ABxl");
    EXPECT_EQ(get(again, 0, vmx::ModeEqual, "K1").record, written);
    EXPECT_EQ(get(again, 0, vmx::ModeEqual, "K2").record, rewritten);
}

// Arrays are stored in one layout on every machine: a text as its length in four
// little-endian bytes and its bytes, a number as its own little-endian bytes; a blob whose
// length the layout does not give is damage.
TEST_F(Records, ArraysAreStoredInTheirFixedLayout) {
    // The layout's four fields are the columns f1 to f4 of the table "xa" in 2015AB.db, which the
    // test reads and later alters directly through SQLite.
    int32_t h = make("2015ABxa", 4, "A3$,A2#,A2%,A2&");
    const Record written{std::vector<std::string>{"ab", "", "\xC3\xA8"},
                         std::vector<double>{1.5, -2}, std::vector<int16_t>{-2, 258},
                         std::vector<int32_t>{1, -1}};
    ASSERT_EQ(VmxPut(h, "K1", written, vmx::PutInsert), vmx::Ok);
    closeAll();

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path("2015AB.db").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* query = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT hex(f1), hex(f2), hex(f3), hex(f4) FROM xa", -1,
                                 &query, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(query), SQLITE_ROW);
    // Copies the text at once, since SQLite's pointer is valid only until the statement is stepped
    // or finalized.
    const auto column = [&](int i) {
        return std::string(reinterpret_cast<const char*>(sqlite3_column_text(query, i)));
    };
    // The length counts bytes, not characters: "ab" is 02000000 6162, the empty text is a bare
    // 00000000, and "è" has length 2 for its bytes C3A8.
    EXPECT_EQ(column(0), "02000000616200000000"
                         "02000000C3A8");
    // 1.5 is 3FF8000000000000 as an IEEE double, stored lowest byte first. In the same way the
    // 16-bit 258, hex 0102, appears below as 0201.
    EXPECT_EQ(column(1), "000000000000F83F"
                         "00000000000000C0");
    EXPECT_EQ(column(2), "FEFF"
                         "0201");
    EXPECT_EQ(column(3), "01000000"
                         "FFFFFFFF");
    // The statement goes before the connection: sqlite3_close refuses to close while one is still
    // open.
    sqlite3_finalize(query);
    sqlite3_close(db);

    struct Case {
        const char* what;
        const char* amounts;
    };
    // Two doubles take exactly 16 bytes; these blobs have 15 and 17.
    for (const Case& c : {Case{"a byte short", "x'000000000000F83F00000000000000'"},
                          Case{"a byte over", "x'000000000000F83F00000000000000C000'"}}) {
        SCOPED_TRACE(c.what);
        sql("2015AB.db", std::string("UPDATE xa SET f2 = ") + c.amounts);
        EXPECT_EQ(get(open("2015ABxa"), 0, vmx::ModeEqual, "K1").status, vmx::IoError);
        closeAll();
    }
    // With the right 16 bytes back the whole record reads as written, so the errors came from the
    // blob's length alone.
    sql("2015AB.db", "UPDATE xa SET f2 = x'000000000000F83F00000000000000C0'");
    EXPECT_EQ(get(open("2015ABxa"), 0, vmx::ModeEqual, "K1").record, written);
}

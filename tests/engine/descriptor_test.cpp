/*
 * Checks that descriptor strings parse into the expected field layouts and that an empty record
 * built from a layout fits it. One table drives the field counts, and two of its entries are then
 * examined field by field. Short literal strings cover the rejected items and the matching of
 * single values.
 */
#include "engine/descriptor.h"

#include <gtest/gtest.h>

using vmx::FieldLayout;
using vmx::Kind;

namespace {

struct DescriptorCase {
    const char* code;
    const char* descriptor;
    size_t fields;
};

// KindsWidthsAndArrays takes entries 0 and 2 by index, so their places matter. An empty item adds
// no field: the first string has 28 items between commas but 27 fields.
const DescriptorCase kCases[] = {
    {"pp", "x8$,x8$,x40$,$,$,$,$,$,$,#,#,,#,#,#,#,#,#,%,$,$,$,$,$,#,#,#,#", 27},
    {"xx",
     "x6$,x6$,x6$,x6$,x6$,x6$,x6$,$,$,$,$,$,$,$,x5$,%,%,A101$,A101#,A101#,A101#,A101$,A101$,$,$,$,"
     "$,$,#,#,#,#,#,$,$,$,$,$,#,#,#,#,#,#,#,#,#,#,#,#,$,$,$,$,$,$,$,$,$,$,$,$,$,$,#,#,#,#,#,#,#,#,#"
     ","
     "#",
     74},
    {"ba",
     "X30$,$,$,#,$,$,#,#,#,%,$,%,%,%,$,$,A61%,A61#,A61#,A61#,A61#,A61#,A61#,A61#,A61#,A61$,A61%,$,$"
     ","
     "$,#,#,#",
     33},
    {"si", "#############", 13},
    {"pr", "&,$", 2},
    {"empty", "", 0},
};

} // namespace

TEST(Descriptor, FieldCounts) {
    for (const auto& c : kCases) {
        auto fields = vmx::parseDescriptor(c.descriptor);
        ASSERT_TRUE(fields) << c.code;
        EXPECT_EQ(fields->size(), c.fields) << c.code;
    }
}

TEST(Descriptor, KindsWidthsAndArrays) {
    auto pp = *vmx::parseDescriptor(kCases[0].descriptor);
    EXPECT_EQ(pp[0], (FieldLayout{Kind::Text, 0, 8}));
    EXPECT_EQ(pp[2], (FieldLayout{Kind::Text, 0, 40}));
    EXPECT_EQ(pp[10], (FieldLayout{Kind::Double, 0, 0})); // field 11, before the empty item
    EXPECT_EQ(pp[11], (FieldLayout{Kind::Double, 0, 0})); // field 12, right after it
    EXPECT_EQ(pp[17], (FieldLayout{Kind::Int16, 0, 0}));

    // The second member is the array length, the third the text width: X30$ gives 0 and 30, A61%
    // gives 61 and 0.
    auto ba = *vmx::parseDescriptor(kCases[2].descriptor);
    EXPECT_EQ(ba[0], (FieldLayout{Kind::Text, 0, 30}));
    EXPECT_EQ(ba[16], (FieldLayout{Kind::Int16, 61, 0}));
    EXPECT_EQ(ba[17], (FieldLayout{Kind::Double, 61, 0}));
    EXPECT_EQ(ba[25], (FieldLayout{Kind::Text, 61, 0}));

    auto pr = *vmx::parseDescriptor("&,$");
    EXPECT_EQ(pr[0].kind, Kind::Int32);
}

TEST(Descriptor, RejectsMalformedItems) {
    for (const char* bad : {"x$", "A#", "A10", "y$", "x10#", "$,?", "x30"})
        EXPECT_FALSE(vmx::parseDescriptor(bad)) << bad;
}

TEST(Descriptor, EmptyRecordMatchesItsFields) {
    auto fields = *vmx::parseDescriptor("x5$,%,&,#,A3$,A2#");
    auto record = vmx::emptyRecord(fields);
    ASSERT_EQ(record.size(), fields.size());
    for (size_t i = 0; i < fields.size(); ++i)
        EXPECT_TRUE(vmx::fieldMatches(record[i], fields[i]));
    // Near misses: % takes an int16_t, not an int32_t, and A3$ needs three strings, not two.
    EXPECT_FALSE(vmx::fieldMatches(vmx::Field{int32_t{1}}, fields[1]));
    EXPECT_FALSE(vmx::fieldMatches(vmx::Field{std::vector<std::string>(2)}, fields[4]));
}

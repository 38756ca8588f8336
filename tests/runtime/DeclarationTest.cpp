/*
 * Checks a file's declaration against the record struct behind it, and the access to a record's
 * fields through that declaration. Items lists the fields of ITEMS with name, type, offset and
 * size; RecordBuffer is given both and addresses a field by its index in that list, so a wrong
 * offset or size would reach the wrong bytes. The last test holds the comparison that ignores case
 * against comparing upper-cased text.
 */
#include "StorageDeclarations.h"
#include "runtime/FixedText.h"
#include "runtime/RecordBuffer.h"
#include "support/PackedField.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

using testsupport::byValue;

using namespace storagetest;
using runtime::Fill;
using runtime::RecordBuffer;

TEST(FileDeclaration, FieldTableFollowsTheRecord) {
    EXPECT_EQ(Items.recordSize, sizeof(ITEMS));
    ASSERT_EQ(Items.fields.size(), 7u);
    EXPECT_EQ(Items.fields[3].name, "Date");
    EXPECT_EQ(Items.fields[3].offset, offsetof(ITEMS, Date));
    EXPECT_EQ(Items.fields[6].type, runtime::FieldType::CString);
    EXPECT_EQ(Items.fields[6].size, 16u);
    // The group starts where Date does and spans Date and Time, so it has no bytes of its own.
    EXPECT_EQ(Items.groups[0].offset, Items.fields[3].offset);
    EXPECT_EQ(Items.groups[0].size, 8u);
}

TEST(FileDeclaration, NamesAreFoundWithOrWithoutPrefixInAnyCase) {
    EXPECT_EQ(Items.fieldIndex("ITM:Group"), 2);
    EXPECT_EQ(Items.fieldIndex("itm:group"), 2);
    EXPECT_EQ(Items.fieldIndex("Group"), 2);
    // A prefix has to be the file's own: with another one the name is not found, although the bare
    // name would be.
    EXPECT_EQ(Items.fieldIndex("GRP:Group"), -1);
    // The enumerators also serve as indexes into keys, so their order has to follow the
    // declaration.
    EXPECT_EQ(Items.keyIndex("ITM:KeyNewest"), ItemNewest);
    EXPECT_EQ(Items.memoIndex("ITM:Notes"), 0);
    EXPECT_EQ(Items.groupIndex("When"), 0);
    EXPECT_EQ(Items.fullName("Date"), "ITM:Date");
    // Field 4 is Time, inside group 0; field 1, Name, belongs to no group.
    EXPECT_EQ(Items.groupsOf(4), std::vector<std::size_t>{0});
    EXPECT_TRUE(Items.groupsOf(1).empty());
    EXPECT_EQ(runtime::columnName("Mail:Server"), "Mail_Server");
    // a memo declared by its full name is found and stored by its bare name
    static constexpr runtime::MemoDecl fullMemos[] = {{"ITM:Notes", 50}};
    runtime::FileDeclaration withFullMemo = Items;
    withFullMemo.memos = fullMemos;
    EXPECT_EQ(withFullMemo.memoIndex("Notes"), 0);
    EXPECT_EQ(withFullMemo.memoIndex("itm:notes"), 0);
    EXPECT_EQ(withFullMemo.bareName(fullMemos[0].name), "Notes");
}

TEST(FileDeclaration, KeyAttributes) {
    const runtime::KeyDecl& id = Items.keys[ItemByID];
    EXPECT_TRUE(id.unique() && id.primary() && id.autoNumber() && id.noCase() && id.excludeEmpty());
    const runtime::KeyDecl& newest = Items.keys[ItemNewest];
    EXPECT_FALSE(newest.unique() || newest.excludeEmpty());
    ASSERT_EQ(newest.components().size(), 2u);
    EXPECT_EQ(newest.components()[1].field, "Time");
    EXPECT_EQ(newest.components()[1].order, runtime::Order::Descending);
}

TEST(RecordBuffer, ReadsAndWritesFieldsByDeclaration) {
    ITEMS item{};
    RecordBuffer buffer(Items, &item);
    buffer.setInteger(0, 42);
    buffer.setText(1, "Alpha");
    buffer.setText(6, "a note longer than the field");
    EXPECT_EQ(byValue(item.ID), 42);
    // Name is padded with blanks, not ended by a NUL, so the sixth byte is a space.
    EXPECT_EQ(std::string(item.Name, 6), "Alpha ");
    EXPECT_EQ(buffer.text(6), "a note longer t"); // a CSTRING keeps room for its NUL
    buffer.setInteger(5, 300);                    // a BYTE keeps the low byte, as an assignment would
    // 300 is 256 + 44, so 44 is left.
    EXPECT_EQ(item.Flag, 44);
    EXPECT_FALSE(buffer.isEmpty(1));
    buffer.clear(1);
    EXPECT_TRUE(buffer.isEmpty(1));
}

TEST(RecordBuffer, LowAndHighBoundEveryValue) {
    ITEMS low{}, high{}, value{};
    RecordBuffer(Items, &value).setText(1, "ÿÿÿ zzz");
    RecordBuffer(Items, &value).setInteger(3, 99999);
    // Field 1 is text and field 3 a number. The bounds have to lie strictly outside the value,
    // with and without regard to case; a tie would fail.
    for (std::size_t f : {1u, 3u}) {
        RecordBuffer(Items, &low).clear(f, Fill::Low);
        RecordBuffer(Items, &high).clear(f, Fill::High);
        for (bool noCase : {false, true}) {
            EXPECT_LT(RecordBuffer::compare(Items, &low, &value, f, noCase), 0);
            EXPECT_GT(RecordBuffer::compare(Items, &high, &value, f, noCase), 0);
        }
    }
    EXPECT_EQ(byValue(high.Date), 2147483647);
}

TEST(RecordBuffer, ClearingAGroupClearsItsMembersOnly) {
    ITEMS item{};
    item.ID = 3;
    item.Date = 5;
    item.Time = 6;
    RecordBuffer(Items, &item).clearGroup(0);
    EXPECT_EQ(byValue(item.Date), 0);
    EXPECT_EQ(byValue(item.Time), 0);
    EXPECT_EQ(byValue(item.ID), 3);
}

TEST(KeyCollation, NoCaseComparisonAgreesWithComparingUpperCasedText) {
    // The pieces include awkward cases: ÿ has its capital outside Latin-1, × and ÷ stand 32 apart
    // like a letter and its capital without being a pair, and the bytes C3 and FF come singly.
    const std::vector<std::string> pieces = {"a", "A", "z", "é", "É", "ÿ", "×", "÷", "\xC3", "\xFF", " ", "0", "~"};
    // The fixed seed draws the same texts in each run, so a failure can be repeated.
    std::mt19937 random(7);
    auto make = [&] {
        std::string text;
        for (std::size_t n = random() % 6; n > 0; --n)
            text += pieces[random() % pieces.size()];
        return text;
    };
    for (int i = 0; i < 20000; ++i) {
        const std::string a = make(), b = make();
        const int expected = runtime::upper(runtime::clip(a)).compare(runtime::upper(runtime::clip(b)));
        // std::string::compare may return a number of any size, so only its sign is matched with
        // the -1, 0 or 1 of compareNoCase.
        ASSERT_EQ(runtime::compareNoCase(a, b), expected < 0 ? -1 : (expected > 0 ? 1 : 0)) << a << " / " << b;
    }
}

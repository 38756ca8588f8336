#include "lists/XploreColumns.h"

#include <gtest/gtest.h>

using lists::XploreColumn;
using lists::XploreColumns;

namespace {

ui::ListFormat parsed(std::string_view text) {
    ui::ListFormatError error;
    std::optional<ui::ListFormat> format = ui::ListFormat::parse(text, error);
    EXPECT_TRUE(format.has_value()) << text << ": " << error.message;
    return format.value_or(ui::ListFormat{});
}

// Row fields 1 to count described, then the format shown.
XploreColumns columnsOf(std::string_view format, int count) {
    XploreColumns columns;
    for (int n = 1; n <= count; ++n) {
        XploreColumn column;
        column.field = "F" + std::to_string(n);
        column.number = n;
        columns.Add(column);
    }
    EXPECT_TRUE(columns.ReadFormat(parsed(format))) << format;
    return columns;
}

std::vector<int> shownFields(const XploreColumns& columns) {
    std::vector<int> out;
    for (int p = 1; p <= columns.Shown(); ++p)
        out.push_back(columns.At(p)->number);
    return out;
}

} // namespace

// What a format reads as, and is written back as through the column model.
TEST(XploreColumnsTest, FormatStringsReadAndWriteBack) {
    struct Case {
        const char* read;
        const char* written;
    };
    const Case cases[] = {
        // Every piece of a column, and the header's justification after its closing "~" (not a second column).
        {"60L(2)M|~Name~C(1)@s16@#1#", "60L(2)M|~Name~C(1)@s16@#1#"},
        {"40D(3)*IF_~Date~R@d17@#2#E(8421504,,16777215,)", "40D(3)*IF_~Date~R@d17@#2#E(8421504,,16777215,)"},
        // The field after the previous one and its extra fields, written out.
        {"20L*~A~@s5@30R~B~@n5@", "20L*~A~L@s5@#1#30R~B~L@n5@#6#"},
        // Widths over 255 dialog units.
        {"300L~Wide~@s80@#1#1000R~Wider~@n9@#2#", "300L~Wide~L@s80@#1#1000R~Wider~L@n9@#2#"},
        // No picture: the default one.
        {"20L~X~@@#1#", "20L~X~L@S20@#1#"},
        // Groups, with their own header and justification.
        {"[60L~First~@s10@#1#40R~Second~@n5@#2#]~Group~C30L~Third~@s3@#3#",
         "[60L~First~L@s10@#1#40R~Second~L@n5@#2#]~Group~C30L~Third~L@s3@#3#"},
        // Marks and groups of the runtime's that carry nothing here are dropped.
        {"20L?/Y~A~S(1)@s5@#1#", "20L~A~L@s5@#1#"},
    };
    for (const Case& c : cases) {
        XploreColumns columns = columnsOf(c.read, 8);
        const std::string written = columns.Format().text();
        EXPECT_EQ(written, c.written) << c.read;
        // What is written reads back as the same columns.
        XploreColumns again = columnsOf(written, 8);
        EXPECT_EQ(again.Format().text(), written);
        EXPECT_EQ(shownFields(again), shownFields(columns)) << c.read;
    }
}

TEST(XploreColumnsTest, AHeaderHoldingTheHeaderMarkIsWrittenWithoutIt) {
    XploreColumns columns = columnsOf("60L~Name~@s16@#1#30R~Score~@n5@#2#", 2);
    ASSERT_TRUE(columns.Justify(1, true, 'R', 0));
    ui::ListFormat format = columns.Format();
    format.columns[0].header = "A~B~~C";
    columns.ReadFormat(format);
    const std::string written = columns.Format().text();
    EXPECT_EQ(written, "60L~ABC~R@s16@#1#30R~Score~L@n5@#2#");
    XploreColumns again = columnsOf(written, 2);
    EXPECT_EQ(shownFields(again), (std::vector<int>{1, 2}));
    EXPECT_EQ(again.At(1)->look.header, "ABC");
}

TEST(XploreColumnsTest, AFormatShowingAFieldNotDescribedIsRefused) {
    XploreColumns columns = columnsOf("60L~Name~@s16@#1#", 2);
    EXPECT_FALSE(columns.ReadFormat(parsed("60L~Name~@s16@#1#30L~Nine~@s5@#9#")));
    EXPECT_FALSE(columns.ReadFormat(parsed("60L~Name~@s16@#1#30L~Again~@s5@#1#")));
    EXPECT_EQ(columns.Format().text(), "60L~Name~L@s16@#1#");
}

TEST(XploreColumnsTest, MovesHidesAndJustifiesColumnsInTheFormat) {
    // Field 2 is not shown; field 3 carries four colour fields, so field 4 is row field 8.
    XploreColumns columns = columnsOf("60L~A~@s5@#1#40R*~C~@n5@#3#30L~D~@s5@#8#", 8);
    EXPECT_EQ(shownFields(columns), (std::vector<int>{1, 3, 8}));

    EXPECT_FALSE(columns.MoveLeft(1));
    EXPECT_FALSE(columns.MoveRight(3));
    ASSERT_TRUE(columns.MoveRight(1));
    EXPECT_EQ(shownFields(columns), (std::vector<int>{3, 1, 8}));
    ASSERT_TRUE(columns.MoveLeft(3));
    EXPECT_EQ(columns.Format().text(), "40R*~C~L@n5@#3#30L~D~L@s5@#8#60L~A~L@s5@#1#");

    // A hidden column keeps its look for when it is shown again; the last one stays.
    ASSERT_TRUE(columns.SetWidth(1, 70));
    ASSERT_TRUE(columns.Hide(1));
    EXPECT_EQ(columns.Find(3)->look.width, 70);
    EXPECT_TRUE(columns.Hide(1));
    EXPECT_FALSE(columns.Hide(1));
    EXPECT_EQ(shownFields(columns), (std::vector<int>{1}));

    EXPECT_FALSE(columns.Justify(1, false, 'X', 0));
    ASSERT_TRUE(columns.Justify(1, false, 'D', 2));
    EXPECT_EQ(columns.Format().text(), "60D(2)~A~L@s5@#1#");
}

TEST(XploreColumnsTest, GroupsFollowTheDisplayPositions) {
    XploreColumns columns = columnsOf("[60L~A~@s5@#1#40R~B~@n5@#2#]~G~C30L~C~@s5@#3#", 3);
    // C moves into the group's place; B leaves it.
    ASSERT_TRUE(columns.MoveLeft(3));
    EXPECT_EQ(columns.Format().text(), "[60L~A~L@s5@#1#30L~C~L@s5@#3#]~G~C40R~B~L@n5@#2#");
    ASSERT_TRUE(columns.Hide(1));
    EXPECT_EQ(columns.Format().text(), "[30L~C~L@s5@#3#]~G~C40R~B~L@n5@#2#");
    ASSERT_TRUE(columns.Hide(1));
    EXPECT_EQ(columns.Format().text(), "40R~B~L@n5@#2#");
}

TEST(XploreColumnsTest, BestFitAddsIndentDecimalRoomAndIcon) {
    struct Case {
        const char* format;
        int widest;
        int width;
    };
    const Case cases[] = {
        {"10L(2)~A~@s5@#1#", 40, 43},
        {"10R(3)~A~@n5@#1#", 40, 44},
        {"10C(3)~A~@s5@#1#", 40, 41},
        {"10D(3)~A~@n9.2@#1#", 40, 42},
        {"10LI~A~@s5@#1#", 40, 52},
        // Wider than a byte holds.
        {"10L~A~@s200@#1#", 700, 701},
    };
    for (const Case& c : cases) {
        XploreColumns columns = columnsOf(c.format, 2);
        ASSERT_TRUE(columns.BestFit(1, c.widest));
        EXPECT_EQ(columns.At(1)->look.width, c.width) << c.format;
        EXPECT_EQ(columns.At(1)->widest, c.widest);
    }
}

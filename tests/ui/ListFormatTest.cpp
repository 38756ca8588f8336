/*
 * Checks how a list's format string becomes columns and groups, how fields are numbered, how a
 * format is written back as text, and how a row uses the columns to find its values, colours and
 * icons. parsed() turns text into a ListFormat and records a test failure when the parser refuses
 * it; fields() reduces a format to its field numbers, so a whole numbering is compared at once.
 * The tests driven by a table name the failing case through SCOPED_TRACE. One test joins both
 * directions: it parses, writes, parses again and compares the two formats.
 */
#include "ui/ListFormat.h"
#include "runtime/Picture.h"
#include "ui/ListRow.h"

#include <gtest/gtest.h>

using ui::ListColumn;
using ui::ListFormat;
using ui::ListFormatError;

namespace {

// A refused text fails the test with the parser's message and position, but does not stop it: an
// empty format is returned, so the columns a caller expects may be missing.
ListFormat parsed(std::string_view text) {
    ListFormatError error;
    std::optional<ListFormat> format = ListFormat::parse(text, error);
    EXPECT_TRUE(format.has_value()) << text << ": " << error.message << " at " << error.position;
    return format.value_or(ListFormat{});
}

std::vector<int> fields(const ListFormat& format) {
    std::vector<int> out;
    for (const ListColumn& column : format.columns)
        out.push_back(column.field);
    return out;
}

} // namespace

TEST(ListFormatTest, ReadsEveryPieceOfAColumn) {
    const ListFormat format = parsed("60L(1)M|~Description~R(2)@S40@#5#40D(3)*IF_~Date~C@d17@#9#E(8421504,,16777215,)");
    ASSERT_EQ(format.columns.size(), 2u);
    const ListColumn& first = format.columns[0];
    EXPECT_EQ(first.width, 60);
    EXPECT_EQ(first.justification, 'L');
    EXPECT_EQ(first.indent, 1);
    EXPECT_TRUE(first.resizable);
    EXPECT_TRUE(first.border);
    EXPECT_FALSE(first.colours || first.icon || first.fixed || first.underline);
    EXPECT_EQ(first.header, "Description");
    EXPECT_EQ(first.headerJustification, 'R');
    EXPECT_EQ(first.headerIndent, 2);
    EXPECT_EQ(first.picture, "S40");
    EXPECT_EQ(first.field, 5);
    // -1 stands for a colour the format does not give.
    EXPECT_EQ(first.colour, (std::array<int, 4>{-1, -1, -1, -1}));

    const ListColumn& second = format.columns[1];
    EXPECT_EQ(second.justification, 'D');
    EXPECT_EQ(second.indent, 3);
    EXPECT_TRUE(second.colours && second.icon && second.fixed && second.underline);
    EXPECT_FALSE(second.resizable || second.border);
    EXPECT_EQ(second.headerJustification, 'C');
    EXPECT_EQ(second.picture, "d17");
    // Places left empty between the commas stay -1, so the two numbers land in the first and third
    // place.
    EXPECT_EQ(second.colour, (std::array<int, 4>{8421504, -1, 16777215, -1}));
    // The value sits in field 9 because of "#9#"; its four colours take 10 to 13 and the icon
    // follows at 14.
    EXPECT_EQ(second.colourField(), 10);
    EXPECT_EQ(second.iconField(), 14);
}

TEST(ListFormatTest, NumbersFieldsAfterEachColumnAndItsExtraFields) {
    struct Case {
        const char* text;
        std::vector<int> fields;
    };
    const std::vector<Case> cases = {
        // Colours take four more fields and an icon one more.
        {"12L*I~~@s1@12L*I~~@s1@47L*~Date~C@d3@32L~Time~L@t3@", {1, 7, 13, 18}},
        // The letter after a header's closing "~" is its justification, not a new column.
        {"47L~Date~C@d3@32L~Time~L@t3@", {1, 2}},
        // "#n#" puts the column on field n whatever came before; the next follows it.
        {"20L~A~@s5@#7#20L~B~@s5@", {7, 8}},
        {"20LJ~A~@s5@20L~B~@s5@", {1, 3}},
        // Skipped pieces and marks.
        {"20L(2)S(100)Z(3)T(1)/?Y~A~@s5@", {1}},
        {"L~No width~@s20@R~Next~", {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(fields(parsed(c.text)), c.fields);
    }
}

TEST(ListFormatTest, ReadsGroupsWithTheirHeaders) {
    const ListFormat format =
        parsed("60L~Description~@s40@[47L~~@d17b@32L~~@t7b@]|M~Last Performed~C(2)40R~Score~@n5@");
    ASSERT_EQ(format.columns.size(), 4u);
    ASSERT_EQ(format.groups.size(), 1u);
    EXPECT_EQ(format.groups[0].header, "Last Performed");
    EXPECT_EQ(format.groups[0].justification, 'C');
    EXPECT_EQ(format.groups[0].indent, 2);
    // An index into columns, counted from 0: the group starts at the second column and covers two.
    EXPECT_EQ(format.groups[0].first, 1);
    EXPECT_EQ(format.groups[0].count, 2);
    // -1 marks a column outside any group; the others hold the index of their group.
    EXPECT_EQ(format.columns[0].group, -1);
    EXPECT_EQ(format.columns[1].group, 0);
    EXPECT_EQ(format.columns[2].group, 0);
    EXPECT_EQ(format.columns[3].group, -1);
    // The group's own header ends with "C(2)", so "40R" after it opens a new column and is not
    // read as part of the group.
    EXPECT_EQ(format.columns[3].justification, 'R');
}

TEST(ListFormatTest, ReportsWhereAFormatGoesWrong) {
    struct Case {
        const char* text;
        std::size_t position;
        const char* message;
    };
    // Positions count from 0. An unclosed "~" or "@" is reported where it opens, at 3 and 6, but
    // an unclosed group at the end of the text, which is 7 for "[20L~A~". In "20LE(1,2)" position
    // 7 is the 2, which is followed by ")" where a comma is needed.
    const std::vector<Case> cases = {
        {"60X~A~", 2, "must be followed by L, R, C or D"},
        {"20L~Header", 3, "~ is not closed"},
        {"20L~A~@s20", 6, "@ is not closed"},
        {"20L~A~#x#", 7, "Expected a number"},
        {"20L~A~#0#", 6, "starts at 1"},
        {"~A~20L", 0, "before any column"},
        {"*20L", 0, "does not start with a column"},
        {"20LE(1,2)", 7, "Expected a number ended by ','"},
        {"20LS", 3, "must be followed by ("},
        {"[20L~A~", 7, "not closed with ]"},
        {"20L]", 3, "closes no group"},
        {"[]", 1, "holds no column"},
        {"[20L[20L]]", 4, "cannot be nested"},
        {"20L~A~%", 6, "Unexpected character '%'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ListFormatError error;
        EXPECT_FALSE(ListFormat::parse(c.text, error).has_value());
        EXPECT_EQ(error.position, c.position);
        // Only a part of the message is looked for, so the words around it can change without
        // touching the cases.
        EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
    }
}

TEST(ListFormatTest, WritesColumnsAsTheListExpectsThem) {
    struct Case {
        const char* label;
        ListColumn column;
        const char* text;
    };
    ListColumn plain;
    plain.width = 20;
    // The two trailing blanks are there to be cut: the expected texts show the header as "~A~".
    plain.header = "A  ";
    plain.field = 1;
    ListColumn flagged = plain;
    flagged.colours = flagged.icon = flagged.fixed = flagged.underline = flagged.resizable = flagged.border = true;
    flagged.indent = 2;
    flagged.headerIndent = 1;
    flagged.headerJustification = 'C';
    flagged.picture = "d17b";
    ListColumn coloured = plain;
    coloured.colour = {-1, 255, -1, -1};
    ListColumn odd = plain;
    odd.header = "A~B" + std::string(30, 'x');
    ListColumn wide = plain;
    wide.header.clear();
    for (int i = 0; i < 30; ++i)
        wide.header += "\xC3\xA9"; // é: 25 characters are kept, not 25 bytes
    // A column without a picture is written with @S20, and the header's justification and the
    // field number are written even where nobody set them. A colour of -1 becomes an empty place,
    // so {-1, 255, -1, -1} gives "(,255,,)".
    const std::vector<Case> cases = {
        {"no picture", plain, "20L~A~L@S20@#1#"},
        {"every flag in order", flagged, "20L(2)*IF_M|~A~C(1)@d17b@#1#"},
        {"one colour", coloured, "20L~A~L@S20@#1#E(,255,,)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ListFormat format;
        format.columns.push_back(c.column);
        EXPECT_EQ(format.text(), c.text);
    }
    ListFormat format;
    format.columns.push_back(odd); // "~" left out, 25 characters kept
    // The header has 33 characters; without the "~" 32 are left, and the cut at 25 keeps A, B and
    // 23 of the 30 x's.
    EXPECT_EQ(format.text(), "20L~AB" + std::string(23, 'x') + "~L@S20@#1#");
    format.columns = {wide};
    std::string kept;
    for (int i = 0; i < 25; ++i)
        kept += "\xC3\xA9";
    // Each of these characters takes two bytes, so 50 bytes are kept. A cut at 25 bytes would end
    // in the middle of the thirteenth character.
    EXPECT_EQ(format.text(), "20L~" + kept + "~L@S20@#1#");
}

TEST(ListFormatTest, WhatIsWrittenReadsBackTheSame) {
    const char* formats[] = {
        "12L*I~~@s1@12L*I~~@s1@47L*M~Date~C@d3@32L*M~Time~L@t3@57LM~Category~@s20@135LM~Description~@s40@"
        "101LM~Schedule Type~@s80@47LM~Last Run~@d17b@32LM~Last Time~@t7b@",
        "60L(1)M|~Description~R(2)@S40@#5#40D(3)*JF_~Date~C@d17@#9#E(8421504,,16777215,)",
        "60L~Description~@s40@[47L~~@d17b@32L~~@t7b@]|M~Last Performed~C(2)40R~Score~@n5@",
    };
    for (const char* text : formats) {
        SCOPED_TRACE(text);
        const ListFormat first = parsed(text);
        const ListFormat again = parsed(first.text());
        // The second text is compared with the first one written, not with the source: writing
        // adds pieces the source may leave out, such as "#1#", so only written texts can be equal.
        EXPECT_EQ(again.text(), first.text());
        ASSERT_EQ(again.columns.size(), first.columns.size());
        EXPECT_EQ(fields(again), fields(first));
        for (std::size_t i = 0; i < first.columns.size(); ++i) {
            EXPECT_EQ(again.columns[i].header, first.columns[i].header);
            EXPECT_EQ(again.columns[i].picture, first.columns[i].picture);
            EXPECT_EQ(again.columns[i].colour, first.columns[i].colour);
            EXPECT_EQ(again.columns[i].group, first.columns[i].group);
        }
        EXPECT_EQ(again.groups.size(), first.groups.size());
    }
}

TEST(ListFormatTest, DatePicturesTakeTheUsersPicture) {
    ListFormat format = parsed("47L~Date~@d3@32L~Time~@t3@47L~Last~@D17b@20L~Name~@s20@");
    // The picture is passed with its "@" but stored without it. Date pictures are found in either
    // case, and the whole picture is replaced, so "D17b" also loses its "b"; time and text
    // pictures stay as they are.
    format.replaceDatePictures("@d6");
    EXPECT_EQ(format.columns[0].picture, "d6");
    EXPECT_EQ(format.columns[1].picture, "t3");
    EXPECT_EQ(format.columns[2].picture, "d6");
    EXPECT_EQ(format.columns[3].picture, "s20");
}

TEST(ListFormatTest, ARowKeepsColoursAndIconsBesideTheirValue) {
    const ListFormat format = parsed("12L*I~~@s1@47L*~Date~@d2@E(255,,,)40L~Name~@s3@");
    const ListColumn& icon = format.columns[0];
    const ListColumn& date = format.columns[1];
    const ListColumn& name = format.columns[2];
    ui::ListRow row;
    row.setField(date.field, ui::ListValue::Number(72768));
    row.setField(name.field, ui::ListValue::Text("Easter Monday"));
    row.setIcon(icon, 4);
    // -1 leaves that colour to the column, which gives 255 for the first place and nothing for the
    // last.
    row.setColours(date, {-1, 65280, 16777215, -1});
    EXPECT_EQ(row.icon(icon), 4);
    // The icon is an ordinary field of the row: the column's value is field 1, its colours 2 to 5
    // and its icon 6.
    EXPECT_EQ(row.field(icon.iconField()).number, 4);
    // The row's own colours where set; the column's (normal text 255) where the row has none.
    EXPECT_EQ(row.colours(date), (std::array<int, 4>{255, 65280, 16777215, -1}));
    EXPECT_EQ(row.colours(name), (std::array<int, 4>{-1, -1, -1, -1}));
    // The expected text is made by the same picture, so this checks that the row passes its number
    // through the column's picture, not what the date looks like.
    EXPECT_EQ(row.show(date), runtime::Picture::parse("@d2").format(72768.0));
    // The picture "s3" has room for three characters of the text.
    EXPECT_EQ(row.show(name), "Eas");
    // Only the icon of this column was set, not its value, so there is no text to show.
    EXPECT_EQ(row.show(icon), "");
}

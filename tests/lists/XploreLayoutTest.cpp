/*
 * Checks that a list's column layout and look survive a round trip through an INI file, and that
 * colour preferences and colour names convert both ways. Most tests write a layout or lay down the
 * file text by hand, then read it back against a declared format and a current look. The declared
 * format decides whether a saved layout still applies, and the current look fills in for keys that
 * cannot be used. Each test that needs a file has its own temporary folder, so they share nothing
 * but the declared format.
 */
#include "lists/XploreLayout.h"
#include "lists/XploreColours.h"
#include "lists/XplorePreferences.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace lists;

namespace {
// Two columns, numbered #1# and #3#. The round trip tests save them in the opposite order, so a
// returned format that starts with Joined can only come from the saved text.
constexpr char Declared[] = "80LM|~Name~L@s16@#1#60RM|~Joined~C@d6@#3#";

// Binary mode keeps line ends untranslated, because the callers compare the file byte for byte. A
// file that cannot be opened gives empty text.
std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
} // namespace

TEST(XploreLayout, WrittenInOneGoAndReadBack) {
    testsupport::TempDir folder;
    runtime::IniFile ini(folder.path() / "POSITION.INI");
    // An unrelated section, put in first so that the test can see Write leave it alone.
    ini.put("Other", "Key", "kept");
    XploreLayout layout;
    layout.formats = {"60RM|~Joined~C@d6@#3#80LM|~Name~L@s16@#1#"};
    layout.declared = Declared;
    // The values go by position, height before width: 30 is the height and 40 the width. The style
    // 4796 is 4096 for italic plus 700 for bold.
    layout.look = {1, 2, 30, 40, 9, true, false, "Liberation Sans", 11, 255, 4796};
    layout.prevCol = 2;
    layout.descending = true;
    ASSERT_TRUE(layout.Write(ini, "BrowseSchedule", "?List"));
    const std::string written = slurp(ini.path());
    EXPECT_NE(written.find("[Other]\nKey=kept\n"), std::string::npos);
    // The current format's key ends in a number, counted from 1, while the declared format's key
    // has none. Flags are stored as 1 and 0.
    EXPECT_NE(written.find("[BrowseSchedule]\nXploreFormatString-?List1=60RM|~Joined~C@d6@#3#80LM|~Name~L@s16@#1#\n"
                           "XploreOrigFormatString-?List=" +
                           std::string(Declared) +
                           "\nXploreXpos-?List=1\nXploreYpos-?List=2\nXploreHeight-?List=30\nXploreWidth-?List=40\n"
                           "XploreHscroll-?List=1\nXploreVscroll-?List=0\nXploreLineHeight-?List=9\n"
                           "XploreFont-?List=Liberation Sans\nXplorePoint-?List=11\nXploreColor-?List=255\n"
                           "XploreStyle-?List=4796\nXplorePrevCol-?List=2\nXploreAscDesc-?List=1\n"),
              std::string::npos)
        << written;
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);

    // Every value differs from the saved look, so a field that Read failed to take from the file
    // would show up in the comparison.
    const ListLook current{0, 0, 10, 10, 8, false, true, "Sans", 9, 0, 400};
    // The section name is in lower case here and still finds the section written as
    // BrowseSchedule.
    std::optional<XploreLayout> back = XploreLayout::Read(ini, "browseschedule", "?List", Declared, current, true);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->formats, layout.formats);
    EXPECT_EQ(back->look, layout.look);
    EXPECT_EQ(back->prevCol, 2);
    EXPECT_TRUE(back->descending);
    // A list its window places keeps its place and size.
    back = XploreLayout::Read(ini, "BrowseSchedule", "?List", Declared, current, false);
    EXPECT_EQ(back->look.x, 0);
    EXPECT_EQ(back->look.width, 10);

    // Written again unchanged: the file stays byte for byte the same.
    ASSERT_TRUE(layout.Write(ini, "BrowseSchedule", "?List"));
    // Keys are replaced where they stand; a second write that appended or reordered them would
    // change the bytes.
    EXPECT_EQ(slurp(ini.path()), written);
}

TEST(XploreLayout, AnotherDesignIsIgnoredAnotherDatePictureIsNot) {
    testsupport::TempDir folder;
    runtime::IniFile ini(folder.path() / "POSITION.INI");
    const ListLook current{0, 0, 10, 10, 8, false, true, "Sans", 9, 0, 400};
    EXPECT_FALSE(XploreLayout::Read(ini, "W", "?List", Declared, current, true)); // nothing saved yet

    XploreLayout layout;
    layout.formats = {"60RM|~Joined~C@d6@#3#80LM|~Name~L@s16@#1#"};
    layout.declared = Declared;
    layout.look = current;
    ASSERT_TRUE(layout.Write(ini, "W", "?List"));
    // The window's design changed: a column more.
    EXPECT_FALSE(XploreLayout::Read(ini, "W", "?List", std::string(Declared) + "40R~Score~R@n5@#4#", current, true));
    // The user's date picture changed: the layout stays, its date column takes the new picture.
    const std::string redated = "80LM|~Name~L@s16@#1#60RM|~Joined~C@d17@#3#";
    // Only @d6@ became @d17@ in the declared format, so the design still counts as the same. The
    // saved column order is kept, with Joined first.
    std::optional<XploreLayout> back = XploreLayout::Read(ini, "W", "?List", redated, current, true);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->formats.front(), "60RM|~Joined~C@d17@#3#80LM|~Name~L@s16@#1#");
}

TEST(XploreLayout, DamagedKeysTakeTheCurrentValues) {
    testsupport::TempDir folder;
    const std::filesystem::path path = folder.path() / "POSITION.INI";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // INI file is read. The declared format matches, which lets Read get past the design check to
    // the damaged keys.
    std::ofstream(path) << "[W]\nXploreOrigFormatString-?List=" << Declared
                        << "\nXploreFormatString-?List1=80LM|~Na\nXploreLineHeight-?List=-4\nXplorePoint-?List=x\n"
                           "XploreFont-?List=\nXploreHscroll-?List=yes\nXplorePrevCol-?List=99\n";
    runtime::IniFile ini(path);
    const ListLook current{0, 0, 10, 10, 8, false, true, "Sans", 9, 0, 400};
    std::optional<XploreLayout> back = XploreLayout::Read(ini, "W", "?List", Declared, current, true);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->formats.front(), "80LM|~Na"); // the list refuses it and keeps its declared format
    // The -4, the x, the empty font and the missing keys all give way to the current look: line
    // height 8, point size 9, font Sans.
    EXPECT_EQ(back->look, current);
    EXPECT_EQ(back->prevCol, 99); // a column the list does not have: no sort
}

TEST(XplorePreferences, DefaultsMovesAndOneWrite) {
    testsupport::TempDir folder;
    runtime::IniFile ini(folder.path() / "POSITION.INI");
    XplorePreferences prefs = XplorePreferences::Read(ini);
    EXPECT_EQ(prefs.colours.front(), "Maroon");
    EXPECT_EQ(prefs.colours.back(), "Black");
    EXPECT_EQ(prefs.fontName, "Arial");
    EXPECT_EQ(prefs.fontSize, 8);
    EXPECT_EQ(FontStyleName(prefs.fontStyle), "Bold");
    // Positions count from 0, and a move off either end is refused.
    EXPECT_FALSE(prefs.MoveUp(0));
    EXPECT_FALSE(prefs.MoveDown(15));
    EXPECT_TRUE(prefs.MoveDown(0));
    EXPECT_EQ(prefs.colours[0], "Olive");
    // Maroon has changed places with Olive and now stands at position 1. Its value 128 has red in
    // the low byte.
    EXPECT_EQ(prefs.ColourValue(1), 128);
    ASSERT_TRUE(prefs.Write(ini));
    // The keys count from 1 in two digits, so position 0 is stored as Col01.
    EXPECT_EQ(ini.get("XplorePreferences", "Col01"), "Olive");
    EXPECT_EQ(ini.get("XplorePreferences", "Col02"), "Maroon");
    EXPECT_EQ(XplorePreferences::Read(ini).colours, prefs.colours);
}

TEST(XploreColours, NamesValuesAndFontStyles) {
    int value = 7;
    ColorStringToLong("Fuschia", value);
    // 16711935 is 255 * 65536 + 255: blue in the high byte, red in the low one.
    EXPECT_EQ(value, 16711935);
    ColorStringToLong("Pink", value);
    EXPECT_EQ(value, 16711935); // unknown: unchanged
    ColorStringToLong("None", value);
    EXPECT_EQ(value, -1);
    EXPECT_EQ(ColourName(-1), "None");
    EXPECT_EQ(ColourName(12345), "");
    // A style is a sum: weight 400 or 700, plus 4096 for italic and 8192 for underline. Bold
    // Italic Underline is 700 + 4096 + 8192 = 12988. Italic also stands without a weight, as 4096
    // alone.
    const std::pair<int, const char*> styles[] = {{400, "Regular"},
                                                  {700, "Bold"},
                                                  {4096, "Italic"},
                                                  {4796, "Bold Italic"},
                                                  {8592, "Regular Underline"},
                                                  {8892, "Bold Underline"},
                                                  {12288, "Italic Underline"},
                                                  {12988, "Bold Italic Underline"}};
    for (const auto& [style, name] : styles)
        EXPECT_EQ(FontStyleName(style), name) << style;
}

#include "runtime/FixedText.h"

#include <gtest/gtest.h>

using namespace runtime;

TEST(FixedText, StringFieldIsPaddedAndCutAtCharacterBoundary) {
    char field[6];
    setText(field, "ab");
    EXPECT_EQ(std::string_view(field, 6), "ab    ");
    setText(field, "abcdefgh");
    EXPECT_EQ(std::string_view(field, 6), "abcdef");
    // "aaaaé" is 6 bytes, "aaaaaé" is 7: the cut must not leave half of the é.
    setText(field, "aaaaaé");
    EXPECT_EQ(std::string_view(field, 6), "aaaaa ");
    EXPECT_EQ(text(field), "aaaaa");
}

TEST(FixedText, CStringFieldKeepsRoomForTheTerminator) {
    char field[4];
    setCText(field, "abcdef");
    EXPECT_EQ(std::string_view(field, 4), std::string_view("abc\0", 4));
    EXPECT_EQ(text(field), "abc");
    setCText(field, "€"); // 3 bytes fit exactly
    EXPECT_EQ(text(field), "€");
    setCText(field, "a€"); // 4 bytes do not
    EXPECT_EQ(text(field), "a");
}

TEST(FixedText, ComparisonsIgnoreTrailingBlanksAndFoldLatin1) {
    EXPECT_EQ(compareClipped("abc   ", "abc"), 0);
    EXPECT_EQ(compareClipped("abc", "abd"), -1);
    EXPECT_EQ(compareClipped("b", "a  "), 1);
    EXPECT_EQ(compareClipped("Abc", "abc"), -1);
    EXPECT_TRUE(equalNoCase("ÉCOLE  ", "école"));
    EXPECT_TRUE(equalNoCase("Straße", "STRAßE"));
    EXPECT_FALSE(equalNoCase("×", "÷"));    // signs, not letters
    EXPECT_EQ(upper("àéîõü ÿ"), "ÀÉÎÕÜ ÿ"); // ÿ has no Latin-1 capital
    EXPECT_EQ(lower("ÀÉÎÕÜ×"), "àéîõü×");
}

/*
 * Pins three rules for command text: how a line is split into arguments, how a value is quoted so
 * that splitting gives it back, and in which order a shell start tries the readings of a line.
 * Splitting and quoting are tested apart and then together as a round trip. Everything here works
 * on text, and no program is started.
 */
#include "scripting/CommandLine.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

using Args = std::vector<std::string>;

TEST(CommandLineTest, SplittingByBlanksAndDoubleQuotes) {
    struct Case {
        const char* line;
        Args arguments;
    };
    // Quotes may open inside a word and are dropped: a"b c"d gives ab cd. A backslash does not
    // escape, so in \"c the quote still opens a quoted part and \c is left.
    const Case cases[] = {
        {"", {}},
        {"   ", {}},
        {"prog", {"prog"}},
        {"prog a b", {"prog", "a", "b"}},
        {"  prog   a\tb  ", {"prog", "a", "b"}},
        {"\"/opt/my tools/prog\" -x", {"/opt/my tools/prog", "-x"}},
        {"prog \"two words\" last", {"prog", "two words", "last"}},
        {"prog \"\" x", {"prog", "", "x"}},
        {"prog \"\"", {"prog", ""}},
        {"prog a\"b c\"d", {"prog", "ab cd"}},
        {"prog \"unclosed tail", {"prog", "unclosed tail"}},
        {"prog 'single quotes' stay", {"prog", "'single", "quotes'", "stay"}},
        {"prog a\\b \\\"c", {"prog", "a\\b", "\\c"}},
        {"prog $(rm -rf x);y|z", {"prog", "$(rm", "-rf", "x);y|z"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitCommandLine(c.line), c.arguments) << c.line;
}

TEST(CommandLineTest, QuoteIfNeeded) {
    struct Case {
        const char* value;
        const char* quoted;
    };
    // Outer blanks and a surrounding pair of quotes come off first. Quotes then go on if the rest
    // is empty or holds a blank, a slash or a backslash, so "quoted" ends up bare and "two words"
    // keeps its quotes.
    const Case cases[] = {
        {"plain", "plain"},
        {"plain   ", "plain"},
        {"", "\"\""},
        {"   ", "\"\""},
        {"\"\"", "\"\""},
        {"two words", "\"two words\""},
        {"  lead", "\"lead\""},
        {"/srv/file", "\"/srv/file\""},
        {"c:\\data", "\"c:\\data\""},
        {"\"quoted\"", "quoted"},
        {"\"two words\"", "\"two words\""},
        {"user@example.org", "user@example.org"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuoteIfNeeded(c.value), c.quoted) << c.value;
}

TEST(CommandLineTest, QuotedValuesSplitBackIntoThemselves) {
    for (const std::string value : {"plain", "two words", "/srv/my file.txt", "", "c:\\x y"}) {
        const Args arguments = SplitCommandLine("prog " + QuoteIfNeeded(value));
        // Must hold before arguments[1] is read. Without its pair of quotes the empty value would
        // vanish and leave one argument.
        ASSERT_EQ(arguments.size(), 2u) << value;
        EXPECT_EQ(arguments[1], value);
    }
}

TEST(CommandLineTest, ShellStartTriesTheWholeThenTheFirstSplitThenBlanksFromTheRight) {
    using Tries = std::vector<ShellTry>;
    // The last cut from the right, at the leftmost blank, would give C:\Program again, which was
    // already tried second, so four readings remain.
    EXPECT_EQ(ShellStartTries("C:\\Program Files\\My App\\app.exe file.txt"),
              (Tries{{"C:\\Program Files\\My App\\app.exe file.txt", ""},
                     {"C:\\Program", "Files\\My App\\app.exe file.txt"},
                     {"C:\\Program Files\\My App\\app.exe", "file.txt"},
                     {"C:\\Program Files\\My", "App\\app.exe file.txt"}}));
    // Only the second reading drops the quotes; the cuts from the right keep them.
    EXPECT_EQ(ShellStartTries("\"/opt/my tools/prog\" -x  y"), (Tries{{"\"/opt/my tools/prog\" -x  y", ""},
                                                                      {"/opt/my tools/prog", "-x  y"},
                                                                      {"\"/opt/my tools/prog\" -x", "y"},
                                                                      {"\"/opt/my tools/prog\"", "-x  y"},
                                                                      {"\"/opt/my", "tools/prog\" -x  y"}}));
    EXPECT_EQ(ShellStartTries("\"/opt/my tools/prog\""),
              (Tries{{"\"/opt/my tools/prog\"", ""}, {"/opt/my tools/prog", ""}}));
    // Without a split there is no retry from the right, and a reading is tried once.
    EXPECT_EQ(ShellStartTries("notes.txt   "), (Tries{{"notes.txt", ""}}));
    EXPECT_EQ(ShellStartTries("prog "), (Tries{{"prog", ""}}));
}

} // namespace

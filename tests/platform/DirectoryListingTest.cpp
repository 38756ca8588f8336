/*
 * Checks wildcard matching and folder listing, the latter against small trees built in a temporary
 * folder. MatchWildcard is first tried on pairs of pattern and name with no files involved;
 * ListDirectory then runs on real files, where a pattern in the last part of the path selects
 * entries and a plain path gives that one entry. The last test sets a file's time by hand and
 * reads it back as the runtime's date and time values.
 */
#include "platform/DirectoryListing.h"

#include "runtime/Date.h"
#include "runtime/Time.h"
#include "support/FakePrograms.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

using namespace platform;

namespace {

TEST(DirectoryListingTest, WindowsWildcards) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    // A final ".*" also accepts a name without a dot: "*.*" takes "README", and "name.*" takes
    // "name" but not "names". Case counts, brackets are plain characters, and "?" stands for one
    // character rather than one byte, so "aéc" fits "a?c".
    const Case cases[] = {
        {"*.*", "README", true},
        {"*.*", "a.txt", true},
        {"*.*", ".hidden", true},
        {"*.txt", "a.txt", true},
        {"*.txt", "a.txt.bak", false},
        {"*.txt", "A.TXT", false},
        {"a?c", "abc", true},
        {"a?c", "ac", false},
        {"a?c", "aéc", true},
        {"report*", "report", true},
        {"report*", "report-1.pdf", true},
        {"*port*", "export.csv", true},
        {"a*b*c", "axxbyyc", true},
        {"a*b*c", "axxbyy", false},
        {"name.*", "name", true},
        {"name.*", "name.x", true},
        {"name.*", "names", false},
        {"[ab].txt", "[ab].txt", true},
        {"[ab].txt", "a.txt", false},
        {"", "", true},
        {"*", "", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchWildcard(c.pattern, c.name), c.match) << c.pattern << " / " << c.name;
    EXPECT_TRUE(HasWildcard("dir/*.txt"));
    EXPECT_TRUE(HasWildcard("a?"));
    EXPECT_FALSE(HasWildcard("/plain/name.txt"));
}

TEST(DirectoryListingTest, ListsAPlainNameOrTheSortedMatchesOfAWildcard) {
    testsupport::TempDir dir;
    testsupport::writeFile(dir / "b.txt", "bb");
    testsupport::writeFile(dir / "a.txt", "a");
    testsupport::writeFile(dir / "sub" / "c.txt", "c");
    std::filesystem::create_directories(dir / "folder.txt");

    // The pattern takes folders as well as files, but does not go down into "sub", so c.txt stays
    // out.
    const std::vector<DirectoryEntry> matches = ListDirectory(dir / "*.txt");
    ASSERT_EQ(matches.size(), 3u);
    EXPECT_EQ(matches[0].path, dir / "a.txt");
    EXPECT_EQ(matches[1].path, dir / "b.txt");
    EXPECT_EQ(matches[1].size, 2u);
    EXPECT_FALSE(matches[1].isFolder);
    EXPECT_EQ(matches[2].path, dir / "folder.txt");
    EXPECT_TRUE(matches[2].isFolder);

    // A folder named without a wildcard gives its own entry, not its contents.
    ASSERT_EQ(ListDirectory(dir / "sub").size(), 1u);
    EXPECT_TRUE(ListDirectory(dir / "sub").front().isFolder);
    EXPECT_TRUE(ListDirectory(dir / "missing.txt").empty());
    EXPECT_TRUE(ListDirectory(dir / "missing" / "*.txt").empty());
}

TEST(DirectoryListingTest, FileTimesReadAsLocalDayAndTime) {
    testsupport::TempDir dir;
    testsupport::writeFile(dir / "dated.txt", "x");
    std::tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 11;
    local.tm_mday = 9;
    local.tm_hour = 14;
    local.tm_min = 30;
    local.tm_sec = 15;
    // -1 lets mktime work out daylight saving, so 14:30:15 is the local hour in the zone of the
    // test run.
    local.tm_isdst = -1;
    // 250000000 nanoseconds are the 25 hundredths expected below.
    const timespec times[2] = {{std::mktime(&local), 250000000}, {std::mktime(&local), 250000000}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (dir / "dated.txt").c_str(), times, 0), 0);
    const std::vector<DirectoryEntry> entries = ListDirectory(dir / "dated.txt");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].modified.date, runtime::makeDate(12, 9, 2026));
    EXPECT_EQ(entries[0].modified.time, runtime::makeTime(14, 30, 15, 25));
}

} // namespace

/*
 * Tests reading and writing of INI files as whole texts, down to the last byte. A test writes a
 * file, works on it through IniFile and compares the raw content, because a write must change its
 * own entry and leave comments, order, spelling and line endings alone. Reads fall back on a
 * default, while writes report failure by returning false. The later tests cover the write itself:
 * the file is replaced by renaming a new one into place, which affects permissions, links and
 * simultaneous writers.
 */
#include "runtime/IniFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace runtime;

namespace {

// Binary mode keeps line endings and a byte order mark visible to the comparison.
std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces the whole content; the stream closes on return, so the text is on hand for the next
// read.
void writeAll(const std::filesystem::path& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

} // namespace

TEST(IniFile, MissingFileSectionOrKeyReadsAsTheDefault) {
    testsupport::TempDir dir;
    IniFile ini(dir / "qv98.INI");
    EXPECT_EQ(ini.get("Settings", "Debug", "off"), "off");
    EXPECT_EQ(ini.getLong("Settings", "Debug", 7), 7);
    EXPECT_TRUE(ini.sections().empty());
    writeAll(ini.path(), "[Settings]\nDebug=1\nEmpty=\n");
    EXPECT_EQ(ini.get("Other", "Debug", "x"), "x");
    EXPECT_EQ(ini.get("Settings", "Missing", "x"), "x");
    EXPECT_EQ(ini.get("Settings", "Empty", "x"), ""); // present but empty is not missing
    EXPECT_EQ(ini.get("Settings", "Debug"), "1");
}

// A new section is set off by a blank line when something precedes it, but the first one starts at
// the top of the file.
TEST(IniFile, FirstWriteCreatesTheFileAndTheSection) {
    testsupport::TempDir dir;
    IniFile ini(dir / "PATHS.INI");
    ASSERT_TRUE(ini.put("PATH", "DATA", "/home/user/data"));
    EXPECT_EQ(readAll(ini.path()), "[PATH]\nDATA=/home/user/data\n");
    EXPECT_EQ(ini.get("PATH", "DATA"), "/home/user/data");
    ASSERT_TRUE(ini.put("Main", "Last Update", "03/05/25 17:45:00"));
    EXPECT_EQ(readAll(ini.path()), "[PATH]\nDATA=/home/user/data\n\n[Main]\nLast Update=03/05/25 17:45:00\n");
}

// Blanks around section and key names are ignored along with case, and the folding covers accented
// letters such as É.
TEST(IniFile, NamesMatchWithoutRegardToCase) {
    testsupport::TempDir dir;
    IniFile ini(dir / "a.ini");
    writeAll(ini.path(), "[Settings]\nDataFolder=x\n[Ünïcode]\nÉcole=1\n");
    EXPECT_EQ(ini.get("SETTINGS", "datafolder"), "x");
    EXPECT_EQ(ini.get("  settings ", " DATAFOLDER "), "x");
    EXPECT_EQ(ini.get("ünÏCODE", "école"), "1");
    ASSERT_TRUE(ini.put("settings", "DATAFOLDER", "y"));
    // The existing spelling of section and key is kept; no second entry appears.
    EXPECT_EQ(readAll(ini.path()), "[Settings]\nDataFolder=y\n[Ünïcode]\nÉcole=1\n");
    EXPECT_EQ(ini.sections(), (std::vector<std::string>{"Settings", "Ünïcode"}));
}

// An update replaces just the value, so the indent and the blanks around "=" in XPos survive. A
// new key goes after the last key of its section, ahead of trailing blank lines and comments:
// Height lands under YPos, not beside "; the next one".
TEST(IniFile, WritingKeepsEverythingElseInTheFile) {
    testsupport::TempDir dir;
    IniFile ini(dir / "POSITION.INI");
    const std::string before = "; window positions\n"
                               "\n"
                               "[BrowseSchedule]\n"
                               "  XPos = 10   ; not a comment: part of the value\n"
                               "YPos=20\n"
                               "\n"
                               "; the next one\n"
                               "[Main]\n"
                               "Width=300\n"
                               "# another comment\n";
    writeAll(ini.path(), before);
    EXPECT_EQ(ini.get("BrowseSchedule", "XPos"), "10   ; not a comment: part of the value");
    ASSERT_TRUE(ini.put("browseschedule", "xpos", "15"));
    ASSERT_TRUE(ini.put("BrowseSchedule", "Height", "200"));
    ASSERT_TRUE(ini.put("Main", "Maximized", "1"));
    EXPECT_EQ(readAll(ini.path()), "; window positions\n"
                                   "\n"
                                   "[BrowseSchedule]\n"
                                   "  XPos = 15\n"
                                   "YPos=20\n"
                                   "Height=200\n"
                                   "\n"
                                   "; the next one\n"
                                   "[Main]\n"
                                   "Width=300\n"
                                   "Maximized=1\n"
                                   "# another comment\n");
    EXPECT_EQ(ini.keys("BROWSESCHEDULE"), (std::vector<std::string>{"XPos", "YPos", "Height"}));
    EXPECT_EQ(ini.get("BrowseSchedule", "XPos"), "15");
}

// The added line takes the file's own \r\n ending. The mark at the start must not hide the first
// section, and it is written back.
TEST(IniFile, WindowsLineEndingsAndAByteOrderMarkAreKept) {
    testsupport::TempDir dir;
    IniFile ini(dir / "win.ini");
    writeAll(ini.path(), "\xEF\xBB\xBF[Settings]\r\nA=1\r\n");
    EXPECT_EQ(ini.get("Settings", "A"), "1");
    ASSERT_TRUE(ini.put("Settings", "B", "2"));
    EXPECT_EQ(readAll(ini.path()), "\xEF\xBB\xBF[Settings]\r\nA=1\r\nB=2\r\n");
}

// A header without its bracket opens no section, and an empty one is not listed. With two sections
// of the same name, reads and writes both use the first.
TEST(IniFile, MalformedLinesAreKeptAndIgnored) {
    testsupport::TempDir dir;
    IniFile ini(dir / "bad.ini");
    const std::string text = "key before any section=1\n"
                             "[Settings\n"
                             "garbage line\n"
                             "[]\n"
                             "[Settings]\n"
                             "=no key\n"
                             "Good=yes\n"
                             "[Settings]\n"
                             "Good=second section is not read\n"
                             "\x01\x02\xff\n";
    writeAll(ini.path(), text);
    EXPECT_EQ(ini.get("Settings", "Good"), "yes");
    EXPECT_EQ(ini.get("Settings", "key before any section", "none"), "none");
    EXPECT_EQ(ini.get("Settings", "", "none"), "none");
    EXPECT_EQ(ini.sections(), (std::vector<std::string>{"Settings"}));
    EXPECT_EQ(ini.keys("Settings"), (std::vector<std::string>{"Good"}));
    ASSERT_TRUE(ini.put("Settings", "Good", "no"));
    std::string expected = text;
    // Replaces the 8 characters of "Good=yes"; the entry in the second section must stay as it is.
    expected.replace(expected.find("Good=yes"), 8, "Good=no");
    EXPECT_EQ(readAll(ini.path()), expected);
}

// The whole value must be a number, so 12abc gives the default and not 12. Surrounding blanks, a
// sign and quotes are accepted, and a number too large for a long also gives the default. No valid
// case equals -1, so the default is recognisable.
TEST(IniFile, NumbersThatAreNotNumbersReadAsTheDefault) {
    testsupport::TempDir dir;
    IniFile ini(dir / "n.ini");
    writeAll(ini.path(), "[N]\na= 42 \nb=-7\nc=+3\nd=12abc\ne=abc\nf=\ng=99999999999999999999999\nh=\"5\"\n");
    const struct {
        const char* key;
        long value;
    } cases[] = {{"a", 42}, {"b", -7}, {"c", 3}, {"d", -1}, {"e", -1}, {"f", -1}, {"g", -1}, {"h", 5}, {"zz", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(ini.getLong("N", c.key, -1), c.value) << c.key;
}

// Quotes go only as a matching pair, which protects the blanks inside them. A lone quote is an
// ordinary character, even when it is the entire value.
TEST(IniFile, QuotedValuesReadWithoutTheirQuotes) {
    testsupport::TempDir dir;
    IniFile ini(dir / "q.ini");
    writeAll(ini.path(), "[Q]\na=\"  spaced  \"\nb='x'\nc=\"unbalanced\nd=\"\n");
    EXPECT_EQ(ini.get("Q", "a"), "  spaced  ");
    EXPECT_EQ(ini.get("Q", "b"), "x");
    EXPECT_EQ(ini.get("Q", "c"), "\"unbalanced");
    EXPECT_EQ(ini.get("Q", "d"), "\"");
}

// With a key, one entry goes; without one, the section goes with its contents. Removing from a
// missing file succeeds and does not create it.
TEST(IniFile, RemovesKeysAndSections) {
    testsupport::TempDir dir;
    IniFile ini(dir / "r.ini");
    writeAll(ini.path(), "[A]\nx=1\ny=2\n[B]\nz=3\n[C]\nw=4\n");
    ASSERT_TRUE(ini.remove("a", "X"));
    ASSERT_TRUE(ini.remove("b"));
    ASSERT_TRUE(ini.remove("Nope", "x")); // nothing to do is not a failure
    EXPECT_EQ(readAll(ini.path()), "[A]\ny=2\n[C]\nw=4\n");
    EXPECT_TRUE(IniFile(dir / "missing.ini").remove("A", "x"));
    EXPECT_FALSE(std::filesystem::exists(dir / "missing.ini"));
}

TEST(IniFile, ReplacesTheFileWholeAndKeepsItsPermissions) {
    testsupport::TempDir dir;
    IniFile ini(dir / "p.ini");
    writeAll(ini.path(), "[A]\nx=1\n");
    // Access for the owner alone: a replacement made with default permissions would usually be
    // readable by others, and the check below would show it.
    ASSERT_EQ(chmod(ini.path().c_str(), 0600), 0);
    struct stat before {};
    ASSERT_EQ(stat(ini.path().c_str(), &before), 0);
    ASSERT_TRUE(ini.put("A", "x", "2"));
    struct stat after {};
    ASSERT_EQ(stat(ini.path().c_str(), &after), 0);
    EXPECT_NE(before.st_ino, after.st_ino); // a new file was renamed into place
    EXPECT_EQ(after.st_mode & 07777, 0600u);
    // No temporary file is left beside it.
    int files = 0;
    // Counts the folder's entries, so a leftover under whatever name is noticed.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

// Renaming over the link itself would turn it into a separate file and leave real.ini with the old
// value. The link has to be followed before the file is replaced.
TEST(IniFile, AWriteThroughASymbolicLinkUpdatesTheLinkedFile) {
    testsupport::TempDir dir;
    writeAll(dir / "real.ini", "[A]\nx=1\n");
    std::filesystem::create_symlink(dir / "real.ini", dir / "link.ini");
    IniFile ini(dir / "link.ini");
    ASSERT_TRUE(ini.put("A", "x", "2"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.ini"));
    EXPECT_EQ(readAll(dir / "real.ini"), "[A]\nx=2\n");
}

// Names and values are written as they are, so a line break in a value would start a new line,
// here even a new section. Likewise "]" would end a header early, "=" would split a key, and a
// leading "[" or ";" would turn the entry into a header or a comment.
TEST(IniFile, WritesThatWouldBreakTheFileAreRefused) {
    testsupport::TempDir dir;
    IniFile ini(dir / "w.ini");
    writeAll(ini.path(), "[A]\nx=1\n");
    EXPECT_FALSE(ini.put("A", "x", "1\n[Injected]\ny=2"));
    EXPECT_FALSE(ini.put("A\n", "x", "1"));
    EXPECT_FALSE(ini.put("A]", "x", "1"));
    EXPECT_FALSE(ini.put("", "x", "1"));
    EXPECT_FALSE(ini.put("A", "", "1"));
    EXPECT_FALSE(ini.put("A", "k=v", "1"));
    EXPECT_FALSE(ini.put("A", "[k", "1"));
    EXPECT_FALSE(ini.put("A", ";k", "1"));
    EXPECT_EQ(readAll(ini.path()), "[A]\nx=1\n");
    EXPECT_FALSE(IniFile(dir / "no such folder" / "x.ini").put("A", "x", "1"));
}

TEST(IniFile, AFileThatCannotBeReadIsNotOverwritten) {
    testsupport::TempDir dir;
    IniFile ini(dir / "locked.ini");
    writeAll(ini.path(), "[A]\nx=1\n");
    // The folder is open to all, so only the refusal to replace an unreadable file keeps it intact. The check runs
    // in a child process without privileges, as permissions do not bind the superuser.
    ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
    // Write permission without read permission, so the old content cannot be loaded and carried
    // over into a new file.
    ASSERT_EQ(chmod(ini.path().c_str(), 0200), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group has to be given up first, because after setuid the process may no longer
        // change it. Exit code 3 marks a failure to drop privileges, apart from 1 for a failed
        // check.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(3);
        const bool readDefault = ini.get("A", "x", "d") == "d";
        const bool refused = !ini.put("A", "y", "2");
        // _exit runs no destructors, so the child does not delete the temporary folder the parent
        // still uses.
        _exit(readDefault && refused ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Makes the file readable again, so that the parent can compare its content.
    ASSERT_EQ(chmod(ini.path().c_str(), 0600), 0);
    EXPECT_EQ(readAll(ini.path()), "[A]\nx=1\n");
}

// A write reads the file, changes it and replaces it, so two overlapping writes could drop one
// entry. Four threads with 25 different keys each must leave 100 keys, two threads sharing each
// section.
TEST(IniFile, WritesFromSeveralThreadsAreNotLost) {
    testsupport::TempDir dir;
    IniFile ini(dir / "t.ini");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            // A separate object per thread: the writes must be kept apart by file, not merely
            // within one IniFile.
            IniFile mine(ini.path());
            for (int i = 0; i < 25; ++i)
                mine.put("S" + std::to_string(t % 2), "k" + std::to_string(t) + "_" + std::to_string(i), "v");
        });
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(ini.keys("S0").size() + ini.keys("S1").size(), 100u);
}

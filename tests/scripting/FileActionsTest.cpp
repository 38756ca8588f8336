/*
 * Runs file actions by name and checks three things together: the returned number, the script
 * variables left behind and the effect on disk. Most tests use the POSIX shell operations inside a
 * temporary folder, with the trash redirected into that folder. The others put a recording shell
 * or a fixed window list behind the same class, to see the exact requests or the exact text of a
 * window log. The outcome of an action is read from the Errorcode variable, since the returned
 * number means different things for different actions.
 */
#include "scripting/FileActions.h"

#include "common/WindowsErrorText.h"
#include "platform/FakeShellFileOperations.h"
#include "platform/PosixShellFileOperations.h"
#include "runtime/Date.h"
#include "runtime/IniFile.h"
#include "runtime/Time.h"
#include "support/EngineFakes.h"
#include "support/FakePrograms.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace engine;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

using Values = std::map<std::string, std::string>;

// The members are built in declaration order and depend on it: the folder comes first because the
// environment, the shell and the actions take their paths from it, and it is destroyed last, after
// its users.
class FileActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The contents matter for the size checks: "alpha" is 5 bytes and "beta" is 4.
        writeFile(dir / "a.txt", "alpha");
        writeFile(dir / "b.txt", "beta");
        writeFile(dir / "c.log", "log");
        writeFile(dir / "sub" / "d.txt", "delta");
    }

    // One action with a fresh set of variables; answers the action's result.
    std::int64_t act(std::string_view subAction, std::string_view file1, std::string_view file2 = {}) {
        // Values left by an earlier action would break the comparisons of the whole map, so they
        // go before the call. The files on disk stay, which lets one action build on the one
        // before.
        variables.values.clear();
        return actions.DoFileAction(subAction, file1, file2, "unused", "unused");
    }

    // Sets the file's times from a local date and time, so that the expected values do not depend
    // on the time zone of the machine. A failed assertion here leaves only this helper; the
    // calling test goes on.
    void setModified(const fs::path& file, int year, int month, int day, int hour, int minute, int second) {
        std::tm local{};
        // The C calendar structure counts years from 1900 and months from 0, so December 2026 is
        // stored as 126 and 11.
        local.tm_year = year - 1900;
        local.tm_mon = month - 1;
        local.tm_mday = day;
        local.tm_hour = hour;
        local.tm_min = minute;
        local.tm_sec = second;
        // A negative value makes mktime work out whether daylight saving applies; zero would shift
        // summer times by an hour in zones that have it.
        local.tm_isdst = -1;
        // The first entry is the access time and the second the modification time; both get the
        // same moment.
        const timespec times[2] = {{std::mktime(&local), 0}, {std::mktime(&local), 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    }

    testsupport::TempDir dir;
    // The shell's trash lies under this directory, so recycled files end up inside the temporary
    // folder instead of the user's own trash.
    testsupport::ScopedEnvironment dataHome{"XDG_DATA_HOME", (dir / "data").string()};
    platform::PosixShellFileOperations shell{dir.path()};
    enginetest::RecordingVariables variables;
    enginetest::DateTranslator translator;
    enginetest::RecordingLog log;
    // The null entry is the window list, so a window log made through this fixture has no windows
    // to write.
    FileActions actions{{shell, variables, &translator, &log, nullptr, dir.path()}};
};

// The rows form one story and their order matters: copy.txt is made, renamed, moved into sub and
// deleted there, and the folder "made" is created before it is removed. Comparing the whole map
// also shows that no further variable is set.
TEST_F(FileActionsTest, EachSubActionSetsItsVariables) {
    struct Case {
        const char* subAction;
        const char* file1;
        const char* file2;
        std::int64_t result;
        Values values;
    };
    // Shell operations answer 0 for success, while the folder actions answer 1, as does File
    // Exists for a file that is there. Rename sets FileCopy as well as FileRename. Making a folder
    // that already exists counts as success, hence the repeated row. A word that matches no action
    // gives 0 and sets only Errorcode.
    const Case cases[] = {
        {"Copy", "a.txt", "copy.txt", 0, {{"FileCopy", "0"}, {"Errorcode", "0"}}},
        {"Rename", "copy.txt", "renamed.txt", 0, {{"FileCopy", "0"}, {"FileRename", "0"}, {"Errorcode", "0"}}},
        {"Move", "renamed.txt", "sub", 0, {{"FileMove", "0"}, {"Errorcode", "0"}}},
        {"Delete", "sub/renamed.txt", "", 0, {{"FileDelete", "0"}, {"Errorcode", "0"}}},
        {"Recycle", "c.log", "", 0, {{"FileDelete", "0"}, {"Errorcode", "0"}}},
        {"Make Directory", "made", "", 1, {{"DirCreate", "1"}, {"Errorcode", "0"}}},
        {"Make Directory", "made", "", 1, {{"DirCreate", "1"}, {"Errorcode", "0"}}},
        {"Remove Directory", "made", "", 1, {{"DirRemove", "1"}, {"Errorcode", "0"}}},
        {"Get File Size", "b.txt", "", 4, {{"FileSize", "4"}, {"Errorcode", "0"}}},
        {"File Exists", "b.txt", "", 1, {{"FileExists", "1"}, {"Errorcode", "0"}}},
        {"If File Exists", "gone.txt", "", 0, {{"FileExists", "0"}, {"Errorcode", "0"}}},
        {"File Exists", "*.txt", "", 1, {{"FileExists", "1"}, {"Errorcode", "0"}}},
        {"Log Windows", "windows.txt", "", 0, {{"Errorcode", "0"}}},
        {"Unknown Thing", "a.txt", "", 0, {{"Errorcode", "0"}}},
        {"copy", "a.txt", "lower.txt", 0, {{"Errorcode", "0"}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(act(c.subAction, c.file1, c.file2), c.result) << c.subAction << " " << c.file1;
        EXPECT_EQ(variables.values, c.values) << c.subAction << " " << c.file1;
    }
    // The move put a file into sub and the delete took it out again; the file that was there from
    // the start must survive both.
    EXPECT_EQ(readFile(dir / "sub" / "d.txt"), "delta");
    EXPECT_FALSE(fs::exists(dir / "sub" / "renamed.txt"));
    EXPECT_EQ(readFile(dir / "data" / "Trash" / "files" / "c.log"), "log");
    // Even without a window list the log file is created, although the action answers 0.
    EXPECT_TRUE(fs::exists(dir / "windows.txt"));
    EXPECT_FALSE(fs::exists(dir / "lower.txt")) << "sub-actions are compared whole, case as stored";
    EXPECT_EQ(variables.order.back(), "Errorcode");
}

// The date and time actions answer a packed number and also store a text. The numbers are compared
// through the runtime's own makeDate and makeTime, so the test does not repeat their layout.
TEST_F(FileActionsTest, DateTimeAndSizeOfAFile) {
    setModified(dir / "a.txt", 2026, 12, 9, 14, 30, 15);
    EXPECT_EQ(act("Get File Date", "a.txt"), runtime::makeDate(12, 9, 2026));
    EXPECT_EQ(variables.values["FileDate"], "20261209");
    EXPECT_EQ(act("Get File Time", "a.txt"), runtime::makeTime(14, 30, 15));
    EXPECT_EQ(variables.values["FileTime"], "143015");
    // A time before ten o'clock shows that the hour has no leading zero in the text while minutes
    // and seconds do: 9:05:07 becomes "90507".
    setModified(dir / "b.txt", 2027, 1, 2, 9, 5, 7);
    EXPECT_EQ(act("Get File Time", "b.txt"), runtime::makeTime(9, 5, 7));
    EXPECT_EQ(variables.values["FileTime"], "90507");
    // A wildcard stands for its first file in name order; folders are passed over.
    EXPECT_EQ(act("Get File Size", "*.txt"), 5);
    // Only the folder sub fits this pattern, so no file is left to measure and the size is 0.
    EXPECT_EQ(act("Get File Size", "su*"), 0);
}

// A zero result alone cannot tell a missing file from an empty one, so Errorcode 2 carries the
// difference. The stored texts differ by action: eight zeros for the date, an empty text for the
// time and "0" for the size.
TEST_F(FileActionsTest, AMissingFileGivesZeros) {
    EXPECT_EQ(act("Get File Date", "missing.txt"), 0);
    EXPECT_EQ(variables.values, (Values{{"FileDate", "00000000"}, {"Errorcode", "2"}}));
    EXPECT_EQ(act("Get File Time", "missing.txt"), 0);
    EXPECT_EQ(variables.values, (Values{{"FileTime", ""}, {"Errorcode", "2"}}));
    EXPECT_EQ(act("Get File Size", "missing.txt"), 0);
    EXPECT_EQ(variables.values, (Values{{"FileSize", "0"}, {"Errorcode", "2"}}));
}

// Copy, Rename, Move and Delete answer the error code itself, while the folder actions answer 0
// and leave the reason in Errorcode alone. The name is therefore looked up from Errorcode for both
// groups.
TEST_F(FileActionsTest, FailuresCarryTheirErrorNames) {
    struct Case {
        const char* subAction;
        const char* file1;
        const char* file2;
        const char* variable;
        std::int64_t result;
        const char* name;
    };
    // A missing file in an existing folder gives 2, a missing folder gives 3. Make Directory fails
    // on a.txt because a file holds that name, unlike the existing folder it accepts elsewhere.
    // Rename onto b.txt is refused with 183 rather than replacing it.
    const Case cases[] = {
        {"Copy", "missing.txt", "x.txt", "FileCopy", 2, "FILE NOT FOUND"},
        {"Copy", "nofolder/a.txt", "x.txt", "FileCopy", 3, "PATH NOT FOUND"},
        {"Rename", "a.txt", "b.txt", "FileRename", 183, "ALREADY EXISTS"},
        {"Move", "*.none", "x", "FileMove", 2, "FILE NOT FOUND"},
        {"Delete", "missing.txt", "", "FileDelete", 2, "FILE NOT FOUND"},
        {"Make Directory", "nofolder/new", "", "DirCreate", 0, "PATH NOT FOUND"},
        {"Make Directory", "a.txt", "", "DirCreate", 0, "ALREADY EXISTS"},
        {"Make Directory", "", "", "DirCreate", 0, "PATH NOT FOUND"},
        {"Remove Directory", "sub", "", "DirRemove", 0, "DIR NOT EMPTY"},
        {"Remove Directory", "a.txt", "", "DirRemove", 0, "PATH NOT FOUND"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(act(c.subAction, c.file1, c.file2), c.result) << c.subAction << " " << c.file1;
        EXPECT_EQ(variables.values[c.variable], std::to_string(c.result)) << c.subAction;
        const std::uint32_t code = static_cast<std::uint32_t>(std::stoul(variables.values["Errorcode"]));
        EXPECT_EQ(WindowsErrorText(code), c.name) << c.subAction << " " << c.file1;
    }
    // Both contents are checked because the refused rename must neither remove its source nor
    // overwrite its target.
    EXPECT_EQ(readFile(dir / "a.txt"), "alpha");
    EXPECT_EQ(readFile(dir / "b.txt"), "beta");
}

// The steps build on each other: folders made by the copies are later recycled, emptied and
// removed. The target folders do not exist beforehand, so the copies have to create them.
TEST_F(FileActionsTest, WildcardsListsAndRecursiveFolders) {
    EXPECT_EQ(act("Copy", "*.txt", "texts"), 0);
    EXPECT_EQ(readFile(dir / "texts" / "a.txt"), "alpha");
    EXPECT_EQ(readFile(dir / "texts" / "b.txt"), "beta");
    EXPECT_FALSE(fs::exists(dir / "texts" / "c.log"));
    // The bar separates several sources in one argument, and each named file lands in the target
    // folder.
    EXPECT_EQ(act("Copy", "a.txt|c.log", "pair"), 0);
    EXPECT_TRUE(fs::exists(dir / "pair" / "a.txt"));
    EXPECT_TRUE(fs::exists(dir / "pair" / "c.log"));
    // The target does not exist yet, so it becomes the copy of sub itself: the file is tree/d.txt,
    // not tree/sub/d.txt.
    EXPECT_EQ(act("Copy", "sub", "tree"), 0);
    EXPECT_EQ(readFile(dir / "tree" / "d.txt"), "delta");
    EXPECT_EQ(act("Recycle", "tree", ""), 0);
    EXPECT_EQ(readFile(dir / "data" / "Trash" / "files" / "tree" / "d.txt"), "delta");
    // The pattern empties the folder but leaves it standing, which the next step needs, since a
    // folder with contents is not removed.
    EXPECT_EQ(act("Delete", "texts/*.*", ""), 0);
    EXPECT_TRUE(fs::is_empty(dir / "texts"));
    EXPECT_EQ(act("Remove Directory", "texts"), 1);
    EXPECT_FALSE(fs::exists(dir / "texts"));
}

// The translator of the fixture turns [DATE] into 20261209, here both in a copy's target and in a
// folder name.
TEST_F(FileActionsTest, NamesAreExpandedBeforeUseAndTheLogIsClosedFirst) {
    EXPECT_EQ(act("Copy", "a.txt", "backup-[DATE].txt"), 0);
    EXPECT_EQ(readFile(dir / "backup-20261209.txt"), "alpha");
    EXPECT_EQ(act("Make Directory", "day-[DATE]"), 1);
    EXPECT_TRUE(fs::is_directory(dir / "day-20261209"));
    // Two actions have run, so the log was closed once for each, whether or not the action went
    // through the shell.
    EXPECT_EQ(log.closes, 2);
}

TEST_F(FileActionsTest, TheShellOperationIsTraced) {
    act("Move", "b.txt", "moved.txt");
    // The trace is read back from an INI file in the working folder. The source is recorded with
    // its full path, while the target stays as it was given.
    const runtime::IniFile trace(dir / "DEBUG.INI");
    EXPECT_EQ(trace.get("ShFileOp", "Exec"), "1");
    EXPECT_EQ(trace.get("ShFileOp", "Source"), (dir / "b.txt").string());
    EXPECT_EQ(trace.get("ShFileOp", "Target"), "moved.txt");
}

// Works without a translator, a log or a window list, all passed as null. The recording shell
// keeps the requests, so the mapping can be checked without touching a file.
TEST(FileActionsShell, EachShellSubActionMapsToItsOperation) {
    platform::FakeShellFileOperations fake;
    enginetest::RecordingVariables variables;
    testsupport::TempDir dir;
    FileActions actions{{fake, variables, nullptr, nullptr, nullptr, dir.path()}};
    // An arbitrary failure code shows that the shell's result passes unchanged into the answer,
    // the action's variable and Errorcode.
    fake.result = 5;
    EXPECT_EQ(actions.DoFileAction("Recycle", "x", "ignored"), 5);
    EXPECT_EQ(variables.values["FileDelete"], "5");
    EXPECT_EQ(variables.values["Errorcode"], "5");
    fake.result = 0;
    actions.DoFileAction("Delete", "x", "");
    actions.DoFileAction("Copy", "x", "y");
    actions.DoFileAction("Move", "x", "y");
    actions.DoFileAction("Rename", "x", "y");
    // One request for each of the five actions; stopping here on a mismatch keeps the indexing
    // below within bounds.
    ASSERT_EQ(fake.requests.size(), 5u);
    EXPECT_EQ(fake.requests[0].operation, platform::FileOperation::Delete);
    // Recycle and Delete are the same shell operation, and this flag is what separates them: set,
    // the file can be brought back; clear, it is gone.
    EXPECT_NE(fake.requests[0].flags & platform::kFofAllowUndo, 0u);
    EXPECT_EQ(fake.requests[1].operation, platform::FileOperation::Delete);
    EXPECT_EQ(fake.requests[1].flags & platform::kFofAllowUndo, 0u);
    EXPECT_EQ(fake.requests[2].operation, platform::FileOperation::Copy);
    EXPECT_EQ(fake.requests[3].operation, platform::FileOperation::Move);
    EXPECT_EQ(fake.requests[4].operation, platform::FileOperation::Rename);
    EXPECT_EQ(variables.values["Errorcode"], "0");
}

// A fixed tree of windows: two at the top, one of which has three children, one of those having a
// child of its own. The lookup counter shows which windows were asked for their children.
class FakeWindows final : public WindowListSource {
public:
    std::vector<WindowListEntry> ListTopWindows() override {
        return {{0x1200001, "Editor", "Untitled - Editor"}, {0x1400002, "Term", "Terminal"}};
    }
    std::vector<WindowListEntry> ListChildWindows(std::uint64_t window) override {
        ++childLookups;
        // The three children cover separate paths: a plain button is listed, the label without
        // text is left out of the log, and the panel is listed and then searched in turn.
        if (window == 0x1200001)
            return {{0x1200010, "Button", "OK"}, {0x1200011, "Label", ""}, {0x1200012, "WinPanel", "Panel"}};
        if (window == 0x1200012)
            return {{0x1200020, "Edit", "text box"}};
        return {};
    }
    int childLookups = 0;
};

// Builds one expected line of the window log from five columns of 40, 12, 40, 20 and 12
// characters, 124 in all, plus the line end. A window's own line fills the first two columns and a
// child's line the last three.
std::string record(std::string_view title, std::string_view handle, std::string_view childText,
                   std::string_view childClass, std::string_view childHandle) {
    auto field = [](std::string_view text, std::size_t width) {
        std::string out(text);
        // Resizing pads short texts with spaces and also cuts longer ones to the column width.
        out.resize(width, ' ');
        return out;
    };
    return field(title, 40) + field(handle, 12) + field(childText, 40) + field(childClass, 20) +
           field(childHandle, 12) + "\n";
}

TEST(FileActionsWindows, LogWindowsWritesEveryWindowAndWalksWindowClassChildren) {
    platform::FakeShellFileOperations fake;
    enginetest::RecordingVariables variables;
    FakeWindows windows;
    testsupport::TempDir dir;
    // The old content is longer than nothing on purpose: any of it left in the file would break
    // the comparison of the full text.
    writeFile(dir / "windows.txt", "old content that is replaced");
    FileActions actions{{fake, variables, nullptr, nullptr, &windows, dir.path()}};
    EXPECT_EQ(actions.DoFileAction("Log Windows", "windows.txt", ""), 3);
    // Handles are written in decimal, so 0x1200001 appears as 18874369. The panel's own section
    // follows Terminal, because it is taken up after the top windows, and its title names the
    // parent it came from.
    EXPECT_EQ(readFile(dir / "windows.txt"),
              record("Untitled - Editor", "18874369", "", "", "") + record("", "", "OK", "Button", "18874384") +
                  record("", "", "Panel", "WinPanel", "18874386") + record("Terminal", "20971522", "", "", "") +
                  record("Panel (Child of Untitled - Editor)", "18874386", "", "", "") +
                  record("", "", "text box", "Edit", "18874400"));
    // One lookup for each top window and one for the panel; the button is not searched.
    EXPECT_EQ(windows.childLookups, 3);
    EXPECT_EQ(variables.values, (Values{{"Errorcode", "0"}}));
    EXPECT_TRUE(fake.requests.empty());
}

} // namespace

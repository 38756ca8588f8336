/*
 * Checks the wrapper that turns plain Copy, Move, Rename, Delete and Recycle calls into shell file
 * requests. A call converts its names into null-separated lists, passes one request to the shell
 * object it was given and leaves a trace in DEBUG.INI. The fixture supplies a fake that records
 * requests and returns a chosen result; the last test uses the real shell object and looks at the
 * disk. Flags live in the wrapper and carry over from call to call.
 */
#include "platform/SysShFileOpClass.h"
#include "platform/FakeShellFileOperations.h"
#include "platform/PosixShellFileOperations.h"

#include "runtime/IniFile.h"
#include "support/FakePrograms.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace platform;
using namespace std::string_literals;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

class SysShFileOpClassTest : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    FakeShellFileOperations fake;
    SysShFileOpClass operation{fake, dir.path()};
};

TEST_F(SysShFileOpClassTest, InitSetsTheShellFlags) {
    EXPECT_EQ(SysShFileOpClass::kInitFlags, 1744u);
    operation.Init(true);
    // Passing true adds 8 to the 1744 of kInitFlags.
    EXPECT_EQ(operation.flags(), 1752u);
    // The s suffix keeps the embedded nulls, which a plain literal would lose when turned into a
    // string.
    EXPECT_EQ(operation.source(), "*.*\0\0"s);
    EXPECT_EQ(operation.target(), "*.*\0\0"s);
    EXPECT_EQ(operation.operation(), FileOperation::Copy);
}

TEST_F(SysShFileOpClassTest, AnOperationBeforeInitInitialisesFirst) {
    EXPECT_EQ(operation.Move("a.txt", "b"), 0u);
    ASSERT_EQ(fake.requests.size(), 1u);
    EXPECT_EQ(fake.requests[0].flags, 1744u);
    EXPECT_EQ(fake.requests[0].operation, FileOperation::Move);
}

TEST_F(SysShFileOpClassTest, ConvertMultiMakesListsAndCompletesBareNames) {
    writeFile(dir / "report.txt", "r");
    struct Case {
        std::string name;
        std::string converted;
    };
    // Both | and ; separate names, and blanks around a name are dropped. A single bare name
    // becomes a full path only if that file exists in the working folder, as report.txt does and
    // missing.txt does not. A name with a folder or a wildcard stays as it is, even repo?t.txt,
    // which would fit the file.
    const Case cases[] = {
        {"a.txt|b.txt", "a.txt\0b.txt"s},
        {"a.txt; b.txt", "a.txt\0b.txt"s},
        {"a.txt| b.txt;c.txt", "a.txt\0b.txt\0c.txt"s},
        {"report.txt", (dir / "report.txt").string()},
        {"report.txt  ", (dir / "report.txt").string()},
        {"missing.txt", "missing.txt"},
        {"/data/report.txt", "/data/report.txt"},
        {"sub/report.txt", "sub/report.txt"},
        {"c:\\data\\report.txt", "c:\\data\\report.txt"},
        {"*.txt", "*.txt"},
        {"repo?t.txt", "repo?t.txt"},
    };
    for (const Case& c : cases) {
        std::string name = c.name;
        operation.ConvertMulti(name);
        EXPECT_EQ(name, c.converted) << c.name;
    }
}

TEST_F(SysShFileOpClassTest, CopyOfAListPassesEveryName) {
    EXPECT_EQ(operation.Copy("a.txt|b.txt", "out  "), 0u);
    // One null closes the last name and another closes the list; the strings ConvertMulti returns
    // have neither.
    EXPECT_EQ(operation.source(), "a.txt\0b.txt\0\0"s);
    EXPECT_EQ(operation.target(), "out\0\0"s);
    ASSERT_EQ(fake.requests.size(), 1u);
    EXPECT_EQ(fake.requests[0].sources, (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_EQ(fake.requests[0].targets, std::vector<std::string>{"out"});
}

TEST_F(SysShFileOpClassTest, TheUndoChoiceOfDeleteStaysWithTheObject) {
    operation.Recycle("x.txt");
    operation.Delete("x.txt", false);
    operation.Copy("x.txt", "y");
    operation.Delete("x.txt", true);
    operation.Rename("x.txt", "z.txt");
    ASSERT_EQ(fake.requests.size(), 5u);
    // Over the five requests undo goes on, off, off, on, on: Copy and Rename take over what the
    // last Recycle or Delete left.
    EXPECT_NE(fake.requests[0].flags & kFofAllowUndo, 0u);
    EXPECT_EQ(fake.requests[1].flags & kFofAllowUndo, 0u);
    EXPECT_EQ(fake.requests[2].flags & kFofAllowUndo, 0u);
    EXPECT_NE(fake.requests[3].flags & kFofAllowUndo, 0u);
    EXPECT_NE(fake.requests[4].flags & kFofAllowUndo, 0u);
    EXPECT_EQ(fake.requests[0].operation, FileOperation::Delete);
    // Delete needs no target, but the wrapper fills it with the source name, and the trace shows
    // the same.
    EXPECT_EQ(fake.requests[0].targets, std::vector<std::string>{"x.txt"});
    EXPECT_EQ(fake.requests[4].operation, FileOperation::Rename);
}

TEST_F(SysShFileOpClassTest, EveryCallIsTracedIntoDebugIni) {
    writeFile(dir / "report.txt", "r");
    fake.result = kErrorAccessDenied;
    EXPECT_EQ(operation.Copy("report.txt", "a|b"), kErrorAccessDenied);
    const runtime::IniFile trace(dir / "DEBUG.INI");
    EXPECT_EQ(operation.traceFile(), dir / "DEBUG.INI");
    // Exec is the number of the operation, 2 for copy and 3 for delete. Only the first name of a
    // list shows up in the trace, so a|b reads as a. The trace is there although the request
    // failed.
    EXPECT_EQ(trace.get("ShFileOp", "Exec"), "2");
    EXPECT_EQ(trace.get("ShFileOp", "Source"), (dir / "report.txt").string());
    EXPECT_EQ(trace.get("ShFileOp", "Target"), "a");
    operation.Delete("x.txt|y.txt", false);
    EXPECT_EQ(trace.get("ShFileOp", "Exec"), "3");
    EXPECT_EQ(trace.get("ShFileOp", "Source"), "x.txt");
    EXPECT_EQ(trace.get("ShFileOp", "Target"), "x.txt");
}

TEST(SysShFileOpClassOnDisk, ListAndWildcardCopiesAndPermanentDeleteAfterRecycle) {
    testsupport::TempDir dir;
    writeFile(dir / "a.txt", "alpha");
    writeFile(dir / "b.txt", "beta");
    writeFile(dir / "c.log", "log");
    const testsupport::ScopedEnvironment dataHome("XDG_DATA_HOME", (dir / "data").string());
    PosixShellFileOperations shell(dir.path());
    SysShFileOpClass operation(shell, dir.path());

    EXPECT_EQ(operation.Copy("a.txt|b.txt", "list"), 0u);
    EXPECT_EQ(readFile(dir / "list" / "a.txt"), "alpha");
    EXPECT_EQ(readFile(dir / "list" / "b.txt"), "beta");
    EXPECT_EQ(operation.Copy((dir / "*.log").string(), "logs"), 0u);
    EXPECT_EQ(readFile(dir / "logs" / "c.log"), "log");

    EXPECT_EQ(operation.Recycle("a.txt"), 0u);
    EXPECT_TRUE(fs::exists(dir / "data" / "Trash" / "files" / "a.txt"));
    // The Recycle before this left undo on; false has to switch it off, or b.txt would end up in
    // the Trash too.
    EXPECT_EQ(operation.Delete("b.txt", false), 0u);
    EXPECT_FALSE(fs::exists(dir / "b.txt"));
    EXPECT_FALSE(fs::exists(dir / "data" / "Trash" / "files" / "b.txt"));
}

} // namespace

/*
 * Checks how OpenDataFile reacts to each answer of a data file: done at once, a recovery, a
 * creation, a key rebuild, or a warning followed by a program halt. Most tests use a scripted file
 * that takes its open answers from a queue and records the calls made on it, so the order of the
 * steps can be compared exactly. Answers to messages are queued on the window driver before the
 * call, since the messages come up inside it. The halt is process-wide state, so it is cleared
 * before and after each test.
 */
#include "common/OpenDataFile.h"

#include "common/Halt.h"
#include "common/StandardWarning.h"
#include "runtime/DriverFactory.h"
#include "runtime/StorageDeclarations.h"
#include "support/TempDir.h"
#include "ui/WindowTestDriver.h"

#include <QClipboard>
#include <QGuiApplication>

#include <deque>
#include <fstream>

#include <gtest/gtest.h>

using runtime::ErrorCode;

namespace {

// A data file whose opens, create and key rebuild answer as a test scripts them.
class ScriptedDataFile final : public runtime::DataFile {
public:
    // The base class is built before record_, so at this point it is handed the address of a
    // record that is not yet initialised.
    ScriptedDataFile() : DataFile(storagetest::Groups, &record_) { setName("Test\\!Groups"); }

    // Each open takes one answer from the front, and an empty queue means success. Two entries
    // therefore script a first failure and the result of the retry.
    std::deque<ErrorCode> opens;
    ErrorCode createAnswer = ErrorCode::NoError;
    ErrorCode buildAnswer = ErrorCode::NoError;
    std::vector<std::string> calls;
    std::vector<unsigned> modes;

    ErrorCode open(unsigned mode) override {
        calls.push_back("open");
        modes.push_back(mode);
        const ErrorCode code = opens.empty() ? ErrorCode::NoError : opens.front();
        if (!opens.empty())
            opens.pop_front();
        // The failure goes through fail() so that the file keeps the error, which the warnings
        // quote, for example as "Access Denied (5)". The file is marked open on success only.
        if (code != ErrorCode::NoError)
            return fail(code);
        markOpen(mode);
        return succeed();
    }
    // Does not mark the file open, so a caller has to open it after creating it; the tests look
    // for that second open.
    ErrorCode create() override {
        calls.push_back("create");
        return createAnswer == ErrorCode::NoError ? succeed() : fail(createAnswer);
    }
    ErrorCode build() override {
        calls.push_back("build");
        return buildAnswer == ErrorCode::NoError ? succeed() : fail(buildAnswer);
    }
    ErrorCode send(std::string_view command) override {
        // The command itself is recorded in place of a method name, so "Recover=3" can be compared
        // along with its position between the two opens.
        calls.push_back(std::string(command));
        return succeed();
    }
    // From here on the methods only complete the interface. They record nothing, so they do not
    // show up in the compared calls.
    void close() override {}
    ErrorCode remove() override { return succeed(); }
    ErrorCode empty() override { return succeed(); }
    std::int64_t records() override { return 0; }
    ErrorCode set(int) override { return succeed(); }
    ErrorCode setFromBuffer(int) override { return succeed(); }
    ErrorCode next() override { return succeed(); }
    ErrorCode previous() override { return succeed(); }
    ErrorCode get(int) override { return succeed(); }
    ErrorCode add() override { return succeed(); }
    ErrorCode put() override { return succeed(); }
    ErrorCode erase() override { return succeed(); }
    ErrorCode addAutoNumbered(int) override { return succeed(); }
    ErrorCode reget(const runtime::Position&) override { return succeed(); }
    ErrorCode reset(int, const runtime::Position&) override { return succeed(); }
    ErrorCode stream() override { return succeed(); }
    ErrorCode flush() override { return succeed(); }

private:
    storagetest::GROUPS record_{};
};

class OpenDataFileTest : public ::testing::Test {
protected:
    OpenDataFileTest() { engine::ClearProgramHalt(); }
    ~OpenDataFileTest() override {
        // A message that no test had prepared an answer for fails the test here, even if the test
        // itself did not look at the dialogs.
        EXPECT_TRUE(driver.dialogs().unexpected().empty());
        engine::ClearProgramHalt();
    }

    // Titles in the order shown, gathered over the whole test, so a test with several parts sees
    // the earlier ones too.
    std::vector<std::string> titles() {
        std::vector<std::string> shown;
        for (const auto& message : driver.dialogs().shown())
            shown.push_back(message.title);
        return shown;
    }
    // An empty string stands for no halt, which lets tests compare both outcomes in the same way.
    std::string halted() const { return engine::ProgramHalt().value_or(""); }

    testsupport::TempDir folder;
    ui::WindowTestDriver driver{folder.path()};
    ScriptedDataFile file;
};

} // namespace

TEST_F(OpenDataFileTest, AnOpenFileOrOneAlreadyOpenIsDoneAtOnceInSharedReadWriteMode) {
    // AlreadyOpen counts as success: there is one open, no message and no retry.
    for (ErrorCode code : {ErrorCode::NoError, ErrorCode::AlreadyOpen}) {
        file.opens = {code};
        file.modes.clear();
        EXPECT_TRUE(engine::OpenDataFile(file));
        EXPECT_EQ(file.modes, std::vector<unsigned>{runtime::OpenMode::ReadWrite});
    }
    file.modes.clear();
    EXPECT_TRUE(engine::OpenDataFile(file, true, false, runtime::OpenMode::ReadOnly, false));
    EXPECT_EQ(file.modes, std::vector<unsigned>{runtime::OpenMode::ReadOnly});
    EXPECT_TRUE(titles().empty());
}

TEST_F(OpenDataFileTest, ALockedFileIsRecoveredOnce) {
    file.opens = {ErrorCode::FileLocked, ErrorCode::NoError};
    EXPECT_TRUE(engine::OpenDataFile(file));
    EXPECT_EQ(file.calls, (std::vector<std::string>{"open", "Recover=3", "open"}));

    file.calls.clear();
    // The second lock is not met with another recovery. The calls are the same as in the
    // successful case, but they end in the warning and the halt, so a file that stays locked
    // cannot keep the program in a loop.
    file.opens = {ErrorCode::FileLocked, ErrorCode::FileLocked};
    driver.answerMessage(ui::button::Ok, "could not be opened");
    EXPECT_FALSE(engine::OpenDataFile(file));
    EXPECT_EQ(file.calls, (std::vector<std::string>{"open", "Recover=3", "open"}));
    EXPECT_EQ(titles(), std::vector<std::string>{"File Access Error"});
    EXPECT_EQ(halted(), "Disk Error");
}

TEST_F(OpenDataFileTest, AMissingFileIsCreatedAndOpenedWithTheSameMode) {
    file.opens = {ErrorCode::FileNotFound, ErrorCode::NoError};
    EXPECT_TRUE(engine::OpenDataFile(file));
    EXPECT_EQ(file.calls, (std::vector<std::string>{"open", "create", "open"}));
    // The mode is recorded for both opens because the one after the creation must ask for the same
    // access as the first.
    EXPECT_EQ(file.modes, (std::vector<unsigned>{runtime::OpenMode::ReadWrite, runtime::OpenMode::ReadWrite}));
    EXPECT_TRUE(titles().empty());
}

TEST_F(OpenDataFileTest, EachFailureEndsWithItsWarningAndHalt) {
    struct Case {
        std::deque<ErrorCode> opens;
        ErrorCode create;
        bool createWhenMissing;
        bool ignoreMissing;
        std::string title;
        // May be just a piece of the expected message, as in the third case below.
        std::string text;
        std::string halt;
    };
    // The first two cases tell a failed creation from a failed open of the created file, which
    // share title and halt but not the text. In the third, creation is not allowed, and the
    // missing file still ends as a creation error. In the fourth, both flags are set and the last
    // one decides: the missing file is reported as a plain access error and not created.
    const Case cases[] = {
        {{ErrorCode::FileNotFound},
         ErrorCode::AccessDenied,
         true,
         false,
         "File Creation Error",
         "Error: (Access Denied (5)) creating Test\\!Groups.  Press OK to end this application.",
         "File Creation Error!"},
        {{ErrorCode::FileNotFound, ErrorCode::AccessDenied},
         ErrorCode::NoError,
         true,
         false,
         "File Creation Error",
         "Error: (Access Denied (5)) opening created file:Test\\!Groups.  Press OK to end this application.",
         "File Creation Error!"},
        {{ErrorCode::FileNotFound},
         ErrorCode::NoError,
         false,
         false,
         "File Creation Error",
         "creating Test\\!Groups",
         "File Creation Error!"},
        {{ErrorCode::FileNotFound},
         ErrorCode::NoError,
         true,
         true,
         "File Access Error",
         "File (Test\\!Groups) could not be opened.  Error: File Not Found (2).",
         "Disk Error"},
        {{ErrorCode::AccessDenied},
         ErrorCode::NoError,
         true,
         false,
         "File Access Error",
         "File (Test\\!Groups) could not be opened.  Error: Access Denied (5).",
         "Disk Error"},
    };
    for (const Case& c : cases) {
        // Each case ends in a halt, so the one before has to be cleared or it could pass for this
        // one's.
        engine::ClearProgramHalt();
        file.opens = c.opens;
        file.createAnswer = c.create;
        driver.answerMessage(ui::button::Ok, c.text);
        EXPECT_FALSE(engine::OpenDataFile(file, c.createWhenMissing, c.ignoreMissing)) << c.text;
        // The dialogs keep the messages of earlier cases, so the last one shown belongs to this
        // case.
        EXPECT_EQ(driver.dialogs().shown().back().title, c.title) << c.text;
        EXPECT_EQ(halted(), c.halt) << c.text;
    }
}

TEST_F(OpenDataFileTest, DamagedKeysAreRebuiltWhenTheUserAgrees) {
    file.opens = {ErrorCode::InvalidKeys, ErrorCode::NoError};
    driver.answerMessage(ui::button::Yes, "Test\\!Groups key file is invalid.  Do you want to rebuild the key?");
    EXPECT_TRUE(engine::OpenDataFile(file));
    // The rebuild alone is not enough: the file is opened again afterwards, and only then does the
    // call succeed.
    EXPECT_EQ(file.calls, (std::vector<std::string>{"open", "build", "open"}));
    EXPECT_EQ(file.modes.back(), runtime::OpenMode::ReadWrite);
    EXPECT_EQ(titles(), std::vector<std::string>{"Invalid Key"});
    EXPECT_EQ(halted(), "");
}

TEST_F(OpenDataFileTest, RefusingTheRebuildOrAFailedRebuildEndsTheProgram) {
    file.opens = {ErrorCode::InvalidKeys};
    // With No there is a single message and the halt follows directly. The second part below
    // agrees to the rebuild, which fails, and so needs a further answer for the error message.
    driver.answerMessage(ui::button::No);
    EXPECT_FALSE(engine::OpenDataFile(file));
    EXPECT_EQ(halted(), "Invalid Key!");

    engine::ClearProgramHalt();
    file.opens = {ErrorCode::InvalidKeys};
    file.buildAnswer = ErrorCode::AccessDenied;
    driver.answerMessage(ui::button::Yes);
    driver.answerMessage(ui::button::Ok, "Error: (Access Denied (5)) repairing key for Test\\!Groups.");
    EXPECT_FALSE(engine::OpenDataFile(file));
    EXPECT_EQ(titles().back(), "Key Rebuild Error");
    EXPECT_EQ(halted(), "Error Rebuilding Key!");
}

TEST_F(OpenDataFileTest, ALayoutThatCannotBeUpgradedPutsTheErrorOnTheClipboard) {
    file.opens = {ErrorCode::LayoutMismatch};
    driver.answerMessage(ui::button::Ok, "The databases must be upgraded before using this version");
    driver.answerMessage(ui::button::Ok, "The error has been placed in the clipboard.");
    EXPECT_FALSE(engine::OpenDataFile(file));
    EXPECT_EQ(titles(), (std::vector<std::string>{"Upgrade Error", "Assistant"}));
    const std::string clipboard = QGuiApplication::clipboard()->text().toStdString();
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // text begins with the error line.
    EXPECT_EQ(clipboard.rfind("\r\nError:  ", 0), 0u) << clipboard;
    // The path reported is the current directory of the process, not the folder of the data file.
    EXPECT_NE(clipboard.find("\r\nPath:  " + std::filesystem::current_path().string() + "\r\n"), std::string::npos);
    EXPECT_EQ(halted(), "Cannot proceed.");
}

TEST_F(OpenDataFileTest, AwayFromTheMainFrameAFailureEndsOnlyTheProcedure) {
    // Starts as true, so that false afterwards proves that the procedure ran and that the call
    // came back to it.
    bool opened = true;
    file.opens = {ErrorCode::AccessDenied};
    driver.answerMessage(ui::button::Ok, "could not be opened");
    driver.start([&] { opened = engine::OpenDataFile(file); });
    EXPECT_FALSE(opened);
    // The same failure on the main frame halts with "Disk Error"; here the caller gets false and
    // the program goes on.
    EXPECT_EQ(halted(), "");
}

TEST_F(OpenDataFileTest, RealFilesAreCreatedOnceAndAFolderInTheWayStopsTheCreation) {
    storagetest::GROUPS record{};
    const auto real = runtime::makeDataFile(storagetest::Groups, &record);
    // The part after the file name selects the group inside the file, so only Test.TPS is looked
    // for on disk.
    real->setName((folder / "Test.TPS").string() + "\\!Groups");
    EXPECT_TRUE(engine::OpenDataFile(*real));
    EXPECT_TRUE(std::filesystem::exists(folder / "Test.TPS"));
    real->close();
    // This time the file exists, so it is opened without being created, and neither call has shown
    // a message.
    EXPECT_TRUE(engine::OpenDataFile(*real));
    real->close();
    EXPECT_TRUE(titles().empty());

    // The temporary stream is closed at the end of the statement, which leaves a plain file named
    // like the folder that the next path needs. Nothing can be created below it, so the creation
    // has to fail on a real driver as well.
    std::ofstream(folder / "plain") << "a file where a folder should be";
    const auto blocked = runtime::makeDataFile(storagetest::Groups, &record);
    blocked->setName((folder / "plain" / "Test.TPS").string() + "\\!Groups");
    driver.answerMessage(ui::button::Ok, "creating");
    EXPECT_FALSE(engine::OpenDataFile(*blocked));
    EXPECT_EQ(halted(), "File Creation Error!");
}

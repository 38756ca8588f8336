// The program's own answers to data files it cannot open as they are, met at its start on a real X server and
// answered from outside by keys: damaged keys are rebuilt when the user agrees and the program then runs; a file
// of a newer layout is reported for support with the error on the clipboard; and whatever ends the start says so in
// a box before the program goes.

#include "QvProgram.h"
#include "QvX11Test.h"

#include "runtime/ErrorCode.h"
#include "support/X11WindowManager.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// The box the program shows before it ends, under the program's name.
constexpr std::string_view HaltTitle = "Velmora";

// Runs the statement on the SQLite file; answers the rows it changed, or -1 when it failed.
int changeFile(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    int changed = -1;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK)
        changed = sqlite3_changes(db);
    sqlite3_close(db);
    return changed;
}

// Whether the SQLite file has the index.
bool hasIndex(const fs::path& file, const std::string& name) {
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    bool found = false;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type='index' AND name=?", -1, &select, nullptr) ==
            SQLITE_OK) {
        sqlite3_bind_text(select, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        found = sqlite3_step(select) == SQLITE_ROW;
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    return found;
}

class QvStartUpErrorsX11Test : public e2etest::QvX11TestOn<testsupport::X11WindowManagerTest> {
protected:
    static constexpr const char* KeyIndex = "CF$KeyDataType";

    // A folder the program has started on once, so every data file is there, intact and registered.
    void SetUp() override {
        QvX11TestOn::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        auto first = folder.startQv();
        ASSERT_TRUE(first->started());
        ASSERT_TRUE(folder.waitFor([&] { return e2etest::setting(folder.path(), "DEFHOL") == "Y"; }));
        first->signal(SIGTERM);
        ASSERT_EQ(first->waitForExit(std::chrono::seconds(30)), 0);
        ASSERT_TRUE(hasIndex(folder / "QV97.TPS", KeyIndex));
    }

    // Starts the program on the test's display, its windows there.
    void start() {
        qv = folder.startQv(server->display(), "xcb");
        ASSERT_TRUE(qv->started());
    }
    // Waits for the box, then answers it with Return (its default button).
    void answer(std::string_view title, bool whole = false) {
        const platform::WindowId box = opened(title, whole, std::chrono::seconds(60));
        ASSERT_NE(box, 0u) << "no \"" << title << "\" box; " << testing::PrintToString(qv->lines());
        ASSERT_TRUE(keys(box, {"Return"}));
        ASSERT_TRUE(watch->until([&] { return shown(title, whole) == 0; })) << title << " stays";
    }
    // What a program reading the clipboard gets.
    std::string clipboard() {
        return testsupport::RunAndRead({"xclip", "-o", "-selection", "clipboard"}, {{"DISPLAY", server->display()}});
    }
    // The halt text: in a box of its own (its words on stderr too), then the program ends with a failure.
    void endsWith(std::string_view halt) {
        answer(HaltTitle, true);
        const std::string said = "velmora: " + std::string(halt);
        EXPECT_TRUE(qv->waitForLine([&](const std::string& line) { return line == said; }, std::chrono::seconds(30)))
            << testing::PrintToString(qv->lines());
        EXPECT_EQ(qv->waitForExit(std::chrono::seconds(30)), 1);
    }

    e2etest::QvDataFolder folder;
    std::unique_ptr<testsupport::ChildProcess> qv;
};

TEST_F(QvStartUpErrorsX11Test, DamagedKeysAreRebuiltOnYesAndTheProgramRuns) {
    ASSERT_EQ(changeFile(folder / "QV97.TPS", "DROP INDEX \"" + std::string(KeyIndex) + "\""), 0);
    start();
    const platform::WindowId question = opened("Invalid Key", true, std::chrono::seconds(60));
    ASSERT_NE(question, 0u) << testing::PrintToString(qv->lines());
    EXPECT_EQ(shown(FrameTitle), 0u) << "the frame came before the question";
    // Yes is the default button.
    ASSERT_TRUE(keys(question, {"Return"}));
    ASSERT_TRUE(watch->until([&] { return (frame = shown(FrameTitle)) != 0; })) << "no frame after the rebuild";
    EXPECT_TRUE(splashCameAndWent());
    qv->signal(SIGTERM);
    EXPECT_EQ(qv->waitForExit(std::chrono::seconds(30)), 0);
    EXPECT_TRUE(hasIndex(folder / "QV97.TPS", KeyIndex)) << "the key was not rebuilt";
    for (const std::string& line : qv->lines())
        EXPECT_EQ(line.find("File Open Error"), std::string::npos) << line;
}

TEST_F(QvStartUpErrorsX11Test, ANewerLayoutIsReportedWithTheErrorOnTheClipboardAndEndsTheProgram) {
    ASSERT_EQ(changeFile(folder / "UPG.TPS", "UPDATE files SET version = version + 1 WHERE tbl = 'CF'"), 1);
    start();
    answer("Upgrade Error", true);
    const platform::WindowId assistant = opened("Assistant", true, std::chrono::seconds(60));
    ASSERT_NE(assistant, 0u) << testing::PrintToString(qv->lines());
    // The program still owns the clipboard while its box is up.
    const std::string error = clipboard();
    EXPECT_EQ(error, "\r\nError:  " + std::string(runtime::errorText(runtime::ErrorCode::LayoutMismatch)) +
                         "\r\nPath:  " + fs::canonical(folder.path()).string() + "\r\n");
    ASSERT_TRUE(keys(assistant, {"Return"}));
    endsWith("Cannot proceed.");
    EXPECT_EQ(shown(FrameTitle), 0u);
}

TEST_F(QvStartUpErrorsX11Test, AnyOtherErrorIsNamedAndTheHaltSeenInABox) {
    std::ofstream(folder / "UPG.TPS", std::ios::binary | std::ios::trunc) << std::string(8192, 'G');
    start();
    answer("File Access Error", true);
    endsWith("Disk Error");
}

} // namespace

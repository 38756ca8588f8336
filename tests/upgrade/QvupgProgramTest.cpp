// The upgrade program itself, started on a data folder as an installation runs it.

#include "FolderSnapshot.h"
#include "MainProgramOpen.h"
#include "OlderDeclaration.h"
#include "QueryFile.h"
#include "data/DataFolderLock.h"
#include "data/QvFiles.h"
#include "data/QvRecords.h"
#include "runtime/FixedText.h"
#include "runtime/KillPoint.h"
#include "runtime/PhysicalName.h"
#include "runtime/SqliteFile.h"
#include "runtime/UpgradeLayer.h"
#include "support/ChildProcess.h"
#include "support/CurrentFolder.h"
#include "support/DamagedPage.h"
#include "support/TempDir.h"
#include "upgrade/UpgradeProgram.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

using namespace runtime;

namespace {

constexpr int OlderTaskVersion = 14;

// Tasks as the version before stored them: without the original task's number (and its key).
const upgradetest::OlderDeclaration& olderTasks() {
    static const upgradetest::OlderDeclaration older(data::SCHEDULE::Declaration, OlderTaskVersion, {"OriginalID"});
    return older;
}

class QvupgProgramTest : public ::testing::Test {
protected:
    // Writes count tasks at the older version into the folder, registered at that version.
    void writeOlderTasks(int count) {
        testsupport::CurrentFolder here(dir.path());
        UpgradeLayer layer(dir.path());
        layer.UsingFile(olderTasks().declaration(), "Schedule", "SCH");
        data::SCHEDULE task{};
        SqliteFile file(olderTasks().declaration(), &task);
        ASSERT_EQ(file.create(), ErrorCode::NoError);
        ASSERT_EQ(layer.FileOpen(file, OpenMode::Shared), ErrorCode::NoError);
        file.stream();
        for (int i = 1; i <= count; ++i) {
            task = {};
            task.ID = i;
            setText(task.Description, "task " + std::to_string(i));
            setText(task.Category, i % 2 ? "Work" : "Home");
            task.Date = 80000 + i % 1000;
            task.Time = 360000;
            ASSERT_EQ(file.add(), ErrorCode::NoError);
        }
        ASSERT_EQ(file.flush(), ErrorCode::NoError);
    }
    std::unique_ptr<testsupport::ChildProcess> start() const { return startIn(dir.path()); }
    // The program on a folder; killAt names the point where it is killed, and before it may come a command that
    // runs the program (strace).
    static std::unique_ptr<testsupport::ChildProcess>
    startIn(const std::filesystem::path& folder, const std::string& killAt = {}, std::vector<std::string> before = {}) {
        const bool traced = !before.empty();
        before.push_back(VELMORA_BINARY_DIR "/src/qvupg");
        before.push_back("PATH=" + folder.string());
        std::vector<std::pair<std::string, std::string>> env{{"QT_QPA_PLATFORM", "offscreen"}};
        if (!killAt.empty())
            env.emplace_back(std::string(KillAtVariable), killAt);
        // The leak checker stops the program with an error of its own when it ends under a tracer.
        if (traced)
            env.emplace_back("ASAN_OPTIONS", "detect_leaks=0");
        return std::make_unique<testsupport::ChildProcess>(before, env);
    }
    // The program where nobody can see a window (no display in its environment, nor a platform named): its
    // messages, read from stderr among its lines, are all it shows.
    static std::unique_ptr<testsupport::ChildProcess> startUnseen(const std::filesystem::path& folder,
                                                                  std::vector<std::string> before = {}) {
        const bool traced = !before.empty();
        before.push_back(VELMORA_BINARY_DIR "/src/qvupg");
        before.push_back("PATH=" + folder.string());
        std::vector<std::pair<std::string, std::string>> env{
            {"QT_QPA_PLATFORM", ""}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}};
        if (traced)
            env.emplace_back("ASAN_OPTIONS", "detect_leaks=0");
        return std::make_unique<testsupport::ChildProcess>(before, env, true);
    }
    // The main program on a folder, on the offscreen platform: what it says is read from stderr.
    static std::unique_ptr<testsupport::ChildProcess> startMainProgram(const std::filesystem::path& folder) {
        return std::make_unique<testsupport::ChildProcess>(
            std::vector<std::string>{VELMORA_BINARY_DIR "/src/qv", "PATH=" + folder.string()},
            std::vector<std::pair<std::string, std::string>>{{"QT_QPA_PLATFORM", "offscreen"},
                                                             {"DISPLAY", ""},
                                                             {"XDG_CONFIG_HOME", (folder / ".config").string()},
                                                             {"XDG_DATA_HOME", (folder / ".share").string()}},
            true);
    }
    // Everything the program wrote, read to the end of its output once it has ended.
    static std::string said(testsupport::ChildProcess& program) {
        if (program.waitForExit(std::chrono::milliseconds(0)))
            program.waitForLine([](const std::string&) { return false; }, std::chrono::seconds(10));
        std::string all;
        for (const std::string& line : program.lines())
            all += line + "\n";
        return all;
    }
    // The names in the folder that begin with the container's name and a dot (kept, rebuilt or salvaged copies).
    static std::set<std::string> containerCopies(const std::filesystem::path& folder) {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (const std::string name = entry.path().filename().string(); name.starts_with("QV97.TPS."))
                names.insert(name);
        return names;
    }
    int storedTaskVersion() const {
        testsupport::CurrentFolder here(dir.path());
        UpgradeLayer layer(dir.path());
        layer.UsingFile(data::SCHEDULE::Declaration, "Schedule", "SCH");
        data::SCHEDULE task{};
        SqliteFile file(data::SCHEDULE::Declaration, &task);
        // the current declaration opens only a converted table; the older one only the table before
        if (file.open() == ErrorCode::NoError)
            return data::SCHEDULE::Facts.version;
        SqliteFile older(olderTasks().declaration(), &task);
        return older.open() == ErrorCode::NoError ? OlderTaskVersion : -1;
    }
    // The rows of the task table, read through the declaration of the version it is stored at, and whether every
    // one is as written.
    std::int64_t readTasks(const FileDeclaration& decl) const {
        testsupport::CurrentFolder here(dir.path());
        data::SCHEDULE task{};
        SqliteFile file(decl, &task);
        if (file.open() != ErrorCode::NoError)
            return -1;
        std::int64_t rows = 0;
        file.set(data::SCHEDULE::KeyID);
        while (file.next() == ErrorCode::NoError) {
            ++rows;
            if (task.ID != rows ||
                clip(std::string_view(task.Description, sizeof task.Description)) != "task " + std::to_string(rows))
                return -2;
        }
        return rows;
    }
    std::map<std::string, std::string> snapshot() const { return upgradetest::folderSnapshot(dir.path()); }
    static std::string table(const FileDeclaration& decl) { return resolvePhysicalName(decl.physicalName, decl).table; }
    // A new table of the declaration in the current folder, with count rows filled in by number.
    template <class Record, class Fill> static void writeRows(const FileDeclaration& decl, int count, Fill fill) {
        Record record{};
        SqliteFile file(decl, &record);
        ASSERT_EQ(file.create(), ErrorCode::NoError);
        ASSERT_EQ(file.open(), ErrorCode::NoError);
        file.stream();
        for (int i = 1; i <= count; ++i) {
            record = {};
            fill(record, i);
            ASSERT_EQ(file.add(), ErrorCode::NoError);
        }
        ASSERT_EQ(file.flush(), ErrorCode::NoError);
    }
    static std::int64_t count(const std::filesystem::path& folder, const FileDeclaration& decl) {
        // Not through a key: their collations are the program's own.
        const std::string rows =
            upgradetest::query(folder / "QV97.TPS", "SELECT count(*) FROM " + table(decl) + " NOT INDEXED");
        return rows.empty() || rows.starts_with("error") ? -1 : std::stoll(rows);
    }

    testsupport::TempDir dir;
};

} // namespace

TEST_F(QvupgProgramTest, ConvertsAnOlderTableAndCreatesTheRestThenChangesNothing) {
    writeOlderTasks(1000);
    auto first = start();
    EXPECT_EQ(first->waitForExit(std::chrono::seconds(60)), 0);
    EXPECT_EQ(storedTaskVersion(), data::SCHEDULE::Facts.version);
    EXPECT_EQ(readTasks(data::SCHEDULE::Declaration), 1000);
    EXPECT_TRUE(std::filesystem::exists(dir / "MSGLINK.TPS"));
    const auto before = snapshot();
    auto second = start();
    EXPECT_EQ(second->waitForExit(std::chrono::seconds(60)), 0);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(QvupgProgramTest, KilledDuringAConversionLeavesTheOlderTableWhole) {
    constexpr int Rows = 100000;
    writeOlderTasks(Rows);
    const std::filesystem::path wal = dir / "QV97.TPS-wal";
    // The conversion is under way once the container's log holds more than the files before it ever write there.
    constexpr std::uintmax_t Converting = 8u << 20;
    auto program = start();
    std::error_code ignored;
    while (!program->waitForExit(std::chrono::milliseconds(5)) &&
           std::filesystem::file_size(wal, ignored) < Converting && !ignored) {
    }
    ASSERT_GE(std::filesystem::file_size(wal, ignored), Converting) << "the conversion ended before it was seen";
    program->signal(SIGKILL);
    ASSERT_EQ(program->waitForExit(), -SIGKILL);
    EXPECT_EQ(storedTaskVersion(), OlderTaskVersion);
    EXPECT_EQ(readTasks(olderTasks().declaration()), Rows);
    // and the next run converts it
    auto again = start();
    EXPECT_EQ(again->waitForExit(std::chrono::seconds(280)), 0);
    EXPECT_EQ(storedTaskVersion(), data::SCHEDULE::Facts.version);
    EXPECT_EQ(readTasks(data::SCHEDULE::Declaration), Rows);
}

// A data file of random bytes is no container of this system: the program names it so, says what to do, and leaves
// it as it is, with no copy beside it; without a display it says so on stderr and ends with an error status.
TEST_F(QvupgProgramTest, AContainerOfRandomBytesIsNamedAndLeftAsItIs) {
    std::string noise(16384, '\0');
    std::mt19937 random(53);
    for (char& byte : noise)
        byte = char(random());
    std::ofstream(dir / "QV97.TPS", std::ios::binary) << noise;
    auto run = startUnseen(dir.path());
    ASSERT_EQ(run->waitForExit(std::chrono::seconds(60)), 1) << said(*run);
    const std::string text = said(*run);
    EXPECT_NE(text.find("QV97.TPS is damaged or is no Velmora data file: put back a copy from a backup, or move it "
                        "out of the data folder"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("File Access Error"), std::string::npos) << text;
    EXPECT_NE(text.find("Disk Error"), std::string::npos) << text;
    EXPECT_EQ(text.find("File Not Found"), std::string::npos) << text;
    std::ifstream kept(dir / "QV97.TPS", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), noise);
    EXPECT_EQ(containerCopies(dir.path()), std::set<std::string>{});
}

// Started while the upgrade program works on the folder, the main program says the upgrade runs, not that it runs
// itself; the upgrade then goes on to its end.
TEST_F(QvupgProgramTest, TheMainProgramStartedDuringAnUpgradeSaysTheUpgradeRuns) {
    writeOlderTasks(100000);
    auto upgrade = startUnseen(dir.path());
    while (!upgrade->waitForExit(std::chrono::milliseconds(2)) &&
           data::DataFolderLock::heldBy(dir.path()) != data::UpgradeProgramHolder) {
    }
    upgrade->signal(SIGSTOP); // the upgrade holds the folder while the main program starts
    ASSERT_FALSE(upgrade->waitForExit(std::chrono::milliseconds(0)).has_value()) << "the upgrade ended too soon";
    auto qv = startMainProgram(dir.path());
    const auto told = qv->waitForLine(
        [](const std::string& line) {
            return line.find("The upgrade program (qvupg) is upgrading") != std::string::npos;
        },
        std::chrono::seconds(30));
    qv->signal(SIGTERM);
    EXPECT_EQ(qv->waitForExit(std::chrono::seconds(30)), 1);
    ASSERT_TRUE(told.has_value()) << said(*qv);
    EXPECT_NE(told->find(dir.path().string() + ".  Start Velmora again once it has finished."), std::string::npos)
        << *told;
    EXPECT_EQ(said(*qv).find("already runs"), std::string::npos);
    upgrade->signal(SIGCONT);
    EXPECT_EQ(upgrade->waitForExit(std::chrono::seconds(280)), 0) << said(*upgrade);
    EXPECT_EQ(storedTaskVersion(), data::SCHEDULE::Facts.version);
}

namespace {

// A folder an earlier version left: every file current but Contact and Schedule, stored at their older layouts, and
// a page in the middle of the tasks overwritten. Its upgrade rebuilds the container and converts both tables.
class DamagedOlderFolderTest : public QvupgProgramTest {
protected:
    static constexpr int Tasks = 3000;
    static constexpr int Contacts = 400;

    void SetUp() override {
        older = dir / "older";
        std::filesystem::create_directory(older);
        {
            testsupport::CurrentFolder here(older);
            upgrade::UpgradeProgram current;
            ASSERT_TRUE(current.Main());
        }
        ASSERT_EQ(upgradetest::query(older / "QV97.TPS", "DROP TABLE " + table(data::CONTACT::Declaration) +
                                                             ";DROP TABLE " + table(data::SCHEDULE::Declaration)),
                  "");
        {
            testsupport::CurrentFolder here(older);
            writeRows<data::SCHEDULE>(olderTasks().declaration(), Tasks, [](data::SCHEDULE& task, int i) {
                task.ID = i;
                setText(task.Description, "task " + std::to_string(i));
            });
            writeRows<data::CONTACT>(olderContacts().declaration(), Contacts, [](data::CONTACT& contact, int i) {
                contact.ClientID = i;
                setText(contact.LastName, "contact " + std::to_string(i));
            });
        }
        ASSERT_EQ(upgradetest::query(older / "UPG.TPS", "UPDATE files SET version=version-1 WHERE tbl IN ('" +
                                                            upper(table(data::CONTACT::Declaration)) + "','" +
                                                            upper(table(data::SCHEDULE::Declaration)) + "')"),
                  "");
        const std::string page = upgradetest::query(
            older / "QV97.TPS", "SELECT pageno FROM dbstat WHERE name='" + table(data::SCHEDULE::Declaration) +
                                    "' AND pagetype='leaf' ORDER BY pageno LIMIT 1 OFFSET 20");
        ASSERT_FALSE(page.empty());
        std::fstream damage(older / "QV97.TPS", std::ios::in | std::ios::out | std::ios::binary);
        damage.seekp(std::streamoff((std::stoll(page) - 1) * 4096));
        damage << std::string(4096, '\x5A');
    }

    // Contacts as the version before stored them: without the default-contact mark.
    static const upgradetest::OlderDeclaration& olderContacts() {
        static const upgradetest::OlderDeclaration contacts(data::CONTACT::Declaration, 4, {"DefaultContact"});
        return contacts;
    }
    // A copy of the older folder to upgrade.
    std::filesystem::path copyOlder(const std::string& name) const {
        const std::filesystem::path copy = dir / name;
        std::filesystem::copy(older, copy);
        return copy;
    }
    // What one whole run keeps: every contact, and the tasks the rebuild could read.
    void expectAsAWholeRunLeavesIt(const std::filesystem::path& folder) {
        EXPECT_EQ(count(folder, data::SCHEDULE::Declaration), tasksKept);
        EXPECT_EQ(count(folder, data::CONTACT::Declaration), Contacts);
        {
            testsupport::CurrentFolder here(folder);
            data::SCHEDULE task{};
            SqliteFile file(data::SCHEDULE::Declaration, &task);
            EXPECT_EQ(UpgradeLayer(folder).Check(file).code, ErrorCode::NoError);
        }
        for (std::string_view leftover : {".rebuild", ".rebuilt", ".salvage", ".damaged1", ".lost"})
            EXPECT_FALSE(std::filesystem::exists(folder / ("QV97.TPS" + std::string(leftover)))) << leftover;
        EXPECT_EQ(upgradetest::openAsTheMainProgram(folder), 22);
    }
    // The rows the rebuild lost wait in the notice for the main program, told once however many runs it took.
    static void expectToldOnce(const std::filesystem::path& folder) {
        std::ifstream in(folder / std::string(UpgradeLayer::RowsLostNotice), std::ios::binary);
        const std::string notice(std::istreambuf_iterator<char>(in), {});
        std::size_t told = 0;
        for (std::size_t at = 0; (at = notice.find("QV97.TPS was damaged", at)) != std::string::npos; ++at)
            ++told;
        EXPECT_EQ(told, 1U) << notice;
        EXPECT_NE(notice.find(" rows kept, "), std::string::npos) << notice;
    }
    // A whole run on a copy: what it keeps is what every interrupted run must end with.
    void runWhole() {
        const std::filesystem::path whole = copyOlder("whole");
        ASSERT_EQ(startIn(whole)->waitForExit(std::chrono::seconds(60)), upgrade::status::RowsLost);
        tasksKept = count(whole, data::SCHEDULE::Declaration);
        ASSERT_GT(tasksKept, Tasks - 100);
        ASSERT_LT(tasksKept, Tasks);
        EXPECT_EQ(upgradetest::query(whole / "QV97.TPS", "SELECT count(*) FROM pragma_table_info('" +
                                                             table(data::CONTACT::Declaration) +
                                                             "') WHERE name='DefaultContact'"),
                  "1");
        EXPECT_TRUE(std::filesystem::exists(whole / "QV97.TPS.damaged"));
        expectAsAWholeRunLeavesIt(whole);
        expectToldOnce(whole);
    }

    std::filesystem::path older;
    std::int64_t tasksKept = -1;
};

} // namespace

// The contacts are converted in the rebuilt container, not in the damaged one moved aside, and the registry records
// their new version only then: the main program opens the folder.
TEST_F(DamagedOlderFolderTest, OneRunRebuildsTheContainerAndConvertsBothTablesInIt) {
    runWhole();
}

TEST_F(DamagedOlderFolderTest, ARunKilledAtAnyStepIsFinishedByTheNextRun) {
    ASSERT_NO_FATAL_FAILURE(runWhole());
    for (const std::string step : {"rebuild-copied", "rebuild-kept", "rebuild-sealed", "rebuild-log-gone",
                                   "rebuild-replaced", "table-converted@1", "table-converted@2"}) {
        SCOPED_TRACE(step);
        const std::filesystem::path folder = copyOlder(step);
        auto killed = startIn(folder, step);
        ASSERT_EQ(killed->waitForExit(std::chrono::seconds(60)), -SIGKILL);
        // The run that puts the rebuilt copy in place tells the rows lost; a run killed after that told them.
        ASSERT_EQ(startIn(folder)->waitForExit(std::chrono::seconds(60)),
                  step.starts_with("rebuild") ? upgrade::status::RowsLost : upgrade::status::Done);
        expectAsAWholeRunLeavesIt(folder);
        expectToldOnce(folder);
    }
}

// Killed as the system is asked for each rename in turn, the run before the rename took place.
TEST_F(DamagedOlderFolderTest, ARunKilledAtEachRenameIsFinishedByTheNextRun) {
    if (!std::filesystem::exists("/usr/bin/strace"))
        GTEST_SKIP() << "no strace to stop the program at a rename";
    ASSERT_NO_FATAL_FAILURE(runWhole());
    int killedRuns = 0;
    for (int rename = 1; rename <= 20; ++rename) {
        SCOPED_TRACE(rename);
        const std::filesystem::path folder = copyOlder("rename" + std::to_string(rename));
        const std::string renames = "rename,renameat,renameat2";
        auto run = startIn(folder, {},
                           {"/usr/bin/strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=" + renames, "-e",
                            "inject=" + renames + ":signal=SIGKILL:when=" + std::to_string(rename)});
        const std::optional<int> status = run->waitForExit(std::chrono::seconds(60));
        if (status == upgrade::status::RowsLost)
            break; // no more renames
        ASSERT_EQ(status, -SIGKILL);
        ++killedRuns;
        const std::optional<int> next = startIn(folder)->waitForExit(std::chrono::seconds(60));
        EXPECT_TRUE(next == upgrade::status::RowsLost || next == upgrade::status::Done) << *next;
        expectAsAWholeRunLeavesIt(folder);
        expectToldOnce(folder);
    }
    EXPECT_GE(killedRuns, 2) << "a rebuild renames its copy twice";
}

// The earlier program moved the damaged container aside before it put the whole copy in: cut short between, it left
// no container. The next run puts the copy in place instead of making an empty container over its rows.
TEST_F(DamagedOlderFolderTest, ACopyLeftWithoutItsContainerIsPutInItsPlace) {
    ASSERT_NO_FATAL_FAILURE(runWhole());
    const std::filesystem::path folder = copyOlder("earlier");
    ASSERT_EQ(startIn(folder, "rebuild-copied")->waitForExit(std::chrono::seconds(60)), -SIGKILL);
    ASSERT_TRUE(std::filesystem::exists(folder / "QV97.TPS.rebuild"));
    std::filesystem::rename(folder / "QV97.TPS", folder / "QV97.TPS.damaged");
    ASSERT_EQ(startIn(folder)->waitForExit(std::chrono::seconds(60)), 0);
    expectAsAWholeRunLeavesIt(folder);
    EXPECT_TRUE(std::filesystem::exists(folder / "QV97.TPS.damaged"));
}

// Runs cut short at their first rename, one after another, keep the damaged container under one name; the run that
// ends keeps it there too.
TEST_F(DamagedOlderFolderTest, RunsCutShortAtARenameKeepOneCopyOfTheDamagedContainer) {
    if (!std::filesystem::exists("/usr/bin/strace"))
        GTEST_SKIP() << "no strace to stop the program at a rename";
    ASSERT_NO_FATAL_FAILURE(runWhole());
    const std::filesystem::path folder = copyOlder("cut");
    std::ifstream original(folder / "QV97.TPS", std::ios::binary);
    const std::string damaged(std::istreambuf_iterator<char>(original), {});
    const std::string renames = "rename,renameat,renameat2";
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE(run);
        auto cut = startIn(folder, {},
                           {"/usr/bin/strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=" + renames, "-e",
                            "inject=" + renames + ":signal=SIGKILL:when=1"});
        ASSERT_EQ(cut->waitForExit(std::chrono::seconds(60)), -SIGKILL);
        std::set<std::string> copies = containerCopies(folder);
        // the copy the rename did not seal, and what it lost: the next run builds both again
        copies.erase("QV97.TPS.rebuild");
        copies.erase("QV97.TPS.lost");
        EXPECT_EQ(copies, std::set<std::string>{"QV97.TPS.damaged"});
    }
    ASSERT_EQ(startIn(folder)->waitForExit(std::chrono::seconds(60)), upgrade::status::RowsLost);
    expectAsAWholeRunLeavesIt(folder);
    EXPECT_EQ(containerCopies(folder), std::set<std::string>{"QV97.TPS.damaged"});
    expectToldOnce(folder);
    std::ifstream kept(folder / "QV97.TPS.damaged", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), damaged);
}

// With every rename refused and no display, a run says on stderr why it stops and ends at once with an error
// status; it leaves no copy of the container behind, and a later run with renames mends the folder.
TEST_F(DamagedOlderFolderTest, WithEveryRenameRefusedAndNoDisplayARunSaysWhyAndEnds) {
    if (!std::filesystem::exists("/usr/bin/strace"))
        GTEST_SKIP() << "no strace to refuse the renames";
    ASSERT_NO_FATAL_FAILURE(runWhole());
    const std::filesystem::path folder = copyOlder("refused");
    const std::string renames = "rename,renameat,renameat2";
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        auto refused = startUnseen(folder, {"/usr/bin/strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=" + renames,
                                            "-e", "inject=" + renames + ":error=EACCES"});
        const std::optional<int> status = refused->waitForExit(std::chrono::seconds(60));
        ASSERT_TRUE(status.has_value()) << "the run did not end: " << said(*refused);
        EXPECT_EQ(status, 1) << said(*refused);
        EXPECT_NE(said(*refused).find("cannot put the rebuilt QV97.TPS in place"), std::string::npos) << said(*refused);
        EXPECT_EQ(containerCopies(folder), std::set<std::string>{});
    }
    ASSERT_EQ(startIn(folder)->waitForExit(std::chrono::seconds(60)), upgrade::status::RowsLost);
    expectAsAWholeRunLeavesIt(folder);
    expectToldOnce(folder);
}

// The main program cannot rebuild a damaged container it holds open: it says the upgrade program mends it and how
// to run it, and run so, the upgrade program does.
TEST_F(DamagedOlderFolderTest, TheMainProgramSaysHowTheUpgradeProgramMendsTheFolder) {
    ASSERT_NO_FATAL_FAILURE(runWhole());
    const std::filesystem::path folder = copyOlder("main");
    auto qv = startMainProgram(folder);
    const auto told = qv->waitForLine(
        [](const std::string& line) { return line.find("run the upgrade program") != std::string::npos; },
        std::chrono::seconds(60));
    qv->signal(SIGTERM);
    EXPECT_TRUE(qv->waitForExit(std::chrono::seconds(30)).has_value());
    ASSERT_TRUE(told.has_value()) << said(*qv);
    const std::string command = "qvupg DATA=" + folder.string();
    ASSERT_NE(told->find("QV97.TPS is damaged, and cannot be rebuilt while Velmora has it open"), std::string::npos)
        << *told;
    ASSERT_NE(told->find(command), std::string::npos) << *told;
    testsupport::ChildProcess upgrade({VELMORA_BINARY_DIR "/src/qvupg", "DATA=" + folder.string()},
                                      {{"QT_QPA_PLATFORM", "offscreen"}}, true);
    ASSERT_EQ(upgrade.waitForExit(std::chrono::seconds(60)), upgrade::status::RowsLost)
        << testing::PrintToString(upgrade.lines());
    expectAsAWholeRunLeavesIt(folder);
}

// Called with an argument it does not know, where nobody can see a box, the program says how to call it, makes no
// file and ends with its usage status.
TEST_F(QvupgProgramTest, AnArgumentItDoesNotKnowIsAnsweredWithHowToCallItAndNothingMore) {
    for (const std::string argument : {"--help", "-h", "bogus", "DATA", "FOLDER=/tmp"}) {
        SCOPED_TRACE(argument);
        testsupport::CurrentFolder here(dir.path());
        testsupport::ChildProcess run({VELMORA_BINARY_DIR "/src/qvupg", argument},
                                      {{"QT_QPA_PLATFORM", ""}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, true);
        EXPECT_EQ(run.waitForExit(std::chrono::seconds(60)), upgrade::status::Usage);
        EXPECT_NE(said(run).find("Usage: qvupg [DATA=<data folder>]"), std::string::npos) << said(run);
        EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    }
}

namespace {

// A current folder with 300 tasks and 3 to-do items, and one page of its container overwritten, as a failing disk
// leaves it (the file's header stays).
class DamagedPageTest : public QvupgProgramTest {
protected:
    static constexpr int Tasks = 300;
    static constexpr int TodoItems = 3;

    void SetUp() override {
        {
            testsupport::CurrentFolder here(dir.path());
            upgrade::UpgradeProgram current;
            ASSERT_TRUE(current.Main());
        }
        ASSERT_EQ(upgradetest::query(dir / "QV97.TPS", "DROP TABLE " + table(data::SCHEDULE::Declaration) +
                                                           ";DROP TABLE " + table(data::TODO::Declaration)),
                  "");
        testsupport::CurrentFolder here(dir.path());
        writeRows<data::SCHEDULE>(data::SCHEDULE::Declaration, Tasks, [](data::SCHEDULE& task, int i) {
            task.ID = i;
            setText(task.Description, "task " + std::to_string(i));
        });
        writeRows<data::TODO>(data::TODO::Declaration, TodoItems, [](data::TODO& item, int i) {
            item.Priority = data::BYTE(i);
            setText(item.ToDo, "item " + std::to_string(i));
        });
    }
    // The page a query on the container's pages names.
    std::int64_t page(const std::string& sql) const {
        const std::string found = upgradetest::query(dir / "QV97.TPS", sql);
        return found.empty() || found.starts_with("error") ? 0 : std::stoll(found);
    }
    // The schema's leaf page that holds the table's entry.
    std::int64_t schemaPageOf(const FileDeclaration& decl) const {
        std::ifstream in(dir / "QV97.TPS", std::ios::binary);
        const std::string bytes(std::istreambuf_iterator<char>(in), {});
        const std::string sql =
            upgradetest::query(dir / "QV97.TPS", "SELECT sql FROM sqlite_master WHERE name='" + table(decl) + "'");
        const std::size_t at = bytes.find(sql);
        return at == std::string::npos ? 0 : std::int64_t(at / 4096 + 1);
    }
    void overwrite(std::int64_t number) const {
        std::fstream damage(dir / "QV97.TPS", std::ios::in | std::ios::out | std::ios::binary);
        const std::streamoff header = number == 1 ? 100 : 0; // the file's own header stays
        damage.seekp(std::streamoff((number - 1) * 4096) + header);
        damage << std::string(std::size_t(4096 - header), '\x5A');
    }
    // A copy of the folder's files, beside them.
    std::filesystem::path keepCopy() const {
        const std::filesystem::path copy = dir / "whole";
        std::filesystem::create_directory(copy);
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            if (entry.is_regular_file())
                std::filesystem::copy_file(entry.path(), copy / entry.path().filename());
        return copy;
    }
    // The folder as it was kept in a copy: every file of it back, nothing more.
    void putBack(const std::filesystem::path& copy) const {
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            if (entry.is_regular_file() && !std::filesystem::exists(copy / entry.path().filename()))
                std::filesystem::remove(entry.path());
        for (const auto& entry : std::filesystem::directory_iterator(copy))
            std::filesystem::copy_file(entry.path(), dir / entry.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
    }
    // The rows of every table of the container.
    std::map<std::string, std::int64_t> rowsPerTable() const {
        std::map<std::string, std::int64_t> rows;
        const std::string names =
            upgradetest::query(dir / "QV97.TPS", "SELECT name FROM sqlite_master WHERE type='table'");
        std::istringstream lines(names);
        for (std::string name; std::getline(lines, name);) {
            const std::string counted =
                upgradetest::query(dir / "QV97.TPS", "SELECT count(*) FROM \"" + name + "\" NOT INDEXED");
            rows[name] = counted.starts_with("error") ? -1 : std::stoll(counted);
        }
        return rows;
    }
    std::string notice() const {
        std::ifstream in(dir / std::string(UpgradeLayer::RowsLostNotice), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // What the user is told a table is: the label it is registered under.
    static std::string label(const FileDeclaration& decl) {
        return std::string(&decl == &data::SCHEDULE::Declaration ? data::SCHEDULE::Facts.upgradeLabel
                                                                 : data::TODO::Facts.upgradeLabel);
    }
    // The rows of a table kept and lost as the program said them; -1 when it did not.
    static std::pair<std::int64_t, std::int64_t> toldOf(const std::string& text, const FileDeclaration& decl) {
        const std::regex told(label(decl) + ": ([0-9]+) rows kept, ([0-9]+) could not be read and are lost\\.");
        std::smatch found;
        if (!std::regex_search(text, found, told))
            return {-1, -1};
        return {std::stoll(found[1]), std::stoll(found[2])};
    }
};

} // namespace

// A damaged page of a table: the rebuild keeps every row still readable and says per table how many it kept and
// how many it could not read, and where the damaged file is, on stderr without a display and in the notice the
// main program shows at its next start; it ends with the status for rows lost.
TEST_F(DamagedPageTest, ARebuildThatLostRowsSaysWhatItKeptAndLost) {
    const FileDeclaration& tasks = data::SCHEDULE::Declaration;
    const FileDeclaration& todo = data::TODO::Declaration;
    const struct {
        const char* what;
        std::string damaged; // the query naming the page
        const FileDeclaration& hit;
        const FileDeclaration& whole;
        std::int64_t rows;
        std::int64_t wholeRows;
    } cases[] = {
        {"a leaf of the tasks",
         "SELECT pageno FROM dbstat WHERE name='" + table(tasks) +
             "' AND pagetype='leaf' ORDER BY pageno LIMIT 1 OFFSET (SELECT count(*) / 2 FROM dbstat WHERE name='" +
             table(tasks) + "' AND pagetype='leaf')",
         tasks, todo, Tasks, TodoItems},
        {"the to-do list's one page", "SELECT pageno FROM dbstat WHERE name='" + table(todo) + "'", todo, tasks,
         TodoItems, Tasks},
    };
    const std::filesystem::path whole = keepCopy();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        putBack(whole);
        const std::int64_t number = page(c.damaged);
        ASSERT_GT(number, 1);
        overwrite(number);
        auto run = startUnseen(dir.path());
        ASSERT_EQ(run->waitForExit(std::chrono::seconds(60)), upgrade::status::RowsLost) << said(*run);
        const std::string text = said(*run);
        const auto [kept, lost] = toldOf(text, c.hit);
        EXPECT_GT(lost, 0) << text;
        EXPECT_EQ(kept + lost, c.rows) << text;
        // The container holds what was said to be kept, and nothing was made emptier than that.
        EXPECT_EQ(count(dir.path(), c.hit), kept);
        EXPECT_EQ(count(dir.path(), c.whole), c.wholeRows);
        EXPECT_EQ(toldOf(text, c.whole).first, -1) << "a table that lost nothing is not listed";
        EXPECT_NE(text.find("The damaged file is kept as " + (dir / "QV97.TPS.damaged").string()), std::string::npos)
            << text;
        EXPECT_EQ(toldOf(notice(), c.hit), std::make_pair(kept, lost)) << notice();
        EXPECT_EQ(containerCopies(dir.path()), std::set<std::string>{"QV97.TPS.damaged"});
        EXPECT_EQ(upgradetest::openAsTheMainProgram(dir.path()), 22);
        // Run again, the folder is sound: nothing more to say.
        auto again = startUnseen(dir.path());
        EXPECT_EQ(again->waitForExit(std::chrono::seconds(60)), upgrade::status::Done) << said(*again);
    }
}

// A damaged page of the schema: the tables whose entries it held are found again by their pages (or, with every
// readable row placed, made again empty) and rebuilt with every row still readable, said as rebuilt without knowing
// how many rows they held. Where a table's rows fit no table it knows, the container is left as it was and named.
// Never does a container with fewer readable rows take the damaged one's place.
TEST_F(DamagedPageTest, ADamagedSchemaPageNeverLeavesAnEmptierContainer) {
    const std::string tasks = table(data::SCHEDULE::Declaration);
    const std::string todo = table(data::TODO::Declaration);
    const std::map<std::string, std::int64_t> before = rowsPerTable();
    ASSERT_EQ(before.at(tasks), Tasks);
    ASSERT_EQ(before.at(todo), TodoItems);
    std::map<std::string, std::int64_t> withoutTodo = before;
    withoutTodo[todo] = 0;
    const std::filesystem::path whole = keepCopy();
    const struct {
        const char* what;
        const FileDeclaration& entry; // the table whose entry's page is overwritten
        bool todoPageToo;
        bool todoOlder; // the to-do list stored at an older layout, so its rows fit no declaration
        int status;
        std::map<std::string, std::int64_t> rows; // after the run; empty: the container as it was
    } cases[] = {
        {"the tasks' entry", data::SCHEDULE::Declaration, false, false, upgrade::status::RowsLost, before},
        {"the to-do list's entry and its one page", data::TODO::Declaration, true, false, upgrade::status::RowsLost,
         withoutTodo},
        {"the entry of the to-do list of an older layout",
         data::TODO::Declaration,
         false,
         true,
         upgrade::status::Failed,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        putBack(whole);
        const std::int64_t todoPage = page("SELECT pageno FROM dbstat WHERE name='" + todo + "'");
        const std::int64_t entry = schemaPageOf(c.entry);
        ASSERT_GT(entry, 1);
        overwrite(entry);
        if (c.todoPageToo)
            overwrite(todoPage);
        if (c.todoOlder) {
            ASSERT_EQ(upgradetest::query(dir / "UPG.TPS",
                                         "UPDATE files SET version=version-1 WHERE tbl='" + upper(todo) + "'"),
                      "");
        }
        std::ifstream in(dir / "QV97.TPS", std::ios::binary);
        const std::string damaged(std::istreambuf_iterator<char>(in), {});
        auto run = startUnseen(dir.path());
        EXPECT_EQ(run->waitForExit(std::chrono::seconds(60)), c.status) << said(*run);
        const std::string text = said(*run);
        if (c.rows.empty()) {
            EXPECT_NE(text.find("QV97.TPS is damaged in its list of tables: the tables "), std::string::npos) << text;
            EXPECT_NE(text.find(upper(todo)), std::string::npos) << text;
            EXPECT_NE(text.find("It was left as it was"), std::string::npos) << text;
            EXPECT_EQ(text.find("File Not Found"), std::string::npos) << text;
            std::ifstream after(dir / "QV97.TPS", std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(after), {}), damaged);
            EXPECT_EQ(containerCopies(dir.path()), std::set<std::string>{});
            EXPECT_TRUE(notice().empty());
            continue;
        }
        const std::string found = label(c.entry) + ": " + std::to_string(c.rows.at(table(c.entry))) +
                                  " rows kept; 1 page could not be read, and how many rows it held is not known.";
        EXPECT_NE(text.find(found), std::string::npos) << text;
        EXPECT_NE(notice().find(found), std::string::npos) << notice();
        EXPECT_EQ(rowsPerTable(), c.rows);
        EXPECT_EQ(upgradetest::openAsTheMainProgram(dir.path()), 22);
    }
}

TEST_F(DamagedPageTest, ASchemaRootOverwrittenIsFoundAgainFromItsLeaves) {
    ASSERT_EQ(page("SELECT count(*) FROM dbstat WHERE pageno=1 AND pagetype='internal'"), 1)
        << "the schema holds more than one page";
    overwrite(1);
    auto run = startUnseen(dir.path());
    EXPECT_EQ(run->waitForExit(std::chrono::seconds(60)), upgrade::status::Done) << said(*run);
    EXPECT_NE(said(*run).find("QV97.TPS was damaged and has been rebuilt with every row it held"), std::string::npos)
        << said(*run);
    EXPECT_EQ(count(dir.path(), data::SCHEDULE::Declaration), Tasks);
    EXPECT_EQ(count(dir.path(), data::TODO::Declaration), TodoItems);
    EXPECT_EQ(upgradetest::openAsTheMainProgram(dir.path()), 22);
    EXPECT_TRUE(notice().empty());
}

// The first page lost, as `dd if=/dev/urandom of=QV97.TPS bs=4096 count=1 conv=notrunc` leaves it (the file's header
// and the root of its list of tables), or the header alone: the page size and the tables are found from the other
// pages, and every task comes back; the damaged file is kept, and the main program reads the folder.
TEST_F(DamagedPageTest, TheFirstPageLostIsRebuiltFromTheOtherPages) {
    ASSERT_EQ(page("SELECT count(*) FROM dbstat WHERE pageno=1 AND pagetype='internal'"), 1)
        << "the schema holds more than one page";
    const std::filesystem::path whole = keepCopy();
    for (const std::size_t lost : {std::size_t(4096), std::size_t(100)}) {
        SCOPED_TRACE(lost);
        putBack(whole);
        testsupport::overwriteStart(dir / "QV97.TPS", lost, std::uint32_t(lost));
        auto run = startUnseen(dir.path());
        const int status = run->waitForExit(std::chrono::seconds(60)).value_or(-1);
        EXPECT_TRUE(status == upgrade::status::Done || status == upgrade::status::RowsLost) << said(*run);
        EXPECT_NE(said(*run).find("The damaged file is kept as " + (dir / "QV97.TPS.damaged").string()),
                  std::string::npos)
            << said(*run);
        EXPECT_EQ(containerCopies(dir.path()), std::set<std::string>{"QV97.TPS.damaged"});
        EXPECT_EQ(readTasks(data::SCHEDULE::Declaration), Tasks);
        EXPECT_EQ(count(dir.path(), data::TODO::Declaration), TodoItems);
        EXPECT_EQ(upgradetest::openAsTheMainProgram(dir.path()), 22);
    }
}

// A folder named on the command line that does not exist, or a PATH= folder that leads to no data folder (the
// parent of one, while the main program holds it, or not): the run says which folder, ends with an error status and
// makes nothing anywhere, neither where it was started nor in the data folder beside. A PATH= folder whose PATHS.INI
// names the data folder leads there.
TEST_F(QvupgProgramTest, AFolderNamedThatLeadsToNoDataFolderEndsTheRunAndMakesNothing) {
    namespace fs = std::filesystem;
    const fs::path parent = dir / "parent";
    const fs::path data = parent / "data";
    const fs::path started = dir / "started";
    fs::create_directories(data);
    fs::create_directories(started);
    {
        testsupport::CurrentFolder here(data);
        upgrade::UpgradeProgram current;
        ASSERT_TRUE(current.Main());
    }
    // Every folder and file under the test's folder, with the bytes of each file.
    const auto everything = [this] {
        std::map<std::string, std::string> all;
        for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
            std::ifstream in(entry.path(), std::ios::binary);
            all[fs::relative(entry.path(), dir.path()).string()] =
                entry.is_regular_file() ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string();
        }
        return all;
    };
    const struct {
        const char* what;
        std::string argument;
        bool heldByTheMainProgram;
        bool pathsIni;
        int status;
        std::string told; // on stderr
    } cases[] = {
        {"a mistyped data folder", "DATA=" + (dir / "mistyped").string(), false, false, upgrade::status::Failed,
         upgrade::MissingFolderText("DATA", dir / "mistyped")},
        {"a mistyped folder to look in", "PATH=" + (dir / "mistyped").string(), false, false, upgrade::status::Failed,
         upgrade::MissingFolderText("PATH", dir / "mistyped")},
        {"the parent of a data folder in use", "PATH=" + parent.string(), true, false, upgrade::status::Failed,
         upgrade::NoDataFolderText(parent)},
        {"the parent of a data folder", "PATH=" + parent.string(), false, false, upgrade::status::Failed,
         upgrade::NoDataFolderText(parent)},
        {"the parent redirecting to a data folder in use", "PATH=" + parent.string(), true, true,
         upgrade::status::Failed, "Velmora is running on the data folder " + data.string()},
        {"the parent redirecting to the data folder", "PATH=" + parent.string(), false, true, upgrade::status::Done,
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(parent / "PATHS.INI");
        if (c.pathsIni)
            std::ofstream(parent / "PATHS.INI") << "[PATH]\nDATA=" << data.string() << "\n";
        std::optional<data::DataFolderLock> running;
        if (c.heldByTheMainProgram) {
            ASSERT_TRUE(running.emplace().take(data));
        }
        const auto before = everything();
        testsupport::CurrentFolder here(started);
        testsupport::ChildProcess run({VELMORA_BINARY_DIR "/src/qvupg", c.argument},
                                      {{"QT_QPA_PLATFORM", ""},
                                       {"DISPLAY", ""},
                                       {"WAYLAND_DISPLAY", ""},
                                       {"HOME", (dir / "home").string()},
                                       {"XDG_CONFIG_HOME", (dir / "home" / ".config").string()},
                                       {"XDG_DATA_HOME", (dir / "home" / ".share").string()}},
                                      true);
        EXPECT_EQ(run.waitForExit(std::chrono::seconds(60)), c.status) << said(run);
        EXPECT_NE(said(run).find(c.told), std::string::npos) << said(run);
        if (c.status != upgrade::status::Done) {
            EXPECT_EQ(everything(), before);
        }
        EXPECT_TRUE(fs::is_empty(started));
        EXPECT_FALSE(fs::exists(parent / "QV97.TPS"));
        EXPECT_FALSE(fs::exists(dir / "mistyped"));
    }
}

// The first page lost while the latest changes to the tasks are still in the container's log, as a program cut off
// leaves it: the log's committed pages are taken in, and the tasks come back as last stored.
TEST_F(DamagedPageTest, TheFirstPageLostTakesTheChangesStillInTheLog) {
    namespace fs = std::filesystem;
    constexpr int Changed = 20;
    // The last tasks' descriptions changed and written back into the container, then changed back in the log only.
    const auto describe = [this](const std::string& prefix) {
        testsupport::CurrentFolder here(dir.path());
        data::SCHEDULE task{};
        SqliteFile file(data::SCHEDULE::Declaration, &task);
        ASSERT_EQ(file.open(), ErrorCode::NoError);
        ASSERT_EQ(file.set(data::SCHEDULE::KeyID), ErrorCode::NoError);
        while (file.next() == ErrorCode::NoError)
            if (task.ID > Tasks - Changed) {
                setText(task.Description, prefix + std::to_string(task.ID));
                ASSERT_EQ(file.put(), ErrorCode::NoError);
            }
    };
    describe("old ");
    const fs::path aside = dir / "aside";
    fs::create_directory(aside);
    {
        // A reader keeps the log from being written back when the writer closes: the files copied meanwhile are
        // those a program cut off leaves.
        sqlite3* reader = nullptr;
        ASSERT_EQ(sqlite3_open((dir / "QV97.TPS").c_str(), &reader), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(reader, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr), SQLITE_OK);
        describe("task ");
        ASSERT_GT(fs::file_size(dir / "QV97.TPS-wal"), 0u);
        for (const char* name : {"QV97.TPS", "QV97.TPS-wal"})
            fs::copy_file(dir / name, aside / name);
        sqlite3_close(reader);
    }
    for (const char* name : {"QV97.TPS", "QV97.TPS-wal"})
        fs::copy_file(aside / name, dir / name, fs::copy_options::overwrite_existing);
    fs::remove(dir / "QV97.TPS-shm");
    fs::remove_all(aside);
    testsupport::overwriteStart(dir / "QV97.TPS", 4096, 7);
    auto run = startUnseen(dir.path());
    const int status = run->waitForExit(std::chrono::seconds(60)).value_or(-1);
    EXPECT_TRUE(status == upgrade::status::Done || status == upgrade::status::RowsLost) << said(*run);
    EXPECT_EQ(readTasks(data::SCHEDULE::Declaration), Tasks);
    EXPECT_EQ(upgradetest::openAsTheMainProgram(dir.path()), 22);
}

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
#include "support/TempDir.h"
#include "upgrade/UpgradeProgram.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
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
    static std::int64_t count(const std::filesystem::path& folder, const FileDeclaration& decl) {
        const std::string rows = upgradetest::query(folder / "QV97.TPS", "SELECT count(*) FROM " + table(decl));
        return rows.empty() || rows.starts_with("error") ? -1 : std::stoll(rows);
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
        for (std::string_view leftover : {".rebuild", ".rebuilt", ".salvage", ".damaged1"})
            EXPECT_FALSE(std::filesystem::exists(folder / ("QV97.TPS" + std::string(leftover)))) << leftover;
        EXPECT_EQ(upgradetest::openAsTheMainProgram(folder), 22);
    }
    // A whole run on a copy: what it keeps is what every interrupted run must end with.
    void runWhole() {
        const std::filesystem::path whole = copyOlder("whole");
        ASSERT_EQ(startIn(whole)->waitForExit(std::chrono::seconds(60)), 0);
        tasksKept = count(whole, data::SCHEDULE::Declaration);
        ASSERT_GT(tasksKept, Tasks - 100);
        ASSERT_LT(tasksKept, Tasks);
        EXPECT_EQ(upgradetest::query(whole / "QV97.TPS", "SELECT count(*) FROM pragma_table_info('" +
                                                             table(data::CONTACT::Declaration) +
                                                             "') WHERE name='DefaultContact'"),
                  "1");
        EXPECT_TRUE(std::filesystem::exists(whole / "QV97.TPS.damaged"));
        expectAsAWholeRunLeavesIt(whole);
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
        ASSERT_EQ(startIn(folder)->waitForExit(std::chrono::seconds(60)), 0);
        expectAsAWholeRunLeavesIt(folder);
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
        if (status == 0)
            break; // no more renames
        ASSERT_EQ(status, -SIGKILL);
        ++killedRuns;
        ASSERT_EQ(startIn(folder)->waitForExit(std::chrono::seconds(60)), 0);
        expectAsAWholeRunLeavesIt(folder);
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
        copies.erase("QV97.TPS.rebuild"); // the copy the rename did not seal: the next run builds it again
        EXPECT_EQ(copies, std::set<std::string>{"QV97.TPS.damaged"});
    }
    ASSERT_EQ(startIn(folder)->waitForExit(std::chrono::seconds(60)), 0);
    expectAsAWholeRunLeavesIt(folder);
    EXPECT_EQ(containerCopies(folder), std::set<std::string>{"QV97.TPS.damaged"});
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
    ASSERT_EQ(startIn(folder)->waitForExit(std::chrono::seconds(60)), 0);
    expectAsAWholeRunLeavesIt(folder);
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
    ASSERT_EQ(upgrade.waitForExit(std::chrono::seconds(60)), 0) << testing::PrintToString(upgrade.lines());
    expectAsAWholeRunLeavesIt(folder);
}

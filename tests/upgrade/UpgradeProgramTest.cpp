/*
 * Runs the upgrade program on real files in a temporary folder and judges it by its return value,
 * its halt text, the dialogs shown and what is left on disk. A test typically brings the folder to
 * a known state with a first run, changes or damages something, scripts the user's answers and
 * runs again. Folder snapshots show that nothing was written; SQL queries look straight at the
 * tables and at the version registry in UPG.TPS. The scripted dialogs live for a whole test, so
 * their list of shown messages grows from run to run. The lock tests at the end add a child
 * process that holds a database, and a replacement for SQLite's sleep that makes long waits
 * instant.
 */
#include "upgrade/UpgradeProgram.h"

#include "FolderSnapshot.h"
#include "MainProgramOpen.h"
#include "OlderDeclaration.h"
#include "QueryFile.h"
#include "data/DataFolderLock.h"
#include "data/QvFiles.h"
#include "data/QvRecords.h"
#include "runtime/FixedText.h"
#include "runtime/PhysicalName.h"
#include "runtime/SqliteFile.h"
#include "support/ChildProcess.h"
#include "support/CurrentFolder.h"
#include "support/PackedField.h"
#include "support/ReadOnlyPath.h"
#include "support/TempDir.h"
#include "ui/ScriptedDialogs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>

using testsupport::byValue;

using namespace runtime;
using upgrade::UpgradeProgram;

namespace {

using upgradetest::query;

// Shared fixture: every test gets its own folder and its own scripted dialogs, so tests leave
// nothing for one another.
class UpgradeProgramTest : public ::testing::Test {
protected:
    // The raw pointer has to be taken before the move, which leaves scripted null. installDialogs
    // hands back the dialogs that were in place, and saved keeps them for TearDown.
    void SetUp() override {
        auto scripted = std::make_unique<ui::ScriptedDialogs>();
        dialogs = scripted.get();
        saved = ui::installDialogs(std::move(scripted));
    }
    // The scripted dialogs returned by this call are not kept, so the dialogs pointer must not be
    // used afterwards.
    void TearDown() override { ui::installDialogs(std::move(saved)); }

    // One run of the program in the data folder.
    bool run() {
        // A fresh program object for each run, so what one run passes to the next is what it left
        // on disk. The halt text is copied out because the object ends with this method.
        UpgradeProgram program;
        const bool current = program.Main();
        halted = program.Halted();
        return current;
    }
    // Comparing two of these maps catches names that appeared or vanished as well as changed
    // values.
    std::map<std::string, std::string> snapshot() const { return upgradetest::folderSnapshot(dir.path()); }
    // One SQLite database shared by several tables, among them the tasks, holidays and scripting
    // tables; the script templates have a file of their own, QVTpl.TPS.
    std::filesystem::path container() const { return dir / "QV97.TPS"; }
    // The stored table of a data file.
    static std::string table(const FileDeclaration& decl) { return resolvePhysicalName(decl.physicalName, decl).table; }
    static std::string tasks() { return table(data::SCHEDULE::Declaration); }
    // Reads the registry directly with SQL. The registry keys its rows by the table name in upper
    // case, hence upper(). No row gives -1, which cannot be mistaken for an expected version such
    // as 1, 2 or 15.
    int storedVersion(const FileDeclaration& decl) const {
        const std::string version =
            query(dir / "UPG.TPS", "SELECT version FROM files WHERE tbl='" + upper(table(decl)) + "'");
        return version.empty() ? -1 : std::stoi(version);
    }
    // Tasks numbered 1 to count, written through the current declaration.
    void addTasks(int count) {
        // The file works on this one record: add() writes whatever it holds at that moment. An
        // ASSERT that fails in here leaves only this helper, and the calling test goes on.
        data::SCHEDULE task{};
        SqliteFile file(data::SCHEDULE::Declaration, &task);
        ASSERT_EQ(file.open(), ErrorCode::NoError);
        file.stream();
        for (int i = 1; i <= count; ++i) {
            // Cleared for each row so that nothing of the previous one is carried over. Row 1
            // becomes "task 1", Work, date 80001; row 2 becomes "task 2", Home, date 80002.
            task = {};
            task.ID = i;
            setText(task.Description, "task " + std::to_string(i));
            setText(task.Category, i % 2 ? "Work" : "Home");
            task.Date = 80000 + i;
            ASSERT_EQ(file.add(), ErrorCode::NoError);
        }
        file.flush();
    }
    // The integrity of the task file's container, as the driver sees it.
    ErrorCode integrity() {
        // The file is passed to Check without being opened here; the record is needed only to
        // construct it.
        data::SCHEDULE task{};
        SqliteFile file(data::SCHEDULE::Declaration, &task);
        return UpgradeLayer(dir.path()).Check(file).code;
    }
    // Titles in the order shown, from all runs of the test so far and not just the last one.
    std::vector<std::string> titles() const {
        std::vector<std::string> seen;
        for (const ui::ScriptedDialogs::Shown& shown : dialogs->shown())
            seen.push_back(shown.title);
        return seen;
    }

    // Must stay declared before here, which is built from its path. Members are destroyed in
    // reverse order, so here is gone before the folder is.
    testsupport::TempDir dir;
    testsupport::CurrentFolder here{dir.path()};
    // Not owned: the installed dialogs belong to the ui side between SetUp and TearDown.
    ui::ScriptedDialogs* dialogs = nullptr;
    std::unique_ptr<ui::Dialogs> saved;
    // Halt text of the latest run, overwritten by each one; empty when that run did not halt.
    std::optional<std::string> halted;
};

} // namespace

TEST_F(UpgradeProgramTest, AnEmptyFolderGetsEveryFileAndASecondRunChangesNothing) {
    ASSERT_TRUE(run()) << halted.value_or("");
    EXPECT_TRUE(dialogs->shown().empty());
    EXPECT_EQ(query(dir / "UPG.TPS", "SELECT count(*) FROM files"), "22");
    EXPECT_EQ(storedVersion(data::SCHEDULE::Declaration), 15);
    EXPECT_EQ(storedVersion(data::SCRIPTTEMPLATES::Declaration), 2);
    EXPECT_TRUE(std::filesystem::exists(dir / "ACTIONS.TPS"));
    EXPECT_TRUE(std::filesystem::exists(dir / "QVTpl.TPS"));
    // Rows go in before the snapshot, so the second run meets a table with data, where a needless
    // conversion would have something to rewrite.
    addTasks(20);
    const auto before = snapshot();
    ASSERT_TRUE(run());
    EXPECT_TRUE(dialogs->shown().empty());
    EXPECT_EQ(snapshot(), before);
}

TEST_F(UpgradeProgramTest, BothProgramsOpenTheUpgradedFilesAtTheSameVersions) {
    ASSERT_TRUE(run());
    // The main program's library, on the same folder: every file it registers with the upgrade program opens
    // without an upgrade.
    const auto before = snapshot();
    // The count has to match the 22 rows that a first run leaves in the registry.
    EXPECT_EQ(upgradetest::openAsTheMainProgram(dir.path()), 22);
    EXPECT_EQ(snapshot(), before);
}

// The folder held by a running main program: the run says so, opens no data file and leaves the folder as it was;
// once the folder is free, the run goes ahead.
TEST_F(UpgradeProgramTest, AFolderTheMainProgramHoldsIsLeftAlone) {
    ASSERT_TRUE(run());
    addTasks(3);
    const auto before = snapshot();
    // An asker that never supplies a folder, so the run depends on the PATH= argument alone. Its
    // own messages are dropped; the one checked below arrives through the scripted dialogs.
    struct NoAsker : data::DataFolderAsker {
        std::optional<std::filesystem::path> selectFolder(std::string_view, const std::filesystem::path&) override {
            return std::nullopt;
        }
        void showMessage(std::string_view, std::string_view) override {}
    } asker;
    const std::vector<std::string> arguments{"PATH=" + dir.path().string()};
    {
        // The lock is held for this block only. Leaving the block frees the folder, which is what
        // lets the second RunUpgrade return 0.
        data::DataFolderLock running;
        ASSERT_TRUE(running.take(dir.path()));
        EXPECT_EQ(upgrade::RunUpgrade(arguments, asker), 1);
        ASSERT_EQ(dialogs->shown().size(), 1u);
        EXPECT_EQ(dialogs->shown().back().text, upgrade::FolderInUseText(dir.path()));
        // The comparison above would pass with any wording, since both sides come from the same
        // function; this one pins the words and the folder's path.
        EXPECT_NE(
            upgrade::FolderInUseText(dir.path()).find("Velmora is running on the data folder " + dir.path().string()),
            std::string::npos);
        // Taking the lock can leave its own file in the folder, which the earlier snapshot does
        // not have. It is removed from the comparison; erasing a name that is absent does nothing.
        auto after = snapshot();
        after.erase(std::string(data::DataFolderLockFile));
        EXPECT_EQ(after, before);
    }
    EXPECT_EQ(upgrade::RunUpgrade(arguments, asker), 0);
    // Still one message in total, so the second run showed none.
    EXPECT_EQ(dialogs->shown().size(), 1u);
}

TEST_F(UpgradeProgramTest, AnOlderTableIsConvertedByNameWithTheOlderFileName) {
    // Templates of an older version: no description, the file name under its older name.
    const upgradetest::OlderDeclaration older(data::SCRIPTTEMPLATES::Declaration, 1, {"Description"},
                                              {{"DOSFilename", "Filename"}});
    {
        // Builds the older file through the upgrade layer so that the registry records version 1
        // for it, as asserted after the block. The block also ends the layer and the file before
        // the program runs on them.
        UpgradeLayer layer(dir.path());
        layer.UsingFile(older.declaration(), "ScriptTemplates", "QVT");
        // The current record struct serves the older declaration too: the C++ member is
        // DOSFilename even while the column on disk is called Filename.
        data::SCRIPTTEMPLATES record{};
        SqliteFile file(older.declaration(), &record);
        ASSERT_EQ(file.create(), ErrorCode::NoError);
        ASSERT_EQ(layer.FileOpen(file, OpenMode::Shared), ErrorCode::NoError);
        for (int i = 1; i <= 3; ++i) {
            record = {};
            record.Wiz_ID = i;
            setText(record.DOSFilename, "template" + std::to_string(i) + ".qvs");
            ASSERT_EQ(file.add(), ErrorCode::NoError);
        }
    }
    ASSERT_EQ(storedVersion(data::SCRIPTTEMPLATES::Declaration), 1);
    ASSERT_TRUE(run()) << halted.value_or("");
    EXPECT_TRUE(dialogs->shown().empty());
    EXPECT_EQ(storedVersion(data::SCRIPTTEMPLATES::Declaration), 2);
    // The brackets tell an empty description from a null one: in SQL, joining text with NULL gives
    // NULL, so [] proves that the new column holds an empty string. The names show that Filename's
    // values moved to DOSFilename.
    EXPECT_EQ(query(dir / "QVTpl.TPS", "SELECT Wiz_ID, DOSFilename, '[' || Description || ']' FROM " +
                                           table(data::SCRIPTTEMPLATES::Declaration) + " ORDER BY rowid"),
              "1|template1.qvs|[]\n2|template2.qvs|[]\n3|template3.qvs|[]");
    // the keys over the new and the renamed field are there
    data::SCRIPTTEMPLATES record{};
    SqliteFile file(data::SCRIPTTEMPLATES::Declaration, &record);
    ASSERT_EQ(file.open(), ErrorCode::NoError);
    // Asked for in upper case although the row was stored as template2.qvs, so the lookup also
    // shows that the key ignores case. It must land on the row with Wiz_ID 2.
    setText(record.DOSFilename, "TEMPLATE2.QVS");
    ASSERT_EQ(file.get(data::SCRIPTTEMPLATES::K_DOSFilename), ErrorCode::NoError);
    EXPECT_EQ(byValue(record.Wiz_ID), 2);
    file.close();
    const auto after = snapshot();
    ASSERT_TRUE(run());
    EXPECT_EQ(snapshot(), after);
}

TEST_F(UpgradeProgramTest, MissingFilesAreCreatedEmpty) {
    ASSERT_TRUE(run());
    addTasks(5);
    // Two ways of being missing: a whole file deleted, and one table dropped from a container that
    // stays. The registry is not touched, so it still has versions for both, and the run must look
    // at the files themselves.
    ASSERT_TRUE(std::filesystem::remove(dir / "ACTIONS.TPS"));
    ASSERT_EQ(query(container(), "DROP TABLE " + table(data::HOLIDAYS::Declaration)), "");
    ASSERT_TRUE(run()) << halted.value_or("");
    EXPECT_TRUE(dialogs->shown().empty());
    EXPECT_TRUE(std::filesystem::exists(dir / "ACTIONS.TPS"));
    EXPECT_EQ(query(container(), "SELECT count(*) FROM " + table(data::HOLIDAYS::Declaration)), "0");
    // The tasks share the container with the dropped table and must survive its creation.
    EXPECT_EQ(query(container(), "SELECT count(*) FROM " + tasks()), "5");
}

class DamagedKeysTest : public UpgradeProgramTest {
protected:
    // Two keys of the task file trade their trees: each holds the other's entries, while the rows are whole.
    void damageTaskKeys() {
        ASSERT_TRUE(run());
        addTasks(50);
        // Each key is an SQLite index named after its table, a dollar sign and the key's name.
        const std::string date = tasks() + "$KeyDate", name = tasks() + "$KeyTaskName";
        auto root = [&](const std::string& index) {
            return query(container(), "SELECT rootpage FROM sqlite_master WHERE name='" + index + "'");
        };
        // Both root pages are read before either is changed. With roots 7 and 9, for example, the
        // date key ends up at 9 and the name key at 7.
        const std::string dateRoot = root(date), nameRoot = root(name);
        // SQLite refuses direct updates of sqlite_master unless writable_schema is on. Only the
        // two index entries change; the table's own root page stays, so the rows remain readable.
        ASSERT_EQ(query(container(), "PRAGMA writable_schema=ON;"
                                     "UPDATE sqlite_master SET rootpage=" +
                                         nameRoot + " WHERE name='" + date + "';" +
                                         "UPDATE sqlite_master SET rootpage=" + dateRoot + " WHERE name='" + name +
                                         "';PRAGMA writable_schema=OFF;"),
                  "");
        // Makes sure that the swap really counts as damage; otherwise the tests built on it would
        // prove nothing.
        ASSERT_NE(integrity(), ErrorCode::NoError);
    }
};

TEST_F(DamagedKeysTest, AreRebuiltWhenTheUserAgrees) {
    damageTaskKeys();
    dialogs->answerMessage(ui::button::Yes, "QV97\\!s key file is invalid.  Do you want to rebuild the key?");
    ASSERT_TRUE(run()) << halted.value_or("");
    // The streamed part is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(dialogs->unexpected().empty()) << dialogs->unexpected().front();
    ASSERT_EQ(titles(), std::vector<std::string>{"Invalid Key"});
    EXPECT_EQ(dialogs->shown()[0].buttons, ui::button::Yes | ui::button::No);
    EXPECT_EQ(integrity(), ErrorCode::NoError);
    EXPECT_EQ(query(container(), "SELECT count(*) FROM " + tasks()), "50");
    // With the keys rebuilt there is nothing left to ask: the count of messages stays at one.
    ASSERT_TRUE(run());
    EXPECT_EQ(dialogs->shown().size(), 1u);
}

TEST_F(DamagedKeysTest, EndTheRunWhenTheUserDeclines) {
    damageTaskKeys();
    // Serves as a marker. A run that carried on would create the missing table again, so its
    // absence at the end shows that the run stopped at the task file.
    ASSERT_EQ(query(container(), "DROP TABLE " + table(data::SCRIPTING::Declaration)),
              ""); // after the task file: not reached
    dialogs->answerMessage(ui::button::No, "key file is invalid");
    EXPECT_FALSE(run());
    EXPECT_EQ(halted, "Invalid Key!");
    EXPECT_EQ(titles(), std::vector<std::string>{"Invalid Key"});
    // Declining leaves the keys as they were, still damaged.
    EXPECT_NE(integrity(), ErrorCode::NoError);
    EXPECT_EQ(query(container(),
                    "SELECT count(*) FROM sqlite_master WHERE name='" + table(data::SCRIPTING::Declaration) + "'"),
              "0");
}

TEST_F(UpgradeProgramTest, ATableOfANewerVersionIsRefusedAndLeftAsItIs) {
    ASSERT_TRUE(run());
    addTasks(10);
    // A newer version added a field to the task file.
    ASSERT_EQ(query(container(), "ALTER TABLE " + tasks() + " ADD COLUMN Colour INTEGER NOT NULL DEFAULT 7"), "");
    // One above version 15, which the current declaration has.
    ASSERT_EQ(query(dir / "UPG.TPS", "UPDATE files SET version=16 WHERE tbl='" + upper(tasks()) + "'"), "");
    dialogs->answerMessage(ui::button::Ok);
    EXPECT_FALSE(run());
    EXPECT_EQ(halted, "Invalid File!");
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_EQ(dialogs->shown()[0].title, "Invalid File");
    EXPECT_EQ(dialogs->shown()[0].text, "Error: (Record Layout Does Not Match File (47)) accessing QV97\\!s.  "
                                        "Press OK to end this application.");
    EXPECT_EQ(storedVersion(data::SCHEDULE::Declaration), 16);
    // Ten rows with the default of 7 give the sum 70, so neither a row nor the unknown column was
    // lost. A conversion to the current declaration would have had no place for Colour.
    EXPECT_EQ(query(container(), "SELECT count(*), sum(Colour) FROM " + tasks()), "10|70");
}

TEST_F(UpgradeProgramTest, DamagedRowsAreMendedByOneConversionTry) {
    ASSERT_TRUE(run());
    addTasks(3000);
    // dbstat lists the pages of each table and index by name. Offset 20 picks the 21st leaf page
    // of the task table, so there must be enough rows to fill that many; 3000 are.
    const std::string page = query(container(), "SELECT pageno FROM dbstat WHERE name='" + tasks() +
                                                    "' AND "
                                                    "pagetype='leaf' ORDER BY pageno LIMIT 1 OFFSET 20");
    ASSERT_FALSE(page.empty());
    {
        // Opened for reading and writing together, which keeps the rest of the file; output alone
        // would empty it. The block closes the stream, so the damage is on disk before the run.
        std::fstream damage(container(), std::ios::in | std::ios::out | std::ios::binary);
        // SQLite numbers pages from 1, so page n starts at (n - 1) * 4096: page 30 starts at byte
        // 118784. This relies on a page size of 4096.
        damage.seekp(std::streamoff((std::stoll(page) - 1) * 4096));
        damage << std::string(4096, '\x5A');
    }
    ASSERT_TRUE(run()) << (dialogs->shown().empty() ? "" : dialogs->shown()[0].text);
    EXPECT_TRUE(dialogs->shown().empty());
    EXPECT_EQ(integrity(), ErrorCode::NoError);
    // The rows of the overwritten page are lost, so fewer than 3000 remain, but the loss must stay
    // below 100. The exact number depends on how many rows fit on a page.
    const int kept = std::stoi(query(container(), "SELECT count(*) FROM " + tasks()));
    EXPECT_GT(kept, 2900);
    EXPECT_LT(kept, 3000);
}

TEST_F(UpgradeProgramTest, AFolderThatCannotTakeAFileEndsTheRun) {
    std::string cause;
    {
        // The folder is still empty here, so the first file the run tries to create fails. The
        // cause is copied out because readOnly ends with the block, before the checks.
        testsupport::ReadOnlyPath readOnly(dir.path());
        if (!readOnly.problem().empty())
            GTEST_SKIP() << readOnly.problem();
        cause = readOnly.cause();
        dialogs->answerMessage(ui::button::Ok);
        EXPECT_FALSE(run());
    }
    EXPECT_EQ(halted, "File Creation Error!");
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_EQ(dialogs->shown()[0].title, "File Creation Error");
    // The file on disk that could not be made, and the system's reason.
    EXPECT_EQ(dialogs->shown()[0].text, "Error: (Access Denied (5): " + cause + ") creating " +
                                            (dir / "ACTIONS.TPS").string() + ".  Press OK to end this application.");
}

// A damaged registry of versions is named as what is damaged; the intact data files are neither blamed nor touched.
TEST_F(UpgradeProgramTest, ADamagedRegistryIsNamedAndTheDataFilesAreLeftAlone) {
    ASSERT_TRUE(run());
    addTasks(20);
    const std::filesystem::path registry = dir / "UPG.TPS";
    // Taken while the registry is good. The third damage writes size - 4096 bytes from offset
    // 4096, so the file must be larger than one page: the subtraction is unsigned and would wrap.
    const auto size = std::filesystem::file_size(registry);
    struct Damage {
        const char* label;
        std::function<void()> apply;
    };
    // The damages differ in how much still looks like a database: nothing at all, a file cut to 60
    // bytes when SQLite's header takes 100, and an intact first page followed by ruined ones.
    const std::vector<Damage> damages = {
        {"garbage", [&] { std::ofstream(registry, std::ios::binary) << std::string(8192, 'G'); }},
        {"cut inside the header", [&] { std::filesystem::resize_file(registry, 60); }},
        {"every page after the first overwritten",
         [&] {
             std::fstream damage(registry, std::ios::in | std::ios::out | std::ios::binary);
             damage.seekp(4096);
             damage << std::string(size - 4096, '\x5A');
         }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.label);
        ASSERT_TRUE(run()) << halted.value_or(""); // a good registry again, from the files as they are
        auto before = snapshot();
        damage.apply();
        // The expected state is the good folder with the registry as damaged, so the comparison
        // after the run also demands that the broken registry itself is left unchanged.
        before["UPG.TPS"] = snapshot()["UPG.TPS"];
        // Messages pile up over the rounds: the first round checks entry 0, the second entry 1,
        // the third entry 2.
        const std::size_t seen = dialogs->shown().size();
        dialogs->answerMessage(ui::button::Ok);
        EXPECT_FALSE(run());
        EXPECT_EQ(halted, "Disk Error");
        ASSERT_EQ(dialogs->shown().size(), seen + 1);
        const std::string& text = dialogs->shown()[seen].text;
        EXPECT_EQ(dialogs->shown()[seen].title, "File Access Error");
        EXPECT_TRUE(text.starts_with("File (" + registry.string() + ") could not be opened.  Error: ")) << text;
        EXPECT_EQ(snapshot(), before) << "a data file was changed";
        // Without the damaged file, the run at the top of the next round can make a new registry
        // from the data files.
        std::filesystem::remove(registry);
    }
}

// Files that are there but cannot be written: the message names the file on disk and the system's reason.
TEST_F(UpgradeProgramTest, AReadOnlyFolderIsNamedWithTheSystemsReason) {
    // Run while the folder is still writable, so the files exist and the later failure concerns
    // opening them, not creating them.
    ASSERT_TRUE(run());
    const auto before = snapshot();
    testsupport::ReadOnlyPath readOnly(dir.path());
    if (!readOnly.problem().empty())
        GTEST_SKIP() << readOnly.problem();
    dialogs->answerMessage(ui::button::Ok);
    EXPECT_FALSE(run());
    ASSERT_EQ(dialogs->shown().size(), 1u);
    const std::string& text = dialogs->shown()[0].text;
    EXPECT_NE(text.find((dir / "ACTIONS.TPS").string()), std::string::npos) << text;
    EXPECT_NE(text.find("Access Denied (5): " + readOnly.cause()), std::string::npos) << text;
    // The files are there, so a message about a missing file would mislead the user.
    EXPECT_EQ(text.find("Not Found"), std::string::npos) << text;
    EXPECT_EQ(snapshot(), before);
}

namespace {

// SQLite's waits for a lock, counted instead of slept: the default file system with a sleep that adds up the time
// asked for and lets the test act at a moment of the wait. A wait of ten seconds so takes none.
class CountedSleep {
public:
    // Copies the default file system and replaces only its name and its sleep, then registers the
    // copy as the default. Connections opened from now on in this process use it unless they name
    // another, so this object must exist before the run being timed.
    CountedSleep() : base_(sqlite3_vfs_find(nullptr)), own_(*base_) {
        own_.zName = "velmora-counted-sleep";
        own_.xSleep = &CountedSleep::sleep;
        // SQLite's callback has no link to this object, so it finds it through a static pointer.
        // Only one instance may therefore exist at a time.
        current = this;
        sqlite3_vfs_register(&own_, 1);
    }
    // The original becomes the default again before the copy is withdrawn. SQLite holds a pointer
    // to own_, so connections using it must be closed by now; the same pointer is why copying is
    // forbidden.
    ~CountedSleep() {
        sqlite3_vfs_register(base_, 1);
        sqlite3_vfs_unregister(&own_);
        current = nullptr;
    }
    CountedSleep(const CountedSleep&) = delete;
    CountedSleep& operator=(const CountedSleep&) = delete;

    // Adds up all waits during the object's life, across separate opens.
    std::chrono::microseconds slept{0};
    // Called after each counted sleep with the time slept so far.
    std::function<void(std::chrono::microseconds)> onSleep;

private:
    static int sleep(sqlite3_vfs*, int microseconds) {
        current->slept += std::chrono::microseconds(microseconds);
        if (current->onSleep)
            current->onSleep(current->slept);
        // SQLite is told that the full time has passed, although the call returned at once.
        return microseconds;
    }

    static inline CountedSleep* current = nullptr;
    // Must stay declared before own_, whose initializer copies from it.
    sqlite3_vfs* base_;
    sqlite3_vfs own_;
};

// Another program holding a data file's container locked (SQLite's exclusive lock) until it is sent SIGUSR1.
std::unique_ptr<testsupport::ChildProcess> lockHolder(const std::filesystem::path& container) {
    // The signal is blocked before "locked" is printed, so one sent early stays pending for
    // sigwait and does not kill the process. Each line is flushed because the test waits for it
    // through a pipe. The database is closed before "released" is printed, so that line means the
    // lock is gone.
    static constexpr char script[] = R"(
import signal, sqlite3, sys
signal.pthread_sigmask(signal.SIG_BLOCK, {signal.SIGUSR1})
db = sqlite3.connect(sys.argv[1], isolation_level=None)
db.execute("PRAGMA locking_mode=EXCLUSIVE")
db.execute("BEGIN EXCLUSIVE")
print("locked", flush=True)
signal.sigwait({signal.SIGUSR1})
db.close()
print("released", flush=True)
)";
    auto holder = std::make_unique<testsupport::ChildProcess>(
        std::vector<std::string>{"python3", "-c", script, container.string()},
        std::vector<std::pair<std::string, std::string>>{}, true);
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(holder->waitForLineStartingWith("locked")) << "the lock holder did not start";
    return holder;
}

using LockedFileTest = UpgradeProgramTest;

} // namespace

TEST_F(LockedFileTest, AFileAnotherProgramHoldsIsOpenedOnceTheLockGoesWithinTheRecoveryWait) {
    ASSERT_TRUE(run());
    addTasks(3);
    // Started only after the run and the added tasks, which need the container themselves. The
    // counted sleep affects this process alone, not the child.
    auto holder = lockHolder(container());
    CountedSleep sleeps;
    // The lock goes four and a half seconds in: past the usual two-second wait of the first open and of a second
    // open that ignored the recovery wait, within the ten seconds it gives.
    bool released = false;
    // Called from inside SQLite's wait. It blocks until the child confirms the release, so the
    // next attempt finds the lock gone. Two ordinary waits would end at 4 seconds in total, before
    // the 4.5 that trigger the release, so only the longer recovery wait can get through.
    sleeps.onSleep = [&](std::chrono::microseconds slept) {
        if (released || slept <= std::chrono::milliseconds(4500))
            return;
        holder->signal(SIGUSR1);
        released = holder->waitForLineStartingWith("released").has_value();
    };
    ASSERT_TRUE(run()) << halted.value_or("");
    EXPECT_TRUE(released);
    EXPECT_TRUE(dialogs->shown().empty());
    EXPECT_EQ(query(container(), "SELECT count(*) FROM " + tasks()), "3");
}

TEST_F(LockedFileTest, ALockThatOutlastsTheRecoveryWaitEndsTheRunWithADiskError) {
    ASSERT_TRUE(run());
    auto holder = lockHolder(container());
    CountedSleep sleeps;
    dialogs->answerMessage(ui::button::Ok);
    EXPECT_FALSE(run());
    EXPECT_EQ(halted, "Disk Error");
    ASSERT_EQ(titles(), std::vector<std::string>{"File Access Error"});
    EXPECT_NE(dialogs->shown()[0].text.find("(32)"), std::string::npos) << dialogs->shown()[0].text;
    // The usual wait of the first open, then the ten seconds of the recovery wait.
    EXPECT_GE(sleeps.slept, std::chrono::seconds(12));
    // 2 + 10 gives 12 seconds. The upper bound rules out another ordinary wait, which would bring
    // the total to 14.
    EXPECT_LT(sleeps.slept, std::chrono::seconds(13));
    // Lets the child close its database and finish, and confirms that it had held the lock all
    // through the run.
    holder->signal(SIGUSR1);
    EXPECT_TRUE(holder->waitForLineStartingWith("released"));
}

// The data files keep their locks while the program runs, driven on a real X server by keys from outside: file
// dialogs on the data folder and CSV exports and imports leave them in place, so another program that opens and
// closes the database cannot delete the log that committed rows live in, and a kill loses none of them. Tasks
// keep their script steps through the CSV files; a forecast report leaves no work file; the upgrade program leaves
// a folder alone that the program holds.

#include "QvProgram.h"
#include "QvX11Test.h"

#include "common/ConfigurationStore.h"
#include "common/SettingKeys.h"
#include "data/DataFolderLock.h"
#include "data/QvRecords.h"
#include "runtime/DriverFactory.h"
#include "runtime/FixedText.h"
#include "support/ReaderElsewhere.h"
#include "ui/ScriptedDialogs.h"
#include "upgrade/FolderSnapshot.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cctype>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

constexpr std::string_view StepsTask = "Four steps";
constexpr std::string_view FourSteps = "KEYS abc\r\nWAIT 2\r\nKEYS [Enter]\r\nKEYS done\r\n";

// The byte ranges of the file that read locks are held on, whoever holds them (the program's are open file
// description locks, listed without a process), as the system lists them: they keep another program that opens and
// closes the database from taking it whole and deleting the log. Write locks come and go with each write of the
// program's threads, and are left out.
std::set<std::string> readLocks(const fs::path& file) {
    std::set<std::string> ranges;
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0)
        return ranges;
    char inode[64];
    std::snprintf(inode, sizeof inode, "%02x:%02x:%lu", major(status.st_dev), minor(status.st_dev),
                  static_cast<unsigned long>(status.st_ino));
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
        // "1: OFDLCK ADVISORY  READ -1 08:01:5678 1073741826 1073742335"; a waiter's line has "->" after the number.
        std::istringstream fields(line);
        std::string number, kind, mode, type, holder, where, from, to;
        fields >> number >> kind >> mode >> type >> holder >> where >> from >> to;
        if (kind != "->" && type == "READ" && where == inode)
            ranges.insert(from + "-" + to);
    }
    return ranges;
}

// Another program on the data file: it opens it, reads it and closes it.
std::string readElsewhere(const fs::path& folder) {
    return testsupport::QueryElsewhere(folder / "QV97.TPS", "SELECT count(*) > 0 FROM sqlite_master");
}

// The steps of each task, by description.
std::map<std::string, int> stepsByTask(e2etest::QvDataFolder& folder) {
    std::map<std::string, int> steps;
    folder.withFiles([&](data::QvFileSet& files) {
        files.Access<data::SCHEDULE>().Open();
        files.Access<data::SCRIPTING>().Open();
        runtime::DataFile& tasks = files.File<data::SCHEDULE>();
        runtime::DataFile& scripting = files.File<data::SCRIPTING>();
        tasks.set(data::SCHEDULE::KeyID);
        std::vector<std::pair<std::int32_t, std::string>> found;
        while (tasks.next() == runtime::ErrorCode::NoError)
            found.emplace_back(files.record<data::SCHEDULE>().ID,
                               std::string(runtime::text(files.record<data::SCHEDULE>().Description)));
        for (const auto& [id, description] : found) {
            data::SCRIPTING& step = files.record<data::SCRIPTING>();
            step.ID = id;
            step.Sequence = 0;
            int count = 0;
            if (scripting.setFromBuffer(data::SCRIPTING::KeyID) == runtime::ErrorCode::NoError)
                while (scripting.next() == runtime::ErrorCode::NoError && step.ID == id)
                    ++count;
            steps[description + " #" + std::to_string(id)] = count;
        }
        files.Access<data::SCRIPTING>().Close();
        files.Access<data::SCHEDULE>().Close();
    });
    return steps;
}

// Names in the folder made only of digits before the extension: forecast work files.
std::vector<std::string> workFiles(const fs::path& folder) {
    std::vector<std::string> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        const std::string stem = name.substr(0, name.find('.'));
        if (!stem.empty() && std::all_of(stem.begin(), stem.end(), [](unsigned char c) { return std::isdigit(c); }))
            found.push_back(name);
    }
    return found;
}

class QvDataLocksX11Test : public e2etest::QvX11Test {
protected:
    void type(const std::string& text) { xdotool({"type", "--delay", "30", text}); }

    // Answers the file dialog of that title with the file.
    bool answerFileDialog(std::string_view title, const fs::path& file) {
        platform::WindowId dialog = 0;
        if (!watch->until([&] { return (dialog = shown(title)) != 0; }))
            return false;
        if (!keys(dialog, {"ctrl+a"}))
            return false;
        type(file.string());
        return keys(dialog, {"Return"}) && watch->until([&] { return shown(title) == 0; });
    }

    // File > Export > Schedule with every field, into the file named.
    void exportTasks(const fs::path& file) {
        ASSERT_TRUE(keys(frame, {"alt+f", "e", "s"}));
        platform::WindowId fields = 0;
        ASSERT_TRUE(watch->until([&] { return (fields = shown("Choose Fields for Export")) != 0; }));
        ASSERT_TRUE(keys(fields, {"alt+o"}));
        ASSERT_TRUE(answerFileDialog("Export File", file));
        ASSERT_TRUE(watch->until([&] { return shown("Choose Fields for Export") == 0; }, std::chrono::seconds(60)));
    }

    // File > Import > Schedule of the file, the columns assigned by their header names.
    void importTasks(const fs::path& file) {
        ASSERT_TRUE(keys(frame, {"alt+f", "i", "s"}));
        ASSERT_TRUE(answerFileDialog("Import File", file));
        platform::WindowId assign = 0;
        ASSERT_TRUE(watch->until([&] { return (assign = shown("Assign fields for Import")) != 0; }));
        ASSERT_TRUE(keys(assign, {"alt+o"}));
        ASSERT_TRUE(watch->until([&] { return shown("Assign fields for Import") == 0; }, std::chrono::seconds(60)));
    }

    // Output of the program, for a failed expectation.
    static std::string output(testsupport::ChildProcess& qv) {
        std::string text;
        for (const std::string& line : qv.lines())
            text += line + "\n";
        return text;
    }
};

TEST_F(QvDataLocksX11Test, DialogsAndCsvKeepTheLocksAndAKillLosesNoCommittedRow) {
    e2etest::QvDataFolder folder;
    folder.withFiles([](data::QvFileSet& files) {
        files.Access<data::SCHEDULE>().Open();
        e2etest::addScriptTask(files, e2etest::dailyTask(StepsTask, "None", 8640000), FourSteps);
        files.Access<data::SCHEDULE>().Close();
    });
    auto qv = startQv(folder);
    ASSERT_NE(frame, 0u);
    const fs::path db = folder / "QV97.TPS";
    ASSERT_TRUE(folder.waitFor([&] { return !readLocks(db).empty(); })) << output(*qv);
    const std::set<std::string> locksBefore = readLocks(db);

    // The save dialog opens on the data folder, where the data files are listed.
    const fs::path csv = folder / "tasks.csv";
    exportTasks(csv);
    ASSERT_TRUE(fs::exists(csv));
    EXPECT_EQ(readLocks(db), locksBefore) << "the export dropped locks of the data file";
    EXPECT_EQ(readElsewhere(folder.path()), "1\n");
    EXPECT_TRUE(fs::exists(folder / "QV97.TPS-wal")) << "another program deleted the live log";

    importTasks(csv);
    EXPECT_EQ(readLocks(db), locksBefore) << "the import dropped locks of the data file";
    EXPECT_EQ(readElsewhere(folder.path()), "1\n");

    // The imported rows are committed: a kill keeps every one of them.
    qv->signal(SIGKILL);
    ASSERT_TRUE(qv->waitForExit(std::chrono::seconds(30)).has_value());
    const std::map<std::string, int> steps = stepsByTask(folder);
    EXPECT_EQ(steps,
              (std::map<std::string, int>{{std::string(StepsTask) + " #1", 4}, {std::string(StepsTask) + " #2", 4}}))
        << testing::PrintToString(steps) << output(*qv);
    EXPECT_EQ(e2etest::integrity(folder.path()), "intact");

    // Into a fresh folder, the task comes with every step.
    e2etest::QvDataFolder fresh;
    auto second = startQv(fresh);
    importTasks(csv);
    second->signal(SIGTERM);
    EXPECT_EQ(second->waitForExit(std::chrono::seconds(30)), 0);
    EXPECT_EQ(stepsByTask(fresh), (std::map<std::string, int>{{std::string(StepsTask) + " #1", 4}})) << output(*second);
}

TEST_F(QvDataLocksX11Test, AForecastReportLeavesNoWorkFile) {
    e2etest::QvDataFolder folder;
    folder.withFiles([](data::QvFileSet& files) {
        files.Access<data::SCHEDULE>().Open();
        e2etest::addTask(files, e2etest::dailyTask("Daily", "Display Message", 8640000));
        files.Access<data::SCHEDULE>().Close();
    });
    {
        // The configuration is made as the program makes it at its first start.
        data::CONFIGURATION record{};
        const auto configuration = runtime::makeDataFile(data::CONFIGURATION::Declaration, &record);
        configuration->setName((folder / std::string(data::CONFIGURATION::Declaration.physicalName)).string());
        ASSERT_EQ(configuration->create(), runtime::ErrorCode::NoError);
        ui::ScriptedDialogs dialogs;
        engine::ConfigurationStore store(folder.path(), dialogs, folder.path(), folder / "win.ini");
        store.PutConfiguration(engine::setting::ReportIncludeFutureOccurances, "1");
    }
    auto qv = startQv(folder);
    ASSERT_NE(frame, 0u);
    // Reports > Schedule > Brief Schedule, for the month ahead with its future runs.
    ASSERT_TRUE(keys(frame, {"alt+r", "s", "b"}));
    platform::WindowId criteria = 0;
    ASSERT_TRUE(watch->until([&] { return (criteria = shown("Report Criteria")) != 0; })) << output(*qv);
    ASSERT_TRUE(keys(criteria, {"alt+s", "alt+o"}));
    platform::WindowId preview = 0;
    ASSERT_TRUE(watch->until([&] { return (preview = shown("Preview", true)) != 0; }, std::chrono::seconds(60)))
        << output(*qv);
    EXPECT_FALSE(workFiles(folder.path()).empty()) << "the forecast made no work file";
    // Escape answers Cancel: the forecast is not printed, and its work file goes all the same.
    ASSERT_TRUE(keys(preview, {"Escape"}));
    EXPECT_TRUE(folder.waitFor([&] { return workFiles(folder.path()).empty(); }, std::chrono::seconds(30)))
        << testing::PrintToString(workFiles(folder.path()));
    qv->signal(SIGTERM);
    EXPECT_EQ(qv->waitForExit(std::chrono::seconds(30)), 0);
    EXPECT_TRUE(workFiles(folder.path()).empty()) << testing::PrintToString(workFiles(folder.path()));
}

} // namespace

// The upgrade program started on a folder the program holds: it says so and changes nothing there.
TEST(QvUpgradeWhileRunningTest, TheUpgradeProgramLeavesAFolderInUseAlone) {
    e2etest::QvDataFolder folder;
    auto qv = folder.startQv();
    ASSERT_TRUE(qv->started());
    ASSERT_TRUE(folder.waitFor([&] { return e2etest::setting(folder.path(), "DEFHOL") == "Y"; }));
    testsupport::ChildProcess upgrade({VELMORA_BINARY_DIR "/src/qvupg", "PATH=" + folder.path().string()},
                                      {{"QT_QPA_PLATFORM", "offscreen"}}, true);
    const auto told = upgrade.waitForLine(
        [](const std::string& line) { return line.find("Velmora is running on the data folder") != std::string::npos; },
        std::chrono::seconds(30));
    upgrade.signal(SIGTERM);
    EXPECT_TRUE(upgrade.waitForExit(std::chrono::seconds(30)).has_value());
    ASSERT_TRUE(told.has_value()) << testing::PrintToString(upgrade.lines());
    EXPECT_NE(told->find(folder.path().string()), std::string::npos) << *told;
    qv->signal(SIGTERM);
    EXPECT_EQ(qv->waitForExit(std::chrono::seconds(30)), 0);
    EXPECT_EQ(e2etest::integrity(folder.path()), "intact");
}

// The folder held by another program (the upgrade program, or a run started before): the program says that
// Velmora runs there and opens, upgrades and creates nothing in it.
TEST(QvUpgradeWhileRunningTest, TheProgramLeavesAFolderHeldByAnotherAlone) {
    e2etest::QvDataFolder folder;
    data::DataFolderLock held;
    ASSERT_TRUE(held.take(folder.path()));
    const auto before = upgradetest::folderSnapshot(folder.path());
    auto qv = folder.startQv();
    ASSERT_TRUE(qv->started());
    const auto told = qv->waitForLine(
        [](const std::string& line) {
            return line.find("Velmora already runs on the data folder") != std::string::npos;
        },
        std::chrono::seconds(30));
    qv->signal(SIGTERM);
    EXPECT_EQ(qv->waitForExit(std::chrono::seconds(30)), 1);
    ASSERT_TRUE(told.has_value()) << testing::PrintToString(qv->lines());
    EXPECT_EQ(upgradetest::folderSnapshot(folder.path()), before);
}

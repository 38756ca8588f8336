/*
 * Prepares a data folder for a test, starts the program on it and reads back what it leaves there.
 * The QvDataFolder constructor lays out the folder; inside withFiles a test opens the task table
 * and adds rows through addTask or addScriptTask; startQv then launches the program, and waitFor
 * repeats a condition until it holds or time runs out. Results come from the event log by way of
 * logLines, which logLabels and logged build on, or from the tables by way of taskRows. Test and
 * program are separate processes that meet in the folder.
 */
#include "QvProgram.h"

#include "common/ConfigurationStore.h"
#include "data/QvRecords.h"
#include "desktop/FolderChangeNotification.h"
#include "runtime/DriverFactory.h"
#include "runtime/ErrorClass.h"
#include "runtime/FixedText.h"
#include "runtime/SystemClock.h"
#include "runtime/Time.h"
#include "runtime/UpgradeLayer.h"
#include "scripts/ScriptTextReader.h"
#include "support/CurrentFolder.h"
#include "support/DailyTask.h"
#include "support/Deadline.h"
#include "ui/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace e2etest {

// A log that does not exist yet reads as no lines, so a test may poll this before the program has
// written anything.
std::vector<LogLine> logLines(const std::filesystem::path& folder) {
    std::vector<LogLine> lines;
    std::ifstream file(folder / "QV98Evnt.LOG");
    for (std::string line; std::getline(file, line);) {
        // Fixed columns: the label fills 32 characters from offset 22 and the text starts at 54. A
        // line of 22 characters or fewer has no label and is skipped; one of 40 gives a label and
        // an empty text.
        if (line.size() <= 22)
            continue;
        lines.push_back({std::string(runtime::clip(line.substr(22, 32))),
                         line.size() > 54 ? std::string(runtime::clip(line.substr(54))) : std::string()});
    }
    return lines;
}

std::vector<std::string> logLabels(const std::filesystem::path& folder) {
    std::vector<std::string> labels;
    for (const LogLine& line : logLines(folder))
        labels.push_back(line.label);
    return labels;
}

std::string integrity(const std::filesystem::path& folder) {
    runtime::UpgradeLayer upgrade(folder);
    data::CONFIGURATION record{};
    const auto file = runtime::makeDataFile(data::CONFIGURATION::Declaration, &record);
    // The part after the container's file name picks the table inside it, so it is appended as
    // text and not joined as a path.
    file->setName((folder / "QV97.TPS").string() + "\\!CF");
    const runtime::FileErrorState checked = upgrade.Check(*file);
    return checked.code == runtime::ErrorCode::NoError ? "intact" : checked.description();
}

// Each call builds a new store, so no value is carried over from an earlier call.
std::string setting(const std::filesystem::path& folder, std::string_view name) {
    ui::ScriptedDialogs dialogs;
    engine::ConfigurationStore store(folder, dialogs, folder, folder / "win.ini");
    return store.GetConfiguration(name);
}

void putSetting(QvDataFolder& folder, std::string_view name, std::string_view value) {
    data::CONFIGURATION record{};
    auto file = runtime::makeDataFile(data::CONFIGURATION::Declaration, &record);
    file->setName((folder / std::string(data::CONFIGURATION::Declaration.physicalName)).string());
    // The table must exist before the store writes to it: it is created when it cannot be opened,
    // and this handle is closed before the store is made.
    if (file->open() != runtime::ErrorCode::NoError) {
        EXPECT_EQ(file->create(), runtime::ErrorCode::NoError);
    }
    file->close();
    ui::ScriptedDialogs dialogs;
    engine::ConfigurationStore store(folder.path(), dialogs, folder.path(), folder / "win.ini");
    store.PutConfiguration(name, value);
}

data::SCHEDULE dailyTask(std::string_view description, std::string_view type, std::int32_t dueIn) {
    data::SCHEDULE task{};
    data::clearRecord(task);
    const runtime::Moment now = runtime::SystemClock::instance().now();
    // The sum can leave the day: 3000 hundredths added at 8639000 (23:59:50) gives 8642000, past
    // the 8640000 of a whole day, and the default of -100 can fall below zero just after midnight.
    const runtime::Moment due = runtime::normalized({now.date, now.time + dueIn});
    testsupport::setDailyTask(task, description, type, due);
    return task;
}

data::SCHEDULE markingTask(const std::string& name, const std::filesystem::path& program,
                           const std::filesystem::path& mark, std::int32_t dueIn) {
    data::SCHEDULE task = dailyTask(name, "Run Program", dueIn);
    // Both paths are quoted so that they may hold spaces; the name is not, so it should be a
    // single word to arrive as the first argument.
    runtime::setText(task.Command, "\"" + program.string() + "\" " + name + " \"" + mark.string() + "\"");
    return task;
}

std::vector<std::string> linesOf(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::int32_t laterToday(std::int32_t atMost) {
    const std::int32_t beforeMidnight = runtime::kDay - runtime::kSecond - runtime::SystemClock::instance().now().time;
    // Stops a second short of midnight. At 8639000 there are 8640000 - 100 - 8639000 = 900 left,
    // so a request for 6000 gives 900. Within the last second the difference is zero or negative,
    // and 1 is answered instead.
    return std::max(1, std::min(atMost, beforeMidnight));
}

std::optional<std::int32_t> tryAddTask(data::QvFileSet& files, const data::SCHEDULE& task, std::string_view message) {
    // The buffer is cleared first, so nothing of the previous row stays behind; the record and
    // memo are filled after that.
    files.File<data::SCHEDULE>().clear();
    files.record<data::SCHEDULE>() = task;
    files.File<data::SCHEDULE>().setMemo(0, std::string(message));
    if (files.Access<data::SCHEDULE>().TryInsert() != runtime::Level::Benign)
        return std::nullopt;
    // The ID is read from the file's buffer, since the caller's task is const and keeps its own.
    return files.record<data::SCHEDULE>().ID;
}

std::int32_t addTask(data::QvFileSet& files, const data::SCHEDULE& task, std::string_view message) {
    const std::optional<std::int32_t> id = tryAddTask(files, task, message);
    // The expectation does not stop the test: after a failed insert the caller goes on with ID 0.
    EXPECT_TRUE(id) << "the task row was not added";
    return id.value_or(0);
}

std::int32_t addScriptTask(data::QvFileSet& files, const data::SCHEDULE& task, std::string_view script) {
    const std::int32_t id = addTask(files, task);
    files.Access<data::SCRIPTING>().Open();
    data::LONG sequence = 0;
    for (scripts::ScriptTextStep& read : scripts::ReadScriptText(script, id)) {
        data::SCRIPTING& step = files.record<data::SCRIPTING>();
        // This assignment overwrites the whole buffer, so the task's ID and the sequence number,
        // counted from 1, have to be set after it.
        step = read.step;
        step.ID = id;
        step.Sequence = ++sequence;
        EXPECT_EQ(files.File<data::SCRIPTING>().add(), runtime::ErrorCode::NoError);
    }
    files.Access<data::SCRIPTING>().Close();
    return id;
}

std::vector<data::SCHEDULE> taskRows(QvDataFolder& folder) {
    std::vector<data::SCHEDULE> rows;
    folder.withFiles([&](data::QvFileSet& files) {
        files.Access<data::SCHEDULE>().Open();
        runtime::DataFile& file = files.File<data::SCHEDULE>();
        // Puts the reading position at the start of ID order. Each next() refills the same buffer,
        // so the rows are copied out.
        file.set(data::SCHEDULE::KeyID);
        while (file.next() == runtime::ErrorCode::NoError)
            rows.push_back(files.record<data::SCHEDULE>());
        files.Access<data::SCHEDULE>().Close();
    });
    return rows;
}

bool logged(const std::filesystem::path& folder, std::string_view label, std::string_view text) {
    const auto lines = logLines(folder);
    return std::any_of(lines.begin(), lines.end(), [&](const LogLine& line) {
        // The label must match exactly, the text just be contained; an empty text is found in
        // every string, so the label alone then decides.
        return line.label == label && line.text.find(text) != std::string::npos;
    });
}

// folder_ is computed from dir_, which therefore has to stay declared before it in the class.
QvDataFolder::QvDataFolder(const std::string& iniSettings, const std::string& subfolder)
    : folder_(subfolder.empty() ? dir_.path() : dir_ / subfolder) {
    std::filesystem::create_directories(folder_);
    // The markers of a folder already chosen and upgraded: the first start asks nothing.
    for (std::string_view marker : {"QV97.TPS", "UPG.TPS"})
        std::ofstream(folder_ / std::string(marker));
    // The schedule list stays closed at start unless a test asks for it (stored as 1 - the value).
    std::ofstream(folder_ / "qv98.INI") << "[Settings]\nStartUpSchedule=1\n" << iniSettings;
}

void QvDataFolder::withFiles(const std::function<void(data::QvFileSet&)>& use) {
    testsupport::CurrentFolder here(folder_);
    runtime::ErrorClass errors;
    data::QvGlobals globals;
    data::QvFileSet files(errors, runtime::SystemClock::instance(), globals);
    // Init and Kill bracket the use; the callback opens and closes the tables it needs itself.
    files.Init();
    use(files);
    files.Kill();
}

std::unique_ptr<testsupport::ChildProcess> QvDataFolder::startQv(const std::string& display,
                                                                 const std::string& platform) const {
    return std::make_unique<testsupport::ChildProcess>(
        std::vector<std::string>{VELMORA_BINARY_DIR "/src/qv", "PATH=" + folder_.string()},
        std::vector<std::pair<std::string, std::string>>{{"QT_QPA_PLATFORM", platform},
                                                         {"DISPLAY", display},
                                                         {"XDG_CONFIG_HOME", (folder_ / "config").string()},
                                                         {"XDG_DATA_HOME", (folder_ / "share").string()}},
        true);
}

bool QvDataFolder::waitFor(const std::function<bool()>& done, std::chrono::seconds timeout) const {
    desktop::FolderChangeNotification written;
    // The watch is opened before done() is first asked, so it already covers writes made from then
    // on.
    written.Open(folder_);
    const auto deadline = testsupport::deadlineIn(timeout);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        // The answer is ignored: done() is asked again whether a write or the 500 limit ended the
        // wait, so a condition that no file write announces is noticed too.
        written.Signalled(500);
    }
    return true;
}

} // namespace e2etest

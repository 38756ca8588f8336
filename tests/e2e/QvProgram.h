#pragma once
// The program as the desktop runs it, on a data folder of its own made for the test: the folder's data files are
// filled first through the same file classes the program uses, then qv is started on it with the offscreen
// platform and no X display, and the test waits on what the program writes into the folder.

#include "data/QvFileSet.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace e2etest {

// One line of the event log: its label and its text.
struct LogLine {
    std::string label;
    std::string text;
};

std::vector<LogLine> logLines(const std::filesystem::path& folder);
std::vector<std::string> logLabels(const std::filesystem::path& folder);
// What the integrity check says of the container that holds the data files: "intact" or the error.
std::string integrity(const std::filesystem::path& folder);
// A setting the program stored in the folder's configuration.
std::string setting(const std::filesystem::path& folder, std::string_view name);

class QvDataFolder;

// A task of the type given, due a second ago (or the hundredths given from now) and then every day.
data::SCHEDULE dailyTask(std::string_view description, std::string_view type, std::int32_t dueIn = -100);
// A "Run Program" task that appends its name to the mark file when it runs (program: one that appends its first
// argument as a line to the file its second names), due a second ago or the hundredths given from now.
data::SCHEDULE markingTask(const std::string& name, const std::filesystem::path& program,
                           const std::filesystem::path& mark, std::int32_t dueIn = -100);
// The lines of a file, one per run of the program that appends to it.
std::vector<std::string> linesOf(const std::filesystem::path& file);
// Hundredths from now to a moment later today, for a task the lists show among today's: at most the time given, and
// before midnight when that is sooner.
std::int32_t laterToday(std::int32_t atMost);
// Adds the task as a new row of the open SCHEDULE file; answers its ID, or nothing when the row was not added.
std::optional<std::int32_t> tryAddTask(data::QvFileSet& files, const data::SCHEDULE& task,
                                       std::string_view message = {});
// The same, as a test expectation.
std::int32_t addTask(data::QvFileSet& files, const data::SCHEDULE& task, std::string_view message = {});
// Adds the task (SCHEDULE open) and the steps of a script in its text form; answers the task's ID.
std::int32_t addScriptTask(data::QvFileSet& files, const data::SCHEDULE& task, std::string_view script);
// Stores a setting (a row of CONFIGURATION) as the program stores one.
void putSetting(QvDataFolder& folder, std::string_view name, std::string_view value);
// Every task row, in ID order.
std::vector<data::SCHEDULE> taskRows(QvDataFolder& folder);
// Whether the event log has a line with that label whose text holds text.
bool logged(const std::filesystem::path& folder, std::string_view label, std::string_view text = {});

class QvDataFolder {
public:
    // iniSettings: more lines of the [Settings] section of the program INI file; subfolder: the data folder is that
    // folder of a fresh temporary one (a long path), or the temporary folder itself.
    explicit QvDataFolder(const std::string& iniSettings = {}, const std::string& subfolder = {});

    const std::filesystem::path& path() const { return folder_; }
    std::filesystem::path operator/(const std::string& name) const { return folder_ / name; }

    // Runs use over the folder's data files, opened as a thread of the program opens them, and closes them again.
    void withFiles(const std::function<void(data::QvFileSet&)>& use);

    // Starts qv on the folder, on the X display given (none: no X session at all), its windows drawn offscreen or,
    // with platform "xcb", on that display.
    std::unique_ptr<testsupport::ChildProcess> startQv(const std::string& display = {},
                                                       const std::string& platform = "offscreen") const;

    // Waits until done() holds, looking again whenever a file of the folder is written; false at the deadline (the
    // timeout stretched on a busy machine).
    bool waitFor(const std::function<bool()>& done, std::chrono::seconds timeout = std::chrono::seconds(60)) const;

private:
    testsupport::TempDir dir_;
    std::filesystem::path folder_;
};

} // namespace e2etest

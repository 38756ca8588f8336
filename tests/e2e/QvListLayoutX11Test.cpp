// The schedule list's layout as a person leaves it, drawn on a real X server and driven by keys from outside: a
// column moved through the list's pop-up menu (Alt+M) is there again after the program is restarted, the file it
// is kept in is only ever replaced whole, and Alt+F12 puts the declared layout back.

#include "QvProgram.h"
#include "QvX11Test.h"

#include "data/QvRecords.h"
#include "runtime/IniFile.h"
#include "runtime/Time.h"
#include "support/FakePrograms.h"

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <map>

namespace {

constexpr std::string_view ScheduleListTitle = "Scheduled Tasks";
constexpr char Section[] = "BrowseSchedule";
constexpr char FormatKey[] = "XploreFormatString-?List1";
constexpr char DeclaredKey[] = "XploreOrigFormatString-?List";

// What happened to one file of a folder: whole replacements (a rename onto it) and writes into it in place.
class FileChanges {
public:
    FileChanges(const std::filesystem::path& folder, std::string name) : name_(std::move(name)) {
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ >= 0)
            inotify_add_watch(fd_, folder.c_str(), IN_MOVED_TO | IN_MODIFY);
    }
    ~FileChanges() {
        if (fd_ >= 0)
            close(fd_);
    }
    FileChanges(const FileChanges&) = delete;
    FileChanges& operator=(const FileChanges&) = delete;

    bool watching() const { return fd_ >= 0; }
    // Reads what is pending.
    void read() {
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;)
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && name_ == event->name) {
                    replaced += (event->mask & IN_MOVED_TO) ? 1 : 0;
                    writtenInPlace += (event->mask & IN_MODIFY) ? 1 : 0;
                }
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
    }

    int replaced = 0;
    int writtenInPlace = 0;

private:
    int fd_ = -1;
    std::string name_;
};

class QvListLayoutX11Test : public e2etest::QvX11Test {
protected:
    // Starts qv on the folder and waits for the schedule list it opens at start, after the splash has gone.
    platform::WindowId startWithList(e2etest::QvDataFolder& folder) {
        qv = startQv(folder);
        platform::WindowId list = 0;
        watch->until([&] { return (list = shown(ScheduleListTitle, true)) != 0; });
        return list;
    }
    // Ends the program as the desktop does at logout; false when it does not end cleanly.
    bool stop() {
        qv->signal(SIGTERM);
        const bool clean = qv->waitForExit(std::chrono::seconds(30)) == 0;
        qv.reset();
        return clean;
    }
    static std::map<std::string, std::string> layout(const e2etest::QvDataFolder& folder) {
        const runtime::IniFile ini(folder / "POSITION.INI");
        std::map<std::string, std::string> keys;
        for (const std::string& key : ini.keys(Section))
            if (key.starts_with("Xplore"))
                keys[key] = ini.get(Section, key);
        return keys;
    }

    std::unique_ptr<testsupport::ChildProcess> qv;
};

TEST_F(QvListLayoutX11Test, AColumnMovedInTheListIsThereAfterARestartAndAltF12PutsTheDeclaredLayoutBack) {
    e2etest::QvDataFolder folder;
    std::ofstream(folder / "qv98.INI") << "[Settings]\nLogEvents=1\n";
    // A task to show, so the list has a current row and column for its menu.
    folder.withFiles([](data::QvFileSet& files) {
        files.Access<data::SCHEDULE>().Open();
        // Due later today, for the list opens on today's tasks: within the hour, or before midnight when that is
        // sooner.
        e2etest::addTask(files,
                         e2etest::dailyTask("Look at the list", "Run Program", e2etest::laterToday(runtime::kHour)));
        files.Access<data::SCHEDULE>().Close();
    });

    // First run: the list's pop-up menu below the current column, &List, &Xplore, "Move Right".
    platform::WindowId list = startWithList(folder);
    ASSERT_NE(list, 0u) << "no schedule list";
    ASSERT_TRUE(keys(list, {"alt+m", "l", "x", "Down", "Return"}, 200));
    ASSERT_TRUE(stop());
    const std::map<std::string, std::string> moved = layout(folder);
    ASSERT_EQ(moved.size(), 15u) << testsupport::readFile(folder / "POSITION.INI");
    ASSERT_TRUE(moved.contains(FormatKey) && moved.contains(DeclaredKey));
    // The current column is the first (the task's status): it changed places with the second.
    const std::string& declared = moved.at(DeclaredKey);
    const std::size_t second = declared.find('#', declared.find('#') + 1) + 1;
    const std::size_t third = declared.find('#', declared.find('#', second) + 1) + 1;
    EXPECT_EQ(moved.at(FormatKey),
              declared.substr(second, third - second) + declared.substr(0, second) + declared.substr(third));

    // Second run: the layout is read back and written again as it was, the file replaced whole each time.
    list = startWithList(folder);
    ASSERT_NE(list, 0u) << "no schedule list";
    // The windows placed as they come up are stored then: the program has taken those moves before the watch.
    ASSERT_TRUE(watch->caughtUp(list) && watch->caughtUp(frame));
    FileChanges changes(folder.path(), "POSITION.INI");
    ASSERT_TRUE(changes.watching());
    ASSERT_TRUE(stop());
    changes.read();
    EXPECT_EQ(layout(folder), moved);
    EXPECT_EQ(changes.writtenInPlace, 0);
    // One replacement for the list's fifteen keys, not one per key; the windows' places were stored as they showed
    // and are not written again unchanged.
    EXPECT_EQ(changes.replaced, 1);

    // Third run: Alt+F12 in the list, "Reset to Default".
    list = startWithList(folder);
    ASSERT_NE(list, 0u) << "no schedule list";
    ASSERT_TRUE(keys(list, {"alt+F12"}, 200));
    ASSERT_TRUE(stop());
    const std::map<std::string, std::string> reset = layout(folder);
    ASSERT_TRUE(reset.contains(FormatKey)) << testsupport::readFile(folder / "POSITION.INI");
    EXPECT_EQ(reset.at(FormatKey), reset.at(DeclaredKey));
    EXPECT_EQ(reset.at(DeclaredKey), moved.at(DeclaredKey));
}

} // namespace

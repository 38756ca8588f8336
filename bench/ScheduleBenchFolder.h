#pragma once
// A data folder whose SCHEDULE file holds a thousand or a million rows, mostly history (as a task that runs every
// few minutes leaves it) before today and the tasks to come from today on (a hundredth of the rows, or as many as
// asked, so that a day of them looks the same at every size); made once per size and kept for the run.
// The windows run without a display.

#include "data/QvFileSet.h"
#include "data/ThreadFiles.h"
#include "runtime/ErrorClass.h"
#include "runtime/FixedClock.h"
#include "runtime/FixedText.h"
#include "runtime/KeysBuiltAfter.h"
#include "runtime/LargerPageCache.h"
#include "runtime/Transaction.h"

#include <QByteArray>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace benchschedule {

inline constexpr std::int32_t Today = 72768;
inline constexpr std::int32_t Hour = 360000;
inline constexpr int TasksPerDay = 40;

inline const bool offscreen = [] { return qputenv("QT_QPA_PLATFORM", "offscreen"); }();

// A data folder with its files, filled once per size and kept for the run.
class ScheduleFolder {
public:
    explicit ScheduleFolder(int rows, int current)
        : folder_(std::filesystem::temp_directory_path() /
                  ("velmora-bench-schedule-" + std::to_string(getpid()) + "-" + std::to_string(rows))) {
        std::filesystem::create_directories(folder_);
        std::filesystem::current_path(folder_);
        files_.Init();
        auto& access = files_.Access<data::SCHEDULE>();
        access.Open();
        runtime::DataFile& file = files_.File<data::SCHEDULE>();
        fill(file, rows, current);
        access.Close();
        // The categories the tasks are in, for the lists that offer them.
        auto& categories = files_.Access<data::CATEGORIES>();
        categories.Open();
        for (const char* category : {"General", "Work"}) {
            runtime::setText(files_.record<data::CATEGORIES>().Category, category);
            categories.TryInsert();
        }
        categories.Close();
    }

    ~ScheduleFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    const std::filesystem::path& path() const { return folder_; }
    data::QvFileSet& files() { return files_; }

private:
    // One transaction, its keys built once from all rows at the end: a million rows in seconds.
    void fill(runtime::DataFile& file, int rows, int current) {
        runtime::Transaction transaction;
        transaction.begin({&file}, 0);
        const runtime::LargerPageCache cache({&file});
        runtime::KeysBuiltAfter keys;
        if (rows >= runtime::KeysBuiltAfter::MinimumRows)
            keys.drop({&file});
        data::SCHEDULE& sch = files_.record<data::SCHEDULE>();
        // History rows up to yesterday, then the tasks to come from today on.
        for (int i = 0; i < rows; ++i) {
            sch = {};
            sch.ID = i + 1;
            const bool history = i < rows - current;
            sch.Date = history ? Today - 1 - (rows - current - 1 - i) / TasksPerDay : Today + (i % 30);
            sch.Time = (i % TasksPerDay) * (Hour / 4) + 1;
            runtime::setText(sch.TaskType, i % 3 ? "Run Program" : "Display Message");
            runtime::setText(sch.Category, i % 2 ? "General" : "Work");
            runtime::setText(sch.Description, "Task " + std::to_string(i % 500));
            runtime::setText(sch.ScheduleType, "Custom");
            sch.Every = 15;
            runtime::setText(sch.EveryType, "minute(s)");
            sch.Completed = sch.Disabled = history ? 1 : 0;
            file.add();
        }
        runtime::FileErrorState built;
        if (!keys.build(built) || transaction.commit() != runtime::ErrorCode::NoError)
            std::abort(); // a bench without its rows would measure nothing
    }

    std::filesystem::path folder_;
    runtime::ErrorClass errors_;
    runtime::FixedClock clock_{Today, 10 * Hour};

public:
    std::unique_ptr<data::QvGlobals> globals = std::make_unique<data::QvGlobals>();

private:
    data::QvFileSet files_{errors_, clock_, *globals};

public:
    data::ThreadFileSource source{files_, [this] {
                                      auto own = std::make_unique<data::QvFileSet>(errors_, clock_, *globals);
                                      own->Init();
                                      return own;
                                  }};
};

inline ScheduleFolder& folderOf(int rows, int current = -1) {
    static std::map<int, std::unique_ptr<ScheduleFolder>> made;
    auto& folder = made[rows];
    if (!folder)
        folder = std::make_unique<ScheduleFolder>(rows, current < 0 ? rows / 100 : current);
    std::filesystem::current_path(folder->path());
    return *folder;
}

} // namespace benchschedule

#pragma once
// The forecast work file: a copy of every task whose next run lies in the report's date range, once for each of
// its runs in the range, as the task's repeat rule steps them (NextOccurrence). Each row is the whole task with
// the run's date and time; its ID counts the rows from 1 in the order they were added. The work file lives for one
// report run, under a name of its own in the data folder, and is removed afterwards.
//
// A history row (a completed copy of a past run) is copied as it stands but never stepped: it will not run again.
// Stepping also stops at a task's expiry (the rule then marks the task completed), when the rule leaves the
// calendar or cannot move forward, and past the end of the range. The tasks file is only read.

#include "common/MessageSink.h"
#include "data/QvFileSet.h"
#include "runtime/View.h"

#include <cstdint>
#include <memory>
#include <string>

namespace reports {

inline constexpr std::string_view CreateWorkfileProcedure = "CreateWorkfile";
inline constexpr std::string_view EmptyWorkfileProcedure = "EmptyWorkfile";
inline constexpr std::string_view WorkfileProgressTitle = "Processing Records";
inline constexpr std::string_view CreatingWorkfileText = "Creating future occurance information";
inline constexpr std::string_view RemovingWorkfileText = "Removing old work file...";
inline constexpr std::string_view OnceSchedule = "Once";

class ScheduleWorkfile {
public:
    // The forecast of the range from..to (inclusive dates) over the thread's files.
    ScheduleWorkfile(data::QvFileSet& files, std::int32_t from, std::int32_t to);
    ~ScheduleWorkfile();
    ScheduleWorkfile(const ScheduleWorkfile&) = delete;
    ScheduleWorkfile& operator=(const ScheduleWorkfile&) = delete;

    // Names a fresh work file after the time of day (GLO:ScheduleWorkFilename), opens it empty and the tasks file
    // with it, and starts before the first task of the range. False when a file cannot be opened.
    bool Open();
    // Takes up to `tasks` more tasks of the range; false once every task is taken (or a read failed).
    bool Step(int tasks);
    // How far through the range the tasks taken so far are, 0..100.
    int Percent() const { return percent_; }
    // The rows written so far.
    std::int64_t Rows() const { return rows_; }
    // Commits the rows; the work file stays open for the report.
    void Finish();
    // Closes the work file and removes it from the disk.
    void Remove();

    runtime::SqliteFile& File() const;

private:
    bool add(const data::SCHEDULE& task, const std::string& message);
    void forecast(data::SCHEDULE task, const std::string& message);

    data::QvFileSet& files_;
    std::int32_t from_;
    std::int32_t to_;
    std::unique_ptr<runtime::View> view_;
    bool openedTasks_ = false;
    bool opened_ = false;
    bool done_ = false;
    int percent_ = 0;
    std::int64_t rows_ = 0;
};

// A rule that cannot be stepped says so once for the whole forecast, not once for each run.
class QuietMessages final : public engine::MessageSink {
public:
    void show(std::string_view, std::string_view) override {}
};

} // namespace reports

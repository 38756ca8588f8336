/*
 * Writes a work file with one row for each run of each task from the first date to the last. Open
 * creates the file and places a view on the tasks, Step is then called until it answers false, and
 * Finish flushes the rows and lets go of the task file while the work file stays open for reading.
 * Remove closes and deletes the work file; the destructor does not, so the owner must call it.
 */
#include "reports/ScheduleWorkfile.h"

#include "runtime/FixedText.h"
#include "schedule/NextOccurrence.h"

#include <cstring>
#include <filesystem>

namespace reports {

namespace {

// Hundredths of a second later: the next run is looked for after the run just written.
constexpr std::int32_t OneTick = 1;

} // namespace

ScheduleWorkfile::ScheduleWorkfile(data::QvFileSet& files, std::int32_t from, std::int32_t to)
    : files_(files), from_(from), to_(to) {}

ScheduleWorkfile::~ScheduleWorkfile() {
    // The view reads from the task file, so it goes before the file is closed.
    view_.reset();
    if (openedTasks_)
        files_.Access<data::SCHEDULE>().Close();
}

runtime::SqliteFile& ScheduleWorkfile::File() const {
    return static_cast<runtime::SqliteFile&>(files_.File<data::SCHEDULEWORKFILE>());
}

bool ScheduleWorkfile::Open() {
    // The time of day names the file, as two runs a moment apart must not share one; a name in use is passed by.
    std::int64_t stamp = files_.clock().now().time;
    // The name has no folder, so the check looks in the current directory. If 4320001 exists,
    // 4320002 is tried next.
    while (std::filesystem::exists(std::to_string(stamp)))
        ++stamp;
    runtime::setText(files_.globals().GLO.ScheduleWorkFilename, std::to_string(stamp));

    auto& work = files_.Access<data::SCHEDULEWORKFILE>();
    if (work.Open() != 0)
        return false;
    opened_ = true;
    if (File().empty() != runtime::ErrorCode::NoError)
        return false;
    if (files_.Access<data::SCHEDULE>().Open() != 0)
        return false;
    openedTasks_ = true;
    File().stream();

    auto& tasks = static_cast<runtime::SqliteFile&>(files_.File<data::SCHEDULE>());
    tasks.send("QUICKSCAN=on");
    view_ = std::make_unique<runtime::View>(tasks);
    view_->SetOrder(data::SCHEDULE::KeyDate);
    data::SCHEDULE& sch = files_.record<data::SCHEDULE>();
    // The buffer gives the view its starting place in date order: the first date at time 0, so
    // earlier tasks are passed by.
    sch.Date = from_;
    sch.Time = 0;
    view_->ResetFromBuffer();
    return true;
}

bool ScheduleWorkfile::Step(int tasks) {
    if (done_ || !view_)
        return false;
    data::SCHEDULE& sch = files_.record<data::SCHEDULE>();
    for (int n = 0; n < tasks; ++n) {
        // The view is in date order, so the first task past to_ means no later one can be in
        // range. A read error ends the forecast in the same way.
        if (view_->Next() != runtime::ErrorCode::NoError || sch.Date > to_) {
            done_ = true;
            percent_ = 100;
            return false;
        }
        if (sch.Date < from_)
            continue;
        forecast(sch, files_.File<data::SCHEDULE>().memo(0));
        // Both end dates count. From 100 to 109 is 10 days, so a task on 105 gives 500 / 10 = 50
        // and one on 109 gives 90; 100 is set only at the end.
        const std::int64_t span = std::int64_t(to_) - from_ + 1;
        percent_ =
            int(std::min<std::int64_t>(100, (std::int64_t(sch.Date) - from_) * 100 / std::max<std::int64_t>(1, span)));
    }
    return true;
}

// Takes the task by value, because the loop moves its date and time forward and the view's own
// record must stay as read. For a daily task on 107 with to_ at 109 it writes 107, 108 and 109,
// then stops at 110.
void ScheduleWorkfile::forecast(data::SCHEDULE task, const std::string& message) {
    add(task, message);
    if (runtime::compareNoCase(runtime::text(task.ScheduleType), OnceSchedule) == 0 || task.Completed)
        return;
    QuietMessages quiet;
    for (;;) {
        const std::int32_t lastDate = task.Date;
        const std::int32_t lastTime = task.Time;
        if (engine::NextOccurrence(task, task.Date, task.Time + OneTick, quiet) != engine::OccurrenceStatus::Ok)
            return;
        // Past its expiry the rule marks the task completed: it does not run then.
        if (task.Completed || task.Date > to_ || (task.Date == lastDate && task.Time == lastTime))
            return;
        add(task, message);
    }
}

bool ScheduleWorkfile::add(const data::SCHEDULE& task, const std::string& message) {
    data::SCHEDULEWORKFILE& row = files_.record<data::SCHEDULEWORKFILE>();
    static_assert(sizeof row == sizeof task);
    // The bytes are copied across as they are, so both records must have the same fields in the
    // same order; the assertion compares only their sizes.
    std::memcpy(static_cast<void*>(&row), &task, sizeof task);
    // A running number replaces the task's own ID, which would repeat for a task with several
    // runs.
    row.ID = std::int32_t(++rows_);
    File().setMemo(0, message);
    return File().add() == runtime::ErrorCode::NoError;
}

// Can be called more than once, as Remove does after an earlier Finish: openedTasks_ keeps the
// task file from being closed twice.
void ScheduleWorkfile::Finish() {
    if (opened_)
        File().flush();
    if (openedTasks_) {
        files_.File<data::SCHEDULE>().send("QUICKSCAN=off");
        view_.reset();
        files_.Access<data::SCHEDULE>().Close();
        openedTasks_ = false;
    }
}

void ScheduleWorkfile::Remove() {
    Finish();
    if (!opened_)
        return;
    auto& work = files_.Access<data::SCHEDULEWORKFILE>();
    work.Close();
    work.RemoveFile();
    opened_ = false;
}

} // namespace reports

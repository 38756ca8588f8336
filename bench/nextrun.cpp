// Next-run computation: each rule kind catching up ten years, and rescheduling a hundred thousand tasks in memory
// (back before a moment, then forward past it, as the reschedule of all tasks does).

#include "common/MessageSink.h"
#include "data/QvRecords.h"
#include "runtime/Date.h"
#include "runtime/FixedText.h"
#include "runtime/Time.h"
#include "schedule/NextOccurrence.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string_view>
#include <vector>

namespace {

// Swallows whatever the schedule engine reports, so no output is mixed into the timings.
class QuietSink : public engine::MessageSink {
public:
    void show(std::string_view, std::string_view) override {}
};

const std::int32_t kFromDate = runtime::makeDate(3, 3, 2035);
const std::int32_t kFromTime = runtime::makeTime(12, 0);
const std::int32_t kTenYearsBack = runtime::makeDate(3, 3, 2025);

// Clears the whole record first, so fields a rule does not set hold no leftover values. The time,
// 10:00, is before kFromTime, so a row dated kFromDate is already two hours behind the moment.
data::SCHEDULE row(std::string_view type, std::int32_t date) {
    data::SCHEDULE sch;
    data::clearRecord(sch);
    runtime::setText(sch.ScheduleType, type);
    sch.Date = date;
    sch.Time = runtime::makeTime(10, 0);
    return sch;
}

// An interval of one unit is the shortest step of its kind, so catching up spans the most repeats:
// about 3,650 for "day(s)" over ten years.
data::SCHEDULE interval(std::string_view unit, std::int32_t date) {
    data::SCHEDULE sch = row("Custom", date);
    sch.Every = 1;
    runtime::setText(sch.EveryType, unit);
    return sch;
}

// The rule kinds by number, each on a row at the given date.
data::SCHEDULE ruleKind(int kind, std::int32_t date) {
    data::SCHEDULE sch;
    switch (kind) {
    case 0:
        // Shifts the date 31 days back: given kTenYearsBack, 3 March 2025, the row starts on 31
        // January, a day that shorter months lack.
        return row("Monthly", runtime::makeDate(1, 31, 2025) - kTenYearsBack + date);
    case 1:
        sch = row("Monthly", date);
        runtime::setText(sch.MonthRepeat, "Twice - 1st, 15th");
        return sch;
    case 2:
        sch = row("Monthly", date);
        runtime::setText(sch.MonthRepeat, "Twice - 15th, Last");
        sch.Offset = 2;
        return sch;
    case 3:
        return row("Yearly", date);
    case 4:
        sch = row("Day of Week", date);
        sch.Monday = sch.Thursday = 1;
        return sch;
    case 5:
        sch = row("Day of Month", date);
        sch.LastDayofMonth = 1;
        return sch;
    case 6:
        sch = row("Day of Month", date);
        sch.Friday = 1;
        sch.EveryLast = 1;
        return sch;
    case 7:
        return interval("minute(s)", date);
    case 8:
        return interval("hour(s)", date);
    case 9:
        return interval("day(s)", date);
    case 10:
        return interval("week(s)", date);
    case 11:
        return interval("month(s)", date);
    default:
        return interval("year(s)", date);
    }
}

// Indexed by the kind number, so the order must match the cases of ruleKind, with the default case
// last at 12.
const char* const kKindNames[] = {"Monthly",    "Twice 1st,15th", "Twice 15th,Last", "Yearly",     "Day of Week",
                                  "Month End",  "Last Friday",    "every minute",    "every hour", "every day",
                                  "every week", "every month",    "every year"};

void BM_NextOccurrenceTenYearsBehind(benchmark::State& state) {
    const data::SCHEDULE start = ruleKind(static_cast<int>(state.range(0)), kTenYearsBack);
    QuietSink sink;
    for (auto _ : state) {
        // A fresh copy for each pass, because the call moves the date in the record; reusing it
        // would time a task that has already caught up.
        data::SCHEDULE sch = start;
        engine::NextOccurrence(sch, kFromDate, kFromTime, sink);
        benchmark::DoNotOptimize(sch.Date);
    }
    state.SetLabel(kKindNames[state.range(0)]);
}
BENCHMARK(BM_NextOccurrenceTenYearsBehind)->DenseRange(0, 12);

void BM_RescheduleTasks(benchmark::State& state) {
    // A fixed seed gives the same mix of tasks on each run, so timings can be compared.
    std::mt19937 rng(1);
    std::vector<data::SCHEDULE> tasks;
    tasks.reserve(static_cast<std::size_t>(state.range(0)));
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        const int kind = std::uniform_int_distribution<int>(0, 12)(rng);
        const std::int32_t date = kFromDate + std::uniform_int_distribution<int>(-400, 400)(rng);
        tasks.push_back(ruleKind(kind, date));
        // Within 60 days a minute task is at most about 86,400 steps from the moment; 400 days
        // would be 576,000.
        if (kind == 7) // a minute task reaching 400 days back would pass the walk's limit; keep it near
            tasks.back().Date = kFromDate + std::uniform_int_distribution<int>(-60, 60)(rng);
    }
    QuietSink sink;
    for (auto _ : state) {
        for (const data::SCHEDULE& task : tasks) {
            // Copied so that each iteration starts from the same spread of dates, some before the
            // moment and some after it.
            data::SCHEDULE sch = task;
            engine::PreviousOccurrence(sch, kFromDate, kFromTime, sink);
            engine::NextOccurrence(sch, kFromDate, kFromTime, sink);
            benchmark::DoNotOptimize(sch.Date);
        }
    }
    // Counts one item per task, though each task goes through both calls.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RescheduleTasks)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

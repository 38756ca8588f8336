// The forecast work file: every run of each task in the range, as stepping the task's rule with NextOccurrence
// gives them, and nothing for history rows, after an expiry, or for tasks stored outside the range.

#include "ReportDataFixture.h"

#include "reports/ScheduleWorkfile.h"
#include "runtime/UpgradeLayer.h"
#include "runtime/View.h"
#include "schedule/NextOccurrence.h"
#include "support/PackedField.h"

#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <vector>

using testsupport::byValue;

namespace {

using enginetest::every;
using enginetest::hm;
using enginetest::task;
using enginetest::ymd;

struct ForecastRun {
    std::string description;
    std::int32_t date;
    std::int32_t time;
    bool operator==(const ForecastRun&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ForecastRun& run) {
    return out << run.description << " " << run.date << " " << run.time;
}

class ScheduleWorkfileTest : public reportstest::ReportDataTest {
protected:
    // The work file's rows in ID order, after a whole forecast of the range.
    std::vector<ForecastRun> forecast(std::int32_t from, std::int32_t to, std::vector<std::int32_t>* ids = nullptr) {
        reports::ScheduleWorkfile work(files, from, to);
        EXPECT_TRUE(work.Open());
        while (work.Step(3)) {
        }
        work.Finish();
        std::vector<ForecastRun> runs;
        runtime::View view(work.File());
        view.SetOrder(data::SCHEDULEWORKFILE::KeyID);
        view.Reset();
        const auto& row = files.record<data::SCHEDULEWORKFILE>();
        while (view.Next() == runtime::ErrorCode::NoError) {
            runs.push_back({std::string(runtime::text(row.Description)), row.Date, row.Time});
            if (ids)
                ids->push_back(byValue(row.ID));
        }
        const std::string name(runtime::text(globals->GLO.ScheduleWorkFilename));
        EXPECT_FALSE(name.empty());
        work.Remove();
        // The driver adds its extension to the name: nothing of that name is left, log files included.
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            EXPECT_NE(entry.path().filename().string().rfind(name, 0), 0u) << entry.path() << " is left";
        return runs;
    }

    // Steps the task by its rule from its stored run, as the forecast must, up to the end date.
    static std::vector<ForecastRun> stepped(data::SCHEDULE sch, std::string_view description, std::int32_t to) {
        std::vector<ForecastRun> runs{{std::string(description), sch.Date, sch.Time}};
        reports::QuietMessages quiet;
        while (engine::NextOccurrence(sch, sch.Date, sch.Time + 1, quiet) == engine::OccurrenceStatus::Ok &&
               !sch.Completed && sch.Date <= to)
            runs.push_back({std::string(description), sch.Date, sch.Time});
        return runs;
    }
};

TEST_F(ScheduleWorkfileTest, EveryRunInTheRangeOfEachTaskInDateOrderOfItsStoredRun) {
    const std::int32_t march1 = ymd(2000, 3, 1);
    const std::int32_t march31 = ymd(2000, 3, 31);
    data::SCHEDULE weekly = every(1, "week(s)", march1, hm(10, 0));
    data::SCHEDULE sixHours = every(6, "hour(s)", ymd(2000, 3, 28), hm(9, 30));
    data::SCHEDULE expiring = every(1, "day(s)", ymd(2000, 3, 10), hm(8, 0));
    expiring.ExpiryDate = ymd(2000, 3, 13);
    expiring.ExpiryTime = hm(12, 0);
    data::SCHEDULE history = every(1, "day(s)", ymd(2000, 3, 5), hm(7, 0));
    history.Completed = 1;
    history.Disabled = 1;
    data::SCHEDULE disabled = every(2, "week(s)", ymd(2000, 3, 20), hm(18, 0));
    disabled.Disabled = 1;
    addTask(weekly, "Work", "Weekly review");
    addTask(sixHours, "Work", "Six hourly");
    addTask(expiring, "Home", "Until Monday noon");
    addTask(history, "Home", "Old history row");
    addTask(disabled, "Home", "Paused fortnightly");
    addTask(task("Once", ymd(2000, 3, 15), hm(11, 0)), "Home", "Once inside");
    addTask(task("Once", ymd(2000, 4, 2), hm(11, 0)), "Home", "Once after");
    addTask(every(1, "day(s)", ymd(2000, 2, 27), hm(9, 0)), "Home", "Stored before the range");
    addTask(task("Once", 0, 0), "Hot Key", "Hot Key 1");

    std::vector<std::int32_t> ids;
    const std::vector<ForecastRun> runs = forecast(march1, march31, &ids);

    // Tasks are taken in the order of their stored runs; each task's runs follow it.
    std::vector<ForecastRun> expected;
    auto add = [&](const std::vector<ForecastRun>& more) { expected.insert(expected.end(), more.begin(), more.end()); };
    add(stepped(weekly, "Weekly review", march31));
    add({{"Old history row", ymd(2000, 3, 5), hm(7, 0)}});
    add(stepped(expiring, "Until Monday noon", march31));
    add({{"Once inside", ymd(2000, 3, 15), hm(11, 0)}});
    add(stepped(disabled, "Paused fortnightly", march31));
    add(stepped(sixHours, "Six hourly", march31));
    EXPECT_EQ(runs, expected);

    // The runs the rules give, spelled out where they are easy to see.
    const std::vector<ForecastRun> weeklyRuns(runs.begin(), runs.begin() + 5);
    EXPECT_EQ(weeklyRuns, (std::vector<ForecastRun>{{"Weekly review", ymd(2000, 3, 1), hm(10, 0)},
                                                    {"Weekly review", ymd(2000, 3, 8), hm(10, 0)},
                                                    {"Weekly review", ymd(2000, 3, 15), hm(10, 0)},
                                                    {"Weekly review", ymd(2000, 3, 22), hm(10, 0)},
                                                    {"Weekly review", ymd(2000, 3, 29), hm(10, 0)}}));
    std::map<std::string, int> perTask;
    for (const ForecastRun& run : runs)
        ++perTask[run.description];
    EXPECT_EQ(perTask["Until Monday noon"], 4) << "10, 11, 12 and 13 March; the 14th is past the expiry";
    EXPECT_EQ(perTask["Old history row"], 1) << "a history row is never stepped";
    EXPECT_EQ(perTask["Six hourly"], 3 + 4 * 3) << "28 March from 09:30, then four a day to the 31st";
    EXPECT_EQ(perTask.count("Once after"), 0u);
    EXPECT_EQ(perTask.count("Stored before the range"), 0u);
    EXPECT_EQ(perTask.count("Hot Key 1"), 0u);
    for (std::size_t n = 0; n < ids.size(); ++n)
        EXPECT_EQ(ids[n], std::int32_t(n + 1));

    const std::vector<ForecastRun> shorter = forecast(march1, ymd(2000, 3, 28));
    EXPECT_EQ(std::count_if(shorter.begin(), shorter.end(),
                            [](const ForecastRun& r) { return r.description == "Weekly review"; }),
              4)
        << "the range ending on 28 March ends the weekly task at 22 March";
}

TEST_F(ScheduleWorkfileTest, TheTasksFileIsOnlyRead) {
    addTask(every(1, "day(s)", ymd(2000, 3, 1), hm(10, 0)), "Work", "Daily");
    forecast(ymd(2000, 3, 1), ymd(2000, 3, 31));
    auto& access = files.Access<data::SCHEDULE>();
    ASSERT_EQ(access.Open(), 0);
    files.File<data::SCHEDULE>().set(data::SCHEDULE::KeyID);
    ASSERT_EQ(access.Next(), 0);
    EXPECT_EQ(byValue(files.record<data::SCHEDULE>().Date), ymd(2000, 3, 1));
    EXPECT_EQ(files.File<data::SCHEDULE>().records(), 1);
}

// The files are opened through the upgrade layer, as the program opens them: its registry keeps no row for a work
// file once it is removed, so a forecast a day does not add a row a day for files long gone.
TEST_F(ScheduleWorkfileTest, ARemovedWorkFileLeavesNoRowInTheUpgradeRegistry) {
    addTask(every(1, "day(s)", ymd(2000, 3, 1), hm(10, 0)), "Work", "Daily");
    runtime::UpgradeLayer upgrade(folder.path());
    upgrade.UsingFile(data::SCHEDULE::Declaration, data::SCHEDULE::Facts.upgradeLabel, data::SCHEDULE::Facts.prefix);
    upgrade.UsingFile(data::SCHEDULEWORKFILE::Declaration, data::SCHEDULEWORKFILE::Facts.upgradeLabel,
                      data::SCHEDULEWORKFILE::Facts.prefix);
    data::QvFileSet upgraded(errors, clock, *globals);
    upgraded.Init(&upgrade);
    // The registry's rows, each its container and table.
    const auto registered = [&] {
        std::vector<std::string> rows;
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2((folder / "UPG.TPS").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* select = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT container || '/' || tbl FROM files", -1, &select, nullptr), SQLITE_OK);
        while (select && sqlite3_step(select) == SQLITE_ROW)
            rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)));
        sqlite3_finalize(select);
        sqlite3_close(db);
        return rows;
    };
    for (int run = 0; run < 2; ++run) {
        // Each run's work file has a name of its own, after the time of day.
        clock.advance(100 * 60);
        reports::ScheduleWorkfile work(upgraded, ymd(2000, 3, 1), ymd(2000, 3, 31));
        ASSERT_TRUE(work.Open());
        while (work.Step(3)) {
        }
        work.Finish();
        EXPECT_EQ(work.Rows(), 31);
        const std::string name(runtime::text(globals->GLO.ScheduleWorkFilename));
        const std::vector<std::string> during = registered();
        EXPECT_TRUE(std::any_of(during.begin(), during.end(), [&](const std::string& row) {
            return row.find(name) != std::string::npos;
        })) << "the work file was not opened through the upgrade layer";
        work.Remove();
        const std::vector<std::string> after = registered();
        EXPECT_EQ(after.size(), 1u) << testing::PrintToString(after);
        for (const std::string& row : after)
            EXPECT_EQ(row.find(name), std::string::npos) << row << " is left";
    }
}

} // namespace

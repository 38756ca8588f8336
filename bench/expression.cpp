// Filters of the schedule lists over a million rows: each row is copied into the bound record buffer, as the file
// driver fills it, and the compiled filter is evaluated on it.

#include "../tests/runtime/ExpressionFixture.h"

#include "runtime/Expression.h"
#include "runtime/FixedClock.h"
#include "runtime/SystemClock.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using expressiontest::ExpressionFixture;
using expressiontest::TaskRecord;
using expressiontest::today;

constexpr std::size_t rowCount = 1000000;

// The table is built on the first call and then shared by every benchmark here; callers get a
// const reference, so no run can alter the rows another run filters.
const std::vector<TaskRecord>& rows() {
    static const std::vector<TaskRecord> table = [] {
        const char* categories[] = {"Backup", "Home", "Work", "Birthdays"};
        const char* descriptions[] = {"Weekly backup of the server", "Water the plants", "Call mother",
                                      "Monthly BACKUP", "Renew the licence"};
        const char* types[] = {"Run Program", "Display Message", "Both", "Hot Key"};
        ExpressionFixture maker;
        std::vector<TaskRecord> out;
        out.reserve(rowCount);
        for (std::size_t i = 0; i < rowCount; ++i) {
            // Dates run from today - 500 to today + 499 and repeat every thousand rows. Category
            // and type share i % 4, so "Backup" rows are always "Run Program" and "Birthdays" rows
            // always "Hot Key".
            maker.setTask(today - 500 + static_cast<std::int32_t>(i % 1000), static_cast<std::int32_t>(i % 8640000) + 1,
                          categories[i % 4], descriptions[i % 5], types[i % 4], i % 7 == 0, i % 3 == 0);
            out.push_back(maker.task);
        }
        return out;
    }();
    return table;
}

const char* const filters[] = {
    "SCH:Date>=TODAY() AND SCH:Date<TODAY()+7",
    "~(SCH:Disabled OR SCH:Completed) AND NOT(SCH:TaskType='Hot Key')",
    "Sch:Category=Glo:Category AND Sch:Date>=GLO:DateFrom AND Sch:Date<=GLO:DateTo",
    "INSTRING(UPPER('backup'),UPPER(SCH:Description),1,1)",
};

void filterRows(benchmark::State& state, const runtime::Clock& clock) {
    ExpressionFixture fixture;
    fixture.dateFrom = today - 30;
    fixture.dateTo = today + 30;
    runtime::setText(fixture.globalCategory, "Backup");

    // The benchmark's argument indexes filters directly, with no bounds check, so a filter added
    // there also needs the DenseRange below widened.
    const char* text = filters[state.range(0)];
    state.SetLabel(text);
    // Compiled once, outside the timed loop, against the fixture's bindings; this is why the loop
    // copies each row into fixture.task instead of testing it in place.
    runtime::Expression filter = runtime::Expression::compile(text, fixture.bindings, &clock);
    if (!filter.valid()) {
        state.SkipWithError(filter.error().describe().c_str());
        return;
    }
    // Fetched before the loop so that building the million rows is not timed.
    const std::vector<TaskRecord>& table = rows();
    for (auto _ : state) {
        std::size_t kept = 0;
        for (const TaskRecord& row : table) {
            fixture.task = row;
            // An empty result means the evaluation failed, which is different from a row that is
            // filtered out; one failure ends the run.
            std::optional<bool> keep = filter.test();
            if (!keep) {
                state.SkipWithError(filter.error().describe().c_str());
                return;
            }
            kept += *keep ? 1 : 0;
        }
        benchmark::DoNotOptimize(kept);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * table.size()));
}

// The clock read once for the pass, as a view does when it refills a list.
void BM_FilterMillionRows(benchmark::State& state) {
    runtime::FixedClock snapshot(runtime::SystemClock::instance().now());
    filterRows(state, snapshot);
}
BENCHMARK(BM_FilterMillionRows)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// TODAY() reading the computer's clock on every row.
void BM_FilterMillionRowsSystemClock(benchmark::State& state) {
    filterRows(state, runtime::SystemClock::instance());
}
// Only filter 0 calls TODAY(), so the other filters would show no difference between the clocks.
BENCHMARK(BM_FilterMillionRowsSystemClock)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

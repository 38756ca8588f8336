// The reading pass of a list's "Print All": every row of the browse's order read from the file, each shown column
// formatted, measured in the printed font for the column widths and written to the report's spool, before the
// columns are fitted to the page. Rows per second, and the heap in use above what it was when the reading began,
// sampled as the rows go by: the widths are kept as the rows pass and the rows wait on disk, so the figure should
// not grow with the number of rows (SQLite's page cache aside, which stops at its ceiling).

#include "PeopleFiles.h"

#include "lists/XplorePrint.h"
#include "print/ReportSpool.h"
#include "ui/BrowseClass.h"
#include "ui/ListFormat.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

using benchpeople::files;
using benchpeople::heapInUse;
using benchpeople::SampleEvery;

void ensureApplication() {
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "bench_lists_print";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}

void BM_PrintAllReading(benchmark::State& state) {
    ensureApplication();
    const std::string& name = files().of(int(state.range(0)));
    long long peakAbove = 0;
    std::int64_t rows = 0;
    int widest = 0;
    for (auto _ : state) {
        benchpeople::OpenList list(name);
        if (!list.opened) {
            state.SkipWithError("the people file does not open");
            return;
        }
        ui::BrowseClass& browse = list.browse;

        std::vector<lists::XploreColumn> columns;
        for (const ui::ListColumn& look : browse.Format().columns) {
            lists::XploreColumn column;
            column.number = look.field;
            column.look = look;
            columns.push_back(column);
        }
        lists::PrintHeading heading;
        heading.fontName = "Arial";
        const long long before = heapInUse();
        lists::PrintWidths widths(columns, heading);
        print::ReportSpool spool;
        print::ReportRow row;
        browse.ReadAll([&](const ui::ListRow& listRow) {
            lists::XplorePrint::Fill(columns, listRow, row);
            widths.Take(row);
            if (++rows % SampleEvery == 0)
                peakAbove = std::max(peakAbove, heapInUse() - before);
            return spool.Add(row);
        });
        const lists::PrintFit fit = lists::XplorePrint::Fit(columns, widths.Measures(), 6);
        widest = fit.columns.empty() ? 0 : fit.columns.front().width;
    }
    state.counters["rows_per_second"] = benchmark::Counter(double(rows), benchmark::Counter::kIsRate);
    state.counters["peak_heap_bytes_above_start"] = double(peakAbove);
    state.counters["name_column_width"] = double(widest);
    state.SetLabel(std::to_string(state.range(0)) + " rows");
}

} // namespace

BENCHMARK(BM_PrintAllReading)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

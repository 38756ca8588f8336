// Exporting a whole list to delimited text and to HTML, as the list's Export commands do: every row of the browse's
// order read from the file, each shown column formatted through its picture and written as one line. Rows per
// second, and the heap in use above what it was when the export began, sampled as the rows go by. The rows are
// streamed: what grows with the first rows is SQLite's page cache, which stops at its ceiling (2 MiB), so the
// figure is the same for 10^5 rows as for four times as many.

#include "PeopleFiles.h"

#include "lists/XploreExport.h"
#include "ui/BrowseClass.h"
#include "ui/ListFormat.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace {

using benchpeople::files;
using benchpeople::heapInUse;
using benchpeople::SampleEvery;

void exportList(benchmark::State& state, lists::ExportKind kind) {
    const std::string& name = files().of(int(state.range(0)));
    const auto out = std::filesystem::temp_directory_path() / ("bench-export-" + std::to_string(getpid()));
    long long peakAbove = 0;
    std::int64_t rows = 0;
    for (auto _ : state) {
        benchpeople::OpenList list(name);
        if (!list.opened) {
            state.SkipWithError("the people file does not open");
            return;
        }
        ui::BrowseClass& browse = list.browse;

        const std::vector<ui::ListColumn>& columns = browse.Format().columns;
        std::vector<std::string> headers, values(columns.size());
        for (const ui::ListColumn& column : columns)
            headers.push_back(column.header);
        lists::XploreExport writer(kind);
        const long long before = heapInUse();
        if (!writer.Open(out, headers, true, "People")) {
            state.SkipWithError(writer.Error().c_str());
            return;
        }
        browse.ReadAll([&](const ui::ListRow& row) {
            for (std::size_t n = 0; n < columns.size(); ++n)
                values[n] = row.show(columns[n]);
            if (++rows % SampleEvery == 0)
                peakAbove = std::max(peakAbove, heapInUse() - before);
            return writer.Write(values);
        });
        if (!writer.Finish())
            state.SkipWithError(writer.Error().c_str());
    }
    std::filesystem::remove(out);
    state.counters["rows_per_second"] = benchmark::Counter(double(rows), benchmark::Counter::kIsRate);
    state.counters["peak_heap_bytes_above_start"] = double(peakAbove);
    state.SetLabel(std::to_string(state.range(0)) + " rows");
}

void BM_ExportText(benchmark::State& state) {
    exportList(state, lists::ExportKind::Text);
}
void BM_ExportHtml(benchmark::State& state) {
    exportList(state, lists::ExportKind::Html);
}

} // namespace

BENCHMARK(BM_ExportText)->Arg(10000)->Arg(100000)->Arg(400000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportHtml)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

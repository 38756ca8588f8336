// Opening a list, and going to its end, over files of a thousand and a million rows: the file is opened, the
// browse set up with its columns and order, the first page read and every cell shown through its picture, as a
// list window does. A list reads only the rows it shows, so both sizes should cost about the same.

#include "../tests/ui/FakeBrowseHost.h"
#include "../tests/ui/PeopleFile.h"
#include "PeopleFiles.h"

#include "runtime/Picture.h"
#include "ui/BrowseClass.h"
#include "ui/Events.h"
#include "ui/ListFormat.h"

#include <benchmark/benchmark.h>

namespace {

using namespace browsetest;
using benchpeople::files;

constexpr int VisibleRows = 25;

// Opens the list and answers the text of its cells, so nothing is left out as unused.
std::size_t openList(const std::string& name, bool toEnd) {
    PEOPLE record{};
    runtime::SqliteFile file(People, &record);
    file.setName(name);
    if (file.open() != runtime::ErrorCode::NoError)
        return 0;
    FakeHost host;
    host.rows = VisibleRows;
    ui::BrowseClass browse;
    benchpeople::setUpList(browse, file, host);
    browse.AddLocator(ui::LocatorKind::Incremental);
    browse.TakeEvent(ui::event::OpenWindow, nullptr, 0);
    if (toEnd)
        browse.ScrollBottom();
    std::size_t shown = 0;
    for (const ui::BrowseClass::Row& row : browse.Page())
        for (const ui::ListColumn& column : browse.Format().columns)
            shown += row.queue.show(column).size();
    return shown;
}

void listOpens(benchmark::State& state, bool toEnd) {
    const std::string& name = files().of(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(openList(name, toEnd));
    state.SetLabel(std::to_string(state.range(0)) + " rows");
}

void BM_OpenList(benchmark::State& state) {
    listOpens(state, false);
}
void BM_OpenListAtItsEnd(benchmark::State& state) {
    listOpens(state, true);
}

} // namespace

BENCHMARK(BM_OpenList)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenListAtItsEnd)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

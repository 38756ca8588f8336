// Sorting a list by a column's header over files of a thousand and a million rows: the list is open in the
// window's own order (by ID), the header sort chooses the column's order and the list shows its first page in it,
// as a header click does. The column's order is read by key a page at a time, so both sizes should cost about the
// same.

#include "../tests/ui/FakeBrowseHost.h"
#include "../tests/ui/PeopleFile.h"
#include "PeopleFiles.h"

#include "lists/XploreSort.h"
#include "ui/Events.h"
#include "ui/ListFormat.h"

#include <benchmark/benchmark.h>

namespace {

using namespace browsetest;
using benchpeople::files;

constexpr char Format[] = "60L~Name~@s16@30L~Team~@s8@45R~Joined~@d6@30R~Score~@n5@";
constexpr int VisibleRows = 25;
constexpr int JoinedField = 3;

// An open list of people, every column sortable.
struct SortedList {
    explicit SortedList(const std::string& name) {
        file.setName(name);
        file.open();
        host.rows = VisibleRows;
        browse.Init(file, host, nullptr);
        ui::ListFormatError error;
        const ui::ListFormat format = *ui::ListFormat::parse(Format, error);
        browse.SetFormat(format);
        int n = 0;
        for (const char* field : {"PEO:Name", "PEO:Team", "PEO:Joined", "PEO:Score"}) {
            lists::XploreColumn column;
            column.field = field;
            column.number = browse.AddField(field);
            column.look = format.columns[std::size_t(n++)];
            column.sortable = true;
            columns.Add(column);
        }
        columns.ReadFormat(format);
        browse.AddSortOrder(ByID);
        sort.Init(browse, columns, true);
        sort.AddAllColumnSortOrders([this](const lists::XploreColumn& column, const std::string& order, bool) {
            return lists::XploreSort::AddFieldOrder(browse, column, order, ui::LocatorKind::None);
        });
        browse.TakeEvent(ui::event::OpenWindow, nullptr, 0);
    }
    PEOPLE record{};
    runtime::SqliteFile file{People, &record};
    FakeHost host;
    ui::BrowseClass browse;
    lists::XploreColumns columns;
    lists::XploreSort sort;
};

// A header click: ascending, then descending on the next, and the first page shown.
void BM_SortByHeader(benchmark::State& state) {
    SortedList list(files().of(int(state.range(0))));
    std::size_t shown = 0;
    for (auto _ : state) {
        list.sort.ShowNewSort(JoinedField);
        list.sort.Apply();
        list.browse.ScrollTop();
        shown += list.browse.Page().size();
    }
    benchmark::DoNotOptimize(shown);
    state.SetLabel(std::to_string(state.range(0)) + " rows, " + std::to_string(list.browse.RowsRead()) + " read");
}

} // namespace

BENCHMARK(BM_SortByHeader)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

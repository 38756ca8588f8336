// A report laid out over one note that is a single word (a key, an address, a log line: text without a blank), as
// long as the argument says, in the to-do list's notes column: the pages counted, which breaks the word into the
// column's lines. The time grows in proportion to the word's length (ratio near 10 from 10^4 to 10^5 characters).

#include "print/ReportDocument.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <string>

namespace {

void ensureApplication() {
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "bench_report_wrap";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}

void BM_LayOutOneWord(benchmark::State& state) {
    ensureApplication();
    print::ReportLayout layout;
    layout.title = "To Do List";
    layout.detail.height = 400;
    layout.detail.elements = {print::ReportElement::Memo(2400, 200, 3600, 200, "{1}", {"Arial", 10})};
    const std::string word(std::size_t(state.range(0)), 'W');
    bool given = false;
    print::FunctionReportSource source(
        [&] {
            given = false;
            return true;
        },
        [&](print::ReportRow& row) {
            if (given)
                return false;
            given = true;
            row.fields = {word};
            return true;
        });
    int pages = 0;
    for (auto _ : state) {
        print::ReportDocument document(layout, source);
        if (document.Count() != print::RenderStatus::Completed)
            state.SkipWithError("the report was not laid out");
        pages = document.Pages();
    }
    state.counters["characters"] = double(state.range(0));
    state.counters["pages"] = double(pages);
}
BENCHMARK(BM_LayOutOneWord)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

// The forecast report at scale: 10^4 tasks whose runs in a 30-day range make 10^5 rows of the forecast work file,
// printed as the brief schedule to a PDF file. The work is the whole report: the forecast, the rows read into the
// report's spool, the pages counted and drawn. Pages per second, and the peak resident size of the process, which
// should not grow with the rows (run one size per process: --benchmark_filter=.../10000 and .../1000).

#include "data/QvFileSet.h"
#include "print/ReportDocument.h"
#include "print/ReportPdf.h"
#include "print/ReportSpool.h"
#include "reports/ReportCriteria.h"
#include "reports/ReportLayouts.h"
#include "reports/ReportReader.h"
#include "reports/ScheduleWorkfile.h"
#include "runtime/ErrorClass.h"
#include "runtime/FixedClock.h"
#include "runtime/FixedText.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <filesystem>

namespace {

constexpr std::int32_t From = 72768; // 22 March 2000
// Both ends count, so the range is 72768 to 72797, 30 days.
constexpr std::int32_t To = From + 29;
constexpr int RunsPerTask = 10; // every third day over 30 days

// Built on the first call and kept until the process exits. The arguments are static too, because
// QGuiApplication holds on to argc and argv for as long as it lives.
QGuiApplication& application() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return app;
}

void BM_ForecastReportToPdf(benchmark::State& state) {
    application();
    const int tasks = int(state.range(0));
    // The process id and the task count keep two processes, or two sizes in one process, out of
    // each other's folder.
    const auto folder = std::filesystem::temp_directory_path() /
                        ("velmora-bench-forecast-" + std::to_string(getpid()) + "-" + std::to_string(tasks));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    {
        runtime::ErrorClass errors;
        // Times are in hundredths of a second, so 3600000 is ten hours into the day.
        runtime::FixedClock clock{From, 3600000};
        data::QvGlobals globals;
        runtime::setText(globals.GLO.DateFormat, "d2");
        data::QvFileSet files(errors, clock, globals);
        files.Init();
        auto& access = files.Access<data::SCHEDULE>();
        access.Open();
        files.File<data::SCHEDULE>().stream();
        for (int n = 0; n < tasks; ++n) {
            data::SCHEDULE& task = files.record<data::SCHEDULE>();
            // The same record buffer serves each add, so it is cleared first; otherwise a field
            // not set below would carry over from the task before.
            data::clearRecord(task);
            task.ID = n + 1;
            runtime::setText(task.ScheduleType, "Custom");
            runtime::setText(task.EveryType, "day(s)");
            runtime::setText(task.Category, n % 2 ? "Work" : "Home");
            runtime::setText(task.Description, "Task " + std::to_string(n + 1));
            task.Every = 3;
            // Start days are staggered over three days, and each start still gives ten runs in the
            // range: n = 0 runs on days 0, 3, ... 27 and n = 2 on days 2, 5, ... 29.
            task.Date = From + n % 3;
            // 6000 is one minute, so the times cycle through 100 minutes, from 10:00 to 11:39.
            task.Time = 3600000 + (n % 100) * 6000;
            files.File<data::SCHEDULE>().add();
        }
        files.File<data::SCHEDULE>().flush();
        access.Close();

        std::int64_t pages = 0;
        std::int64_t rows = 0;
        for (auto _ : state) {
            reports::ScheduleWorkfile work(files, From, To);
            work.Open();
            // The body is empty because the condition does the work: Step is called again until it
            // returns false.
            while (work.Step(1000)) {
            }
            work.Finish();
            const reports::DateWriter date{"d2"};
            reports::FileReader<data::SCHEDULEWORKFILE> reader(
                files, data::SCHEDULEWORKFILE::KeyDate, "",
                [&](const data::SCHEDULEWORKFILE& task, const runtime::DataFile&, print::ReportRow& row) {
                    reports::BriefRow(task, date, row);
                });
            // The spool takes the rows before the reader closes, and the document draws from it
            // alone.
            print::ReportSpool spool;
            reader.Open();
            print::ReportRow row;
            while (reader.Next(row) == reports::ReportReader::Read::Row)
                spool.Add(row);
            reader.Close();
            const print::ReportLayout layout = reports::BriefLayout(reports::BriefWorkfileTitle);
            print::ReportDocument document(layout, spool);
            print::SaveReportAsPdf(document, folder / "forecast.pdf");
            pages += document.Pages();
            rows += spool.Count();
            work.Remove();
        }
        // An average per pass: 1000 tasks with ten runs each come to 10000 rows.
        state.counters["rows"] = benchmark::Counter(double(rows) / double(state.iterations()));
        state.counters["pages_per_second"] = benchmark::Counter(double(pages), benchmark::Counter::kIsRate);
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        // Linux gives ru_maxrss in KiB. It is a high-water mark that never falls, so a small size
        // run after a large one would show the large one's peak.
        state.counters["peak_rss_mb"] = double(usage.ru_maxrss) / 1024.0;
        files.Kill();
    }
    // The process steps out of the folder before it is deleted, so its current directory stays
    // valid for the next size.
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
}

} // namespace

BENCHMARK(BM_ForecastReportToPdf)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

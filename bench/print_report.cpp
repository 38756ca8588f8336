// Reports drawn page by page: pages drawn per second into a PDF file, and the memory a report of 10^4 and 10^5
// rows needs while every page is drawn. The report keeps no rows and no pages, so the heap in use at its peak
// should not grow with the number of rows: the counters give the peak of live heap bytes above what was in use
// when drawing began, the number of allocations, and the process's peak resident size.

#include "../tests/print/GroupedReport.h"

#include "print/ReportDocument.h"
#include "print/ReportPdf.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

namespace {

// Live heap bytes, counted by the allocation functions below.
std::atomic<long long> liveBytes{0};
std::atomic<long long> peakBytes{0};
std::atomic<long long> allocations{0};

void counted(std::size_t size) {
    const long long now = liveBytes.fetch_add((long long)size) + (long long)size;
    long long peak = peakBytes.load();
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
    }
    allocations.fetch_add(1);
}

} // namespace

// The size rides in front of each block so that delete can count it off.
void* operator new(std::size_t size) {
    void* block = std::malloc(size + 16);
    if (!block)
        throw std::bad_alloc();
    *static_cast<std::size_t*>(block) = size;
    counted(size);
    return static_cast<char*>(block) + 16;
}
void operator delete(void* p) noexcept {
    if (!p)
        return;
    void* block = static_cast<char*>(p) - 16;
    liveBytes.fetch_sub((long long)*static_cast<std::size_t*>(block));
    std::free(block);
}
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete[](void* p) noexcept {
    operator delete(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    operator delete(p);
}

namespace {

void ensureApplication() {
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "bench_print_report";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}

long peakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Every page to a PDF file: pages per second.
void BM_ReportToPdf(benchmark::State& state) {
    ensureApplication();
    const print::ReportLayout layout = printtest::groupedLayout();
    const auto file = std::filesystem::temp_directory_path() / ("bench-report-" + std::to_string(getpid()) + ".pdf");
    long pages = 0;
    for (auto _ : state) {
        printtest::GeneratedRows rows(state.range(0), 137);
        print::ReportDocument document(layout, rows);
        if (print::SaveReportAsPdf(document, file) != print::RenderStatus::Completed)
            state.SkipWithError("the report was not written");
        pages += document.Pages();
    }
    std::filesystem::remove(file);
    state.counters["pages_per_second"] = benchmark::Counter(double(pages), benchmark::Counter::kIsRate);
    state.counters["rows"] = double(state.range(0));
}
BENCHMARK(BM_ReportToPdf)->Arg(10000)->Unit(benchmark::kMillisecond);

// Every page drawn at screen resolution onto one page image, as the preview draws them: the heap the report
// needs at its peak, whatever the number of rows.
void BM_ReportMemory(benchmark::State& state) {
    ensureApplication();
    const print::ReportLayout layout = printtest::groupedLayout();
    QImage page(816, 1056, QImage::Format_RGB32);
    long long peakAbove = 0;
    long long allocated = 0;
    long pages = 0;
    for (auto _ : state) {
        printtest::GeneratedRows rows(state.range(0), 137);
        print::ReportDocument document(layout, rows);
        QPainter painter(&page);
        painter.scale(0.096, 0.096);
        const long long before = liveBytes.load();
        peakBytes.store(before);
        const long long countBefore = allocations.load();
        document.Draw(1, 1 << 30, [&](int) {
            page.fill(Qt::white);
            return &painter;
        });
        peakAbove = std::max(peakAbove, peakBytes.load() - before);
        allocated += allocations.load() - countBefore;
        pages += document.Pages();
    }
    state.counters["rows"] = double(state.range(0));
    state.counters["pages"] = double(pages) / double(state.iterations());
    state.counters["peak_heap_bytes_while_drawing"] = double(peakAbove);
    state.counters["allocations_per_row"] = double(allocated) / double(state.iterations()) / double(state.range(0));
    state.counters["pages_per_second"] = benchmark::Counter(double(pages), benchmark::Counter::kIsRate);
    state.counters["peak_rss_kib"] = double(peakResidentKiB());
}
BENCHMARK(BM_ReportMemory)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

// Opening hostile CSV files for import, as the import's file dialog does: a line of 10^6 fields, a line of 10^6
// numbers (2 MB), 64 MB without a line end, NUL bytes, lines of 5,001 quotes, and 10^5 lines of a stray quote each.
// Each is read through once and refused or taken; the time, and the peak memory the opening added (peak_kb, from
// the kernel's high-water mark, reset before each run) stay bounded whatever the file holds.

#include "reports/CsvEngine.h"
#include "ui/ScriptedDialogs.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::filesystem::path folder() {
    static const std::filesystem::path path = [] {
        auto p = std::filesystem::temp_directory_path() / ("velmora-bench-csv-hostile-" + std::to_string(getpid()));
        std::filesystem::create_directories(p);
        return p;
    }();
    return path;
}

long statusKb(const char* key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(std::string(key).size()));
    return 0;
}

// The high-water mark of the resident size starts again from the size now.
void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

std::string hostile(int kind) {
    std::string bytes = "\"SCH:Description\"\r\n";
    switch (kind) {
    case 0: // 10^6 empty fields on one line
        bytes += std::string(1000000, ',') + "\r\n";
        break;
    case 1: // 10^6 numbers on one line
        for (int i = 0; i < 1000000; ++i)
            bytes += "1,";
        bytes += "\r\n";
        break;
    case 2: // 64 MB with no line end
        bytes += std::string(64 << 20, 'x');
        break;
    case 3: // a NUL at the end of 10^5 good lines
        for (int i = 0; i < 100000; ++i)
            bytes += "\"task " + std::to_string(i) + "\"\r\n";
        bytes += std::string("\"nul\0inside\"\r\n", 14);
        break;
    case 4: // 10^4 lines of 5,001 quotes
        for (int i = 0; i < 10000; ++i)
            bytes += std::string(5001, '"') + "\r\n";
        break;
    default: // 10^5 lines, each opening a quote that never closes
        for (int i = 0; i < 100000; ++i)
            bytes += "\"never closed, " + std::to_string(i) + "\r\n";
    }
    return bytes;
}

void BM_OpenHostileCsv(benchmark::State& state) {
    const std::filesystem::path file = folder() / ("hostile" + std::to_string(state.range(0)) + ".csv");
    {
        const std::string bytes = hostile(int(state.range(0)));
        std::ofstream(file, std::ios::binary) << bytes;
    }
    ui::ScriptedDialogs dialogs;
    long peak = 0;
    for (auto _ : state) {
        resetPeak();
        const long before = statusKb("VmRSS:");
        reports::CsvEngine engine(dialogs);
        benchmark::DoNotOptimize(engine.CSVOpenImportFile(file.string()));
        engine.CSVCloseImportFile();
        peak = std::max(peak, statusKb("VmHWM:") - before);
    }
    state.counters["peak_kb"] = double(peak);
    state.counters["file_kb"] = double(std::filesystem::file_size(file) / 1024);
    std::filesystem::remove(file);
}
BENCHMARK(BM_OpenHostileCsv)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

} // namespace

// The benchmarks' main: the console report gains, for a benchmark run at more than one size, the ratio of each
// size's time per iteration to that of its first (smallest) size, so that growth with the data reads at a glance. Every
// benchmark runs headless.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <string>

namespace {

class SizeRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> shown = runs;
        for (Run& run : shown) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration || run.run_name.args.empty())
                continue;
            const std::string family = run.run_name.function_name + run.run_name.min_time + run.run_name.iterations +
                                       run.run_name.repetitions + run.run_name.time_type + run.run_name.threads;
            const double time = run.GetAdjustedRealTime();
            const auto first = firstTimes_.try_emplace(family, time).first;
            if (first->second > 0 && first->second != time)
                run.counters["ratio"] = benchmark::Counter(time / first->second);
        }
        ConsoleReporter::ReportRuns(shown);
    }

private:
    std::map<std::string, double> firstTimes_;
};

} // namespace

int main(int argc, char** argv) {
    // Every benchmark runs without a display: windows and pictures on the offscreen platform, unless the environment
    // names another.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    SizeRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

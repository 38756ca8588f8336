// The benchmarks' main: the console report gains, for a benchmark run at more than one size, the ratio of each
// size's time per iteration to that of the smallest size run with the same other arguments, so that growth with the
// data reads at a glance. The size is a benchmark's first argument. Every benchmark runs headless.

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
            // "rows:1000/quickscan:1": the size is the first argument, the rest name the case it is compared within.
            const std::string& args = run.run_name.args;
            const std::size_t cut = args.find('/');
            const std::string first = args.substr(0, cut);
            const std::string others = cut == std::string::npos ? std::string() : args.substr(cut);
            const std::string family = run.run_name.function_name + others + run.run_name.min_time +
                                       run.run_name.iterations + run.run_name.repetitions + run.run_name.time_type +
                                       run.run_name.threads;
            const double size = std::strtod(first.substr(first.find(':') + 1).c_str(), nullptr);
            const double time = run.GetAdjustedRealTime();
            // The smallest size seen so far is the base; sizes usually come smallest first.
            auto [base, added] = smallest_.try_emplace(family, Base{size, time});
            if (!added && size < base->second.size)
                base->second = Base{size, time};
            if (size > base->second.size && base->second.time > 0)
                run.counters["ratio"] = benchmark::Counter(time / base->second.time);
        }
        ConsoleReporter::ReportRuns(shown);
    }

private:
    struct Base {
        double size;
        double time;
    };
    std::map<std::string, Base> smallest_;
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

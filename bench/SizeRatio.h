#pragma once
// How a benchmark grows between the sizes it runs at: each run of a named benchmark keeps its time per pass, and a
// run at a larger size reports how many times the size and how many times the time of the smallest size's run
// (counters size_x and time_x), so linear growth shows as two figures close together.

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <string>

namespace bench {

// Times the passes of a benchmark by hand, for the parts of them that count.
class PassTimer {
public:
    template <class Work> void time(Work&& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        add(std::chrono::steady_clock::now() - start);
    }
    // One pass that took this long.
    void add(std::chrono::steady_clock::duration taken) {
        seconds_ += std::chrono::duration<double>(taken).count();
        ++passes_;
    }
    double perPass() const { return passes_ ? seconds_ / double(passes_) : 0.0; }

private:
    double seconds_ = 0;
    long passes_ = 0;
};

inline void ReportGrowth(benchmark::State& state, const std::string& name, double size, double secondsPerPass) {
    // The latest figure per size: the framework runs a benchmark more than once while it settles its iterations.
    static std::map<std::string, std::map<double, double>> seen;
    std::map<double, double>& sizes = seen[name];
    sizes[size] = secondsPerPass;
    state.counters["ms_per_pass"] = secondsPerPass * 1000.0;
    const auto& [smallest, seconds] = *sizes.begin();
    if (smallest >= size || smallest <= 0 || seconds <= 0)
        return;
    state.counters["size_x"] = size / smallest;
    state.counters["time_x"] = secondsPerPass / seconds;
}

} // namespace bench

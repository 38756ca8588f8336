// Text expansion of messages and step texts: a typical message with a few references, a long text without any, and
// the worst case of a value that names itself and so fills the whole buffer.

#include "runtime/Date.h"
#include "runtime/FixedClock.h"
#include "scripting/ScriptVariables.h"

#include <benchmark/benchmark.h>

namespace {

// Serves as both the environment and the log of ScriptVariables, with fixed answers, so no real
// clipboard, contact file or log enters the timing.
class QuietEnvironment : public engine::VariableEnvironment, public engine::EventLogSink {
public:
    std::string ClipboardText() override { return "clipboard text"; }
    void SetClipboardText(std::string_view) override {}
    std::string FocusText() override { return {}; }
    bool FetchContact(std::int32_t, data::CONTACT&) override { return false; }
    std::string DateFormat() override { return "d3"; }
    bool DebugMode() override { return false; }
    void WriteLog(std::string_view, std::string_view) override {}
};

struct Expansion {
    Expansion() {
        variables.SetVariable("NAME", "Bob");
        // Putting these 8 characters where the 6 of [SELF] stood adds 2 and leaves another [SELF]
        // to replace, so the text keeps growing.
        variables.SetVariable("SELF", "a[[SELF]");
        // V0 to V999 make the lookup of a name work against a long list; V500 has the value 500.
        for (int i = 0; i < 1000; ++i)
            variables.SetVariable("V" + std::to_string(i), std::to_string(i));
    }
    runtime::FixedClock clock{runtime::makeDate(3, 5, 2025), runtime::makeTime(9, 0)};
    data::GlobalQueue<data::VarQEntry> queue;
    QuietEnvironment environment;
    // Built from the queue, environment and clock, so it is declared after them.
    engine::ScriptVariables variables{queue, environment, environment, clock};
};

// The variables are set before the loop, so only the expansion is timed.
void BM_TypicalMessage(benchmark::State& state) {
    Expansion e;
    for (auto _ : state)
        benchmark::DoNotOptimize(e.variables.TranslateText("Dear [NAME], today is [TODAY] at [NOW]; item [V500]."));
}
BENCHMARK(BM_TypicalMessage);

void BM_PlainText(benchmark::State& state) {
    Expansion e;
    const std::string text(static_cast<std::size_t>(state.range(0)), 'x');
    for (auto _ : state)
        benchmark::DoNotOptimize(e.variables.TranslateText(text));
    // Reports bytes per second, so the three lengths can be compared directly: equal rates mean
    // cost in step with length.
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainText)->Arg(255)->Arg(4096)->Arg(16384);

void BM_SelfNamingValue(benchmark::State& state) {
    Expansion e;
    for (auto _ : state)
        benchmark::DoNotOptimize(e.variables.TranslateText("[SELF]"));
}
BENCHMARK(BM_SelfNamingValue);

} // namespace

// libFuzzer entry point for the script-text reader; not part of the normal build. Build and run from the worktree:
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -Isrc tests/fuzz/ScriptTextFuzz.cpp \
//     src/scripts/Script{Line,Step,TextReader,TextWriter,Values}.cpp src/runtime/FixedText.cpp -o /tmp/script_text_fuzz
//   /tmp/script_text_fuzz -max_total_time=60
// It checks what the seeded loop in tests/scripts checks: reading never fails, and writing what was read and reading
// it again is stable after one pass.

#include "scripts/ScriptTextReader.h"
#include "scripts/ScriptTextWriter.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<data::SCRIPTING> stepsOf(std::string_view text) {
    std::vector<data::SCRIPTING> steps;
    for (const scripts::ScriptTextStep& read : scripts::ReadScriptText(text, 1))
        steps.push_back(read.step);
    return steps;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string once = scripts::WriteScriptText(stepsOf(text));
    std::string twice = scripts::WriteScriptText(stepsOf(once));
    if (once != twice)
        std::abort();
    return 0;
}

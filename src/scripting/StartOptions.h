#pragma once
// The start options of a "Start Program" step, kept as four characters at the front of its DDEApplicationName:
// wait for the program's end ("1"/"0"), priority ("1" low, "2" normal, "3" high), window mode (the show codes below)
// and translate variables in the command ("1"/"0"). The interpreter reads them and the step's windows write them
// through this one table, so an option means the same to both.

#include "data/QvRecords.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::size_t StartOptionWait = 0;
inline constexpr std::size_t StartOptionPriority = 1;
inline constexpr std::size_t StartOptionMode = 2;
inline constexpr std::size_t StartOptionTranslate = 3;
// The longest wait a step can be given, in seconds (six digits).
inline constexpr std::int32_t StartWaitLimitMax = 999999;

struct StartMode {
    char code;
    int show; // the show value the program is started with
    std::string_view text;
};
// The window modes in the order offered; the first is the one any other code reads as.
inline constexpr std::array<StartMode, 5> StartModes{{
    {'1', 1, "Start and give focus"},
    {'2', 2, "Start minimized with focus"},
    {'3', 3, "Start maximized with focus"},
    {'7', 7, "Start minimized without focus"},
    {'8', 8, "Start without focus"},
}};

inline constexpr std::array<std::string_view, 3> StartPriorities{"Low", "Normal", "High"};

// The option character at position (blank past the end).
char StartOptionAt(const data::SCRIPTING& step, std::size_t position);
// Writes the four option characters, keeping whatever the field holds after them.
void SetStartOptions(data::SCRIPTING& step, char wait, char priority, char mode, char translate);
// The window mode of a code; an unlisted code is the first mode.
const StartMode& StartModeOf(char code);

} // namespace engine

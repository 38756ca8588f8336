#pragma once
// How a task shows in the schedule list: the status icon of column 1, the task-type icon of column 2 and the
// colours of the date column. Disabled tasks show a grey date, tasks marked to skip their next run a blue one
// (colours in the runtime's order, red in the low byte).

#include "data/QvRecords.h"

#include <array>
#include <string_view>

namespace tasks {

// The list's icons, by their index in the list (0: none).
enum ScheduleIcon : int {
    IconBlank = 1,    // "~blank.ico"
    IconBoth = 2,     // "~bothtask.ico"
    IconDisabled = 3, // "~disabled.ico"
    IconDone = 4,     // "~done.ico"
    IconMessage = 5,  // "~msgtask.ico"
    IconNotDone = 6,  // "~notdone.ico"
    IconProgram = 7,  // "~progtsk2.ico"
    IconSkip = 8,     // "~skip.ico"
    IconSkipped = 9,  // "~skipped.ico"
};
inline constexpr int ScheduleIconCount = 9;

inline constexpr int DefaultColour = -1;
inline constexpr int GreyColour = 0x808080;
inline constexpr int BlueColour = 0xFF0000;
inline constexpr int WhiteColour = 0xFFFFFF;
// A type whose first four letters are these runs both a program and a message.
inline constexpr std::string_view BothPrefix = "Both";

class ScheduleRowLook {
public:
    // Normal text, normal background, selected text, selected background.
    using Colours = std::array<int, 4>;

    static int StatusIcon(const data::SCHEDULE& sch);
    static int TypeIcon(const data::SCHEDULE& sch);
    static Colours DateColours(const data::SCHEDULE& sch);
};

} // namespace tasks

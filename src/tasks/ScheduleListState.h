#pragma once
// The schedule list's choices without its window: which tab shows which browse order, the day the "Day Schedule"
// tab shows and how it follows midnight, and which commands a user may give now. Every tab reads by key: the day
// is a key range on the date, the category a key range on the category, and "Show Active Only" reads the key of
// enabled tasks, so no tab filters row by row what an index can leave out.

#include <cstdint>
#include <string_view>

namespace tasks {

enum class ScheduleTab : int { Day = 0, AllByDate = 1, InCategory = 2, Selected = 3 };

// The list's own orders, in the order the window adds them.
enum ScheduleOrder : int {
    OrderAllByDate = 1,  // SCH:KeyDate
    OrderInCategory = 2, // SCH:KeyCategory, range: the chosen category
    OrderSelected = 3,   // SCH:KeyDate
    OrderDay = 4,        // SCH:KeyDate, range: the shown day
    OrderActive = 5,     // SCH:KeyDateEnabled, range: enabled
    OrderActiveDay = 6,  // SCH:KeyDateEnabled, range: enabled and the shown day
};

enum class ScheduleCommand {
    New,
    Copy,
    Edit,
    Delete,
    Special,
    Quick,
    Execute,
    Scripting,
    EditScriptAsText,
    ShowActiveOnly,
    ShowAll,
    Query,
    Reset,
};

class ScheduleListState {
public:
    ScheduleListState(std::int32_t today, bool activeOnly);

    ScheduleTab Tab() const { return tab_; }
    // A tab chosen: true the first time "All by Date" is, when the list is to open at today's tasks.
    bool ChooseTab(ScheduleTab tab);
    // The order the tab reads in (the enabled tasks' key for the date tabs while only active tasks show).
    int TabOrder() const;

    std::int32_t SelectedDay() const { return selectedDay_; }
    void SelectDay(std::int32_t day) { selectedDay_ = day; }
    // The window's timer: when the date moved on while the list showed the day it was, the list follows to
    // today. True when the shown day changed.
    bool DayRollOver(std::int32_t today);

    bool ActiveOnly() const { return activeOnly_; }
    void SetActiveOnly(bool on) { activeOnly_ = on; }
    // Whether a record shows while only active tasks do.
    bool Shows(bool disabled, bool completed) const { return !activeOnly_ || (!disabled && !completed); }

    // Whether the command may be given: rows is whether the list has any, query whether a query filter is set,
    // queryReady whether the query dialog can be offered.
    bool Enabled(ScheduleCommand command, bool rows, bool query, bool queryReady = true) const;

    // Script steps belong to tasks that start a program: the type's first letter is "R" or "B".
    static bool SupportsScripting(std::string_view taskType);

private:
    ScheduleTab tab_ = ScheduleTab::Day;
    std::int32_t selectedDay_;
    std::int32_t lastSeenDay_;
    bool activeOnly_;
    bool allByDatePositioned_ = false;
};

} // namespace tasks

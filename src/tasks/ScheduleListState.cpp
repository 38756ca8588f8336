/*
 * Keeps the list's tab, shown day and active-only switch, and derives the browse order and the
 * allowed commands from them. It touches no window or file: callers pass in today's date and the
 * state of the rows, and act on the answers.
 */
#include "tasks/ScheduleListState.h"

namespace tasks {

ScheduleListState::ScheduleListState(std::int32_t today, bool activeOnly)
    : selectedDay_(today), lastSeenDay_(today), activeOnly_(activeOnly) {}

bool ScheduleListState::ChooseTab(ScheduleTab tab) {
    tab_ = tab;
    if (tab != ScheduleTab::AllByDate || allByDatePositioned_)
        return false;
    allByDatePositioned_ = true;
    return true;
}

int ScheduleListState::TabOrder() const {
    switch (tab_) {
    case ScheduleTab::Day:
        return activeOnly_ ? OrderActiveDay : OrderDay;
    case ScheduleTab::AllByDate:
        return activeOnly_ ? OrderActive : OrderAllByDate;
    // The active-only switch changes no order here; Shows has to leave out the other rows.
    case ScheduleTab::InCategory:
        return OrderInCategory;
    case ScheduleTab::Selected:
        return activeOnly_ ? OrderActive : OrderSelected;
    }
    return OrderDay;
}

// With both days at 100 and today 101, the shown day becomes 101. Had the user picked day 90, it
// stays, and only lastSeenDay_ moves on.
bool ScheduleListState::DayRollOver(std::int32_t today) {
    bool moved = false;
    if (today != lastSeenDay_ && selectedDay_ == lastSeenDay_) {
        selectedDay_ = today;
        moved = true;
    }
    lastSeenDay_ = today;
    return moved;
}

bool ScheduleListState::Enabled(ScheduleCommand command, bool rows, bool query, bool queryReady) const {
    switch (command) {
    case ScheduleCommand::New:
        return true;
    case ScheduleCommand::Copy:
    case ScheduleCommand::Edit:
    case ScheduleCommand::Delete:
    case ScheduleCommand::Special:
    case ScheduleCommand::Quick:
    case ScheduleCommand::Execute:
    case ScheduleCommand::Scripting:
    case ScheduleCommand::EditScriptAsText:
        return rows;
    case ScheduleCommand::ShowActiveOnly:
        return !activeOnly_;
    case ScheduleCommand::ShowAll:
        return activeOnly_;
    case ScheduleCommand::Query:
        return queryReady;
    case ScheduleCommand::Reset:
        return queryReady && query;
    }
    return false;
}

// The empty test must come first, as front() on an empty view is undefined.
bool ScheduleListState::SupportsScripting(std::string_view taskType) {
    return !taskType.empty() && (taskType.front() == 'R' || taskType.front() == 'B');
}

} // namespace tasks

#pragma once
// "Scheduled Tasks": the list a user lives in. Four tabs read the tasks of one day, all by date, one category, or
// all; the commands (shared with the schedule explorer) add, copy, change, delete, reschedule (Special), snooze
// (Quick), run now (Execute/Test), filter with the query dialog and open a task's script. One window at a time, on
// a thread of its own; it refreshes when the tasks change (EVENT:ScheduleChanged), once for a burst of such events,
// and follows midnight.

#include "lists/XploreClass.h"
#include "tasks/ScheduleListState.h"
#include "tasks/ScheduleListWindow.h"
#include "ui/BrowseClass.h"
#include "ui_BrowseSchedule.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "tasks/CalendarMonth.h"
#include "tasks/TaskProcedures.h"

namespace tasks {

inline constexpr std::string_view BrowseScheduleProcedure = "BrowseSchedule";

inline constexpr std::string_view BrowseScheduleTitle = "Scheduled Tasks";
inline constexpr std::string_view MultiUserTitle = "View Schedule - ";
inline constexpr std::string_view SelectDateTitle = CalendarSelectDate;
inline constexpr std::string_view AnyDayMode = CalendarNoMode;

class BrowseSchedule final : public ScheduleListWindow {
public:
    BrowseSchedule();
    ~BrowseSchedule() override;

    const ScheduleListState& State() const { return state_; }

protected:
    ui::Level Init() override;
    ui::Level TakeAccepted() override;
    ui::Level TakeNewSelection() override;
    ui::Level TakeWindowEvent() override;
    bool CommandEnabled(ScheduleCommand command, bool rows, bool query) const override;
    std::int32_t NewTaskDay() const override { return state_.SelectedDay(); }
    void ShowActiveOnly(bool on) override;
    int ChooseOrder() override;
    bool Shows(const data::SCHEDULE& sch) const override { return state_.Shows(sch.Disabled != 0, sch.Completed != 0); }
    bool DateColours() const override { return true; }
    std::string ChosenRows() override;

private:
    class Enhancement;
    friend class Enhancement;

    void addOrders();
    void addColumnVariants();
    void showDayCaption(bool userPicture);
    void selectDay();
    void selectCategory();
    void tabChosen();

    Ui::BrowseSchedule form_;
    std::unique_ptr<Enhancement> xplore_;
    ScheduleListState state_;
    std::string shownCategory_;
    std::int32_t selectedDay_ = 0; // SelectedDay, as the day range reads it
    int enabledValue_ = 0;         // the range value of the enabled tasks' key
    // The header-sort orders of the other tabs, by the order of the "All by Date" tab they stand for.
    struct Variants {
        int day = 0;
        int category = 0;
    };
    std::map<int, Variants> variants_;
};

} // namespace tasks

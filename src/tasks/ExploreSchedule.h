#pragma once
// "Scheduled Tasks", the second form of the schedule list: one list of tasks narrowed by a day list, a status list,
// a category list and the query dialog, with the schedule list's task commands in a column of buttons and a
// "&More..." menu. Tasks started by hot keys never show. One window at a time, on a thread of its own; it
// refreshes when the tasks change and follows midnight.

#include "lists/XploreClass.h"
#include "tasks/ExploreFilters.h"
#include "tasks/ScheduleListWindow.h"
#include "ui/BrowseClass.h"
#include "ui_ExploreSchedule.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tasks {

inline constexpr std::string_view ExploreScheduleProcedure = "ExploreSchedule";

class ExploreSchedule final : public ScheduleListWindow {
public:
    ExploreSchedule();
    ~ExploreSchedule() override;

    const ExploreChoice& Choice() const { return choice_; }
    const ExploreView& Shown() const { return view_; }

protected:
    ui::Level Init() override;
    ui::Level TakeAccepted() override;
    ui::Level TakeWindowEvent() override;
    bool CommandEnabled(ScheduleCommand command, bool rows, bool query) const override;
    std::int32_t NewTaskDay() const override { return view_.newTaskDate; }
    void ShowActiveOnly(bool on) override;
    // Builds the view of the filter lists as they stand and sets the chosen order's filters.
    int ChooseOrder() override;
    bool DateColours() const override { return false; } // this list marks no task by colour
    std::string ChosenRows() override;

private:
    class Enhancement;
    friend class Enhancement;

    void showChoice();
    // The list of a new choice of the filter lists, from its first row.
    void showChosen();
    void chooseDay();
    void pickDay(std::int32_t date);
    void more();

    Ui::ExploreSchedule form_;
    std::unique_ptr<Enhancement> xplore_;
    ExploreChoice choice_;
    ExploreView view_;
    std::string datePicture_;
    std::int32_t lastSeenDay_ = 0;
    std::vector<std::string> categories_; // read once, when the window opens
    // Bound for the orders' ranges: the span of dates and the enabled key's value.
    std::int32_t low_ = 0, high_ = 0;
    int enabledValue_ = 0;
    // The filters each order holds now, by name, so that a filter is compiled only when it changes.
    std::map<int, std::map<std::string, std::string>> applied_;
};

} // namespace tasks

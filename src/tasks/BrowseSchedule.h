#pragma once
// "Scheduled Tasks": the list a user lives in. Four tabs read the tasks of one day, all by date, one category, or
// all; the commands add, copy, change, delete, reschedule (Special), snooze (Quick), run now (Execute/Test), filter
// with the query dialog and open a task's script. One window at a time, on a thread of its own; it refreshes when
// the tasks change (EVENT:ScheduleChanged), once for a burst of such events, and follows midnight.
//
// The task editor, the category pick list and the script windows are called by name on this thread, with the
// request in GlobalRequest and the task in the thread's SCHEDULE buffer.

#include "lists/XploreClass.h"
#include "tasks/ScheduleListState.h"
#include "ui/BrowseClass.h"
#include "ui/WindowManager.h"
#include "ui_BrowseSchedule.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "tasks/CalendarMonth.h"
#include "tasks/TaskProcedures.h"

namespace print {
class QueryBuilder;
}

namespace tasks {

inline constexpr std::string_view BrowseScheduleProcedure = "BrowseSchedule";
inline constexpr std::string_view ScriptEditAsTextProcedure = "ScriptEditAsText";

inline constexpr std::string_view BrowseScheduleTitle = "Scheduled Tasks";
inline constexpr std::string_view MultiUserTitle = "View Schedule - ";
inline constexpr std::string_view NoScriptingText = "This schedule type does not support scripting.";
inline constexpr std::string_view NoScriptingCaption = "Error";
inline constexpr std::string_view ScheduleLogLabel = "Schedule";
inline constexpr std::string_view FileNotOpenText = "File not open error";
inline constexpr std::string_view FileNotOpenPrefix = "File not open: ";
inline constexpr std::string_view QueryFilterName = "6 Query";
inline constexpr std::string_view SelectDateTitle = CalendarSelectDate;
inline constexpr std::string_view AnyDayMode = CalendarNoMode;

// Events of the list.
inline constexpr int ScheduleBrowseOpenedEvent = 1081;

class BrowseSchedule final : public ui::WindowManager {
public:
    // The task editor, as the browse's update procedure.
    static constexpr int UpdateScheduleNumber = 1;

    BrowseSchedule();
    ~BrowseSchedule() override;

    using WindowManager::Run;
    int Run(int number, int request) override;

    ui::BrowseClass& Browse();
    const ScheduleListState& State() const { return state_; }
    const std::string& QueryFilter() const { return queryFilter_; }

protected:
    ui::Level Init() override;
    ui::Level Kill() override;
    ui::Level TakeAccepted() override;
    ui::Level TakeNewSelection() override;
    ui::Level TakeWindowEvent() override;
    ui::Level TakeEvent() override;
    void Reset(bool force = false) override;

private:
    class Browser;
    class Enhancement;
    friend class Browser;
    friend class Enhancement;

    void addOrders();
    void addColumnVariants();
    int chooseOrder() const;
    void showDayCaption(bool userPicture);
    void setStates();
    void refresh();
    bool loadHighlighted();
    bool passwordGranted() const;
    void postToMain() const;
    // The window's commands at the head of the list's pop-up menu, enabled as their buttons are.
    std::vector<ui::MenuItem> popupItems() const;
    void takePopupItem(const std::string& name);

    void copy();
    void special();
    void quick();
    void execute();
    void selectDay();
    void selectCategory();
    void query();
    void resetQuery();
    void scripting();
    void editScriptAsText();
    void showActiveOnly(bool on);
    void tabChosen();

    Ui::BrowseSchedule form_;
    std::unique_ptr<Browser> browse_;
    std::unique_ptr<Enhancement> xplore_;
    std::unique_ptr<print::QueryBuilder> queryBuilder_;
    ScheduleListState state_;
    std::string shownCategory_;
    std::string queryFilter_;
    std::string scheduleType_;     // LOC:ScheduleType of the row being filled
    std::string blankIcon_;        // Checkmark and PrgIcon: the columns show icons only
    std::int32_t selectedDay_ = 0; // SelectedDay, as the day range reads it
    int enabledValue_ = 0;         // the range value of the enabled tasks' key
    // The header-sort orders of the other tabs, by the order of the "All by Date" tab they stand for.
    struct Variants {
        int day = 0;
        int category = 0;
    };
    std::map<int, Variants> variants_;
    bool copyPending_ = false;
    bool refreshQueued_ = false;
    bool filesOpen_ = false;
    bool inThreadQueue_ = false;
};

} // namespace tasks

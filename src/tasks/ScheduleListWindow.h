#pragma once
// What the two forms of the schedule list share: one set of task commands (New, Copy, Edit and Delete through the
// task editor, Special, Quick, Execute, Scripting, Edit Script as Text, the query dialog and its Reset), the
// window's own items of the pop-up menu, the row icons, the files they open, their place among the lists the tick
// tells of changes, and one refresh for a burst of those changes. Each form keeps its own browse, orders and
// filter controls and tells this class its command buttons.
//
// The task editor, the category pick list and the script windows are called by name on the list's thread, with
// the request in GlobalRequest and the task in the thread's SCHEDULE buffer.

#include "data/QvRecords.h"
#include "desktop/KTBrowseClass.h"
#include "lists/XploreClass.h"
#include "tasks/ScheduleListState.h"
#include "ui/TreeMenu.h"
#include "ui/WindowManager.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QAbstractButton;

namespace print {
class QueryBuilder;
}
namespace ui {
class ListView;
}

namespace tasks {

inline constexpr std::string_view NoScriptingText = "This schedule type does not support scripting.";
inline constexpr std::string_view NoScriptingCaption = "Error";
inline constexpr std::string_view ScheduleLogLabel = "Schedule";
inline constexpr std::string_view FileNotOpenText = "File not open error";
inline constexpr std::string_view FileNotOpenPrefix = "File not open: ";
inline constexpr std::string_view QueryFilterName = "6 Query";
// The headers of the list's columns that the filter line names.
inline constexpr std::string_view DateColumnHeader = "Date";
inline constexpr std::string_view CategoryColumnHeader = "Category";
inline constexpr int ScheduleBrowseOpenedEvent = 1081;

class ScheduleListWindow : public ui::WindowManager {
public:
    // The task editor, as the browse's update procedure.
    static constexpr int UpdateScheduleNumber = 1;

    ~ScheduleListWindow() override;

    using WindowManager::Run;
    int Run(int number, int request) override;

    ui::BrowseClass& Browse();
    const std::string& QueryFilter() const { return queryFilter_; }

protected:
    // The command buttons of the form; the list is selected after a command.
    struct Commands {
        QAbstractButton* New;
        QAbstractButton* Copy;
        QAbstractButton* Edit;
        QAbstractButton* Delete;
        QAbstractButton* Special;
        QAbstractButton* Quick;
        QAbstractButton* Execute;
        QAbstractButton* Scripting;
        QAbstractButton* EditScriptAsText;
        QAbstractButton* ShowActiveOnly;
        QAbstractButton* ShowAll;
        QAbstractButton* Query;
        QAbstractButton* Reset;
        ui::ListView* List;
    };

    // The list enhancement of both forms: the window's commands head its pop-up menu.
    class ListEnhancement : public lists::XploreClass {
    public:
        explicit ListEnhancement(ScheduleListWindow& window) : list_(window) {}

    protected:
        std::vector<ui::MenuItem> OwnPopupItems() override { return list_.PopupItems(); }
        void TakeOwnPopupItem(const std::string& name) override { list_.TakePopupItem(name); }
        std::string FilterText() override { return list_.FilterInWords(Query().Expression()); }

    private:
        ScheduleListWindow& list_;
    };

    explicit ScheduleListWindow(std::string procedure);

    // The order the list reads in now, its filters set for it (a header sort's order, or the window's own).
    virtual int ChooseOrder() = 0;
    // Whether a task read shows (after the order's filters).
    virtual bool Shows(const data::SCHEDULE&) const { return true; }
    // Whether a task's date shows its state by colour.
    virtual bool DateColours() const = 0;

    // Opening: one window at a time (unless opened to select), then joins the schedule lists, opens SCHEDULE
    // (logging when it cannot, and trying once more), CATEGORIES and SCRIPTING, and clears the request.
    ui::Level OpenScheduleList();
    // After the form is open: the browse over SCHEDULE on the list, its dates in the user's picture and the names
    // its columns show bound; false when the list's format cannot be read.
    bool InitList(ui::ListView& list);
    // The row fields of the list, each described for the list enhancement's dialogs.
    void AddListFields(lists::XploreClass& xplore);
    // The buttons, the browse's update controls and the icons.
    void SetCommands(const Commands& commands);
    // The window events both forms answer alike: coming forward, keeping place and size, a change of the tasks;
    // false for any other.
    bool TakeListWindowEvent();
    ui::Level Kill() override;
    // Both keep what may be done in step with the list.
    ui::Level TakeEvent() override;
    void Reset(bool force = false) override;

    // The command a control gives; false when the control gives none.
    bool TakeCommand(QObject* control);

    // Reads the list again and sets what may be done.
    virtual void RefreshList();
    void SetCommandStates();
    // Whether the command may be given now.
    virtual bool CommandEnabled(ScheduleCommand command, bool rows, bool query) const = 0;
    // The tasks the window's own controls choose now, in the list's words (ConditionInWords); empty while every
    // task shows.
    virtual std::string ChosenRows() { return {}; }
    // "Date Is Equal To 12/14/2026": a column of the list and the value it is to show, in the query dialog's words.
    static std::string ConditionInWords(std::string_view column, std::string_view shown, bool text);
    // The day a new task starts on.
    virtual std::int32_t NewTaskDay() const = 0;
    virtual void ShowActiveOnly(bool on) = 0;

    // The window's items of the pop-up menu, enabled as their buttons are, and what choosing one does.
    std::vector<ui::MenuItem> PopupItems() const;
    void TakePopupItem(const std::string& name);

    // The highlighted task into the SCHEDULE buffer; false when there is none.
    bool LoadHighlighted();
    // Row fields the list enhancement marks: the status icon, the type icon, the date.
    int checkField = 0;
    int typeField = 0;
    int dateField = 0;

private:
    class ListBrowse;
    friend class ListBrowse;

    // The filter line of the list's print and graph: the tasks the window's controls choose, the query in the
    // query dialog's words (its expression when the dialog cannot read it), and the pop-up's filter.
    std::string FilterInWords(std::string_view popupFilter);

    // The query dialog's filter on the browse's current order (compiled when it changes for an order).
    void applyQueryFilter();
    // The repeat rule of the row being filled (LOC:ScheduleType) and the row's icons and colours.
    void fillRow(ui::ListRow& row, const data::SCHEDULE& sch);
    // A change of the tasks (one refresh for a burst of them); false for any other event.
    bool TakeScheduleEvent(int event);
    void postToMain() const;
    void special();
    void quick();
    void execute();
    void query();
    void resetQuery();
    void scripting();
    void editScriptAsText();

    std::unique_ptr<ListBrowse> listBrowse_;
    Commands commands_{};
    std::unique_ptr<print::QueryBuilder> queryBuilder_;
    std::string queryFilter_;
    std::string scheduleType_; // LOC:ScheduleType of the row being filled
    std::string blankIcon_;    // Checkmark and PrgIcon: the columns show icons only
    std::map<int, std::string> appliedQueries_;
    bool refreshQueued_ = false;
    bool filesOpen_ = false;
    bool inThreadQueue_ = false;
};

} // namespace tasks

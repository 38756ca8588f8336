#include "organiser/BrowseToDoList.h"

#include "data/ThreadFiles.h"
#include "organiser/CheckMarkIcon.h"
#include "organiser/KeepControlsShown.h"
#include "organiser/ShowUserDates.h"
#include "organiser/TodoStamps.h"
#include "organiser/TransferToDoToSchedule.h"
#include "organiser/UpdateTodo.h"
#include "runtime/FixedText.h"
#include "runtime/SqliteFile.h"
#include "ui/ProcedureRegistry.h"

namespace organiser {

namespace {
ui::ProcedureRegistration registration(BrowseToDoListProcedure, &ui::WindowProcedure<BrowseToDoList>);

constexpr int MinimumWidth = 167;
constexpr int MinimumHeight = 161;
constexpr int UpdateTodoNumber = 1;
constexpr int Orders = 4;
// Counted from 0 like the sheet's currentIndex: 3 is the fourth tab, and the fourth order added in
// Init is the one by category.
constexpr int CategoryTab = 3;
constexpr int BlankIcon = 1;
constexpr int DoneIcon = 2;
// The buffer is bound under this name, and the range and the reset field refer to it by the same
// name, so all three must agree.
constexpr std::string_view CategoryRange = "CAT:Category";
constexpr std::string_view ToggleText = "&Toggle Done Status";
constexpr std::string_view ShortToggleText = "&Toggle";
constexpr std::string_view TitlePrefix = "To Do List - ";
constexpr std::string_view SelectCategoriesProcedure = "SelectCategories";
constexpr std::string_view ToggleItem = "TGL";

// A reference into the thread's buffer, not a copy: a change made through it is what a later put()
// writes.
data::TODO& item() {
    return data::ThreadFiles().record<data::TODO>();
}

} // namespace

// The pop-up menu gets the switch and the transfer before the list's own items.
class BrowseToDoList::Enhancement final : public lists::XploreClass {
public:
    explicit Enhancement(BrowseToDoList& window) : window_(window) {}

protected:
    std::vector<ui::MenuItem> OwnPopupItems() override {
        // Inside this method the lambda hides the record accessor of the same name.
        auto item = [](std::string name, std::string text, int event = 0) {
            ui::MenuItem made;
            made.name = std::move(name);
            made.text = std::move(text);
            made.event = event;
            return made;
        };
        // The switch carries no event (0) and is recognised by its name in TakeOwnPopupItem; the
        // transfer brings its own event, which TakeEvent handles.
        return {item("-S1", "-"), item(std::string(ToggleItem), "Toggle Done Status"), item("-S2", "-"),
                item("TRN", "Transfer to Schedule", TransferToScheduleEvent)};
    }
    void TakeOwnPopupItem(const std::string& name) override {
        // Posting the button's Accepted event sends the menu item down the same path as a click,
        // through TakeAccepted to toggleDone.
        if (name == ToggleItem)
            window_.Post(ui::event::Accepted, window_.form_.ToggleButton);
    }

private:
    BrowseToDoList& window_;
};

// The order follows the tab unless a header sort is on; each row gets its done or blank icon.
class BrowseToDoList::Browser final : public TabOrderBrowse {
public:
    explicit Browser(BrowseToDoList& window) : TabOrderBrowse(window) {}

    int iconField = 0;

protected:
    void SetQueueRecord(ui::ListRow& row) override {
        BrowseClass::SetQueueRecord(row);
        if (const ui::ListColumn* column = Format().columnOf(iconField))
            row.setIcon(*column, item().Done ? DoneIcon : BlankIcon);
    }
};

BrowseToDoList::BrowseToDoList()
    : ListWindow(std::string(BrowseToDoListProcedure), Orders), browse_(std::make_unique<Browser>(*this)),
      xplore_(std::make_unique<Enhancement>(*this)) {}

// Defined here because the unique_ptr members can only delete Browser and Enhancement where both
// types are complete.
BrowseToDoList::~BrowseToDoList() = default;

ui::Level BrowseToDoList::Init() {
    if (ui::Level level = StartList(); level != ui::Level::Benign)
        return level;
    data::QvFileSet& files = data::ThreadFiles();
    files.Relate<data::CATEGORIES>().Open();
    if (files.Relate<data::TODO>().Open() != runtime::Level::Benign)
        return ui::Level::Fatal;
    FilesOpened();
    // An empty category shows the items filed under "General".
    if (runtime::clip(runtime::text(files.record<data::CATEGORIES>().Category)).empty())
        runtime::setText(files.record<data::CATEGORIES>().Category, GeneralCategory);

    Open(form_);
    FollowTabs(form_.Sheet, form_.List, xplore_.get());
    SetMinimumSize(MinimumWidth, MinimumHeight);
    const data::QvGlobals& globals = files.globals();
    // The title names the user only in multi-user mode with a non-blank ID: the ID OFFICE gives
    // "To Do List - OFFICE". Otherwise the form's own title stays.
    if (globals.MultiUser && !runtime::clip(runtime::text(globals.UserID)).empty())
        Window()->setWindowTitle(QString::fromStdString(std::string(TitlePrefix) +
                                                        std::string(runtime::clip(runtime::text(globals.UserID)))));
    if (!ShowUserDates(*form_.List))
        return ui::Level::Fatal;
    browse_->Init(dynamic_cast<runtime::SqliteFile&>(files.File<data::TODO>()), *form_.List, form_.List);
    browse_->Bindings().bind("TodoDoneIcon", &iconValue_);
    browse_->Bindings().bind(CategoryRange, files.record<data::CATEGORIES>().Category);
    if (!form_.List->Attach(*this, *browse_))
        return ui::Level::Fatal;
    xplore_->Init(*this, *browse_, *form_.List, lists::SortMark::Underline);
    // The field number returned here is what SetQueueRecord finds the icon column by.
    browse_->iconField = xplore_->AddField({"TodoDoneIcon", "Done", false});
    xplore_->AddField({"TDO:Priority", "Priority", true, ui::LocatorKind::Step});
    xplore_->AddField({"TDO:ToDo", "To Do", true, ui::LocatorKind::Step});
    xplore_->AddField({"TDO:Category", "Category", true, ui::LocatorKind::Step});
    xplore_->AddField({"TDO:CompletionDate", "Completion Date", true, ui::LocatorKind::Step});
    xplore_->AddField({"TDO:CompletionTime", "Completion Time", true, ui::LocatorKind::Step});

    using T = data::TODO;
    // The orders are added in the sequence of the tabs: done, priority, text, category. Changing
    // the sequence, or adding one without adjusting Orders, would put tabs and orders out of step.
    browse_->AddSortOrder(T::KeyDone, ui::StepKind::Long);
    browse_->AddLocator(ui::LocatorKind::Step);
    browse_->AddSortOrder(T::KeyPriority, ui::StepKind::Long);
    browse_->AddLocator(ui::LocatorKind::Step);
    browse_->AddSortOrder(T::KeyToDo, ui::StepKind::String);
    browse_->AddLocator(ui::LocatorKind::Step);
    browse_->AddSortOrder(T::KeyCategory, ui::StepKind::Long);
    // Range and reset field belong to the order just added, so the other three tabs show items of
    // all categories.
    browse_->AddRange("TDO:Category", CategoryRange);
    browse_->AddLocator(ui::LocatorKind::Step);
    browse_->AddResetField(CategoryRange);
    // The header sorts come after the four tab orders, which therefore keep places 1 to 4.
    xplore_->AddAllColumnSortOrders();
    for (int icon : {BlankIcon, DoneIcon})
        form_.List->SetIcon(icon, CheckMarkIcon(icon == DoneIcon));

    browse_->SetAskProcedure(UpdateTodoNumber);
    browse_->SetUpdateControls(form_.NewButton, form_.EditButton, form_.DeleteButton);
    SetCancelControl(form_.CloseButton);
    colourTabs_.Init(*Window(), desktop::ColourTabClass::NoColour, desktop::ColourTabClass::NoColour, false, false,
                     true, desktop::ColourTabClass::NoColour, desktop::ColourTabClass::Grey);
    colourTabs_.ColourTabs();
    showTabButtons();
    KeepControlsShown(Window());
    Select(form_.List);
    return ui::Level::Benign;
}

ui::Level BrowseToDoList::Kill() {
    colourTabs_.Kill();
    return ListWindow::Kill();
}

void BrowseToDoList::CloseFiles() {
    data::QvFileSet& files = data::ThreadFiles();
    files.Relate<data::TODO>().Close();
    files.Relate<data::CATEGORIES>().Close();
}

// Number 1 is the one given to SetAskProcedure; another number answers as if the user had
// cancelled.
int BrowseToDoList::Run(int number, int request) {
    if (number != UpdateTodoNumber)
        return ui::RequestCancelled;
    return ui::CallForm<UpdateTodo>(request);
}

bool BrowseToDoList::loadHighlighted() {
    return browse_->Records() > 0 && browse_->UpdateViewRecord() == runtime::ErrorCode::NoError;
}

void BrowseToDoList::toggleDone() {
    if (!loadHighlighted())
        return;
    data::QvFileSet& files = data::ThreadFiles();
    ToggleDone(item(), files.clock().now());
    // A plain write: no change stamps on a switch.
    files.File<data::TODO>().put();
    // Done is part of what the first tab sorts by, so the switched item may have to move; the rows
    // are read again from the file.
    browse_->ResetFromFile();
    Select(form_.List);
}

void BrowseToDoList::pickCategory() {
    // The result is not needed: a category without items must still let the user pick another one.
    loadHighlighted();
    // The request has to be set before the call, as it is how the picker learns that it is called
    // to select.
    ui::GlobalRequest() = ui::SelectRecord;
    ui::ProcedureRegistry::global().call(SelectCategoriesProcedure);
    browse_->ResetFromFile();
    Select(form_.List);
}

void BrowseToDoList::showTabButtons() {
    const bool category = form_.Sheet->currentIndex() == CategoryTab;
    form_.PickButton->setVisible(category);
    // Passing data() alone works because both texts are string literals and so end in a null
    // character.
    form_.ToggleButton->setText(QString::fromUtf8(category ? ShortToggleText.data() : ToggleText.data()));
}

// The transfer event ends here even when no row could be loaded; other events go on to the base
// class.
ui::Level BrowseToDoList::TakeEvent() {
    if (Event() == TransferToScheduleEvent) {
        if (loadHighlighted())
            TransferToDoToSchedule();
        return ui::Level::Benign;
    }
    return ListWindow::TakeEvent();
}

ui::Level BrowseToDoList::TakeAccepted() {
    if (Field() == form_.ToggleButton)
        toggleDone();
    else if (Field() == form_.PickButton)
        pickCategory();
    return ListWindow::TakeAccepted();
}

// Colours and buttons both depend on the current tab; Init makes the same two calls once for the
// tab shown first.
void BrowseToDoList::ShowTab() {
    colourTabs_.ColourTabs();
    showTabButtons();
}

} // namespace organiser

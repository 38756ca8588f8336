/*
 * Lists the hot keys on top of ListWindow, with two tab orders followed by the column orders. Init
 * opens the file, then the list, then adds the orders and colours the tabs; ShowTab colours them
 * again, and Kill shuts the colouring down before the base. Edits come back through Run, which
 * opens the hot-key form.
 */
#include "organiser/BrowseHotKeys.h"

#include "data/ThreadFiles.h"
#include "organiser/UpdateHotKeys.h"
#include "ui/ProcedureRegistry.h"

namespace organiser {

namespace {
ui::ProcedureRegistration registration(BrowseHotKeysProcedure, &ui::WindowProcedure<BrowseHotKeys>);

constexpr int MinimumWidth = 267;
constexpr int MinimumHeight = 159;
constexpr int UpdateHotKeysNumber = 1;
constexpr int Orders = 2;
} // namespace

BrowseHotKeys::BrowseHotKeys() : ListWindow(std::string(BrowseHotKeysProcedure), Orders) {}

BrowseHotKeys::~BrowseHotKeys() = default;

ui::Level BrowseHotKeys::Init() {
    if (ui::Level level = StartList(); level != ui::Level::Benign)
        return level;
    data::QvFileSet& files = data::ThreadFiles();
    if (files.Relate<data::SYSHOTKEYS>().Open() != runtime::Level::Benign)
        return ui::Level::Fatal;
    FilesOpened();

    // Opens the form and attaches the browse to its list, so it has to come before the lines below
    // that use the form's controls.
    if (!OpenList(form_, browse_, files.File<data::SYSHOTKEYS>(), MinimumWidth, MinimumHeight))
        return ui::Level::Fatal;
    FollowTabs(form_.Sheet, form_.List, &xplore_);
    xplore_.Init(*this, browse_, *form_.List, lists::SortMark::Underline);
    xplore_.AddField({"HOT:HotKey", "Key", true, ui::LocatorKind::Step});
    xplore_.AddField({"HOT:Action", "Action", true, ui::LocatorKind::Step});
    xplore_.AddField({"HOT:QuickText", "Description", true, ui::LocatorKind::Step});
    xplore_.AddField({"HOT:Description", "HOT:Description", false});
    // The order of these calls is the order of the tabs: the key is 0 and the description is 1.
    // Orders must match their number, and the column orders follow from position 2.
    browse_.AddSortOrder(data::SYSHOTKEYS::K_HotKey, ui::StepKind::String);
    browse_.AddLocator(ui::LocatorKind::Step);
    browse_.AddSortOrder(data::SYSHOTKEYS::K_Description, ui::StepKind::String);
    browse_.AddLocator(ui::LocatorKind::Step);
    xplore_.AddAllColumnSortOrders();

    browse_.SetAskProcedure(UpdateHotKeysNumber);
    browse_.SetUpdateControls(form_.NewButton, form_.EditButton, form_.DeleteButton);
    SetCancelControl(form_.CloseButton);
    // The colouring is given the window itself, so the window must be open by now.
    colourTabs_.Init(*Window(), desktop::ColourTabClass::NoColour, desktop::ColourTabClass::NoColour, false, false,
                     true, desktop::ColourTabClass::NoColour, desktop::ColourTabClass::Grey);
    colourTabs_.ColourTabs();
    Select(form_.List);
    return ui::Level::Benign;
}

ui::Level BrowseHotKeys::Kill() {
    // The colouring works on this window, so it ends before the base's Kill runs.
    colourTabs_.Kill();
    return ListWindow::Kill();
}

void BrowseHotKeys::CloseFiles() {
    data::ThreadFiles().Relate<data::SYSHOTKEYS>().Close();
}

int BrowseHotKeys::Run(int number, int request) {
    // Only the number given to SetAskProcedure opens the form; any other is answered as cancelled.
    if (number != UpdateHotKeysNumber)
        return ui::RequestCancelled;
    return ui::CallForm<UpdateHotKeys>(request);
}

void BrowseHotKeys::ShowTab() {
    colourTabs_.ColourTabs();
}

} // namespace organiser

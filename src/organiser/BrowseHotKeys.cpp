#include "organiser/BrowseHotKeys.h"

#include "data/ThreadFiles.h"
#include "organiser/KeepControlsShown.h"
#include "organiser/UpdateHotKeys.h"
#include "runtime/SqliteFile.h"
#include "ui/ProcedureRegistry.h"

namespace organiser {

namespace {
ui::ProcedureRegistration registration(BrowseHotKeysProcedure, &ui::WindowProcedure<BrowseHotKeys>);

constexpr int MinimumWidth = 267;
constexpr int MinimumHeight = 159;
constexpr int UpdateHotKeysNumber = 1;
constexpr int Orders = 2;
} // namespace

// The order follows the tab unless a header sort is on.
class BrowseHotKeys::Browser final : public ui::BrowseClass {
public:
    explicit Browser(BrowseHotKeys& window) : window_(window) {}

protected:
    bool ResetSort(bool) override {
        const int header = window_.xplore_.Order();
        return SetSort(header ? header : window_.tabOrder());
    }

private:
    BrowseHotKeys& window_;
};

BrowseHotKeys::BrowseHotKeys()
    : WindowManager(std::string(BrowseHotKeysProcedure)), browse_(std::make_unique<Browser>(*this)) {}

BrowseHotKeys::~BrowseHotKeys() = default;

int BrowseHotKeys::tabOrder() const {
    const int tab = form_.Sheet ? form_.Sheet->currentIndex() : 0;
    return tab >= 0 && tab < Orders ? tab + 1 : 1;
}

ui::Level BrowseHotKeys::Init() {
    if (ui::GlobalRequest() != ui::SelectRecord && SingleInstance() == ui::Level::Fatal)
        return ui::Level::Fatal;
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    ui::GlobalRequest() = 0;
    ui::GlobalResponse() = 0;
    data::QvFileSet& files = data::ThreadFiles();
    if (files.Relate<data::SYSHOTKEYS>().Open() != runtime::Level::Benign)
        return ui::Level::Fatal;
    filesOpen_ = true;

    Open(form_);
    SetMinimumSize(MinimumWidth, MinimumHeight);
    KeepControlsShown(Window());
    browse_->Init(dynamic_cast<runtime::SqliteFile&>(files.File<data::SYSHOTKEYS>()), *form_.List, form_.List);
    if (!form_.List->Attach(*this, *browse_))
        return ui::Level::Fatal;
    xplore_.Init(*this, *browse_, *form_.List, lists::SortMark::Underline);
    xplore_.AddField({"HOT:HotKey", "Key", true, ui::LocatorKind::Step});
    xplore_.AddField({"HOT:Action", "Action", true, ui::LocatorKind::Step});
    xplore_.AddField({"HOT:QuickText", "Description", true, ui::LocatorKind::Step});
    xplore_.AddField({"HOT:Description", "HOT:Description", false});
    browse_->AddSortOrder(data::SYSHOTKEYS::K_HotKey, ui::StepKind::String);
    browse_->AddLocator(ui::LocatorKind::Step);
    browse_->AddSortOrder(data::SYSHOTKEYS::K_Description, ui::StepKind::String);
    browse_->AddLocator(ui::LocatorKind::Step);
    xplore_.AddAllColumnSortOrders();

    browse_->SetAskProcedure(UpdateHotKeysNumber);
    browse_->SetUpdateControls(form_.NewButton, form_.EditButton, form_.DeleteButton);
    SetCancelControl(form_.CloseButton);
    colourTabs_.Init(*Window(), desktop::ColourTabClass::NoColour, desktop::ColourTabClass::NoColour, false, false,
                     true, desktop::ColourTabClass::NoColour, desktop::ColourTabClass::Grey);
    colourTabs_.ColourTabs();
    Select(form_.List);
    return ui::Level::Benign;
}

ui::Level BrowseHotKeys::Kill() {
    colourTabs_.Kill();
    if (filesOpen_)
        data::ThreadFiles().Relate<data::SYSHOTKEYS>().Close();
    filesOpen_ = false;
    return WindowManager::Kill();
}

int BrowseHotKeys::Run(int number, int request) {
    if (number != UpdateHotKeysNumber)
        return ui::RequestCancelled;
    return ui::CallForm<UpdateHotKeys>(request);
}

ui::Level BrowseHotKeys::TakeNewSelection() {
    if (Field() == form_.Sheet) {
        if (xplore_.Order() != 0)
            xplore_.ClearSort();
        colourTabs_.ColourTabs();
        Reset(true);
        Select(form_.List);
    }
    return WindowManager::TakeNewSelection();
}

ui::Level BrowseHotKeys::TakeWindowEvent() {
    if (Event() == ui::event::Moved || Event() == ui::event::Sized)
        SaveWindowState();
    return WindowManager::TakeWindowEvent();
}

} // namespace organiser

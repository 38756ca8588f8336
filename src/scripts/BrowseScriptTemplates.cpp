/*
 * Shows the SCRIPTTEMPLATES records in a list and works in one of two modes, fixed by the global
 * request found when Init starts: upkeep, or choosing a record for a caller. Init opens the file,
 * builds the form, ties the browse to the list and then gives it columns, sort orders and buttons.
 * New, Edit, Delete and Copy go through the browse, which reaches the template form by way of Run.
 * The list, the form and the printed report share the thread's SCRIPTTEMPLATES record. Kill closes
 * the file if Init got as far as opening it.
 */
#include "scripts/BrowseScriptTemplates.h"

#include "data/ThreadFiles.h"
#include "desktop/ColourTabClass.h"
#include "runtime/SqliteFile.h"
#include "scripts/ScriptListEnhancement.h"
#include "scripts/UpdateScriptTemplates.h"
#include "ui/ButtonMenuItems.h"
#include "ui/LayoutMinimum.h"
#include "ui/ListView.h"
#include "ui/ProcedureRegistry.h"
#include "ui_BrowseScriptTemplates.h"

namespace scripts {

namespace {
ui::ProcedureRegistration registration(BrowseScriptTemplatesProcedure, &ui::WindowProcedure<BrowseScriptTemplates>);

constexpr int MinimumWidth = 200; // dialog units
constexpr int MinimumHeight = 140;
constexpr int TemplateFormNumber = 1;
// The printed steps are a report, started by name.
constexpr std::string_view PrintCurrentScriptTemplateDetailsProcedure = "PrintCurrentScriptTemplateDetails";
} // namespace

// The menu function reads form_ when it is called, not here, where form_ is still empty. It must
// not be called before Init has created the form.
BrowseScriptTemplates::BrowseScriptTemplates()
    : WindowManager(std::string(BrowseScriptTemplatesProcedure)),
      xplore_(std::make_unique<ScriptListEnhancement>([this] {
          if (Request() == ui::SelectRecord)
              return ui::ButtonMenuItems({form_->SelectButton, nullptr, form_->NewButton, form_->EditButton,
                                          form_->DeleteButton, nullptr, form_->CopyButton});
          return ui::ButtonMenuItems(
              {form_->NewButton, form_->EditButton, form_->DeleteButton, nullptr, form_->CopyButton});
      })) {}
// Defined here because the header only declares the form and ScriptListEnhancement, and unique_ptr
// needs the full types to delete them.
BrowseScriptTemplates::~BrowseScriptTemplates() = default;

lists::XploreClass& BrowseScriptTemplates::ListEnhancement() {
    return *xplore_;
}

ui::Level BrowseScriptTemplates::Init() {
    // Read before the global request is set to 0 below, since the Select button further down still
    // depends on it.
    const bool selecting = ui::GlobalRequest() == ui::SelectRecord;
    // A choosing list skips this check, so it can open while the upkeep list is already there.
    if (!selecting && SingleInstance() == ui::Level::Fatal)
        return ui::Level::Fatal;
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    ui::GlobalRequest() = 0;
    ui::GlobalResponse() = 0;
    data::QvFileSet& files = data::ThreadFiles();
    files.errors().SetProcedureName(std::string(BrowseScriptTemplatesProcedure));
    if (files.Relate<data::SCRIPTTEMPLATES>().Open() != runtime::Level::Benign)
        return ui::Level::Fatal;
    opened_ = true;
    form_ = std::make_unique<Ui::BrowseScriptTemplates>();
    Open(*form_);
    desktop::ColourTabClass::ColourWindow(*Window());
    SetMinimumSize(MinimumWidth, MinimumHeight);
    ui::KeepLayoutMinimum(Window());
    // The cast is to a reference, so a file that is not a SqliteFile ends in std::bad_cast, not in
    // a null pointer.
    browse_.Init(dynamic_cast<runtime::SqliteFile&>(files.File<data::SCRIPTTEMPLATES>()), *form_->List, form_->List);
    if (!form_->List->Attach(*this, browse_))
        return ui::Level::Fatal;
    xplore_->Init(*this, browse_, *form_->List, lists::SortMark::Header);
    xplore_->AddField({"QVT:Description", "Description", true});
    xplore_->AddField({"QVT:Wiz_ID", "Template number", true});
    xplore_->AddField({"QVT:DOSFilename", "Import/Export file name", true});
    browse_.AddSortOrder(data::SCRIPTTEMPLATES::K_DOSFilename, ui::StepKind::String);
    browse_.AddLocator(ui::LocatorKind::Step);
    browse_.AddSortOrder(data::SCRIPTTEMPLATES::K_Description, ui::StepKind::String);
    browse_.AddLocator(ui::LocatorKind::Step);
    if (!xplore_->AddAllColumnSortOrders())
        return ui::Level::Fatal;
    browse_.SetAskProcedure(TemplateFormNumber);
    browse_.SetUpdateControls(form_->NewButton, form_->EditButton, form_->DeleteButton);
    browse_.SetCopyControl(form_->CopyButton);
    form_->SelectButton->setVisible(selecting);
    if (selecting) {
        browse_.SetSelectControl(form_->SelectButton);
        browse_.SetSelecting(true);
    }
    return ui::Level::Benign;
}

int BrowseScriptTemplates::Run(int number, int request) {
    if (number != TemplateFormNumber)
        return ui::RequestCancelled;
    // Copy also arrives as an insert, but with GlobalCopy set. The record is then left filled, so
    // the form starts from the copied values; a plain New starts from an empty one.
    if (request == ui::InsertRecord && !ui::GlobalCopy())
        data::ThreadFiles().record<data::SCRIPTTEMPLATES>() = {};
    return ui::CallForm<UpdateScriptTemplates>(request);
}

ui::Level BrowseScriptTemplates::TakeAccepted() {
    QObject* control = Field();
    if (control == form_->PrintButton) {
        // The report is called without arguments, so the current row is first read into the shared
        // record. An empty list or a failed read prints nothing.
        if (browse_.Records() > 0 && browse_.UpdateViewRecord() == runtime::ErrorCode::NoError)
            ui::ProcedureRegistry::global().call(PrintCurrentScriptTemplateDetailsProcedure);
        browse_.ResetFromFile();
    } else if (control == form_->CloseButton) {
        Close();
    } else {
        return WindowManager::TakeAccepted();
    }
    return ui::Level::Benign;
}

ui::Level BrowseScriptTemplates::TakeWindowEvent() {
    switch (Event()) {
    case ui::event::Moved:
    case ui::event::Sized:
        SaveWindowState();
        break;
    default:
        break;
    }
    return WindowManager::TakeWindowEvent();
}

ui::Level BrowseScriptTemplates::Kill() {
    const ui::Level level = WindowManager::Kill();
    data::QvFileSet& files = data::ThreadFiles();
    if (opened_)
        files.Relate<data::SCRIPTTEMPLATES>().Close();
    // Cleared so that a second Kill does not close the file again.
    opened_ = false;
    files.errors().SetProcedureName({});
    return level;
}

} // namespace scripts

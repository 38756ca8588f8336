#include "organiser/BrowseContactCategories2Pane.h"

#include "data/ThreadFiles.h"
#include "organiser/ContactWords.h"
#include "organiser/KeepControlsShown.h"
#include "organiser/UpdateContactCategories.h"
#include "organiser/UpdateContacts.h"
#include "runtime/SqliteFile.h"
#include "ui/ProcedureRegistry.h"

namespace organiser {

namespace {
ui::ProcedureRegistration registration(BrowseContactCategories2PaneProcedure,
                                       &ui::WindowProcedure<BrowseContactCategories2Pane>);

constexpr int MinimumWidth = 318;
constexpr int MinimumHeight = 144;
constexpr std::string_view HighlightedCategory = "CC:ContactCategory";
} // namespace

BrowseContactCategories2Pane::BrowseContactCategories2Pane()
    : WindowManager(std::string(BrowseContactCategories2PaneProcedure)) {}

BrowseContactCategories2Pane::~BrowseContactCategories2Pane() = default;

ui::Level BrowseContactCategories2Pane::Init() {
    if (SingleInstance() == ui::Level::Fatal)
        return ui::Level::Fatal;
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    ui::GlobalRequest() = 0;
    ui::GlobalResponse() = 0;
    data::QvFileSet& files = data::ThreadFiles();
    if (files.Relate<data::CONTACT>().Open() != runtime::Level::Benign)
        return ui::Level::Fatal;
    files.Relate<data::CONTACTCATEGORIES>().Open();
    filesOpen_ = true;
    Open(form_);
    SetMinimumSize(MinimumWidth, MinimumHeight);
    KeepControlsShown(Window());
    SetCancelControl(form_.CloseButton);
    form_.Panes->setStretchFactor(1, 3);

    categories_.Init(dynamic_cast<runtime::SqliteFile&>(files.File<data::CONTACTCATEGORIES>()), *form_.CategoryList,
                     form_.CategoryList);
    if (!form_.CategoryList->Attach(*this, categories_))
        return ui::Level::Fatal;
    categoryXplore_.Init(*this, categories_, *form_.CategoryList, lists::SortMark::Underline);
    categoryXplore_.AddField({"CC:ContactCategory", "Contact category", true, ui::LocatorKind::Step});
    categories_.AddSortOrder(data::CONTACTCATEGORIES::KeyContactCategories, ui::StepKind::String);
    categories_.AddLocator(ui::LocatorKind::Incremental);
    categoryXplore_.AddAllColumnSortOrders();
    categories_.SetAskProcedure(UpdateCategoriesNumber);
    categories_.SetUpdateControls(form_.CategoryNewButton, form_.CategoryEditButton, form_.CategoryDeleteButton);

    contacts_.Init(dynamic_cast<runtime::SqliteFile&>(files.File<data::CONTACT>()), *form_.ContactList,
                   form_.ContactList);
    contacts_.Bindings().bind(HighlightedCategory, files.record<data::CONTACTCATEGORIES>().ContactCategory);
    if (!form_.ContactList->Attach(*this, contacts_))
        return ui::Level::Fatal;
    contactXplore_.Init(*this, contacts_, *form_.ContactList, lists::SortMark::Underline);
    for (const char* field : {"C_:FirstName", "C_:LastName", "C_:Email", "C_:AddressLine1", "C_:AddressLine2",
                              "C_:AddressLine3", "C_:PostalCode", "C_:WorkDayPhone", "C_:HomeEveningPhone", "C_:Fax"})
        contactXplore_.AddField({field, field, true, ui::LocatorKind::Step});
    contactXplore_.AddField({"C_:ClientID", "C_:ClientID", false});
    contactXplore_.AddField({"C_:ContactCategory", "C_:ContactCategory", false});
    contacts_.AddSortOrder(data::CONTACT::KeyCategory, ui::StepKind::String);
    contacts_.AddRange("C_:ContactCategory", HighlightedCategory);
    contacts_.AddLocator(ui::LocatorKind::Incremental);
    contacts_.AddResetField(HighlightedCategory);
    contactXplore_.AddToEverySort({{"C_:ContactCategory", false, "s20"}}, true);
    contactXplore_.AddAllColumnSortOrders();
    contacts_.SetAskProcedure(UpdateContactsOfCategoryNumber);
    contacts_.SetUpdateControls(form_.ContactNewButton, form_.ContactEditButton, form_.ContactDeleteButton);
    Select(form_.CategoryList);
    return ui::Level::Benign;
}

ui::Level BrowseContactCategories2Pane::Kill() {
    if (filesOpen_) {
        data::QvFileSet& files = data::ThreadFiles();
        files.Relate<data::CONTACTCATEGORIES>().Close();
        files.Relate<data::CONTACT>().Close();
    }
    filesOpen_ = false;
    return WindowManager::Kill();
}

int BrowseContactCategories2Pane::Run(int number, int request) {
    if (number == UpdateCategoriesNumber)
        return ui::CallForm<UpdateContactCategories>(request);
    if (number != UpdateContactsOfCategoryNumber)
        return ui::RequestCancelled;
    const bool copy = copy_ && request == ui::InsertRecord;
    copy_ = false;
    const int response = ui::CallForm<UpdateContacts>(request, copy);
    categories_.ResetFromFile();
    return response;
}

ui::Level BrowseContactCategories2Pane::TakeEvent() {
    const ui::Level level = WindowManager::TakeEvent();
    if (Window())
        form_.ContactCopyButton->setEnabled(contacts_.Records() > 0);
    return level;
}

ui::Level BrowseContactCategories2Pane::TakeAccepted() {
    if (Field() == form_.ContactCopyButton && contacts_.Records() > 0) {
        contacts_.UpdateViewRecord();
        copy_ = true;
        Post(ui::event::Accepted, form_.ContactNewButton);
    }
    return WindowManager::TakeAccepted();
}

ui::Level BrowseContactCategories2Pane::TakeNewSelection() {
    // Another category: its contacts show on the right.
    if (Field() == form_.CategoryList && categories_.Records() > 0) {
        categories_.UpdateViewRecord();
        contacts_.Reset(false);
    }
    return WindowManager::TakeNewSelection();
}

ui::Level BrowseContactCategories2Pane::TakeWindowEvent() {
    if (Event() == ui::event::Moved || Event() == ui::event::Sized)
        SaveWindowState();
    if (Event() == ui::event::GainFocus)
        Select(form_.CategoryList);
    return WindowManager::TakeWindowEvent();
}

} // namespace organiser

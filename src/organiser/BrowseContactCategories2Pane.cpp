/*
 * Sets up contacts by category on the shared CategoryPanes base, with a constant layout that links
 * the category's key to the contact's category key. Init starts the base, opens the form and gives
 * each pane its controls; the overrides add the contact columns and run the form for the pane
 * being edited.
 */
#include "organiser/BrowseContactCategories2Pane.h"

#include "organiser/ContactWords.h"
#include "organiser/UpdateContactCategories.h"
#include "organiser/UpdateContacts.h"
#include "ui/ProcedureRegistry.h"

namespace organiser {

namespace {
ui::ProcedureRegistration registration(BrowseContactCategories2PaneProcedure,
                                       &ui::WindowProcedure<BrowseContactCategories2Pane>);

// The header's numbers 1 and 2 are declared apart from the ones the class itself uses, so the
// build stops here if either side changes alone.
static_assert(BrowseContactCategories2Pane::UpdateCategoryNumber == UpdateCategoriesNumber &&
              BrowseContactCategories2Pane::UpdateRowNumber == UpdateContactsOfCategoryNumber);

constexpr CategoryPanesLayout Layout{BrowseContactCategories2PaneProcedure,
                                     "CC:ContactCategory",
                                     "Contact category",
                                     data::CONTACTCATEGORIES::KeyContactCategories,
                                     "C_:ContactCategory",
                                     data::CONTACT::KeyCategory,
                                     ui::LocatorKind::Incremental};
} // namespace

BrowseContactCategories2Pane::BrowseContactCategories2Pane() : CategoryPanes(Layout) {}

BrowseContactCategories2Pane::~BrowseContactCategories2Pane() = default;

ui::Level BrowseContactCategories2Pane::Init() {
    if (ui::Level level = StartPanes(true); level != ui::Level::Benign)
        return level;
    OpenPanes(form_);
    // The contact pane hands over a fifth control, its copy button, which the category pane does
    // without. If the category pane fails, the contact pane is not tried and the window ends with
    // Fatal.
    if (!InitCategoryPane(
            {form_.CategoryList, form_.CategoryNewButton, form_.CategoryEditButton, form_.CategoryDeleteButton}) ||
        !InitRowPane({form_.ContactList, form_.ContactNewButton, form_.ContactEditButton, form_.ContactDeleteButton,
                      form_.ContactCopyButton}))
        return ui::Level::Fatal;
    Select(form_.CategoryList);
    return ui::Level::Benign;
}

void BrowseContactCategories2Pane::AddRowColumns(lists::XploreClass& xplore) {
    for (const char* field : {"C_:FirstName", "C_:LastName", "C_:Email", "C_:AddressLine1", "C_:AddressLine2",
                              "C_:AddressLine3", "C_:PostalCode", "C_:WorkDayPhone", "C_:HomeEveningPhone", "C_:Fax"})
        xplore.AddField({field, field, true, ui::LocatorKind::Step});
    xplore.AddField({"C_:ClientID", "C_:ClientID", false});
    xplore.AddField({"C_:ContactCategory", "C_:ContactCategory", false});
}

int BrowseContactCategories2Pane::RunCategoryForm(int request) {
    return ui::CallForm<UpdateContactCategories>(request);
}

int BrowseContactCategories2Pane::RunRowForm(int request) {
    // The second argument is true only for an insert with the global copy flag set; a change or a
    // delete passes false even if that flag is on.
    return ui::CallForm<UpdateContacts>(request, request == ui::InsertRecord && ui::GlobalCopy());
}

} // namespace organiser

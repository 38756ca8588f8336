/*
 * Fills a two-pane window on the shared CategoryPanes base. A constant layout names the keys and
 * fields that tie the panes together, and Init starts the base, opens the form and hands over each
 * pane's list and buttons. The overrides supply what differs here: the row columns, the bound name
 * and the form that each pane runs. An entry's text is a memo, so the row browser reads it into a
 * string that the list shows as LOC:Contents.
 */
#include "organiser/BrowseClipboardCategories.h"

#include "organiser/ClipboardWords.h"
#include "organiser/ShowUserDates.h"
#include "organiser/UpdateClipboard.h"
#include "organiser/UpdateClipboardCategories.h"
#include "ui/ProcedureRegistry.h"

namespace organiser {

namespace {
ui::ProcedureRegistration registration(BrowseClipboardCategoriesProcedure,
                                       &ui::WindowProcedure<BrowseClipboardCategories>);

constexpr CategoryPanesLayout Layout{BrowseClipboardCategoriesProcedure,
                                     "CLC:Category",
                                     "Clipboard category",
                                     data::CLIPBOARDCATEGORIES::KeyCategory,
                                     "CLI:Category",
                                     data::CLIPBOARD::KeyCategory,
                                     ui::LocatorKind::Step};
} // namespace

// The memo is read before the base fills the row, because LOC:Contents is bound to this one
// string; the other way round, a row would show the text of the row filled before it.
void ClipboardEntryBrowser::SetQueueRecord(ui::ListRow& row) {
    contents = File().memo(memo);
    BrowseClass::SetQueueRecord(row);
}

BrowseClipboardCategories::BrowseClipboardCategories() : CategoryPanes(Layout) {}

BrowseClipboardCategories::~BrowseClipboardCategories() = default;

ui::Level BrowseClipboardCategories::Init() {
    if (ui::Level level = StartPanes(false); level != ui::Level::Benign)
        return level;
    const int memo =
        data::ThreadFiles().File<data::CLIPBOARD>().declaration().memoIndex(data::CLIPBOARD::ClipContentsMemo.name);
    // The check has to come before the cast below, which would turn -1 into a huge index.
    if (memo < 0)
        return ui::Level::Fatal;
    Rows().memo = std::size_t(memo);

    OpenPanes(form_);
    if (!ShowUserDates(*form_.EntryList))
        return ui::Level::Fatal;
    if (!InitCategoryPane(
            {form_.CategoryList, form_.CategoryNewButton, form_.CategoryEditButton, form_.CategoryDeleteButton}) ||
        !InitRowPane({form_.EntryList, form_.EntryNewButton, form_.EntryEditButton, form_.EntryDeleteButton}))
        return ui::Level::Fatal;
    Select(form_.CategoryList);
    return ui::Level::Benign;
}

void BrowseClipboardCategories::BindRowNames(runtime::ExpressionBindings& bindings) {
    // Binds the string's address, so the column follows whatever SetQueueRecord last put there.
    bindings.bind("LOC:Contents", &Rows().contents);
}

void BrowseClipboardCategories::AddRowColumns(lists::XploreClass& xplore) {
    xplore.AddField({"CLI:ClipDate", "Date saved", true, ui::LocatorKind::Step});
    xplore.AddField({"LOC:Contents", "Contents", false});
    for (const char* hidden : {"CLI:ClipHashKey", "CLI:Category", "CLI:Abbreviation"})
        xplore.AddField({hidden, hidden, false});
}

int BrowseClipboardCategories::RunCategoryForm(int request) {
    return ui::CallForm<UpdateClipboardCategories>(request);
}

int BrowseClipboardCategories::RunRowForm(int request) {
    return ui::CallForm<UpdateClipboard>(request);
}

} // namespace organiser

#include "organiser/BrowseClipboardCategories.h"

#include "data/ThreadFiles.h"
#include "organiser/ClipboardWords.h"
#include "organiser/KeepControlsShown.h"
#include "organiser/ShowUserDates.h"
#include "organiser/UpdateClipboard.h"
#include "organiser/UpdateClipboardCategories.h"
#include "runtime/FixedText.h"
#include "runtime/SqliteFile.h"
#include "ui/ProcedureRegistry.h"

namespace organiser {

namespace {
ui::ProcedureRegistration registration(BrowseClipboardCategoriesProcedure,
                                       &ui::WindowProcedure<BrowseClipboardCategories>);

constexpr int MinimumWidth = 318;
constexpr int MinimumHeight = 144;
constexpr int UpdateCategoryNumber = 1;
constexpr int UpdateEntryNumber = 2;
constexpr std::string_view HighlightedCategory = "CLC:Category";
} // namespace

// The entries of the highlighted category, each row with its text.
class BrowseClipboardCategories::EntryBrowser final : public ui::BrowseClass {
public:
    EntryBrowser(std::string& contents, std::size_t memo) : contents_(contents), memo_(memo) {}

protected:
    void SetQueueRecord(ui::ListRow& row) override {
        contents_ = File().memo(memo_);
        BrowseClass::SetQueueRecord(row);
    }

private:
    std::string& contents_;
    std::size_t memo_;
};

BrowseClipboardCategories::BrowseClipboardCategories()
    : WindowManager(std::string(BrowseClipboardCategoriesProcedure)) {}

BrowseClipboardCategories::~BrowseClipboardCategories() = default;

ui::Level BrowseClipboardCategories::Init() {
    if (ui::GlobalRequest() != ui::SelectRecord && SingleInstance() == ui::Level::Fatal)
        return ui::Level::Fatal;
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    ui::GlobalRequest() = 0;
    ui::GlobalResponse() = 0;
    data::QvFileSet& files = data::ThreadFiles();
    if (files.Relate<data::CLIPBOARD>().Open() != runtime::Level::Benign)
        return ui::Level::Fatal;
    files.Relate<data::CLIPBOARDCATEGORIES>().Open();
    filesOpen_ = true;
    auto& entryFile = dynamic_cast<runtime::SqliteFile&>(files.File<data::CLIPBOARD>());
    const int memo = entryFile.declaration().memoIndex(data::CLIPBOARD::ClipContentsMemo.name);
    if (memo < 0)
        return ui::Level::Fatal;
    entries_ = std::make_unique<EntryBrowser>(contents_, std::size_t(memo));

    Open(form_);
    SetMinimumSize(MinimumWidth, MinimumHeight);
    KeepControlsShown(Window());
    SetCancelControl(form_.CloseButton);
    form_.Panes->setStretchFactor(1, 3);

    if (!ShowUserDates(*form_.EntryList))
        return ui::Level::Fatal;

    categories_.Init(dynamic_cast<runtime::SqliteFile&>(files.File<data::CLIPBOARDCATEGORIES>()), *form_.CategoryList,
                     form_.CategoryList);
    if (!form_.CategoryList->Attach(*this, categories_))
        return ui::Level::Fatal;
    categoryXplore_.Init(*this, categories_, *form_.CategoryList, lists::SortMark::Underline);
    categoryXplore_.AddField({"CLC:Category", "Clipboard category", true, ui::LocatorKind::Step});
    categories_.AddSortOrder(data::CLIPBOARDCATEGORIES::KeyCategory, ui::StepKind::String);
    categories_.AddLocator(ui::LocatorKind::Step);
    categoryXplore_.AddAllColumnSortOrders();
    categories_.SetAskProcedure(UpdateCategoryNumber);
    categories_.SetUpdateControls(form_.CategoryNewButton, form_.CategoryEditButton, form_.CategoryDeleteButton);

    entries_->Init(entryFile, *form_.EntryList, form_.EntryList);
    entries_->Bindings().bind(HighlightedCategory, files.record<data::CLIPBOARDCATEGORIES>().Category);
    entries_->Bindings().bind("LOC:Contents", &contents_);
    if (!form_.EntryList->Attach(*this, *entries_))
        return ui::Level::Fatal;
    entryXplore_.Init(*this, *entries_, *form_.EntryList, lists::SortMark::Underline);
    entryXplore_.AddField({"CLI:ClipDate", "Date saved", true, ui::LocatorKind::Step});
    entryXplore_.AddField({"LOC:Contents", "Contents", false});
    for (const char* hidden : {"CLI:ClipHashKey", "CLI:Category", "CLI:Abbreviation"})
        entryXplore_.AddField({hidden, hidden, false});
    entries_->AddSortOrder(data::CLIPBOARD::KeyCategory, ui::StepKind::String);
    entries_->AddRange("CLI:Category", HighlightedCategory);
    entries_->AddLocator(ui::LocatorKind::Step);
    entries_->AddResetField(HighlightedCategory);
    entryXplore_.AddToEverySort({{"CLI:Category", false, "s20"}}, true);
    entryXplore_.AddAllColumnSortOrders();
    entries_->SetAskProcedure(UpdateEntryNumber);
    entries_->SetUpdateControls(form_.EntryNewButton, form_.EntryEditButton, form_.EntryDeleteButton);
    Select(form_.CategoryList);
    return ui::Level::Benign;
}

ui::Level BrowseClipboardCategories::Kill() {
    if (filesOpen_) {
        data::QvFileSet& files = data::ThreadFiles();
        files.Relate<data::CLIPBOARDCATEGORIES>().Close();
        files.Relate<data::CLIPBOARD>().Close();
    }
    filesOpen_ = false;
    return WindowManager::Kill();
}

int BrowseClipboardCategories::Run(int number, int request) {
    if (number == UpdateCategoryNumber)
        return ui::CallForm<UpdateClipboardCategories>(request);
    if (number != UpdateEntryNumber)
        return ui::RequestCancelled;
    const int response = ui::CallForm<UpdateClipboard>(request);
    categories_.ResetFromFile();
    return response;
}

ui::Level BrowseClipboardCategories::TakeNewSelection() {
    // Another category: its entries show on the right.
    if (Field() == form_.CategoryList && categories_.Records() > 0) {
        categories_.UpdateViewRecord();
        entries_->Reset(false);
    }
    return WindowManager::TakeNewSelection();
}

ui::Level BrowseClipboardCategories::TakeWindowEvent() {
    if (Event() == ui::event::Moved || Event() == ui::event::Sized)
        SaveWindowState();
    if (Event() == ui::event::GainFocus)
        Select(form_.CategoryList);
    return WindowManager::TakeWindowEvent();
}

} // namespace organiser

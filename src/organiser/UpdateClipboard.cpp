/*
 * Takes one clipboard entry from opening to saving. Init opens the files and primes the record,
 * which for a new entry fills it from the system clipboard, and only then binds the controls to
 * the buffer. The lookup button and an unknown category both lead to pickCategory, which exchanges
 * the category through the CLIPBOARDCATEGORIES buffer and the global request and response. On
 * completion the category is checked once more and the hash key is worked out before the base
 * class finishes.
 */
#include "organiser/UpdateClipboard.h"

#include "data/ThreadFiles.h"
#include "organiser/ClipboardWords.h"
#include "organiser/ContactWords.h"
#include "organiser/KeepControlsShown.h"
#include "platform/QtClipboard.h"
#include "runtime/FixedText.h"
#include "runtime/Picture.h"
#include "schedule/ClipHashKey.h"
#include "ui/Controls.h"
#include "ui/ProcedureRegistry.h"
#include "ui/TextLimit.h"

#include <QTabWidget>

namespace organiser {

namespace {
ui::ProcedureRegistration registration(UpdateClipboardProcedure, &ui::WindowProcedure<UpdateClipboard>);

constexpr int MinimumWidth = 295;
constexpr int MinimumHeight = 166;
constexpr std::string_view InsertTitle = "New clipboard entry";
constexpr std::string_view ChangeTitle = "Edit clipboard entry";
constexpr std::string_view DatePicture = "@d3";
constexpr std::string_view TimePicture = "@t3";
constexpr std::size_t ContentsSize = data::CLIPBOARD::ClipContentsMemo.size;

data::CLIPBOARD& entry() {
    return data::ThreadFiles().record<data::CLIPBOARD>();
}

runtime::DataFile& clipFile() {
    return data::ThreadFiles().File<data::CLIPBOARD>();
}

int contentsMemo() {
    return clipFile().declaration().memoIndex(data::CLIPBOARD::ClipContentsMemo.name);
}

} // namespace

UpdateClipboard::UpdateClipboard()
    : ViewableForm(std::string(UpdateClipboardProcedure), {InsertTitle, ChangeTitle, {}}) {}
UpdateClipboard::~UpdateClipboard() = default;

ui::Level UpdateClipboard::Init() {
    if (ui::Level level = StartViewable(); level != ui::Level::Benign)
        return level;
    data::QvFileSet& files = data::ThreadFiles();
    if (files.Relate<data::CLIPBOARD>().Open() != runtime::Level::Benign)
        return ui::Level::Fatal;
    files.Access<data::CLIPBOARDCATEGORIES>().Open();
    FilesOpened();
    // Later code casts the memo index to an unsigned number without testing it, so a file that
    // lacks the memo must end the start here.
    if (contentsMemo() < 0)
        return ui::Level::Fatal;
    primary_ = std::make_unique<ui::RelationPrimaryFile>(files.Relate<data::CLIPBOARD>());
    SetPrimary(primary_.get());
    if (PrimeUpdate() != ui::Level::Benign)
        return ui::Level::Fatal;
    Open(form_);
    SetOkControl(form_.OkButton);
    SetCancelControl(form_.CancelButton);

    data::CLIPBOARD& c = entry();
    const std::size_t memo = std::size_t(contentsMemo());
    Bind(form_.ContentsText, ui::MemoField(clipFile(), memo, ContentsSize));
    Bind(form_.CategoryEntry, ui::TextField(c.Category));
    Bind(form_.KeepCheck, ui::NumberField(c.ClipKeep));
    Bind(form_.DateEntry, ui::PictureField(c.ClipDate, runtime::Picture::parse(DatePicture)));
    Bind(form_.TimeEntry, ui::PictureField(c.ClipTime, runtime::Picture::parse(TimePicture)));
    // PrimeFields sets clipboardCut_, so this test has to come after PrimeUpdate.
    if (clipboardCut_)
        ui::ShowCut(form_.ContentsText);

    SetHistory(HistoryKey,
               {form_.ContentsText, form_.CategoryEntry, form_.KeepCheck, form_.DateEntry, form_.TimeEntry});
    SaveHistory();
    required_.Init(*this, std::string(desktop::ReqFldTitle), std::string(desktop::ReqFldTemplate));
    ShowRequest({form_.ContentsText, form_.LookupButton, form_.CategoryEntry, form_.KeepCheck});
    SetMinimumSize(MinimumWidth, MinimumHeight);
    KeepControlsShown(Window());
    return ui::Level::Benign;
}

void UpdateClipboard::PrimeFields() {
    if (Request() == ui::InsertRecord) {
        std::string text;
        if (platform::QtClipboard::available())
            text = platform::QtClipboard().text();
        const std::string_view kept = runtime::fitUtf8(text, ContentsSize);
        // The cut is found by comparing lengths in bytes: a shorter kept text means the clipboard
        // held more than ContentsSize.
        clipboardCut_ = kept.size() < text.size();
        clipFile().setMemo(std::size_t(contentsMemo()), std::string(kept));
        const runtime::Moment now = data::ThreadFiles().clock().now();
        entry().ClipDate = now.date;
        entry().ClipTime = now.time;
    }
    ViewableForm::PrimeFields();
}

ui::Level UpdateClipboard::Kill() {
    required_.Kill();
    return ViewableForm::Kill();
}

void UpdateClipboard::CloseFiles() {
    data::QvFileSet& files = data::ThreadFiles();
    // Closes the files in the reverse of the order in which Init opened them.
    files.Access<data::CLIPBOARDCATEGORIES>().Close();
    files.Relate<data::CLIPBOARD>().Close();
}

bool UpdateClipboard::pickCategory() {
    data::QvFileSet& files = data::ThreadFiles();
    // The category typed so far goes to the pick list in the category buffer, and the chosen one
    // comes back in the same place.
    runtime::setText(files.record<data::CLIPBOARDCATEGORIES>().Category, runtime::text(entry().Category));
    ui::GlobalRequest() = ui::SelectRecord;
    // Preset to cancelled, so a pick counts only when the called procedure reports completion
    // itself.
    ui::GlobalResponse() = ui::RequestCancelled;
    const bool picked = ui::ProcedureRegistry::global().call(SelectClipboardCategoryProcedure) &&
                        ui::GlobalResponse() == ui::RequestCompleted;
    if (picked)
        runtime::setText(entry().Category, runtime::text(files.record<data::CLIPBOARDCATEGORIES>().Category));
    Display();
    return picked;
}

bool UpdateClipboard::checkCategory() {
    const std::string typed(runtime::clip(runtime::text(entry().Category)));
    // An empty category and the general one pass without a lookup, so neither needs a stored
    // record.
    if (typed.empty() || typed == GeneralClipCategory)
        return true;
    data::QvFileSet& files = data::ThreadFiles();
    runtime::DataFile& categories = files.File<data::CLIPBOARDCATEGORIES>();
    // The lookup overwrites the category buffer; the snapshot puts back what was there before.
    const runtime::DataFile::Snapshot kept = categories.saveBuffer();
    runtime::setText(files.record<data::CLIPBOARDCATEGORIES>().Category, typed);
    const bool found = files.Access<data::CLIPBOARDCATEGORIES>().TryFetch(data::CLIPBOARDCATEGORIES::KeyCategory) ==
                       runtime::Level::Benign;
    categories.restoreBuffer(kept);
    // The pick list opens only when the lookup failed; cancelling it makes the whole check fail.
    return found || pickCategory();
}

ui::Level UpdateClipboard::TakeAccepted() {
    if (Field() == form_.LookupButton) {
        // Brings what is typed on the form into the buffer first, since pickCategory reads the
        // buffer and its Display would otherwise show older values.
        Update();
        pickCategory();
    } else if (Field() == form_.CategoryEntry && !checkCategory()) {
        Select(form_.CategoryEntry);
        return ui::Level::Notify;
    }
    return ViewableForm::TakeAccepted();
}

ui::Level UpdateClipboard::TakeCompleted() {
    if (!delete_ && !view_) {
        Update();
        // Checked here again because completion must not rest on the category entry having been
        // accepted on its own. A cancelled pick returns to the entry before the key or the base
        // class is reached.
        if (!checkCategory()) {
            Select(form_.CategoryEntry);
            return ui::Level::Notify;
        }
        // Computed after Update, so the key belongs to the text as last edited, and set before the
        // base class completes the record.
        const std::string key = engine::ClipHashKey(clipFile().memo(std::size_t(contentsMemo())));
        runtime::setText(entry().ClipHashKey, key);
    }
    return ViewableForm::TakeCompleted();
}

} // namespace organiser

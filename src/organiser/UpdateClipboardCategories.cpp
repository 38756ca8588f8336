#include "organiser/UpdateClipboardCategories.h"

#include "data/ThreadFiles.h"
#include "organiser/ClipboardWords.h"
#include "organiser/ContactWords.h"
#include "organiser/KeepControlsShown.h"
#include "runtime/ErrorClass.h"
#include "runtime/FixedText.h"
#include "ui/Controls.h"
#include "ui/ProcedureRegistry.h"

#include <QTabWidget>

namespace organiser {

namespace {
ui::ProcedureRegistration registration(UpdateClipboardCategoriesProcedure,
                                       &ui::WindowProcedure<UpdateClipboardCategories>);

constexpr int MinimumWidth = 176;
constexpr int MinimumHeight = 54;
constexpr std::string_view InsertTitle = "Add Clipboard Category";
constexpr std::string_view ChangeTitle = "Change Clipboard Category";
} // namespace

UpdateClipboardCategories::UpdateClipboardCategories()
    : WindowManager(std::string(UpdateClipboardCategoriesProcedure)) {}
UpdateClipboardCategories::~UpdateClipboardCategories() = default;

ui::Level UpdateClipboardCategories::Init() {
    int& request = ui::GlobalRequest();
    if (request == ui::SelectRecord) {
        view_ = true;
        request = ui::ChangeRecord;
    } else if (request == ui::DeleteRecord) {
        delete_ = true;
    } else if (request == 0) {
        request = ui::InsertRecord;
    }
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    ui::GlobalRequest() = 0;
    ui::GlobalResponse() = 0;
    data::QvFileSet& files = data::ThreadFiles();
    if (files.Relate<data::CLIPBOARDCATEGORIES>().Open() != runtime::Level::Benign)
        return ui::Level::Fatal;
    filesOpen_ = true;
    primary_ = std::make_unique<ui::RelationPrimaryFile>(files.Relate<data::CLIPBOARDCATEGORIES>());
    SetPrimary(primary_.get());
    if (PrimeUpdate() != ui::Level::Benign)
        return ui::Level::Fatal;
    Open(form_);
    SetOkControl(form_.OkButton);
    SetCancelControl(form_.CancelButton);
    Bind(form_.CategoryEntry, ui::TextField(files.record<data::CLIPBOARDCATEGORIES>().Category));
    if (Request() == ui::InsertRecord)
        Window()->setWindowTitle(QString::fromStdString(std::string(InsertTitle)));
    else if (Request() == ui::ChangeRecord)
        Window()->setWindowTitle(QString::fromStdString(view_ ? ui::ViewTitle(ChangeTitle) : std::string(ChangeTitle)));
    SetHistory(HistoryKey, {form_.CategoryEntry});
    SaveHistory();
    required_.Init(*this, std::string(desktop::ReqFldTitle), std::string(desktop::ReqFldTemplate));
    if (view_ || delete_) {
        SetViewOnly(delete_);
        Select(form_.CancelButton);
    }
    SetMinimumSize(MinimumWidth, MinimumHeight);
    KeepControlsShown(Window());
    return ui::Level::Benign;
}

ui::Level UpdateClipboardCategories::Kill() {
    required_.Kill();
    if (filesOpen_)
        data::ThreadFiles().Relate<data::CLIPBOARDCATEGORIES>().Close();
    filesOpen_ = false;
    return WindowManager::Kill();
}

bool UpdateClipboardCategories::blankNameTaken() {
    data::QvFileSet& files = data::ThreadFiles();
    runtime::DataFile& file = files.File<data::CLIPBOARDCATEGORIES>();
    data::CLIPBOARDCATEGORIES& record = files.record<data::CLIPBOARDCATEGORIES>();
    const runtime::DataFile::Snapshot kept = file.saveBuffer();
    const runtime::Position own = file.position();
    bool taken = false;
    // Rows with an empty name stand outside the key: look for one in file order (the file is small).
    if (file.set(runtime::FileOrder) == runtime::ErrorCode::NoError)
        while (!taken && file.next() == runtime::ErrorCode::NoError)
            taken = runtime::clip(runtime::text(record.Category)).empty() &&
                    (Request() == ui::InsertRecord || file.position().row != own.row);
    file.restoreBuffer(kept);
    return taken;
}

ui::Level UpdateClipboardCategories::TakeCompleted() {
    data::QvFileSet& files = data::ThreadFiles();
    if ((Request() == ui::InsertRecord || Request() == ui::ChangeRecord) &&
        runtime::clip(runtime::text(files.record<data::CLIPBOARDCATEGORIES>().Category)).empty() && blankNameTaken()) {
        // Empty names are kept out of the key; the form keeps them unique as the key does the others.
        files.Access<data::CLIPBOARDCATEGORIES>().Throw(runtime::Msg::DuplicateKey);
        Select(form_.CategoryEntry);
        return ui::Level::Notify;
    }
    return WindowManager::TakeCompleted();
}

ui::Level UpdateClipboardCategories::TakeWindowEvent() {
    if (Event() == ui::event::Moved || Event() == ui::event::Sized)
        SaveWindowState();
    return WindowManager::TakeWindowEvent();
}

} // namespace organiser

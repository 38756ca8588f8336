#include "organiser/SelectClipboardCategory.h"

#include "data/ThreadFiles.h"
#include "organiser/ClipboardWords.h"
#include "organiser/KeepControlsShown.h"
#include "runtime/SqliteFile.h"
#include "ui/ProcedureRegistry.h"

namespace organiser {

namespace {
ui::ProcedureRegistration registration(SelectClipboardCategoryProcedure, &ui::WindowProcedure<SelectClipboardCategory>);

constexpr int MinimumWidth = 157;
constexpr int MinimumHeight = 130;
} // namespace

SelectClipboardCategory::SelectClipboardCategory() : WindowManager(std::string(SelectClipboardCategoryProcedure)) {}
SelectClipboardCategory::~SelectClipboardCategory() = default;

ui::Level SelectClipboardCategory::Init() {
    if (ui::GlobalRequest() != ui::SelectRecord && SingleInstance() == ui::Level::Fatal)
        return ui::Level::Fatal;
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    ui::GlobalRequest() = 0;
    ui::GlobalResponse() = 0;
    data::QvFileSet& files = data::ThreadFiles();
    kept_ = files.record<data::CLIPBOARDCATEGORIES>();
    if (files.Relate<data::CLIPBOARDCATEGORIES>().Open() != runtime::Level::Benign)
        return ui::Level::Fatal;
    filesOpen_ = true;
    Open(form_);
    SetCancelControl(form_.CancelButton);
    SetMinimumSize(MinimumWidth, MinimumHeight);
    KeepControlsShown(Window());
    browse_.Init(dynamic_cast<runtime::SqliteFile&>(files.File<data::CLIPBOARDCATEGORIES>()), *form_.List, form_.List);
    if (!form_.List->Attach(*this, browse_))
        return ui::Level::Fatal;
    browse_.AddField("CLC:Category");
    browse_.AddSortOrder(data::CLIPBOARDCATEGORIES::KeyCategory, ui::StepKind::String);
    browse_.AddLocator(ui::LocatorKind::Step);
    browse_.ResetFromBuffer(); // opens on the category the caller typed, or the nearest after it
    if (Request() == ui::SelectRecord) {
        browse_.SetSelectControl(form_.SelectButton);
        browse_.SetSelecting(true);
    } else {
        form_.SelectButton->hide();
    }
    Select(form_.List);
    return ui::Level::Benign;
}

ui::Level SelectClipboardCategory::Kill() {
    data::QvFileSet& files = data::ThreadFiles();
    // Left without a choice: the caller's value stays.
    if (Response() != ui::RequestCompleted)
        files.record<data::CLIPBOARDCATEGORIES>() = kept_;
    if (filesOpen_)
        files.Relate<data::CLIPBOARDCATEGORIES>().Close();
    filesOpen_ = false;
    return WindowManager::Kill();
}

ui::Level SelectClipboardCategory::TakeAccepted() {
    if (Field() == form_.CancelButton) {
        SetResponse(ui::RequestCancelled);
        Close();
        return ui::Level::Benign;
    }
    return WindowManager::TakeAccepted();
}

ui::Level SelectClipboardCategory::TakeNewSelection() {
    if (Field() == form_.Sheet)
        Select(form_.List);
    return WindowManager::TakeNewSelection();
}

ui::Level SelectClipboardCategory::TakeWindowEvent() {
    if (Event() == ui::event::Moved || Event() == ui::event::Sized)
        SaveWindowState();
    return WindowManager::TakeWindowEvent();
}

} // namespace organiser

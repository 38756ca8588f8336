/*
 * Runs a browse over CATEGORIES in key order, as a pick list or as a window of its own, depending
 * on the request its caller left. Init takes that request, opens the file, then the form, and ties
 * the browse to both; Kill gives the file back. Between the two, opened_ carries whether there is
 * anything to close.
 */
#include "tasks/SelectCategories.h"

#include "data/ThreadFiles.h"
#include "desktop/ColourTabClass.h"
#include "runtime/SqliteFile.h"
#include "ui/ProcedureRegistry.h"

namespace tasks {

namespace {
ui::ProcedureRegistration registration(SelectCategoriesProcedure, &ui::WindowProcedure<SelectCategories>);

constexpr int MinimumWidth = 157; // dialog units
constexpr int MinimumHeight = 130;
} // namespace

ui::Level SelectCategories::Init() {
    if (ui::GlobalRequest() != ui::SelectRecord && SingleInstance() == ui::Level::Fatal)
        return ui::Level::Fatal;
    // Read before the request is cleared below, since the browse still needs it after that.
    const bool selecting = ui::GlobalRequest() == ui::SelectRecord;
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    ui::GlobalRequest() = 0;
    ui::GlobalResponse() = 0;
    data::QvFileSet& files = data::ThreadFiles();
    if (files.Access<data::CATEGORIES>().Open() != runtime::Level::Benign)
        return ui::Level::Fatal;
    // Set only once the file is open, so a failed Open leaves Kill nothing to close.
    opened_ = true;
    Open(form_);
    desktop::ColourTabClass::ColourWindow(*Window());
    SetCancelControl(form_.CancelButton);
    SetMinimumSize(MinimumWidth, MinimumHeight);
    browse_.Init(dynamic_cast<runtime::SqliteFile&>(files.File<data::CATEGORIES>()), *form_.List, form_.List);
    if (!form_.List->Attach(*this, browse_))
        return ui::Level::Fatal;
    browse_.AddField("CAT:Category");
    browse_.AddSortOrder(data::CATEGORIES::KeyCategory, ui::StepKind::String);
    browse_.AddLocator(ui::LocatorKind::Step);
    browse_.SetSelectControl(form_.SelectButton);
    browse_.SetSelecting(selecting);
    // A pick list opens on the category its caller primed (or the first after it).
    if (selecting)
        browse_.ResetFromBuffer();
    return ui::Level::Benign;
}

// Selecting the sheet passes the selection on to the list.
ui::Level SelectCategories::TakeNewSelection() {
    if (Field() == form_.Sheet)
        Select(form_.List);
    return WindowManager::TakeNewSelection();
}

ui::Level SelectCategories::Kill() {
    const ui::Level level = WindowManager::Kill();
    if (opened_)
        data::ThreadFiles().Access<data::CATEGORIES>().Close();
    // Keeps a second Kill from closing the file again.
    opened_ = false;
    return level;
}

} // namespace tasks

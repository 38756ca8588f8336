/*
 * Runs the window that adds, changes, views or deletes one category. Init turns the global request
 * into the window's mode, opens the relation, primes the record and only then binds the form to
 * the buffer. Kill undoes the opening, also after an Init that stopped halfway.
 */
#include "tasks/UpdateCategories.h"

#include "data/ThreadFiles.h"
#include "ui/Controls.h"
#include "ui/ProcedureRegistry.h"

namespace tasks {

namespace {
ui::ProcedureRegistration registration(UpdateCategoriesProcedure, &ui::WindowProcedure<UpdateCategories>);

constexpr int MinimumWidth = 158; // dialog units
constexpr int MinimumHeight = 60;
} // namespace

ui::Level UpdateCategories::Init() {
    // Started with no request, the window adds a category.
    if (ui::GlobalRequest() == 0)
        ui::GlobalRequest() = ui::InsertRecord;
    if (ui::GlobalRequest() == ui::SelectRecord) {
        // Viewing runs as a change with the controls locked, so the request is rewritten before
        // WindowManager::Init.
        viewOnly_ = true;
        ui::GlobalRequest() = ui::ChangeRecord;
    }
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    ui::GlobalRequest() = 0;
    ui::GlobalResponse() = 0;
    data::QvFileSet& files = data::ThreadFiles();
    // The relation rules read the tasks that use a category.
    if (files.Relate<data::CATEGORIES>().Open() != runtime::Level::Benign)
        return ui::Level::Fatal;
    // Set only once the relation is open, so Kill closes exactly what was opened.
    opened_ = true;
    primary_ = std::make_unique<ui::RelationPrimaryFile>(files.Relate<data::CATEGORIES>());
    SetPrimary(primary_.get());
    if (PrimeUpdate() != ui::Level::Benign)
        return ui::Level::Fatal;
    Open(form_);
    SetOkControl(form_.OkButton);
    SetCancelControl(form_.CancelButton);
    SetMinimumSize(MinimumWidth, MinimumHeight);
    Bind(form_.CategoryEntry, ui::TextField(files.record<data::CATEGORIES>().Category));
    std::string title(Request() == ui::InsertRecord ? NewCategoryTitle : EditCategoryTitle);
    if (viewOnly_)
        title = ui::ViewTitle(title);
    if (Request() != ui::DeleteRecord)
        Window()->setWindowTitle(QString::fromStdString(title));
    if (viewOnly_)
        SetViewOnly();
    if (Request() == ui::DeleteRecord) {
        SetViewOnly(true);
        // Deleting starts on Cancel, so a stray Enter does not confirm it.
        Select(form_.CancelButton);
    }
    return ui::Level::Benign;
}

ui::Level UpdateCategories::Kill() {
    const ui::Level level = WindowManager::Kill();
    if (opened_)
        data::ThreadFiles().Relate<data::CATEGORIES>().Close();
    opened_ = false;
    return level;
}

} // namespace tasks

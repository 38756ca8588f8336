/*
 * Edits the thread's ReportTitle through a bound entry, so the text reaches the report without
 * being passed back. Init makes the form before binding its controls, and TakeAccepted treats only
 * Cancel specially before the base class handles the control.
 */
#include "reports/SetReportTitle.h"

#include "data/QvFiles.h"
#include "data/ThreadFiles.h"
#include "ui/LayoutMinimum.h"
#include "ui_SetReportTitle.h"

namespace reports {

namespace {

constexpr int MinimumWidthUnits = 199;
constexpr int MinimumHeightUnits = 83;

} // namespace

SetReportTitle::SetReportTitle() : WindowManager(std::string(SetReportTitleProcedure)) {}

SetReportTitle::~SetReportTitle() = default;

ui::Level SetReportTitle::Init() {
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    data::ThreadFiles().errors().SetProcedureName(ProcedureName());
    form_ = std::make_unique<Ui::SetReportTitle>();
    Open(*form_);
    SetMinimumSize(MinimumWidthUnits, MinimumHeightUnits);
    ui::KeepLayoutMinimum(Window());
    Bind(form_->ReportTitle, ui::TextField(data::ThreadGlobals().ReportTitle));
    SetOkControl(form_->OkButton);
    SetCancelControl(form_->CancelButton);
    return ui::Level::Benign;
}

ui::Level SetReportTitle::TakeAccepted() {
    if (Field() == form_->CancelButton) {
        // Update comes first so the typed title is stored, then the answer is set for the caller
        // to test.
        Update();
        ui::GlobalResponse() = ui::RequestCancelled;
    }
    return WindowManager::TakeAccepted();
}

} // namespace reports

/*
 * Runs the form that adds, changes, views or deletes a script template together with its list of
 * steps. Init opens the files, primes the record, binds the entries to the thread's record buffer
 * and connects the step list to the template's number. Button presses go through TakeAccepted to
 * the list, which has its editor started through Run. Steps are stored under the template's number
 * while the form is still open, so Kill removes them again when a new template is not completed.
 * Kill also closes what Init opened.
 */
#include "scripts/UpdateScriptTemplates.h"

#include "data/ThreadFiles.h"
#include "runtime/FixedText.h"
#include "scripts/ScriptStepWrites.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"
#include "ui/LayoutMinimum.h"
#include "ui/ListView.h"
#include "ui/ProcedureRegistry.h"
#include "ui_UpdateScriptTemplates.h"

#include <cstring>
#include <vector>

namespace scripts {

namespace {
// Constructed at program start, this object registers the window under its procedure name.
ui::ProcedureRegistration registration(UpdateScriptTemplatesProcedure, &ui::WindowProcedure<UpdateScriptTemplates>);

constexpr int MinimumWidth = 300; // dialog units
constexpr int MinimumHeight = 170;
constexpr int StepFormNumber = 1;
constexpr std::size_t DetailsWidth = 60;
constexpr std::string_view DescriptionPrompt = "Description";

data::SCRIPTTEMPLATES& scriptTemplate() {
    return data::ThreadFiles().record<data::SCRIPTTEMPLATES>();
}
} // namespace

UpdateScriptTemplates::UpdateScriptTemplates()
    : WindowManager(std::string(UpdateScriptTemplatesProcedure)), steps_(StepOwner::Template, DetailsWidth) {}

UpdateScriptTemplates::~UpdateScriptTemplates() = default;

ui::Level UpdateScriptTemplates::Init() {
    if (ui::Level level = InitRecordForm(view_, delete_); level != ui::Level::Benign)
        return level;
    data::QvFileSet& files = data::ThreadFiles();
    files.errors().SetProcedureName(std::string(UpdateScriptTemplatesProcedure));
    if (files.Relate<data::SCRIPTTEMPLATES>().Open() != runtime::Level::Benign ||
        files.Access<data::SCRIPTTEMPLATEDETAILS>().Open() != runtime::Level::Benign)
        return ui::Level::Fatal;
    // Kill closes the files and removes unsaved steps only when this is set.
    opened_ = true;
    primary_ = std::make_unique<ui::RelationPrimaryFile>(files.Relate<data::SCRIPTTEMPLATES>());
    SetPrimary(primary_.get());
    // A full copy, because the record buffer is blanked and primed below while the old values are
    // still needed.
    const data::SCRIPTTEMPLATES source = scriptTemplate();
    // Zero stands for "not a copy"; the later steps test this number instead of the request.
    const data::LONG copiedFrom = Request() == ui::InsertRecord && CopyRequest() ? source.Wiz_ID : 0;
    // The number is reserved on a blank row: a copy's description, unique to its template, is put in afterwards.
    if (copiedFrom != 0)
        scriptTemplate() = {};
    if (PrimeUpdate() != ui::Level::Benign)
        return ui::Level::Fatal;
    if (copiedFrom != 0) {
        // Only these two fields are carried over. Wiz_ID keeps the number just reserved, as
        // copying the whole record would bring the old one back.
        std::memcpy(scriptTemplate().Description, source.Description, sizeof source.Description);
        std::memcpy(scriptTemplate().DOSFilename, source.DOSFilename, sizeof source.DOSFilename);
    }
    // Kept in a member because the step list is given its address and because the shared record
    // buffer can change while the form is open.
    templateId_ = ui::readField<data::LONG>(&scriptTemplate().Wiz_ID);

    form_ = std::make_unique<Ui::UpdateScriptTemplates>();
    Open(*form_);
    SetOkControl(form_->OkButton);
    SetCancelControl(form_->CancelButton);
    SetMinimumSize(MinimumWidth, MinimumHeight);
    ui::KeepLayoutMinimum(Window());
    data::SCRIPTTEMPLATES& t = scriptTemplate();
    Bind(form_->DescriptionEntry, ui::TextField(t.Description));
    Bind(form_->FileNameEntry, ui::TextField(t.DOSFilename));
    ui::SetRequired(form_->DescriptionEntry, true);
    form_->DescriptionEntry->setAccessibleName(
        QString::fromUtf8(DescriptionPrompt.data(), int(DescriptionPrompt.size())));
    if (!steps_.Setup(*this, *form_->StepList, &templateId_, StepFormNumber))
        return ui::Level::Fatal;
    steps_.SetUpdateControls(nullptr, form_->EditStepButton, nullptr);
    steps_.AddRowControl(form_->DeleteStepButton);
    steps_.SetMoveControls(form_->MoveTopButton, form_->MoveUpButton, form_->MoveDownButton, form_->MoveBottomButton);

    // A copy starts with the copied template's steps; the description must be made unique before it is saved.
    if (copiedFrom != 0 && copiedFrom != templateId_) {
        std::vector<data::SCRIPTING> copied;
        steps_.Store().read(copiedFrom, copied);
        // Each copied step is moved to the new template's number before it is stored; the steps of
        // the source template stay as they are.
        for (data::SCRIPTING& step : copied)
            step.ID = templateId_;
        ReplaceScriptSteps(steps_.Store(), templateId_, copied);
    }
    if (Request() == ui::InsertRecord)
        Window()->setWindowTitle(QString::fromUtf8(NewTemplateTitle.data(), int(NewTemplateTitle.size())));
    else if (Request() == ui::ChangeRecord)
        Window()->setWindowTitle(
            QString::fromStdString(view_ ? ui::ViewTitle(EditTemplateTitle) : std::string(EditTemplateTitle)));
    if (view_ || delete_) {
        SetViewOnly(delete_,
                    {form_->NewStepButton, form_->CopyStepButton, form_->EditStepButton, form_->DeleteStepButton,
                     form_->MoveTopButton, form_->MoveUpButton, form_->MoveDownButton, form_->MoveBottomButton});
        Select(form_->CancelButton);
    }
    // Loaded only now, so that a copy's list shows the steps stored above, and before enableSteps,
    // which depends on the number of rows.
    steps_.ResetFromFile();
    enableSteps();
    Display();
    return ui::Level::Benign;
}

int UpdateScriptTemplates::Run(int number, int request) {
    if (number != StepFormNumber)
        return ui::RequestCancelled;
    // The editor sees the template whose steps it edits, whatever the list highlights meanwhile.
    const data::SCRIPTTEMPLATES kept = scriptTemplate();
    // The buffer may hold another template by now, so the number is set for the editor and the
    // whole record is put back afterwards, which also preserves entries not yet saved.
    scriptTemplate().Wiz_ID = templateId_;
    const int response = steps_.RunEditor(request);
    scriptTemplate() = kept;
    return response;
}

void UpdateScriptTemplates::enableSteps() {
    // Copying needs an existing step, so this is worked out again after each add, delete or move.
    form_->CopyStepButton->setEnabled(!ViewOnly() && steps_.Records() > 0);
}

ui::Level UpdateScriptTemplates::TakeAccepted() {
    QObject* control = Field();
    if (control == form_->NewStepButton || control == form_->CopyStepButton) {
        // Takes over what was typed into the entries before the step editor runs.
        Update();
        steps_.AddStep(control == form_->CopyStepButton);
    } else if (control == form_->DeleteStepButton) {
        Update();
        steps_.DeleteStep();
    } else if (steps_.TakeMove(control)) {
    } else {
        // A move button has already done its work in the condition above; other controls go to the
        // base class and leave the step buttons as they are.
        return WindowManager::TakeAccepted();
    }
    enableSteps();
    return ui::Level::Benign;
}

ui::Level UpdateScriptTemplates::Kill() {
    // A new template not saved takes its steps with it.
    if (Request() == ui::InsertRecord && Response() != ui::RequestCompleted && templateId_ != 0 && opened_)
        steps_.Store().removeAll(templateId_);
    // The unsaved steps are removed above, and the base class finishes, while the files are still
    // open.
    const ui::Level level = WindowManager::Kill();
    data::QvFileSet& files = data::ThreadFiles();
    if (opened_) {
        files.Access<data::SCRIPTTEMPLATEDETAILS>().Close();
        files.Relate<data::SCRIPTTEMPLATES>().Close();
    }
    // Cleared so that a second Kill does not close the files again.
    opened_ = false;
    files.errors().SetProcedureName({});
    return level;
}

} // namespace scripts

/*
 * Joins the helpers on one form by the choices in FormSetup() and reports back through Log().
 * Init() opens the window, binds the record and then starts the helpers; Kill() stops them in the
 * reverse order. In between, TakeAccepted() can hold Next back and TakeCompleted() keeps the saved
 * record.
 */
#include "HelperForm.h"

#include "ui/ProcedureRegistry.h"

namespace desktoptest {

namespace {
// Registers the form during static initialisation, under the name the fixture passes to the
// driver.
ui::ProcedureRegistration registration("HelperForm", &ui::WindowProcedure<HelperForm>);
} // namespace

HelperSetup& FormSetup() {
    static HelperSetup setup;
    return setup;
}

HelperLog& Log() {
    static HelperLog log;
    return log;
}

ui::Level HelperForm::Init() {
    // A form started without a request inserts a new record.
    if (ui::GlobalRequest() == 0)
        ui::GlobalRequest() = ui::InsertRecord;
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    const HelperSetup& setup = FormSetup();
    Open(form);
    SetOkControl(form.OkButton);
    SetCancelControl(form.CancelButton);
    Bind(form.LastNameEntry, ui::TextField(record_.LastName));
    Bind(form.CategoryEntry, ui::TextField(record_.Category));
    Bind(form.CompanyEntry, ui::TextField(record_.Company));
    Bind(form.PhoneEntry, ui::TextField(record_.Phone));
    Bind(form.NoteEntry, ui::TextField(record_.Note));
    // Comes before the wizard starts, so that it finds the page hidden from the beginning.
    if (setup.hideDetails)
        form.Sheet->setTabVisible(1, false);
    wizard.Init(*this, form.Sheet, form.BackButton, form.NextButton, setup.mode, setup.validateOnNext,
                setup.coexistOkNext, setup.skipHidden, form.CancelButton, form.OkButton);
    required.Init(*this, std::string(desktop::ReqFldTitle), std::string(desktop::ReqFldTemplate));
    required.RegisterWizard(form.Sheet);
    if (setup.categoryFile)
        completion.Init(*this, ui::TextField(record_.Category), form.CategoryEntry, "Name", setup.categoryKey,
                        *setup.categoryFile, setup.mustValidate);
    else
        completion.Init(*this, ui::TextField(record_.Category), form.CategoryEntry, setup.categories,
                        setup.mustValidate);
    lookup.Init(Window(), LookupKey);
    grip.DebugIni = setup.debugIni;
    grip.Init(Window());
    return ui::Level::Benign;
}

ui::Level HelperForm::Kill() {
    grip.Kill();
    lookup.Kill();
    completion.Kill();
    required.Kill();
    wizard.Kill();
    return WindowManager::Kill();
}

ui::Level HelperForm::TakeAccepted() {
    // Returning here keeps the press from the base class, which would pass it on.
    if (Field() == form.NextButton && FormSetup().checkPageOnNext && required.Incomplete(true))
        return ui::Level::Notify; // the wizard stays on the page
    if (Field() == form.LookupButton)
        ++Log().lookups;
    return WindowManager::TakeAccepted();
}

ui::Level HelperForm::TakeCompleted() {
    const ui::Level level = WindowManager::TakeCompleted();
    // The response is read after the base class has run, so a save that was not completed is not
    // logged.
    if (Response() == ui::RequestCompleted) {
        Log().saved = record_;
        ++Log().saves;
    }
    return level;
}

} // namespace desktoptest

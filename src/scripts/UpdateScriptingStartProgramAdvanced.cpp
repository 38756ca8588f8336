/*
 * Edits the start options of a program step by way of a plain value struct. Init unpacks the step
 * into StartProgramOptions and sets the controls from it; OK reads the controls back into the same
 * struct, which then packs itself into the step. Buttons are tied to options by caption, so a
 * caption without its "&" must equal the option's text. The step is held by reference and may be
 * the thread's own record or a copy of the template step.
 */
#include "scripts/UpdateScriptingStartProgramAdvanced.h"

#include "data/ThreadFiles.h"
#include "runtime/FixedText.h"
#include "scripting/ScriptWords.h"
#include "scripting/StartOptions.h"
#include "ui/Controls.h"
#include "ui/ProcedureRegistry.h"
#include "ui/Requests.h"
#include "ui_UpdateScriptingStartProgramAdvanced.h"

#include <cstring>

namespace scripts {

namespace {

constexpr std::string_view ErrorProcedureName = "UpdateScripting:StartProgram:Advanced";
constexpr std::size_t VerbSize = 20;
constexpr char On = '1';
constexpr char Off = '0';

// In template mode the step being edited is the template step of the thread; a copy is edited and put back on OK.
ui::ProcedureRegistration registration(UpdateScriptingStartProgramAdvancedProcedure, [] {
    data::QvFileSet& files = data::ThreadFiles();
    if (files.globals().GLO.ScriptWizardMode == 1) {
        // The memcpy calls below need records of one size, so the build stops when only one of
        // them grows. The check covers size alone; the fields of both must also be kept in the
        // same order.
        static_assert(sizeof(data::SCRIPTING) == sizeof(data::SCRIPTTEMPLATEDETAILS));
        data::SCRIPTING step;
        std::memcpy(&step, &files.record<data::SCRIPTTEMPLATEDETAILS>(), sizeof step);
        if (ui::CallProcedure<UpdateScriptingStartProgramAdvanced>(step) == ui::RequestCompleted)
            std::memcpy(&files.record<data::SCRIPTTEMPLATEDETAILS>(), &step, sizeof step);
        return;
    }
    // The response can be ignored here: the window works on the thread's record itself and writes
    // to it only on OK.
    ui::CallProcedure<UpdateScriptingStartProgramAdvanced>(files.record<data::SCRIPTING>());
});

} // namespace

// Turns the step's one-character codes into the texts the buttons carry. Wait and translate are on
// only for '1'; every other character counts as off.
StartProgramOptions StartProgramOptions::of(const data::SCRIPTING& step) {
    StartProgramOptions o;
    o.wait = engine::StartOptionAt(step, engine::StartOptionWait) == On;
    const char priority = engine::StartOptionAt(step, engine::StartOptionPriority);
    // '1' gives the first priority and '3' the third. Everything else, a blank included, gives the
    // middle one.
    o.priority = std::string(priority == '1'   ? engine::StartPriorities[0]
                             : priority == '3' ? engine::StartPriorities[2]
                                               : engine::StartPriorities[1]);
    o.mode = std::string(engine::StartModeOf(engine::StartOptionAt(step, engine::StartOptionMode)).text);
    o.stopAfter = step.TimeElapsed;
    const std::string_view verb = runtime::clip(runtime::fitUtf8(runtime::text(step.DDEApplicationTopic), VerbSize));
    // An empty field means the Open start type. The local variable does not get in the way of the
    // namespace of the same name, because a name before "::" is not looked up among variables.
    o.verb = verb.empty() ? std::string(verb::Open) : std::string(verb);
    o.translate = engine::StartOptionAt(step, engine::StartOptionTranslate) == On;
    return o;
}

// The reverse of of(), but codes it did not know are not kept: a priority code '7' is read as the
// middle priority and written back as '2'.
void StartProgramOptions::writeTo(data::SCRIPTING& step) const {
    // The first mode's code stands when no text in the table matches.
    char modeCode = engine::StartModes.front().code;
    for (const engine::StartMode& m : engine::StartModes)
        if (m.text == mode)
            modeCode = m.code;
    const char priorityCode = priority == engine::StartPriorities[0]   ? '1'
                              : priority == engine::StartPriorities[2] ? '3'
                                                                       : '2';
    engine::SetStartOptions(step, wait ? On : Off, priorityCode, modeCode, translate ? On : Off);
    // A time of -5 is stored as 0 and one above the limit as the limit. Naming the type lets the
    // arguments differ in integer type.
    step.TimeElapsed = std::clamp<std::int32_t>(stopAfter, 0, engine::StartWaitLimitMax);
    runtime::setText(step.DDEApplicationTopic, verb);
}

UpdateScriptingStartProgramAdvanced::UpdateScriptingStartProgramAdvanced(data::SCRIPTING& step)
    : WindowManager(std::string(UpdateScriptingStartProgramAdvancedProcedure)), step_(step) {}

UpdateScriptingStartProgramAdvanced::~UpdateScriptingStartProgramAdvanced() = default;

ui::Level UpdateScriptingStartProgramAdvanced::Init() {
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    data::ThreadFiles().errors().SetProcedureName(std::string(ErrorProcedureName));
    options_ = StartProgramOptions::of(step_);
    form_ = std::make_unique<Ui::UpdateScriptingStartProgramAdvanced>();
    Open(*form_);
    // The maximum comes before the value, as a spin box cuts each value to the range in force at
    // that moment.
    form_->StopAfterSpin->setMaximum(engine::StartWaitLimitMax);
    form_->WaitCheck->setChecked(options_.wait);
    form_->StopAfterSpin->setValue(options_.stopAfter);
    form_->TranslateCheck->setChecked(options_.translate);
    // A caption such as "&Normal" is compared as "Normal". When no caption matches, the text stays
    // in options_ and OK falls back on it.
    for (QAbstractButton* button : form_->ModeGroup->findChildren<QAbstractButton*>())
        button->setChecked(button->text().remove('&').toStdString() == options_.mode);
    for (QAbstractButton* button : form_->VerbGroup->findChildren<QAbstractButton*>())
        button->setChecked(button->text().remove('&').toStdString() == options_.verb);
    for (QAbstractButton* button : form_->PriorityGroup->findChildren<QAbstractButton*>())
        button->setChecked(button->text().remove('&').toStdString() == options_.priority);
    setStates();
    return ui::Level::Benign;
}

ui::Level UpdateScriptingStartProgramAdvanced::Kill() {
    data::ThreadFiles().errors().SetProcedureName({});
    return WindowManager::Kill();
}

// The time limit can be edited only while waiting, the start type only while not waiting.
// Disabling does not clear a control, so OK still stores the values of both.
void UpdateScriptingStartProgramAdvanced::setStates() {
    const bool wait = form_->WaitCheck->isChecked();
    form_->StopAfterSpin->setEnabled(wait);
    form_->VerbGroup->setEnabled(!wait);
}

ui::Level UpdateScriptingStartProgramAdvanced::TakeAccepted() {
    QObject* control = Field();
    if (control == form_->WaitCheck) {
        setStates();
    } else if (control == form_->OkButton) {
        // Gives the caption of the first checked button, or the current text when none is checked,
        // so that an option without a button of its own survives OK.
        auto chosen = [](QWidget* group, const std::string& current) {
            for (QAbstractButton* button : group->findChildren<QAbstractButton*>())
                if (button->isChecked())
                    return button->text().remove('&').toStdString();
            return current;
        };
        options_.wait = form_->WaitCheck->isChecked();
        options_.stopAfter = form_->StopAfterSpin->value();
        options_.translate = form_->TranslateCheck->isChecked();
        options_.mode = chosen(form_->ModeGroup, options_.mode);
        options_.verb = chosen(form_->VerbGroup, options_.verb);
        options_.priority = chosen(form_->PriorityGroup, options_.priority);
        options_.writeTo(step_);
        SetResponse(ui::RequestCompleted);
        Close();
    } else {
        return WindowManager::TakeAccepted();
    }
    return ui::Level::Benign;
}

} // namespace scripts

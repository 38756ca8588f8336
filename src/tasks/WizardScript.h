#pragma once
// "New Script Task Wizard": four pages (Command: the script's steps and the templates; When: the repeat rule and the
// next run; Category; Advanced: alarm and task flags) that build a task whose command is "N/A", so running it plays
// its steps. Started from the menus on a thread of its own with no request, it adds a task; called with a request
// it is in hot-key mode and builds (1) or edits (2) the "Hot Key" task of the hot key in the thread's SYSHOTKEYS
// buffer, the task in the SCHEDULE buffer: see WizardScriptForHotKey. Cancelling a new task leaves neither its steps
// nor its reserved number behind.

#include "data/QvRecords.h"
#include "desktop/FormWizardClass.h"
#include "desktop/ReqFldClass.h"
#include "tasks/TaskRecordForm.h"
#include "ui/BrowseClass.h"
#include "ui_WizardScript.h"

#include <memory>
#include <string>
#include <vector>

namespace tasks {

inline constexpr std::string_view WizardScriptProcedure = "WizardScript";
inline constexpr std::string_view UpdateScriptingProcedure = "UpdateScripting";
inline constexpr std::string_view HotKeyCategory = "Hot Key";

// The hot-key definition window's way in, on its thread: the hot key is in its SYSHOTKEYS buffer. Fetches the hot
// key's task and edits it, or builds a new one when it has none; answers whether a task was saved, and leaves its
// number in the hot key's ID.
bool WizardScriptForHotKey();

class WizardScript final : public TaskRecordForm {
public:
    WizardScript();
    ~WizardScript() override;

    int Run(int number, int request) override;
    using WindowManager::Run;

protected:
    ui::Level Init() override;
    ui::Level Kill() override;
    ui::Level TakeFieldEvent() override;
    ui::Level TakeAccepted() override;
    ui::Level TakeNewSelection() override;
    ui::Level TakeCompleted() override;
    void Reset(bool force = false) override;

private:
    class StepBrowse;
    bool primeNewTask();
    void clearHotKeyRule();
    void bindFields();
    void applyRepeatRule();
    void applyMonthRepeat();
    void applyAlarm();
    void checkWarning();
    void showTitle();
    void enableCopy();
    // After a move to a page: OK and the picture of the last two pages.
    void pageShown();
    void enableOk();
    std::int32_t highlightedStep();
    void addStep(bool copy);
    void deleteStep();
    void moveStep(int mode);
    void addTemplate();
    void stepMenu();
    void refreshSteps();

    Ui::WizardScript form_;
    std::unique_ptr<StepBrowse> steps_;
    ui::BrowseClass templates_;
    desktop::FormWizardClass wizard_;
    desktop::ReqFldClass required_;
    std::int32_t taskId_ = 0; // the task the step list shows
    bool hotKey_ = false;
    bool viewOnly_ = false;
    bool delete_ = false;
    bool copy_ = false; // the next step starts as a copy of the highlighted one
};

} // namespace tasks

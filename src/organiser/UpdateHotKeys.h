#pragma once
// "UpdateHotKeys": the form on which one hot key is added, changed or deleted, on its caller's thread with the
// SYSHOTKEYS buffer handed over (from the Actions menu on a thread of its own, as a new hot key). Its pages run
// as a wizard: Basic (the key, Active, Text or Task, description), then Text (how the text goes out, the text) or
// Task, where the script wizard builds or edits the key's task. A key text that does not fit or names no key is
// refused with a message. Whatever the answer, closing asks the frame to register the hot keys again, so a new
// key works at once.

#include "desktop/FormWizardClass.h"
#include "organiser/HotKeyText.h"
#include "organiser/RecordForm.h"
#include "ui_UpdateHotKeys.h"

#include <string>

namespace organiser {

inline constexpr std::string_view UpdateHotKeysProcedure = "UpdateHotKeys";
// The script wizard in its hot-key mode, called by name on the form's thread.
inline constexpr std::string_view HotKeyTaskWizardProcedure = "WizardScriptForHotKey";

class UpdateHotKeys final : public RecordForm {
public:
    UpdateHotKeys();
    ~UpdateHotKeys() override;

protected:
    ui::Level Init() override;
    ui::Level Kill() override;
    void CloseFiles() override;
    void PrimeFields() override;
    ui::Level TakeAccepted() override;
    ui::Level TakeCompleted() override;

private:
    void bindFields();
    // The key text from the boxes and the key name, as the field holds it.
    void composeKey();
    void showActionTab();
    void showTask();
    void runTaskWizard();

    Ui::UpdateHotKeys form_;
    desktop::FormWizardClass wizard_;
    HotKeyModifiers modifiers_;
    std::string key_;
    std::string taskDescription_;
};

} // namespace organiser

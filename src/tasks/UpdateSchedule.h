#pragma once
// "Update Task": the tabbed form that creates, changes, views or deletes one task, on the caller's thread. The
// caller chooses the purpose: a preset task type opens the program or message wizard, "Reschedule" the special
// event editor (a one-time copy of the task in the buffer), a task left in the buffer with no number a copy.

#include "desktop/FormWizardClass.h"
#include "desktop/ReqFldClass.h"
#include "tasks/TaskEditorRules.h"
#include "tasks/TaskRecordForm.h"
#include "ui/BrowseClass.h"
#include "ui_UpdateSchedule.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tasks {

inline constexpr std::string_view SelectWavTitle = "Select WAV File for Alarm";
inline constexpr std::string_view WavFilter = "WAV Files|*.WAV";
inline constexpr std::string_view SelectFolderTitle = "Select Folder";
inline constexpr std::string_view ServiceProgramFile = "QVNT.EXE";
inline constexpr std::string_view ServiceIniFile = "QVNT.INI";

class UpdateSchedule final : public TaskRecordForm {
public:
    UpdateSchedule();
    ~UpdateSchedule() override;

protected:
    ui::Level Init() override;
    ui::Level Kill() override;
    ui::Level PrimeUpdate() override;
    ui::Level TakeAccepted() override;
    ui::Level TakeSelected() override;
    ui::Level TakeNewSelection() override;
    ui::Level TakeCompleted() override;
    void Reset(bool force = false) override;

private:
    void copySteps();
    void bindFields();
    void applyTaskType();
    void applyRepeatRule();
    void applyMonthRepeat();
    void applyAlarm();
    void checkEnd();
    void checkWarning(bool specialTab);
    void pickDate(std::int32_t& field, const char* title, std::string_view mode);
    void playAlarm();
    void pickContact();
    void showTitle();
    void markOriginalSkipped();

    Ui::UpdateSchedule form_;
    desktop::FormWizardClass wizard_;
    desktop::ReqFldClass required_;
    ui::BrowseClass allUsers_;
    ui::BrowseClass taskUsers_;
    data::SCHEDULE saved_{}; // the existing task of a special event
    std::string presetType_;
    std::string action_;
    std::int32_t taskId_ = 0; // the task the users list shows
    bool preset_ = false;
    bool special_ = false;
    bool viewOnly_ = false;
    bool delete_ = false;
    bool copyScript_ = false;
    bool stepsCopied_ = false;
};

} // namespace tasks

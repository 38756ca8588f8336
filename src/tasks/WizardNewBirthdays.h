#pragma once
// "Birthday/Anniversary Wizard": three pages (Birthdate, Details, Alarm) that build one yearly reminder at 06:00 in
// category "Reminders", its message working out the age when shown. Started on a thread of its own; it always adds
// a task (view and delete come only from a caller's request).

#include "desktop/FormWizardClass.h"
#include "desktop/ReqFldClass.h"
#include "tasks/BirthdayTask.h"
#include "tasks/TaskRecordForm.h"
#include "ui_WizardNewBirthdays.h"

#include <memory>
#include <string>

namespace tasks {

inline constexpr std::string_view WizardNewBirthdaysProcedure = "WizardNewBirthdays";

class WizardNewBirthdays final : public TaskRecordForm {
public:
    WizardNewBirthdays();
    ~WizardNewBirthdays() override;

protected:
    ui::Level Init() override;
    ui::Level Kill() override;
    ui::Level TakeAccepted() override;
    ui::Level TakeCompleted() override;
    void Reset(bool force = false) override;

private:
    void build();
    void applyAlarm();

    Ui::WizardNewBirthdays form_;
    desktop::FormWizardClass wizard_;
    desktop::ReqFldClass required_;
    std::string occasion_{OccasionBirthday};
    std::string name_;
    std::string accuracy_{AccuracyExact};
    std::int32_t date_ = 0;
    data::BYTE warn_ = 0;
    data::BYTE days_ = 1;
    bool viewOnly_ = false;
    bool delete_ = false;
};

} // namespace tasks

#pragma once
// "Update the Holidays File": the form of one holiday (date, description, repeat type) on the list's thread, in
// every request mode. Turning a holiday into an Easter holiday proposes its date by the coming Easter. Saving a
// holiday adjusts the tasks that skip holidays and wait to run on its date (tasks/HolidayTasks.h).

#include "desktop/ColourTabClass.h"
#include "desktop/ReqFldClass.h"
#include "ui/RelationPrimaryFile.h"
#include "ui/WindowManager.h"
#include "ui_UpdateHolidays.h"

#include <memory>
#include <string>
#include <string_view>

namespace tasks {

inline constexpr std::string_view UpdateHolidaysProcedure = "UpdateHolidays";
inline constexpr std::string_view NewHolidayTitle = "New Holiday";
inline constexpr std::string_view EditHolidayTitle = "Edit Holiday";

class UpdateHolidays final : public ui::WindowManager {
public:
    UpdateHolidays();
    ~UpdateHolidays() override;

protected:
    ui::Level Init() override;
    ui::Level Kill() override;
    ui::Level TakeAccepted() override;
    ui::Level TakeCompleted() override;
    ui::Level TakeNewSelection() override;

private:
    Ui::UpdateHolidays form_;
    std::unique_ptr<ui::RelationPrimaryFile> primary_;
    desktop::ReqFldClass required_;
    desktop::ColourTabClass colourTabs_;
    std::string typeAtOpen_; // the holiday's type when the form opened
    bool view_ = false;
    bool delete_ = false;
    bool opened_ = false;
};

} // namespace tasks

/*
 * Lets the user change the exception rules of the task that is already in the calling thread's
 * SCHEDULE buffer. The shift, the exclusion boxes and the time range are bound straight to that
 * record, while the weekday overrides are worked on as a separate array, read out by Init and
 * stored back when the close button is accepted. A close event is turned into a press of that
 * button, so both ways out pass through the same storing step. No task row is read or written
 * here; that is left to the caller.
 */
#include "tasks/UpdateScheduleExceptionsWindow.h"

#include "data/ThreadFiles.h"
#include "desktop/ColourTabClass.h"
#include "ui/ProcedureRegistry.h"

namespace tasks {

namespace {
ui::ProcedureRegistration registration(ExceptionsProcedure, &ui::WindowProcedure<UpdateScheduleExceptionsWindow>);

constexpr int MinimumWidth = 242; // dialog units
constexpr int MinimumHeight = 128;
constexpr char TimePicture[] = "@t3";
} // namespace

ui::Level UpdateScheduleExceptionsWindow::Init() {
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    ui::GlobalRequest() = 0;
    ui::GlobalResponse() = 0;
    data::SCHEDULE& sch = data::ThreadFiles().record<data::SCHEDULE>();
    Open(form_);
    desktop::ColourTabClass::ColourWindow(*Window());
    SetMinimumSize(MinimumWidth, MinimumHeight);
    // Runs before the binding below, so whatever it sets in the buffer is what the shift group
    // shows.
    DefaultShiftType(sch);
    days_ = ReadExceptOverrides(sch);
    Bind(form_.ShiftGroup, ui::TextField(sch.ShiftType));
    Bind(form_.ExceptWeekendsCheck, ui::NumberField(sch.ExceptWeekends));
    Bind(form_.ExceptWeekdaysCheck, ui::NumberField(sch.ExceptWeekdays));
    Bind(form_.ExceptHolidaysCheck, ui::NumberField(sch.ExceptHolidays));
    Bind(form_.ExceptTimeCheck, ui::NumberField(sch.ExceptTime));
    const runtime::Picture time = runtime::Picture::parse(TimePicture);
    Bind(form_.BeginEntry, ui::PictureField(sch.ExceptTimeBegin, time));
    Bind(form_.EndEntry, ui::PictureField(sch.ExceptTimeEnd, time));
    // The order must match the indexes of days_: entry 0 belongs to Sunday, entry 6 to Saturday.
    // The size of days_ drives the loop, so it must not exceed the seven boxes listed.
    QCheckBox* checks[] = {form_.SundayCheck,   form_.MondayCheck, form_.TuesdayCheck, form_.WednesdayCheck,
                           form_.ThursdayCheck, form_.FridayCheck, form_.SaturdayCheck};
    for (std::size_t day = 0; day < days_.size(); ++day)
        Bind(checks[day], ui::NumberField(days_[day]));
    applyTimeRange();
    return ui::Level::Benign;
}

// Follows the box on the screen and only enables or disables controls; the times in the record
// stay as they are when the box is cleared.
void UpdateScheduleExceptionsWindow::applyTimeRange() {
    const bool on = form_.ExceptTimeCheck->isChecked();
    for (QWidget* control : {static_cast<QWidget*>(form_.BeginPrompt), static_cast<QWidget*>(form_.BeginEntry),
                             static_cast<QWidget*>(form_.EndPrompt), static_cast<QWidget*>(form_.EndEntry)})
        control->setEnabled(on);
}

ui::Level UpdateScheduleExceptionsWindow::TakeAccepted() {
    QObject* control = Field();
    // Weekends and weekdays exclude each other: ticking one disables the other box, and clearing
    // it makes the other available again.
    if (control == form_.ExceptWeekendsCheck)
        form_.ExceptWeekdaysCheck->setEnabled(!form_.ExceptWeekendsCheck->isChecked());
    else if (control == form_.ExceptWeekdaysCheck)
        form_.ExceptWeekendsCheck->setEnabled(!form_.ExceptWeekdaysCheck->isChecked());
    if (control == form_.ExceptWeekendsCheck || control == form_.ExceptWeekdaysCheck ||
        control == form_.ExceptHolidaysCheck || control == form_.ExceptTimeCheck)
        applyTimeRange();
    if (control == form_.HolidaysButton) {
        ui::ProcedureRegistry::global().call(BrowseHolidaysProcedure);
        Reset(true);
    } else if (control == form_.CloseButton) {
        // Set before Close(), so that a close event arriving afterwards goes to the base class and
        // is not turned into another press.
        closePressed_ = true;
        StoreExceptOverrides(data::ThreadFiles().record<data::SCHEDULE>(), days_);
        SetResponse(ui::RequestCompleted);
        Close();
    }
    return WindowManager::TakeAccepted();
}

ui::Level UpdateScheduleExceptionsWindow::TakeWindowEvent() {
    if (Event() == ui::event::Moved || Event() == ui::event::Sized)
        SaveWindowState();
    // Escape and the close box close as the one button does: the entry being typed is taken, the overrides stored.
    if (Event() == ui::event::CloseWindow && !closePressed_ && form_.CloseButton) {
        Post(ui::event::Accepted, form_.CloseButton);
        return ui::Level::Benign;
    }
    return WindowManager::TakeWindowEvent();
}

} // namespace tasks

/*
 * Runs the window that asks for a date and time and, on OK, reschedules the tasks after that
 * moment. The entries are bound straight to the global GLO.Date and GLO.Time, so Init puts a
 * usable moment there before binding them. TakeAccepted then reads the same two fields back, tests
 * them and hands them to RescheduleAllTasks.
 */
#include "tasks/RescheduleAllTasksGetDate.h"

#include "common/FormatDate.h"
#include "data/ThreadFiles.h"
#include "runtime/FixedText.h"
#include "runtime/Picture.h"
#include "tasks/Calendar.h"
#include "tasks/RescheduleAllTasks.h"
#include "ui/Dialogs.h"

namespace tasks {

namespace {
constexpr int MinimumWidth = 200; // dialog units
constexpr int MinimumHeight = 70;
constexpr std::string_view SelectDateTitle = "Select date";

// Turns the messages of the run into message boxes, so that RescheduleAllTasks needs to know only
// the sink.
class BoxMessages final : public engine::MessageSink {
public:
    void show(std::string_view text, std::string_view title) override {
        ui::dialogs().message(text, title, ui::Icon::Exclamation);
    }
};
} // namespace

RescheduleAllTasksGetDate::RescheduleAllTasksGetDate()
    : WindowManager(std::string(RescheduleAllTasksGetDateProcedure)) {}

ui::Level RescheduleAllTasksGetDate::Init() {
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    data::QvFileSet& files = data::ThreadFiles();
    auto& glo = files.globals().GLO;
    const runtime::Moment now = files.clock().now();
    // An earlier moment is offered again while it is still far enough ahead.
    if (!FarEnoughAhead({glo.Date, glo.Time}, now)) {
        // The sum can pass midnight, hence normalized: with 8640000 units to a day, 8637000 + 6000
        // = 8643000 belongs to the next day.
        const runtime::Moment soonest = runtime::normalized({now.date, now.time + RescheduleLead});
        glo.Date = soonest.date;
        glo.Time = soonest.time;
    }
    Open(form_);
    SetOkControl(form_.OkButton);
    SetCancelControl(form_.CancelButton);
    SetMinimumSize(MinimumWidth, MinimumHeight);
    Bind(form_.DateEntry,
         ui::PictureField(glo.Date, runtime::Picture::parse("@" + engine::DatePicture(runtime::text(glo.DateFormat)))));
    Bind(form_.TimeEntry, ui::PictureField(glo.Time, runtime::Picture::parse("@t4")));
    return ui::Level::Benign;
}

ui::Level RescheduleAllTasksGetDate::TakeAccepted() {
    QObject* control = Field();
    data::QvFileSet& files = data::ThreadFiles();
    auto& glo = files.globals().GLO;
    if (control == form_.DateButton) {
        glo.Date = Calendar(glo.Date, SelectDateTitle, CalendarNoMode);
        Display(form_.DateEntry);
    } else if (control == form_.OkButton) {
        // Update comes before the test, which reads the global fields and not the entries.
        Update();
        // The clock is read again because time has passed since Init; a refused moment leaves the
        // window open at the date.
        if (!FarEnoughAhead({glo.Date, glo.Time}, files.clock().now())) {
            ui::dialogs().message(NotInFutureText, "Error", ui::Icon::Exclamation);
            Select(form_.DateEntry);
            return ui::Level::Notify;
        }
        BoxMessages messages;
        RescheduleAllTasks(files, {glo.Date, glo.Time}, ui::dialogs(), messages);
        SetResponse(ui::RequestCompleted);
        Close();
        return ui::Level::Benign;
    }
    return WindowManager::TakeAccepted();
}

} // namespace tasks

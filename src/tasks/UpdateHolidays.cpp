/*
 * Runs the form for one holiday record, from opening the table to adjusting the tasks that its
 * date affects. Init opens the table, primes the record and binds the entries to the thread's
 * HOLIDAYS buffer, so the form and its handlers work on one shared record. TakeAccepted can fill
 * in the date from the calendar or the Easter calculation. TakeCompleted asks for the user lock
 * before the base class saves, and touches waiting tasks only after a completed save.
 */
#include "tasks/UpdateHolidays.h"

#include "common/FormatDate.h"
#include "common/ProgramServices.h"
#include "data/ThreadFiles.h"
#include "runtime/FixedText.h"
#include "runtime/Picture.h"
#include "schedule/ScheduleChanged.h"
#include "tasks/EasterQuickPick.h"
#include "tasks/HolidayTasks.h"
#include "tasks/TaskProcedures.h"
#include "ui/Controls.h"
#include "ui/LayoutMinimum.h"
#include "ui/ProcedureRegistry.h"

namespace tasks {

namespace {
ui::ProcedureRegistration registration(UpdateHolidaysProcedure, &ui::WindowProcedure<UpdateHolidays>);

constexpr int MinimumWidth = 180; // dialog units
constexpr int MinimumHeight = 102;
constexpr int HistoryKey = 734; // Ctrl+'
constexpr std::string_view SelectDateTitle = "Select Date";
constexpr std::string_view AnyDay = "None";
constexpr std::string_view HolidayDatePrompt = "Holiday Date";

data::HOLIDAYS& holiday() {
    return data::ThreadFiles().record<data::HOLIDAYS>();
}

} // namespace

UpdateHolidays::UpdateHolidays() : WindowManager(std::string(UpdateHolidaysProcedure)) {}
UpdateHolidays::~UpdateHolidays() = default;

ui::Level UpdateHolidays::Init() {
    if (ui::Level level = InitRecordForm(view_, delete_); level != ui::Level::Benign)
        return level;
    data::QvFileSet& files = data::ThreadFiles();
    if (files.Relate<data::HOLIDAYS>().Open() != runtime::Level::Benign)
        return ui::Level::Fatal;
    // Set only once the open has succeeded, so Kill does not close a table that this form failed
    // to open.
    opened_ = true;
    primary_ = std::make_unique<ui::RelationPrimaryFile>(files.Relate<data::HOLIDAYS>());
    SetPrimary(primary_.get());
    if (PrimeUpdate() != ui::Level::Benign)
        return ui::Level::Fatal;
    // Read before the user can change anything. TakeAccepted compares against it, so a holiday
    // that was of the Easter type already keeps its date when the type group is accepted again.
    typeAtOpen_ = runtime::clip(runtime::text(holiday().HolidayType));
    Open(form_);
    SetOkControl(form_.OkButton);
    SetCancelControl(form_.CancelButton);
    SetMinimumSize(MinimumWidth, MinimumHeight);
    ui::KeepLayoutMinimum(Window());
    colourTabs_.Init(*Window(), desktop::ColourTabClass::NoColour, desktop::ColourTabClass::NoColour, false, false,
                     true, desktop::ColourTabClass::NoColour, desktop::ColourTabClass::Grey);
    colourTabs_.ColourTabs();

    data::HOLIDAYS& h = holiday();
    const std::string picture = engine::DatePicture(runtime::text(files.globals().GLO.DateFormat));
    Bind(form_.DateEntry, ui::PictureField(h.HolidayDate, runtime::Picture::parse(picture)));
    Bind(form_.DescriptionEntry, ui::TextField(h.Holiday));
    Bind(form_.TypeGroup, ui::TextField(h.HolidayType));
    // A delete request keeps the form's own title; an insert or a change gets one of the two
    // titles, reworded when the record is only viewed.
    if (Request() != ui::DeleteRecord) {
        const std::string title(Request() == ui::InsertRecord ? NewHolidayTitle : EditHolidayTitle);
        Window()->setWindowTitle(QString::fromStdString(view_ ? ui::ViewTitle(title) : title));
    }
    SetHistory(HistoryKey, {form_.DateEntry, form_.DescriptionEntry, form_.TypeGroup});
    SaveHistory();
    required_.Init(*this, std::string(desktop::ReqFldTitle), std::string(desktop::ReqFldTemplate));
    required_.AddField(form_.DateEntry, std::string(HolidayDatePrompt), {}, {}, {}, true);
    // Both modes make the form view-only and start on Cancel; the flag passed on is what tells a
    // delete from a view.
    if (view_ || delete_) {
        SetViewOnly(delete_, {form_.DateEntry, form_.CalendarButton, form_.DescriptionEntry});
        Select(form_.CancelButton);
    }
    Display();
    return ui::Level::Benign;
}

ui::Level UpdateHolidays::TakeAccepted() {
    QObject* control = Field();
    data::HOLIDAYS& h = holiday();
    if (control == form_.CalendarButton) {
        Update();
        // The calendar is an optional service. Without one the user is told that the procedure is
        // not defined, and the date stays as it was.
        const auto& calendar = engine::programServices().calendar;
        if (!calendar) {
            ui::ProcedureRegistry::ShowNotDefined(CalendarProcedure);
        } else {
            h.HolidayDate = calendar(h.HolidayDate, SelectDateTitle, AnyDay);
            Display(form_.DateEntry);
        }
    } else if (control == form_.TypeGroup &&
               runtime::clip(runtime::text(h.HolidayType)) == data::HOLIDAYS::TypeEaster &&
               typeAtOpen_ != data::HOLIDAYS::TypeEaster) {
        // Reached only when the type is Easter now and was not when the form opened. The proposed
        // date is worked out from the description, the present date and today, and replaces what
        // the entry held.
        Update();
        h.HolidayDate =
            EasterQuickPick::DateFor(runtime::text(h.Holiday), h.HolidayDate, data::ThreadFiles().clock().today());
        Display(form_.DateEntry);
    }
    return WindowManager::TakeAccepted();
}

ui::Level UpdateHolidays::TakeCompleted() {
    const int request = Request();
    // Taken before the save and used on both sides of it, so the lock check and the skipping of
    // runs look at the same day whatever the save does to the buffer.
    const std::int32_t date = holiday().HolidayDate;
    // A holiday that moves tasks changes them: only past the user lock, and nothing is saved without it.
    if (request != ui::DeleteRecord && HolidayTasks::TasksWaitingOn(data::ThreadFiles(), date) > 0 &&
        !engine::PasswordGranted())
        return ui::Level::Notify;
    const ui::Level level = WindowManager::TakeCompleted();
    // Tasks that stored a run on this day before it was a holiday skip it now, as they would have.
    if (Response() == ui::RequestCompleted && request != ui::DeleteRecord) {
        data::QvFileSet& files = data::ThreadFiles();
        // A result of 0 means that no task was changed, so nothing is posted.
        if (HolidayTasks::SkipRunsOnHoliday(files, date) > 0)
            engine::PostScheduleChanged(files.globals());
    }
    return level;
}

ui::Level UpdateHolidays::TakeNewSelection() {
    if (Field() == form_.Sheet) {
        colourTabs_.ColourTabs();
        // A tab change moves the focus, so a view-only form puts it back on Cancel.
        if (ViewOnly())
            Select(form_.CancelButton);
    }
    return WindowManager::TakeNewSelection();
}

ui::Level UpdateHolidays::Kill() {
    colourTabs_.Kill();
    required_.Kill();
    if (opened_)
        data::ThreadFiles().Relate<data::HOLIDAYS>().Close();
    // Clearing the flag keeps a second Kill from closing the table again.
    opened_ = false;
    return WindowManager::Kill();
}

} // namespace tasks

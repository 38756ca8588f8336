/*
 * Runs the form for one QVUSD row. Init opens the file and then either deletes the row and ends
 * without a window, or primes the row, binds its fields to the controls and shows the form. The
 * caller must leave the user and the task number in the thread's QVUSD buffer beforehand, because
 * the form has no entry for either. That buffer is the state all the methods share: the calendar
 * buttons read a date from it and write the chosen one back, and saving is left to RecordForm.
 */
#include "organiser/UpdateQVUSD.h"

#include "common/FormatDate.h"
#include "common/ProgramServices.h"
#include "data/ThreadFiles.h"
#include "desktop/AppIcons.h"
#include "organiser/ContactWords.h"
#include "runtime/FixedText.h"
#include "runtime/Picture.h"

#include "ui/ProcedureRegistry.h"
#include <cstring>

namespace organiser {

namespace {
// Registers the form under its procedure name while the program's static objects are set up,
// before any call to Init.
ui::ProcedureRegistration registration(UpdateQVUSDProcedure, &ui::WindowProcedure<UpdateQVUSD>);

constexpr int MinimumWidth = 363;
constexpr int MinimumHeight = 166;
constexpr int ImageSize = 48;
constexpr std::string_view InsertTitle = "NewSchedule Details";
constexpr std::string_view ChangeTitle = "Edit User Schedule Details";
constexpr std::string_view StartRequired = "Next Date to Perform Task";
constexpr std::string_view TimeRequired = "Next Time to Perform Task";
constexpr std::string_view StartCalendarTitle = "Select Starting Date";
constexpr std::string_view WarnCalendarTitle = "Select Advanced Warning Date";
constexpr std::string_view CalendarAnyDay = "None";
constexpr std::string_view TimePicture = "@t3";

data::QVUSD& details() {
    return data::ThreadFiles().record<data::QVUSD>();
}

} // namespace

UpdateQVUSD::UpdateQVUSD() : RecordForm(std::string(UpdateQVUSDProcedure), {InsertTitle, ChangeTitle}) {}
UpdateQVUSD::~UpdateQVUSD() = default;

ui::Level UpdateQVUSD::Init() {
    if (ui::Level level = StartForm(); level != ui::Level::Benign)
        return level;
    data::QvFileSet& files = data::ThreadFiles();
    if (files.Relate<data::QVUSD>().Open() != runtime::Level::Benign)
        return ui::Level::Fatal;
    FilesOpened();
    // A delete request is finished here. The response tells the caller how it went, and Fatal
    // follows even after a successful delete, because it is what keeps a window from opening.
    if (Request() == ui::DeleteRecord) {
        SetResponse(files.Relate<data::QVUSD>().Delete(true) == runtime::Level::Benign ? ui::RequestCompleted
                                                                                       : ui::RequestCancelled);
        return ui::Level::Fatal;
    }
    // The caller primed the user and the task: a new row keeps them.
    const data::QVUSD handed = details();
    // Priming can overwrite the buffer, which is why the copy in handed is taken before this call
    // and not after it.
    if (PrimeForm(files.Relate<data::QVUSD>()) != ui::Level::Benign)
        return ui::Level::Fatal;
    // Puts back the two values that tie a new row to its user and task. The whole fixed-size User
    // field is copied, padding included, so it matches what the caller handed over byte for byte.
    // A changed row skips this and keeps what PrimeForm left.
    if (Request() == ui::InsertRecord) {
        std::memcpy(details().User, handed.User, sizeof handed.User);
        details().ID = handed.ID;
    }

    OpenForm(form_);
    form_.Image->setPixmap(desktop::AppIcon(desktop::icon::Schedule).pixmap(ImageSize, ImageSize));
    data::QVUSD& d = details();
    // The label is bound to a trimmed copy, not to d.User. The copy is a member, so it lives as
    // long as the form and not just until Init returns.
    userName_ = runtime::clip(runtime::text(d.User));
    const runtime::Picture date =
        runtime::Picture::parse("@" + engine::DatePicture(runtime::text(files.globals().GLO.DateFormat)) + "b");
    // The suffix turns "@t3" into "@t3b"; b makes a zero value show as blank, so a time that was
    // never set does not look like a real one. The date picture above gets the same suffix.
    const runtime::Picture time = runtime::Picture::parse(std::string(TimePicture) + "b");
    Bind(form_.UserLabel, ui::TextField(userName_));
    Bind(form_.StartEntry, ui::PictureField(d.Date, date));
    Bind(form_.TimeEntry, ui::PictureField(d.Time, time));
    Bind(form_.LastRunDateEntry, ui::PictureField(d.LastRunDate, date));
    Bind(form_.LastRunTimeEntry, ui::PictureField(d.LastRunTime, time));
    Bind(form_.WarnDateEntry, ui::PictureField(d.AdvanceWarnDate, date));
    Bind(form_.WarnTimeEntry, ui::PictureField(d.AdvanceWarnTime, time));
    Bind(form_.DisabledCheck, ui::NumberField(d.Disabled));
    Bind(form_.SkipCheck, ui::NumberField(d.SkipNextTime));
    // Without a calendar service the buttons would do nothing, so they are hidden; dates can still
    // be typed.
    if (!engine::programServices().calendar) {
        form_.StartButton->hide();
        form_.WarnButton->hide();
    }
    InitRequired();
    required_.AddField(form_.StartEntry, std::string(StartRequired), std::string(StartRequired),
                       std::string(StartRequired), "US:Date", true);
    required_.AddField(form_.TimeEntry, std::string(TimeRequired), std::string(TimeRequired), std::string(TimeRequired),
                       "US:Time", true);
    ShowForm({form_.StartEntry, form_.TimeEntry, form_.LastRunDateEntry, form_.LastRunTimeEntry, form_.WarnDateEntry,
              form_.WarnTimeEntry, form_.DisabledCheck, form_.SkipCheck},
             MinimumWidth, MinimumHeight, form_.StartEntry);
    return ui::Level::Benign;
}

void UpdateQVUSD::CloseFiles() {
    data::ThreadFiles().Relate<data::QVUSD>().Close();
}

// Returns the date unchanged when no calendar is installed, so callers can assign the result
// without a test.
std::int32_t UpdateQVUSD::pickDate(std::int32_t date, std::string_view title) {
    const auto& calendar = engine::programServices().calendar;
    return calendar ? calendar(date, title, CalendarAnyDay) : date;
}

ui::Level UpdateQVUSD::TakeAccepted() {
    QObject* control = Field();
    if (control == form_.StartButton) {
        // Takes what has been typed into the buffer first, so the calendar starts from the date on
        // screen and not from an older one.
        Update();
        details().Date = pickDate(details().Date, StartCalendarTitle);
        Display(form_.StartEntry);
    } else if (control == form_.WarnButton) {
        Update();
        details().AdvanceWarnDate = pickDate(details().AdvanceWarnDate, WarnCalendarTitle);
        Display(form_.WarnDateEntry);
    }
    // Reached for every control, the two buttons included, so the base class still does its own
    // handling.
    return RecordForm::TakeAccepted();
}

} // namespace organiser

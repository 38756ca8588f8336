/*
 * Runs the window that asks for a date range. Init shows the caller's two dates as text in the
 * program's date format, and until OK the choices live only in the entries, which the calendar
 * buttons read and refill. TakeAccepted writes the caller's variables on OK alone, so a caller
 * must look at the answer before it uses them.
 */
#include "reports/SelectDateRange.h"

#include "common/FormatDate.h"
#include "common/ProgramServices.h"
#include "data/ThreadFiles.h"
#include "runtime/FixedText.h"
#include "runtime/Picture.h"
#include "ui/LayoutMinimum.h"
#include "ui/ProcedureRegistry.h"
#include "ui_SelectDateRange.h"

namespace reports {

namespace {

constexpr int MinimumWidthUnits = 144;
constexpr int MinimumHeightUnits = 70;
constexpr std::string_view CalendarProcedure = "Calendar";
constexpr std::string_view NoMarking = "None";

} // namespace

// Both arguments are kept as references, so the caller's variables must outlive the window.
SelectDateRange::SelectDateRange(std::int32_t& start, std::int32_t& end)
    : WindowManager(std::string(SelectDateRangeProcedure)), start_(start), end_(end) {}

SelectDateRange::~SelectDateRange() = default;

ui::Level SelectDateRange::Init() {
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    data::ThreadFiles().errors().SetProcedureName(ProcedureName());
    // Set before the first showDate: dateOf and showDate both convert with this picture, so text
    // is read back by the rule that wrote it.
    datePicture_ = engine::DatePicture(runtime::text(data::ThreadGlobals().GLO.DateFormat));
    form_ = std::make_unique<Ui::SelectDateRange>();
    Open(*form_);
    const int dateWidth = form_->StartDate->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 12;
    form_->StartDate->setMinimumWidth(dateWidth);
    form_->EndDate->setMinimumWidth(dateWidth);
    SetMinimumSize(MinimumWidthUnits, MinimumHeightUnits);
    ui::KeepLayoutMinimum(Window());
    SetOkControl(form_->OkButton);
    SetCancelControl(form_->CancelButton);
    showDate(form_->StartDate, start_);
    showDate(form_->EndDate, end_);
    return ui::Level::Benign;
}

std::int32_t SelectDateRange::dateOf(const QLineEdit* entry) const {
    return std::int32_t(runtime::Picture::parse(datePicture_).deformat(entry->text().toStdString()));
}

// A zero date means none and shows as an empty entry instead of going through the picture.
void SelectDateRange::showDate(QLineEdit* entry, std::int32_t date) {
    entry->setText(
        QString::fromStdString(date ? runtime::Picture::parse(datePicture_).format(double(date)) : std::string()));
}

ui::Level SelectDateRange::TakeAccepted() {
    QObject* control = Field();
    // The end entry is only disabled; its text stays and can be used again once the box is
    // cleared.
    if (control == form_->StartOnly) {
        const bool only = form_->StartOnly->isChecked();
        form_->EndDate->setEnabled(!only);
        form_->EndCalendar->setEnabled(!only);
        form_->EndPrompt->setEnabled(!only);
        return ui::Level::Benign;
    }
    if (control == form_->StartCalendar || control == form_->EndCalendar) {
        const auto& calendar = engine::programServices().calendar;
        if (!calendar) {
            ui::ProcedureRegistry::ShowNotDefined(CalendarProcedure);
            return ui::Level::Benign;
        }
        QLineEdit* entry = control == form_->StartCalendar ? form_->StartDate : form_->EndDate;
        showDate(entry, calendar(dateOf(entry), control == form_->StartCalendar ? StartCalendarTitle : EndCalendarTitle,
                                 NoMarking));
        return ui::Level::Benign;
    }
    if (control == form_->OkButton) {
        start_ = dateOf(form_->StartDate);
        // With the box ticked the end entry is ignored, whatever it still holds: a start of 80000
        // gives 80000..80000.
        end_ = form_->StartOnly->isChecked() ? start_ : dateOf(form_->EndDate);
        SetResponse(ui::RequestCompleted);
        Close();
        return ui::Level::Benign;
    }
    return WindowManager::TakeAccepted();
}

bool FunctionSelectDateRange(std::int32_t& start, std::int32_t& end) {
    return ui::CallProcedure<SelectDateRange>(start, end) == ui::RequestCompleted;
}

} // namespace reports

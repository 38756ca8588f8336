/*
 * Shows a month as a grid of buttons and returns the date picked. result_ starts as the date
 * passed in and changes only when Today or a day is accepted, so leaving the window otherwise
 * returns the caller's date. CalendarMonth works out the month; drawMonth copies its cells to the
 * buttons, and TakeAccepted reads the day back from the text of the button pressed.
 */
#include "tasks/Calendar.h"

#include "data/ThreadFiles.h"
#include "runtime/FixedText.h"
#include "ui/Dialogs.h"
#include "ui/Events.h"

#include <QPushButton>

namespace tasks {

std::int32_t Calendar(std::int32_t date, std::string_view title, std::string_view mode) {
    CalendarWindow window(date, title, mode);
    static_cast<ui::WindowManager&>(window).Run();
    return window.Result();
}

CalendarWindow::CalendarWindow(std::int32_t date, std::string_view title, std::string_view mode)
    : WindowManager(std::string(CalendarProcedure)), result_(date), title_(title), mode_(mode) {}

CalendarWindow::~CalendarWindow() = default;

ui::Level CalendarWindow::Init() {
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    data::QvFileSet& files = data::ThreadFiles();
    const data::SCHEDULE& task = files.record<data::SCHEDULE>();
    month_ = std::make_unique<CalendarMonth>(result_, files.clock().today(), mode_, task,
                                             std::string(runtime::text(files.globals().GLO.DateFormat)));
    Open(form_);
    SetCancelControl(form_.CancelButton);
    // The form needs a button for each cell, named from Day1 on: cell 0 is Day1. They must be
    // found before drawMonth, which uses the pointers.
    for (int i = 0; i < CalendarCells; ++i)
        days_[std::size_t(i)] = Window()->findChild<QPushButton*>(QStringLiteral("Day%1").arg(i + 1));
    Window()->setWindowTitle(QString::fromStdString(CalendarMonth::title(title_, mode_, task)));
    drawMonth();
    // Searches by text because the first of the month falls on a different cell from month to
    // month.
    for (int i = 0; i < CalendarCells; ++i)
        if (days_[std::size_t(i)]->text() == QString::number(month_->shownDay()))
            Select(days_[std::size_t(i)]);
    return ui::Level::Benign;
}

// Sets every property of every button, since the same buttons serve each month. A cell without a
// day gets an empty text, by which TakeAccepted ignores it.
void CalendarWindow::drawMonth() {
    form_.MonthHeader->setText(QString::fromStdString(month_->header()));
    const auto cells = month_->cells();
    for (int i = 0; i < CalendarCells; ++i) {
        const CalendarCell& cell = cells[std::size_t(i)];
        QPushButton* button = days_[std::size_t(i)];
        button->setText(cell.day ? QString::number(cell.day) : QString());
        button->setToolTip(QString::fromStdString(cell.tip));
        button->setEnabled(cell.enabled);
        // The days of a month are consecutive: the buttons without one lie before or after them and are hidden.
        button->setVisible(cell.day != 0);
    }
}

// The day counts within the month shown. A date before today needs a Yes; with No, the default,
// the calendar stays open and result_ keeps its value.
void CalendarWindow::pick(int day) {
    const std::int32_t date = month_->dateOf(day);
    if (month_->beforeToday(date) &&
        ui::dialogs().message(CalendarEarlierQuestion, CalendarConfirmTitle, ui::Icon::Exclamation,
                              ui::button::Yes | ui::button::No, ui::button::No) != ui::button::Yes)
        return;
    result_ = date;
    SetResponse(ui::RequestCompleted);
    Close();
}

ui::Level CalendarWindow::TakeAccepted() {
    QObject* control = Field();
    if (control == form_.TodayButton) {
        result_ = data::ThreadFiles().clock().today();
        SetResponse(ui::RequestCompleted);
        Close();
    } else if (control == form_.PreviousYearButton || control == form_.NextYearButton ||
               control == form_.PreviousMonthButton || control == form_.NextMonthButton) {
        // Paging moves month_ alone; result_ stays as it was until a day is picked.
        month_->move(control == form_.PreviousYearButton    ? CalendarMove::PreviousYear
                     : control == form_.NextYearButton      ? CalendarMove::NextYear
                     : control == form_.PreviousMonthButton ? CalendarMove::PreviousMonth
                                                            : CalendarMove::NextMonth);
        drawMonth();
    } else {
        for (QPushButton* button : days_)
            if (control == button && !button->text().isEmpty())
                pick(button->text().toInt());
    }
    return WindowManager::TakeAccepted();
}

ui::Level CalendarWindow::TakeWindowEvent() {
    if (Event() == ui::event::Moved || Event() == ui::event::Sized)
        SaveWindowState();
    return WindowManager::TakeWindowEvent();
}

} // namespace tasks

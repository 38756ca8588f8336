/*
 * Lets the user choose the date range, category and order of a schedule report and turns those
 * choices into the order and filter kept in the thread's globals. Init fills the controls from the
 * choices kept there, TakeAccepted reacts to the controls, and OK runs accept, which writes
 * everything back before the window closes. The caller gets no return value from the choice: it
 * reads the globals once the window has ended. Dates are day numbers in the globals and text in
 * the entries, converted both ways with one picture that Init has to set before a date is shown or
 * read.
 */
#include "reports/ReportParameters.h"

#include "common/ConfigurationStore.h"
#include "common/FormatDate.h"
#include "common/ProgramServices.h"
#include "common/SettingKeys.h"
#include "data/ThreadFiles.h"
#include "reports/ReportCriteria.h"
#include "runtime/FixedText.h"
#include "runtime/Picture.h"
#include "runtime/View.h"
#include "ui/LayoutMinimum.h"
#include "ui/ProcedureRegistry.h"
#include "ui_ReportParameters.h"

namespace reports {

namespace {

constexpr int MinimumWidthUnits = 244;
constexpr int MinimumHeightUnits = 110;
constexpr std::string_view CalendarProcedure = "Calendar";
constexpr std::string_view NoMarking = "None";

QString qt(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

ReportParameters::ReportParameters() : WindowManager(std::string(ReportParametersProcedure)) {}

ReportParameters::~ReportParameters() = default;

ui::Level ReportParameters::Init() {
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    data::QvFileSet& files = data::ThreadFiles();
    data::QvGlobals& g = files.globals();
    files.errors().SetProcedureName(ProcedureName());
    form_ = std::make_unique<Ui::ReportParameters>();
    Open(*form_);
    // The sample has eleven characters, one digit more than a date such as 12/31/2024, so a full
    // date fits in the entry with some room to spare in the current font.
    const int dateWidth = form_->DateFrom->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 12;
    form_->DateFrom->setMinimumWidth(dateWidth);
    form_->DateTo->setMinimumWidth(dateWidth);
    SetMinimumSize(MinimumWidthUnits, MinimumHeightUnits);
    ui::KeepLayoutMinimum(Window());
    SetOkControl(form_->OkButton);
    SetCancelControl(form_->CancelButton);
    // Read once, so showDate and dateOf work with the same picture for as long as the window is
    // open.
    datePicture_ = engine::DatePicture(runtime::text(g.GLO.DateFormat));

    // The categories in key order.
    if (files.Access<data::CATEGORIES>().Open() == 0) {
        // Remembered so that Kill closes the file only when this open succeeded.
        opened_ = true;
        // The cast is not checked at run time, so the categories file has to be a SqliteFile here.
        runtime::View view(static_cast<runtime::SqliteFile&>(files.File<data::CATEGORIES>()));
        view.SetOrder(data::CATEGORIES::KeyCategory);
        view.Reset();
        while (view.Next() == runtime::ErrorCode::NoError)
            form_->CategoryList->addItem(qt(runtime::text(files.record<data::CATEGORIES>().Category)));
    }

    // The first opening of this run of the program starts from today for a month, by date, everything.
    auto& tmp = g.TMP;
    // A zero date or an empty word counts as not chosen yet. Each value is tested by itself: with
    // today at 80000 and both dates zero the range becomes 80000 to 80030, but a missing end date
    // is counted from today even when the start date was kept.
    const std::int32_t today = files.clock().today();
    if (!tmp.DateFrom)
        tmp.DateFrom = today;
    if (!tmp.DateTo)
        tmp.DateTo = today + DefaultRangeDays;
    if (runtime::text(tmp.OrderSelect).empty())
        runtime::setText(tmp.OrderSelect, OrderDate);
    if (runtime::text(tmp.DateSelect).empty())
        runtime::setText(tmp.DateSelect, SelectAll);
    if (runtime::text(tmp.CategorySelect).empty())
        runtime::setText(tmp.CategorySelect, SelectAll);

    // Any word other than SelectSome selects the "all" button, here and for the category below.
    const bool someDates = runtime::text(tmp.DateSelect) == SelectSome;
    (someDates ? form_->DateSelected : form_->DateAll)->setChecked(true);
    const bool someCategory = runtime::text(tmp.CategorySelect) == SelectSome;
    (someCategory ? form_->CategorySelected : form_->CategoryAll)->setChecked(true);
    // The result is -1 when the remembered category is no longer in the list, and the list then
    // keeps its current entry.
    const int chosen = form_->CategoryList->findText(qt(runtime::text(tmp.CategorySelected)));
    if (chosen >= 0)
        form_->CategoryList->setCurrentIndex(chosen);
    showDate(form_->DateFrom, tmp.DateFrom);
    showDate(form_->DateTo, tmp.DateTo);
    form_->IncludeFuture->setChecked(g.ReportIncludeFutureOccurances != 0);
    // A remembered word that matches no button checks none here; accept has its own fallback for
    // that case.
    const auto orders = orderButtons();
    for (const auto& [button, word] : orders)
        if (runtime::text(tmp.OrderSelect) == word)
            button->setChecked(true);
    // Has to follow the radio button settings above, because it reads them.
    enable();
    return ui::Level::Benign;
}

// Clearing opened_ keeps a second call from closing the categories file twice.
ui::Level ReportParameters::Kill() {
    if (opened_)
        data::ThreadFiles().Access<data::CATEGORIES>().Close();
    opened_ = false;
    return WindowManager::Kill();
}

// Init uses this table to go from word to button and accept to go from button to word, so an order
// added here works in both directions.
std::vector<std::pair<QRadioButton*, std::string_view>> ReportParameters::orderButtons() const {
    return {{form_->OrderDate, OrderDate},
            {form_->OrderCategory, OrderCategory},
            {form_->OrderDescription, OrderDescription},
            {form_->OrderTaskType, OrderTaskType},
            {form_->OrderAdvanced, OrderAdvanced},
            {form_->OrderCategoryDate, OrderCategoryDate}};
}

// The future-runs box follows the date choice along with the date entries. Disabling a control
// does not change its value, so accept still reads what it holds.
void ReportParameters::enable() {
    const bool dates = form_->DateSelected->isChecked();
    for (QWidget* control :
         std::initializer_list<QWidget*>{form_->FromPrompt, form_->DateFrom, form_->FromCalendar, form_->ToPrompt,
                                         form_->DateTo, form_->ToCalendar, form_->IncludeFuture})
        control->setEnabled(dates);
    form_->CategoryList->setEnabled(form_->CategorySelected->isChecked());
}

std::int32_t ReportParameters::dateOf(const QLineEdit* entry) const {
    return std::int32_t(runtime::Picture::parse(datePicture_).deformat(entry->text().toStdString()));
}

// A date of 0 is shown as a blank entry instead of being formatted.
void ReportParameters::showDate(QLineEdit* entry, std::int32_t date) {
    entry->setText(qt(date ? runtime::Picture::parse(datePicture_).format(double(date)) : std::string()));
}

// The calendar is a replaceable service that may not be set, in which case the user is told and
// the entry stays as it was. Otherwise it starts from the entry's date, and its result replaces
// the text.
void ReportParameters::pickDate(QLineEdit* entry, std::string_view title) {
    const auto& calendar = engine::programServices().calendar;
    if (!calendar) {
        ui::ProcedureRegistry::ShowNotDefined(CalendarProcedure);
        return;
    }
    showDate(entry, calendar(dateOf(entry), title, NoMarking));
}

ui::Level ReportParameters::TakeAccepted() {
    QObject* control = Field();
    if (control == form_->DateAll || control == form_->DateSelected || control == form_->CategoryAll ||
        control == form_->CategorySelected) {
        enable();
        return ui::Level::Benign;
    }
    if (control == form_->FromCalendar) {
        pickDate(form_->DateFrom, FromCalendarTitle);
        return ui::Level::Benign;
    }
    if (control == form_->ToCalendar) {
        pickDate(form_->DateTo, ToCalendarTitle);
        return ui::Level::Benign;
    }
    data::QvGlobals& g = data::ThreadGlobals();
    if (control == form_->OkButton) {
        // The choices have to be stored before Close, since the caller goes on to read them from
        // the globals.
        accept();
        SetResponse(ui::RequestCompleted);
        Close();
        return ui::Level::Benign;
    }
    if (control == form_->CancelButton) {
        // Clears what an earlier report left, which the caller would otherwise take for the
        // present choice. Control then goes on to the base class, which handles the cancelling
        // itself.
        runtime::setText(g.GlobalFilter, "");
        runtime::setText(g.GlobalOrder, "");
    }
    return WindowManager::TakeAccepted();
}

void ReportParameters::accept() {
    data::QvGlobals& g = data::ThreadGlobals();
    auto& tmp = g.TMP;
    ReportChoices choices;
    choices.dateSelect = std::string(form_->DateSelected->isChecked() ? SelectSome : SelectAll);
    choices.categorySelect = std::string(form_->CategorySelected->isChecked() ? SelectSome : SelectAll);
    choices.categorySelected = form_->CategoryList->currentText().toStdString();
    const auto orders = orderButtons();
    // Stands when no order button is checked.
    choices.orderSelect = std::string(OrderDate);
    for (const auto& [button, word] : orders)
        if (button->isChecked())
            choices.orderSelect = std::string(word);
    // Read even when all dates are chosen, so the range is still there at the next opening.
    choices.dateFrom = dateOf(form_->DateFrom);
    choices.dateTo = dateOf(form_->DateTo);
    choices.includeFuture = form_->IncludeFuture->isChecked();

    runtime::setText(tmp.DateSelect, choices.dateSelect);
    runtime::setText(tmp.CategorySelect, choices.categorySelect);
    runtime::setText(tmp.CategorySelected, choices.categorySelected);
    runtime::setText(tmp.OrderSelect, choices.orderSelect);
    tmp.DateFrom = choices.dateFrom;
    tmp.DateTo = choices.dateTo;

    // The box is stored as the user left it, even where this run cannot use it.
    if (engine::ConfigurationStore* store = engine::programServices().configuration)
        store->PutConfiguration(engine::setting::ReportIncludeFutureOccurances, choices.includeFuture ? "1" : "0",
                                engine::ProgramIniName);
    // Builds the order and filter from the local choices, not from the copies just put in the
    // globals.
    StoreCriteria(g, MakeReportCriteria(choices));
}

} // namespace reports

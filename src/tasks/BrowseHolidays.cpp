/*
 * Lists the holidays and lets them be added, changed and deleted through the UpdateHolidays form.
 * Init opens the table before binding the browse to its file, and puts the configured date picture
 * into the list's format before attaching the list. Run answers only to the number handed to
 * SetAskProcedure. Kill closes the table only if Init got as far as opening it, which opened_
 * records.
 */
#include "tasks/BrowseHolidays.h"

#include "common/FormatDate.h"
#include "data/ThreadFiles.h"
#include "runtime/FixedText.h"
#include "runtime/SqliteFile.h"
#include "tasks/UpdateHolidays.h"
#include "ui/LayoutMinimum.h"
#include "ui/ProcedureRegistry.h"

namespace tasks {

namespace {
ui::ProcedureRegistration registration(BrowseHolidaysProcedure, &ui::WindowProcedure<BrowseHolidays>);

constexpr int MinimumWidth = 168; // dialog units
constexpr int MinimumHeight = 155;
} // namespace

BrowseHolidays::BrowseHolidays() : WindowManager(std::string(BrowseHolidaysProcedure)) {}
BrowseHolidays::~BrowseHolidays() = default;

ui::Level BrowseHolidays::Init() {
    // A call made to select a record skips the single-instance check, so it can open beside a
    // running browse. The request is read here because it is cleared further down.
    if (ui::GlobalRequest() != ui::SelectRecord && SingleInstance() == ui::Level::Fatal)
        return ui::Level::Fatal;
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    ui::GlobalRequest() = 0;
    ui::GlobalResponse() = 0;
    data::QvFileSet& files = data::ThreadFiles();
    if (files.Relate<data::HOLIDAYS>().Open() != runtime::Level::Benign)
        return ui::Level::Fatal;
    // Set as soon as the table is open, so that Kill can close it even when a later step of Init
    // fails.
    opened_ = true;
    Open(form_);
    SetMinimumSize(MinimumWidth, MinimumHeight);
    ui::KeepLayoutMinimum(Window());
    colourTabs_.Init(*Window(), desktop::ColourTabClass::NoColour, desktop::ColourTabClass::NoColour, false, false,
                     true, desktop::ColourTabClass::NoColour, desktop::ColourTabClass::Grey);
    colourTabs_.ColourTabs();

    ui::ListFormatError error;
    std::optional<ui::ListFormat> format =
        ui::ListFormat::parse(form_.List->property(ui::ListView::FormatProperty).toString().toStdString(), error);
    if (!format)
        return ui::Level::Fatal;
    // The list keeps its format as text in a property, so it is parsed, given the configured date
    // picture and stored back as text.
    format->replaceDatePictures(engine::DatePicture(runtime::text(files.globals().GLO.DateFormat)));
    form_.List->setProperty(ui::ListView::FormatProperty, QString::fromStdString(format->text()));

    // The cast to a reference throws std::bad_cast if the holiday file is not a SqliteFile.
    browse_.Init(dynamic_cast<runtime::SqliteFile&>(files.File<data::HOLIDAYS>()), *form_.List, form_.List);
    if (!form_.List->Attach(*this, browse_))
        return ui::Level::Fatal;
    xplore_.Init(*this, browse_, *form_.List, lists::SortMark::Underline);
    lists::XploreField date{"HOL:HolidayDate", "Date of Holiday", true, ui::LocatorKind::Step};
    date.graph = true;
    xplore_.AddField(date);
    xplore_.AddField({"HOL:Holiday", "Description of Holiday", true, ui::LocatorKind::Step});
    browse_.AddSortOrder(data::HOLIDAYS::KeyHolidayDate, ui::StepKind::Long);
    browse_.AddLocator(ui::LocatorKind::Step);
    xplore_.AddAllColumnSortOrders();
    // The sort is chosen only after every sort order has been added.
    browse_.SetSort(1);
    browse_.SetAskProcedure(UpdateHolidaysNumber);
    browse_.SetUpdateControls(form_.NewButton, form_.EditButton, form_.DeleteButton);
    return ui::Level::Benign;
}

int BrowseHolidays::Run(int number, int request) {
    if (number != UpdateHolidaysNumber)
        return ui::RequestCancelled;
    // A new holiday starts from a blank record instead of the values left in the buffer; other
    // requests keep the record as it stands for the form.
    if (request == ui::InsertRecord)
        data::ThreadFiles().record<data::HOLIDAYS>() = {};
    return ui::CallForm<UpdateHolidays>(request);
}

ui::Level BrowseHolidays::TakeAccepted() {
    if (Field() == form_.CloseButton)
        Close();
    return WindowManager::TakeAccepted();
}

// Colours the tabs again when the selection on the sheet changes.
ui::Level BrowseHolidays::TakeNewSelection() {
    if (Field() == form_.Sheet)
        colourTabs_.ColourTabs();
    return WindowManager::TakeNewSelection();
}

ui::Level BrowseHolidays::TakeWindowEvent() {
    switch (Event()) {
    case ui::event::Moved:
    case ui::event::Sized:
        SaveWindowState();
        break;
    default:
        break;
    }
    return WindowManager::TakeWindowEvent();
}

// The base class shuts the window down before the table is closed, and its result is what is
// returned. Resetting opened_ keeps a second call from closing the table twice.
ui::Level BrowseHolidays::Kill() {
    const ui::Level level = WindowManager::Kill();
    colourTabs_.Kill();
    if (opened_)
        data::ThreadFiles().Relate<data::HOLIDAYS>().Close();
    opened_ = false;
    return level;
}

} // namespace tasks

#include "reports/ViewAsciiLog.h"

#include "common/EventLog.h"
#include "common/ProgramServices.h"
#include "data/QvFiles.h"
#include "reports/LogLineModel.h"
#include "reports/PrintLog.h"
#include "reports/ViewAsciiLogSearch.h"
#include "runtime/FileNames.h"
#include "runtime/SystemClock.h"
#include "ui/Dialogs.h"
#include "ui/ProcedureRegistry.h"
#include "ui_ViewAsciiLog.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>
#include <QTimer>

#include <chrono>

namespace reports {

namespace {

constexpr int MinimumWidthUnits = 328;
constexpr int MinimumHeightUnits = 166;
// While the index catches up with the file it reads chunks for a short while at a time, each round as soon as the
// window has nothing else to do, then looks for new lines now and then.
constexpr std::chrono::milliseconds CatchUpBudget{40};
constexpr int FollowHundredths = 100;

ui::ProcedureRegistration registration(ViewAsciiLogProcedure, [] {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    if (engine::EventLogSink* lent = engine::programServices().log) {
        ui::CallProcedure<ViewAsciiLog>(folder, lent);
        return;
    }
    // Without the frame: the data folder's log, as the program writes it.
    engine::EventLog log(folder, runtime::SystemClock::instance(), engine::EventLog::Settings::of(data::globals()));
    ui::CallProcedure<ViewAsciiLog>(folder, &log);
});

} // namespace

void NoteLoggingDisabled(data::QvGlobals& g, engine::EventLogSink& log) {
    if (g.GLO.UseLog)
        return;
    g.GLO.UseLog = 1;
    log.WriteLog(LoggingDisabledText, LoggingDisabledLabel);
    g.GLO.UseLog = 0;
}

ViewAsciiLog::ViewAsciiLog(std::filesystem::path folder, engine::EventLogSink* log, data::QvGlobals& globals)
    : WindowManager(std::string(ViewAsciiLogProcedure)), folder_(std::move(folder)), log_(log), g_(globals) {}

ViewAsciiLog::~ViewAsciiLog() = default;

ui::Level ViewAsciiLog::Init() {
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    runtime::ErrorClass& errors = data::QvFiles::library().Errors();
    errors.SetProcedureName(ProcedureName());
    if (log_) {
        NoteLoggingDisabled(g_, *log_);
        // The line must be in the file before the viewer reads it.
        log_->closeLogFile();
    }
    index_ = std::make_unique<LogLineIndex>(runtime::resolveNoCase(folder_, std::string(EventLogFile)));
    if (!index_->Open()) {
        runtime::MessageContext context = errors.Context();
        context.file = std::string(EventLogFile);
        context.error.code = runtime::ErrorCode::FileNotFound;
        errors.Throw(runtime::Msg::OpenError, context);
        errors.SetProcedureName({});
        return ui::Level::Fatal;
    }
    form_ = std::make_unique<Ui::ViewAsciiLog>();
    Open(*form_);
    SetCancelControl(form_->CloseButton);
    // Rows of one height and a column as wide as the widest line: the view then places and paints only the rows in
    // sight, however long the log (a list view lays every row out again whenever rows come).
    QTableView* list = form_->LogList;
    list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    const QFontMetrics metrics(list->font());
    list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    list->verticalHeader()->setMinimumSectionSize(1);
    list->verticalHeader()->setDefaultSectionSize(metrics.height() + 2);
    list->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    model_ = new LogLineModel(*index_, form_->LogList);
    form_->LogList->setModel(model_);
    WatchList(form_->LogList);
    list->setColumnWidth(0, metrics.horizontalAdvance(QString(int(LogLineIndex::LineWidth) + 1, QLatin1Char('M'))));
    model_->IndexMore(LogFirstLook);
    follow();
    SetMinimumSize(MinimumWidthUnits, MinimumHeightUnits);
    return ui::Level::Benign;
}

ui::Level ViewAsciiLog::Kill() {
    data::QvFiles::library().Errors().SetProcedureName({});
    return WindowManager::Kill();
}

void ViewAsciiLog::follow() {
    if (index_->AtEnd()) {
        SetTimer(FollowHundredths);
        return;
    }
    SetTimer(0);
    QTimer::singleShot(0, form_->LogList, [this] {
        model_->IndexMore(LogIndexChunk, CatchUpBudget);
        follow();
    });
}

ui::Level ViewAsciiLog::TakeWindowEvent() {
    if (Event() == ui::event::Timer && model_) {
        model_->IndexMore(LogIndexChunk, CatchUpBudget);
        follow();
        return ui::Level::Benign;
    }
    return WindowManager::TakeWindowEvent();
}

std::size_t ViewAsciiLog::SearchStart() const {
    const QModelIndex current = form_->LogList->currentIndex();
    if (!current.isValid() || !form_->LogList->selectionModel()->isSelected(current))
        return 0;
    return std::size_t(current.row());
}

bool ViewAsciiLog::Search(std::string_view text) {
    std::size_t from = SearchStart();
    // Searching again for the same text goes on past the line it found last.
    if (text == lastSearch_ && lastFound_ && *lastFound_ == from)
        ++from;
    lastSearch_ = std::string(text);
    lastFound_ = index_->Find(text, from);
    if (!lastFound_)
        return false;
    const QModelIndex found = model_->index(int(*lastFound_));
    form_->LogList->setCurrentIndex(found);
    form_->LogList->scrollTo(found, QAbstractItemView::PositionAtCenter);
    return true;
}

ui::Level ViewAsciiLog::TakeAccepted() {
    if (Field() == form_->PrintButton) {
        PrintLog(*index_);
        return ui::Level::Benign;
    }
    if (Field() == form_->SearchButton) {
        ViewAsciiLogSearch prompt(lastSearch_);
        if (static_cast<ui::WindowManager&>(prompt).Run() == ui::RequestCompleted && !prompt.Text().empty() &&
            !Search(prompt.Text()))
            ui::dialogs().message(std::string(NotFoundText) + prompt.Text(), NotFoundTitle, ui::Icon::Information);
        return ui::Level::Benign;
    }
    return WindowManager::TakeAccepted();
}

} // namespace reports

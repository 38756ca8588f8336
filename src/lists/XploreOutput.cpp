#include "lists/XploreOutput.h"

#include "lists/XploreBarGraph.h"
#include "lists/XploreClass.h"
#include "lists/XploreGraph.h"
#include "lists/XplorePrint.h"
#include "platform/PosixProcessLauncher.h"
#include "print/ReportDocument.h"
#include "print/ReportPreview.h"
#include "print/ReportPrinter.h"
#include "print/ReportSpool.h"
#include "runtime/FixedText.h"
#include "runtime/FullYearDates.h"
#include "runtime/Picture.h"
#include "runtime/SystemClock.h"
#include "ui/Dialogs.h"
#include "ui/ListView.h"
#include "ui/LogicalThreads.h"
#include "ui/WindowManager.h"

#include <QApplication>

#include <filesystem>
#include <memory>

namespace lists {

namespace {

platform::ProcessLauncher* opener_ = nullptr;

platform::ProcessLauncher& opener() {
    if (opener_)
        return *opener_;
    static platform::PosixProcessLauncher system;
    return system;
}

// Rows read between two chances for the other windows to run when the number of rows is not known.
constexpr std::int64_t YieldEvery = 4096;

enum class ReadEnd { Done, Stopped, Cancelled, Failed };

std::string caption(XploreClass& xplore) {
    const QWidget* window = xplore.Owner().Window();
    return window ? window->windowTitle().toStdString() : std::string();
}

std::vector<XploreColumn> shownColumns(const XploreClass& xplore) {
    std::vector<XploreColumn> columns;
    for (int position = 1; position <= xplore.Columns().Shown(); ++position)
        columns.push_back(*xplore.Columns().At(position));
    return columns;
}

// The picture the list shows its dates in (the window puts the user's in); the print's own where it shows none.
std::string rowsDatePicture(const XploreClass& xplore) {
    for (const XploreColumn& column : xplore.Columns().Fields()) {
        const std::string& picture = column.look.picture;
        if (!picture.empty() && (picture.front() == 'd' || picture.front() == 'D'))
            return "@" + picture;
    }
    return std::string(XplorePrint::ReportDatePicture);
}

// A value as the list shows it (ListValue::show), in the settings given.
std::string shown(const ui::ListValue& value, const runtime::Picture& picture,
                  const runtime::PictureSettings& settings) {
    if (!picture.valid())
        return value.isText ? value.text : runtime::plainNumber(value.number);
    return value.isText ? picture.format(value.text, settings) : picture.format(value.number, settings);
}

} // namespace

// Every row of the list, one at a time, under a progress window.
class XploreOutput::Reading {
public:
    explicit Reading(XploreClass& xplore)
        : xplore_(xplore), total_(std::max<std::int64_t>(0, xplore.GetRecordsInKey())) {
        openProgress();
    }

    // Reads until the end, or until take answers false. Cancel stops the reading unless confirm (when given)
    // answers that the user wants to go on. text (when given) is the progress window's line, asked for each time
    // the percentage moves.
    ReadEnd Run(const std::function<bool(const ui::ListRow&)>& take, const std::function<bool()>& confirm = {},
                const std::function<std::string()>& text = {}) {
        ReadEnd end = ReadEnd::Done;
        const runtime::ErrorCode code = xplore_.Browse().ReadAll([&](const ui::ListRow& row) {
            if (progress_->cancelled()) {
                if (!confirm || confirm()) {
                    end = ReadEnd::Cancelled;
                    return false;
                }
                openProgress(); // a fresh window, whose Cancel can be pressed again
            }
            ++rows_;
            if (!take(row)) {
                end = ReadEnd::Stopped;
                return false;
            }
            show(text);
            return true;
        });
        if (end == ReadEnd::Done && code != runtime::ErrorCode::RecordNotAvailable)
            end = ReadEnd::Failed;
        return end;
    }

    std::int64_t Rows() const { return rows_; }
    void Close() { progress_.reset(); }

private:
    void openProgress() {
        progress_ = ui::dialogs().openProgress(ProgressTitle, {});
        percent_ = -1;
    }

    void show(const std::function<std::string()>& text) {
        if (total_ < 1) {
            // No percentage to show: the other windows and the scheduler still get their turn now and then.
            if (rows_ % YieldEvery == 0)
                ui::LogicalThreads::instance().yield();
            return;
        }
        const int percent = int(std::min<std::int64_t>(100, rows_ * 100 / total_));
        if (percent == percent_)
            return;
        percent_ = percent;
        if (text)
            progress_->setText(text());
        progress_->setPercent(percent);
    }

    XploreClass& xplore_;
    std::int64_t total_;
    std::int64_t rows_ = 0;
    int percent_ = -1;
    std::unique_ptr<ui::Progress> progress_;
};

XploreOutput::XploreOutput(XploreClass& xplore) : xplore_(xplore) {}

void XploreOutput::SetOpener(platform::ProcessLauncher* launcher) {
    opener_ = launcher;
}

void XploreOutput::Export(ExportKind kind) {
    const XploreOutputSettings& settings = xplore_.Output();
    std::error_code error;
    const std::filesystem::path file =
        std::filesystem::absolute(kind == ExportKind::Text ? settings.asciiFileName : settings.htmlFileName, error);
    std::vector<int> fields;
    // As the list shows them, but dates with their four-digit years: a file is read again, perhaps in another
    // century.
    std::vector<runtime::Picture> pictures;
    const runtime::PictureSettings fullYears = runtime::FullYearSettings();
    std::vector<std::string> headers;
    for (const XploreColumn& column : shownColumns(xplore_)) {
        fields.push_back(column.look.field);
        pictures.push_back(runtime::Picture::parse(runtime::FullYearPicture(
            column.look.picture.empty() ? ui::ListFormat::DefaultPicture : column.look.picture)));
        headers.push_back(column.look.header);
    }
    XploreExport out(kind, settings.separator);
    bool written = out.Open(file, headers, settings.browseHeader, caption(xplore_));
    ReadEnd end = ReadEnd::Failed;
    if (written) {
        Reading reading(xplore_);
        std::vector<std::string> values(fields.size());
        end = reading.Run([&](const ui::ListRow& row) {
            for (std::size_t n = 0; n < fields.size(); ++n)
                values[n] = shown(row.field(fields[n]), pictures[n], fullYears);
            written = out.Write(values);
            return written;
        });
        reading.Close();
        // Whatever stopped the rows, the file is finished with those written: its count says how many.
        written = written && out.Finish();
    }
    if (!written) {
        ui::dialogs().message("The list was not exported.\n" + out.Error(), Caption, ui::Icon::Exclamation);
        return;
    }
    if (end == ReadEnd::Done && settings.shellExecute)
        open(file.string());
}

void XploreOutput::open(const std::string& file) {
    platform::ProcessLauncher& launcher = opener();
    const platform::SpawnResult opened = launcher.openDocument(file, std::filesystem::path(file).parent_path());
    if (opened.ok()) {
        launcher.release(opened.process);
        return;
    }
    ui::dialogs().message(ShellErrorText + std::to_string(opened.error) + ShellAdviceText + file, Caption);
}

void XploreOutput::Print(bool all) {
    const XploreOutputSettings& settings = xplore_.Output();
    ui::ListView& list = xplore_.List();
    const std::vector<XploreColumn> columns = shownColumns(xplore_);
    if (columns.empty())
        return;

    PrintHeading heading;
    heading.title = caption(xplore_);
    const runtime::Moment now = runtime::SystemClock::instance().now();
    heading.date = runtime::formatPicture(double(now.date), rowsDatePicture(xplore_));
    heading.time = runtime::formatPicture(double(now.time), "@t7");
    const QFont font = list.font();
    heading.fontName = XplorePrint::PrintedFont(font.family().toStdString());
    heading.fontWeight = font.weight() >= QFont::Bold ? 700 : 400;
    heading.headerWeight = settings.headerStyle > 0 ? settings.headerStyle : 400;
    heading.order = xplore_.Browse().OrderText();
    heading.filter = xplore_.FilterText();

    // The rows are taken once into a spool, which the report reads as often as it needs: counting the pages,
    // the preview and the printer all print the rows as they were read. The columns are measured on the way, so
    // the layout, made once every row is in, fits the widest of them.
    PrintWidths widths(columns, heading);
    print::ReportSpool spool;
    print::ReportRow row;
    auto take = [&](const ui::ListRow& listRow) {
        XplorePrint::Fill(columns, listRow, row);
        widths.Take(row);
        return spool.Add(row);
    };
    if (all) {
        Reading reading(xplore_);
        const ReadEnd end = reading.Run(take);
        reading.Close();
        if (end != ReadEnd::Done)
            return;
    } else {
        for (const ui::BrowseClass::Row& listRow : xplore_.Browse().Page())
            if (!take(listRow.queue))
                return;
    }
    const PrintFit fit = XplorePrint::Fit(columns, widths.Measures(), settings.minFontSize);
    const print::ReportLayout layout = XplorePrint::Layout(fit, heading, all);
    print::ReportDocument document(layout, spool);
    if ((all ? settings.allPreview : settings.pagePreview) && !print::PreviewReport(document))
        return;
    print::PrintReport(document, print::PrintOptions{});
}

void XploreOutput::Graph() {
    const XploreColumn* at = xplore_.Columns().At(xplore_.CurrentColumn());
    if (!at)
        return;
    const XploreColumn column = *at;
    const std::string description(runtime::clip(column.description));
    XploreGraph graph;
    bool tooMany = false;
    std::string category;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Reading reading(xplore_);
    const ReadEnd end = reading.Run(
        [&](const ui::ListRow& row) {
            category = xplore_.GetStringForGraph(column, row);
            tooMany = !graph.Count(category);
            return !tooMany;
        },
        [&] {
            QApplication::beep();
            if (ui::dialogs().message(QuitGraphText, Caption, ui::Icon::Question, ui::button::Yes | ui::button::No,
                                      ui::button::No) != ui::button::Yes)
                return false;
            graph.Clear();
            return true;
        },
        [&] {
            return RecordText + std::to_string(graph.RecordsRead()) + " - " +
                   std::string(runtime::fitUtf8(runtime::clip(category), XploreGraph::MaxCategoryText));
        });
    QApplication::restoreOverrideCursor();
    reading.Close();
    if (tooMany) {
        ui::dialogs().message(TooComplexText + std::to_string(XploreGraph::MaxCategories) + " - '" + description,
                              Caption);
        return;
    }
    if (end == ReadEnd::Failed)
        return;
    if (graph.Categories().size() < 2) {
        ui::dialogs().message((graph.Categories().empty() ? NoCategoriesText : OneCategoryText) + description + "'",
                              Caption);
        return;
    }
    XploreBarGraph window(graph, description, XploreGraph::FilterLine(xplore_.FilterText()));
    static_cast<ui::WindowManager&>(window).Run();
}

} // namespace lists

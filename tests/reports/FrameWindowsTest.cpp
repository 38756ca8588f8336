// The splash and about windows started by name as the frame starts them, and the event-log viewer over a real log.

#include "ReportsFixture.h"

#include "common/ProgramServices.h"
#include "reports/About.h"
#include "reports/LogLineIndex.h"
#include "reports/LogLineModel.h"
#include "reports/PrintLog.h"
#include "reports/Splash.h"
#include "reports/ViewAsciiLog.h"
#include "runtime/FixedText.h"
#include "runtime/IniFile.h"
#include "runtime/Picture.h"
#include "support/Screenshot.h"
#include "ui/Events.h"
#include "ui/LogicalThreads.h"
#include "ui/WindowManager.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using reportstest::ReportsTest;

// Drives the splash, about and log viewer windows by procedure name, and tests the log's line
// index and model directly on files in temporary folders. The window tests let queued events run
// before they read controls, POSITION.INI or the log. The fixture puts the product name and
// version into the globals before a window starts, because the splash shows them. In the index
// tests, IndexMore reads the file in looks of a given size, and LogLineModel presents the lines of
// the same index as rows.
class FrameWindowsTest : public ReportsTest {
protected:
    FrameWindowsTest() {
        runtime::setText(data::globals().ProductName, "Velmora 2000");
        runtime::setText(data::globals().VersionNumber, "2.2");
    }
    ui::WindowManager* splash() { return driver.window(reports::SplashProcedure); }
    // Lines are split at the LF, so a CR stays at the end of each one. A log that cannot be opened
    // gives an empty list.
    std::vector<std::string> logLines() {
        std::vector<std::string> lines;
        std::ifstream file(folder / "QV98Evnt.LOG");
        for (std::string line; std::getline(file, line);)
            lines.push_back(line);
        return lines;
    }
};

TEST_F(FrameWindowsTest, TheSplashClosesOnAClickOnLosingTheFocusAndOnItsTimer) {
    // Each entry is one way of closing the splash and needs it open when called.
    const std::function<void()> closers[] = {
        [&] {
            // A right-button press sent to the logo: the splash has to close although the click
            // lands on a child widget and is not the left button.
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::RightButton, Qt::RightButton,
                              Qt::NoModifier);
            QApplication::sendEvent(splash()->Window()->findChild<QWidget*>("Logo"), &press);
        },
        [&] {
            // The events of the focus change have to be handled while this widget still exists,
            // hence the wait inside the lambda; the widget is destroyed on return.
            QWidget other;
            other.show();
            other.activateWindow();
            QApplication::setActiveWindow(&other);
            driver.waitIdle();
        },
        [&] { splash()->Post(ui::event::Timer); },
    };
    for (const auto& close : closers) {
        // Started again for each way of closing, since the round before has ended with the window
        // gone.
        driver.start(reports::SplashProcedure);
        ASSERT_NE(splash(), nullptr) << driver.problem();
        EXPECT_EQ(driver.shows("VersionText"), "Velmora 2000 Version 2.2");
        close();
        // A closer may only queue an event, as the posted timer does, so the queue is run before
        // the window is looked for.
        driver.waitIdle();
        EXPECT_EQ(splash(), nullptr);
    }
}

// The shows of the splash window: its type and size as each one happens.
class SplashShows : public QObject {
public:
    // A filter on the application object sees the events of its widgets, including those created
    // later, so it can be installed before the splash exists.
    SplashShows() { QApplication::instance()->installEventFilter(this); }
    ~SplashShows() override { QApplication::instance()->removeEventFilter(this); }
    // One entry for each show, in order; a window hidden and shown again leaves two.
    std::vector<std::pair<Qt::WindowType, QSize>> shows;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Child widgets get show events too; the window check and the object name leave only the
        // splash itself.
        if (event->type() == QEvent::Show && widget && widget->isWindow() && widget->objectName() == "Splash")
            shows.emplace_back(widget->windowType(), widget->size());
        // False passes the event on, so watching does not change how the window is shown.
        return false;
    }
};

// Shown as a plain window first and then changed, it would be hidden and placed afresh by the window manager
// (at times in the screen's corner, over the tray); filled in after it was placed, it would grow off the centre.
TEST_F(FrameWindowsTest, TheSplashIsShownOnceFramelessAndFilledIn) {
    // Has to exist before the start, or the first show would be missed.
    SplashShows watch;
    driver.start(reports::SplashProcedure);
    ASSERT_NE(splash(), nullptr) << driver.problem();
    const QWidget* window = splash()->Window();
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint); // not covered by the start-up lists
    ASSERT_EQ(watch.shows.size(), 1u);
    EXPECT_EQ(watch.shows[0].first, Qt::SplashScreen);
    // The size at the moment of showing equals the size now, so the window has not grown since it
    // was placed.
    EXPECT_EQ(watch.shows[0].second, window->size());
    // Posting the timer event closes the splash without waiting for its real timer.
    splash()->Post(ui::event::Timer);
    driver.waitIdle();
}

TEST_F(FrameWindowsTest, AboutShowsTheBuildDateInTheShortDateFormat) {
    driver.start(reports::AboutProcedure);
    ASSERT_NE(driver.window(reports::AboutProcedure), nullptr) << driver.problem();
    EXPECT_EQ(driver.window(reports::AboutProcedure)->Window()->windowTitle().toStdString(), "About");
    EXPECT_EQ(driver.shows("BuildText"), "Build 174");
    // 72768 is the day number of 22 March 2000. The expected text is made with the same picture,
    // so it follows the short date format in use; the search for 22 below checks the day
    // independently of that picture.
    EXPECT_EQ(driver.shows("BuildDate"), runtime::Picture::parse("@d17").format(72768.0));
    EXPECT_NE(driver.shows("BuildDate").find("22"), std::string::npos) << "22 March 2000";
    EXPECT_FALSE(qobject_cast<QLabel*>(driver.control("Logo"))->pixmap().isNull()) << "the logo is in the resources";
    ASSERT_TRUE(driver.press("CloseButton"));
    EXPECT_EQ(driver.window(reports::AboutProcedure), nullptr);
}

TEST_F(FrameWindowsTest, AboutOffersHelpAndKeepsNoPlace) {
    int helped = 0;
    // The help service is shared by the whole program and is set before the window starts. The
    // second start below, without it, finds the button disabled.
    engine::programServices().help = [&helped] { ++helped; };
    driver.start(reports::AboutProcedure);
    ASSERT_NE(driver.window(reports::AboutProcedure), nullptr) << driver.problem();
    testsupport::saveScreenshot(driver.window(reports::AboutProcedure)->Window(), "About");
    ASSERT_TRUE(driver.press("HelpButton"));
    EXPECT_EQ(helped, 1);
    QWidget* window = driver.window(reports::AboutProcedure)->Window();
    window->move(window->pos() + QPoint(30, 20));
    window->resize(window->size() + QSize(40, 10));
    // Lets the move and the resize be handled before closing, so the window has had its chance to
    // store a place.
    driver.waitIdle();
    ASSERT_TRUE(driver.press("CloseButton"));
    // Positions are filed under the procedure name; no keys there means that neither the move nor
    // the resize was stored.
    EXPECT_TRUE(runtime::IniFile(folder / "POSITION.INI").keys(reports::AboutProcedure).empty());
    // The function refers to the local counter and must not outlive this test. Clearing it also
    // sets up the start without help.
    engine::programServices().help = {};

    driver.start(reports::AboutProcedure);
    EXPECT_FALSE(qobject_cast<QWidget*>(driver.control("HelpButton"))->isEnabled()) << "no help without the program";
    ASSERT_TRUE(driver.press("CloseButton"));
}

TEST_F(FrameWindowsTest, AMovedOrResizedWindowKeepsItsPlaceBeforeItCloses) {
    driver.start(reports::ViewAsciiLogProcedure);
    QWidget* window = driver.window(reports::ViewAsciiLogProcedure)->Window();
    ASSERT_NE(window, nullptr) << driver.problem();
    // Moved and resized within the screen's work area, where a window is kept.
    window->move(70, 60);
    window->resize(window->size() - QSize(50, 30));
    driver.waitIdle();
    // Read while the window is still open. The default of -1 makes a missing key fail the checks
    // instead of passing for a stored value.
    runtime::IniFile positions(folder / "POSITION.INI");
    EXPECT_EQ(positions.getLong(reports::ViewAsciiLogProcedure, "XPos", -1), 70);
    EXPECT_EQ(positions.getLong(reports::ViewAsciiLogProcedure, "YPos", -1), 60);
    EXPECT_EQ(positions.getLong(reports::ViewAsciiLogProcedure, "Width", -1), window->width());

    // Open when the program ends (File > Exit closes every thread down): its last place is kept.
    window->move(90, 80);
    // No events are run between the move and this call, so the new place has to be kept even when
    // the closing follows at once.
    ui::LogicalThreads::instance().closeDown();
    ASSERT_TRUE(driver.waitIdle());
    EXPECT_EQ(driver.window(reports::ViewAsciiLogProcedure), nullptr);
    // Read through a new object, as the one above was created before the second move.
    EXPECT_EQ(runtime::IniFile(folder / "POSITION.INI").getLong(reports::ViewAsciiLogProcedure, "XPos", -1), 90);
}

TEST_F(FrameWindowsTest, WithLoggingOffTheViewerNotesItOnceAndLoggingStaysOff) {
    data::globals().GLO.UseLog = 0;
    driver.start(reports::ViewAsciiLogProcedure);
    ASSERT_NE(driver.window(reports::ViewAsciiLogProcedure), nullptr) << driver.problem();
    // The viewer adds its note to the log with logging off, and the flag still has to be 0
    // afterwards.
    EXPECT_EQ(data::globals().GLO.UseLog, 0);
    auto* list = qobject_cast<QAbstractItemView*>(driver.control("LogList"));
    // Exactly one row: the note was written, and not twice. The assertion also guards the access
    // to row 0 below.
    ASSERT_EQ(list->model()->rowCount(), 1);
    EXPECT_NE(
        list->model()->index(0, 0).data().toString().toStdString().find(std::string(reports::LoggingDisabledLabel)),
        std::string::npos);
    driver.press("CloseButton");

    // Logging on: opening the viewer writes nothing.
    data::globals().GLO.UseLog = 1;
    log.WriteLog("Backup", "Run Program");
    // Closing the log file makes sure the line is on disk before the viewer opens it.
    log.closeLogFile();
    driver.start(reports::ViewAsciiLogProcedure);
    ASSERT_NE(driver.window(reports::ViewAsciiLogProcedure), nullptr) << driver.problem();
    driver.press("CloseButton");
    // The note from the first opening and the Backup line; a third line would have come from the
    // second opening.
    EXPECT_EQ(logLines().size(), 2u);
}

TEST_F(FrameWindowsTest, TheSearchGoesDownFromTheSelectedLineAndOnFromALineItFound) {
    {
        std::ofstream file(folder / "QV98Evnt.LOG");
        for (int i = 0; i < 50; ++i)
            file << "line " << i << (i % 10 == 3 ? " Backup ended" : " Started") << "\r\n";
    }
    driver.start(reports::ViewAsciiLogProcedure);
    auto* viewer = dynamic_cast<reports::ViewAsciiLog*>(driver.window(reports::ViewAsciiLogProcedure));
    ASSERT_NE(viewer, nullptr) << driver.problem();
    auto* list = qobject_cast<QAbstractItemView*>(driver.control("LogList"));
    EXPECT_EQ(viewer->SearchStart(), 0u) << "no row selected: from the first line";
    ASSERT_TRUE(viewer->Search("backup"));
    EXPECT_EQ(list->currentIndex().row(), 3);
    testsupport::saveScreenshot(viewer->Window(), "ViewAsciiLog");
    ASSERT_TRUE(viewer->Search("backup"));
    EXPECT_EQ(list->currentIndex().row(), 13) << "again: past the line found";
    // A picked row moves the starting point: the search goes on from row 30 to 33, not from the
    // last find at 13 to 23.
    ASSERT_TRUE(driver.pickRow("LogList", 30));
    ASSERT_TRUE(viewer->Search("BACKUP"));
    EXPECT_EQ(list->currentIndex().row(), 33);
    // The last match is at row 43, so nothing is left below row 44; the failure shows that the
    // search does not wrap round to row 3.
    ASSERT_TRUE(driver.pickRow("LogList", 44));
    EXPECT_FALSE(viewer->Search("backup"));

    // Print shows the lines in the report preview first: 50 lines on one page.
    ASSERT_TRUE(driver.press("PrintButton")) << driver.problem();
    ASSERT_NE(driver.window("ReportPreview"), nullptr) << driver.problem();
    // This press goes to the preview, which is in front; the same button name further down closes
    // the viewer.
    ASSERT_TRUE(driver.press("CloseButton"));
    EXPECT_EQ(driver.window("ReportPreview"), nullptr);
    driver.press("CloseButton");
}

TEST(PrintLogTest, AWholeLogLineFitsAcrossThePage) {
    const print::ReportLayout layout = reports::EventLogLayout("QV98EVNT.LOG");
    EXPECT_EQ(layout.orientation, QPageLayout::Landscape);
    // The element has to be wide enough for the whole line. Its points are divided by 72 to get
    // inches and then turned into print units: at 6 points, for example, 182 characters need 182 *
    // 6 * 0.6 / 72 = 9.1 inches.
    const print::ReportElement& line = layout.detail.elements.at(0);
    EXPECT_EQ(line.text, "{1}");
    // 182 characters of the fixed-pitch font, each six tenths of its size wide.
    EXPECT_LE(182 * line.font.points * 0.6 / 72 * print::UnitsPerInch, line.width);
}

TEST(LogLineIndexTest, IndexesInChunksPicksUpAppendedLinesAndCutsLongOnes) {
    testsupport::TempDir folder;
    const auto path = folder / "log.txt";
    // Covers a line longer than the index returns and a last line without an end. The stream is a
    // temporary, so the file is written and closed before the index opens it.
    std::ofstream(path) << "first\r\nsecond\r\n" << std::string(300, 'x') << "\r\npart";
    reports::LogLineIndex index(path);
    ASSERT_TRUE(index.Open());
    // Ten bytes take in "first" with its line end and three letters of "second", so the look finds
    // a line but cannot reach the end of the file.
    EXPECT_TRUE(index.IndexMore(10));
    EXPECT_FALSE(index.AtEnd());
    while (!index.AtEnd())
        index.IndexMore(10);
    ASSERT_EQ(index.LineCount(), 4u);
    EXPECT_EQ(index.Line(0), "first");
    // The 300 characters are cut to the line width, and the rest of that line does not turn up as
    // a further line.
    EXPECT_EQ(index.Line(2).size(), reports::LogLineIndex::LineWidth);
    EXPECT_EQ(index.Line(3), "part");
    // The first three letters finish the open line "part" and the rest adds one line, so the count
    // goes from 4 to 5, not 6.
    std::ofstream(path, std::ios::app) << "ial\r\nnew line\r\n";
    EXPECT_TRUE(index.IndexMore(1 << 20));
    ASSERT_EQ(index.LineCount(), 5u);
    EXPECT_EQ(index.Line(3), "partial");
    EXPECT_EQ(index.Find("NEW", 0), std::optional<std::size_t>(4));
    EXPECT_EQ(index.Find("first", 1), std::nullopt);
    // An index past the last line gives an empty string.
    EXPECT_EQ(index.Line(9), "");
}

TEST(LogLineIndexTest, EveryLineOnceWhereverTheLooksEnd) {
    // A long log: lines of differing lengths over several of the pieces one look reads.
    std::string longLog;
    std::vector<std::string> longLines;
    // The number of dots runs from 0 to 96 and starts over, so line ends fall at shifting offsets
    // within the pieces read.
    for (int i = 0; longLog.size() < (700u << 10); ++i) {
        longLines.push_back("line " + std::to_string(i) + std::string(std::size_t(i % 97), '.'));
        longLog += longLines.back() + "\r\n";
    }
    struct Case {
        const char* what;
        std::string contents;
        std::vector<std::string> lines;
        std::vector<std::size_t> lookSizes;
    };
    // The small looks end inside lines, and a look of one byte also parts each CR from its LF. The
    // last size takes the whole file at once.
    const std::vector<std::size_t> small{1, 2, 3, 5, 1 << 20};
    // Text after the last line end counts as a line, but a line end at the end of the file adds no
    // empty one. So "\n" gives one empty line and an empty file gives none.
    const Case cases[] = {
        {"CRLF, an empty line among them", "a\r\nbb\r\n\r\nccc\r\n", {"a", "bb", "", "ccc"}, small},
        {"LF only, the last line unended", "a\nbb\nccc", {"a", "bb", "ccc"}, small},
        {"empty lines first", "\n\r\nx\r\n", {"", "", "x"}, small},
        {"a lone LF", "\n", {""}, small},
        {"nothing", "", {}, small},
        {"a long log", longLog, longLines, {4093, 1 << 20, 64u << 20}},
    };
    for (const Case& c : cases) {
        for (const std::size_t look : c.lookSizes) {
            SCOPED_TRACE(std::string(c.what) + ", looks of " + std::to_string(look) + " bytes");
            testsupport::TempDir folder;
            // Binary mode keeps the CR and LF bytes exactly as the case gives them.
            std::ofstream(folder / "log.txt", std::ios::binary) << c.contents;
            reports::LogLineIndex index(folder / "log.txt");
            ASSERT_TRUE(index.Open());
            do
                index.IndexMore(look);
            while (!index.AtEnd());
            ASSERT_EQ(index.LineCount(), c.lines.size());
            for (std::size_t line = 0; line < c.lines.size(); ++line)
                ASSERT_EQ(index.Line(line), c.lines[line]) << "line " << line;
            // Reading a file in many pieces must not count as indexing it afresh.
            EXPECT_EQ(index.Generation(), 0u);
        }
    }
}

TEST(LogLineIndexTest, AFileCutRewrittenOrReplacedIsIndexedAfresh) {
    testsupport::TempDir folder;
    const auto path = folder / "log.txt";
    std::ofstream(path, std::ios::binary) << "one\r\ntwo\r\n";
    reports::LogLineIndex index(path);
    ASSERT_TRUE(index.Open());
    // From here the looks go through the model, so its rows have to keep up with the index; the
    // index is still asked for its generation and whether it is at the end.
    reports::LogLineModel model(index);
    model.IndexMore(1 << 20);
    ASSERT_EQ(model.rowCount(), 2);
    // A bar follows each row, so one comparison covers the number, order and text of the rows, and
    // an empty row would still show.
    auto rows = [&] {
        std::string shown;
        for (int row = 0; row < model.rowCount(); ++row)
            shown += model.data(model.index(row)).toString().toStdString() + "|";
        return shown;
    };
    struct Change {
        const char* what;
        std::function<void()> make;
        std::string rows;
        std::uint64_t generation;
    };
    // The steps build on one another and must stay in this order. The generation stands still
    // while the file grows and goes up by one when it is cut, rewritten or replaced. The cut to 5
    // bytes leaves just "one" with its line end. The rewrite then has 16 bytes, so a larger size
    // alone does not prove that text was only appended.
    const Change changes[] = {
        {"grown: only the tail is read", [&] { std::ofstream(path, std::ios::app) << "three\r\n"; }, "one|two|three|",
         0},
        {"nothing new", [] {}, "one|two|three|", 0},
        // A line written in pieces, its CR and LF in different looks: the last row shows it as it grows.
        {"a line begun", [&] { std::ofstream(path, std::ios::app) << "fo"; }, "one|two|three|fo|", 0},
        {"the line goes on up to its CR", [&] { std::ofstream(path, std::ios::app) << "ur\r"; }, "one|two|three|four|",
         0},
        {"its LF and a whole line", [&] { std::ofstream(path, std::ios::app) << "\nfive\r\n"; },
         "one|two|three|four|five|", 0},
        {"cut short", [&] { std::filesystem::resize_file(path, 5); }, "one|", 1},
        {"rewritten in place, longer than before",
         [&] { std::ofstream(path, std::ios::binary | std::ios::trunc) << "uno\r\ndos\r\ntres\r\n"; }, "uno|dos|tres|",
         2},
        {"replaced under its name",
         [&] {
             // The new file is written and closed beside the log and then renamed over it, so a
             // different file stands under the same path. Its 25 bytes exceed the 16 before, so it
             // could be mistaken for growth by size alone.
             std::ofstream(folder / "new.txt", std::ios::binary) << "fresh\r\nlog\r\nnow\r\nlonger\r\n";
             std::filesystem::rename(folder / "new.txt", path);
         },
         "fresh|log|now|longer|", 3},
        {"deleted: what was read stays", [&] { std::filesystem::remove(path); }, "fresh|log|now|longer|", 3},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.make();
        // One look of this size is larger than any of the contents, so the index has to be at the
        // end after each step.
        model.IndexMore(1 << 20);
        EXPECT_EQ(rows(), change.rows);
        EXPECT_EQ(index.Generation(), change.generation);
        EXPECT_TRUE(index.AtEnd());
    }
}

TEST_F(FrameWindowsTest, TheOpenViewerShowsLinesWrittenMeanwhile) {
    data::globals().GLO.UseLog = 1;
    log.WriteLog("First", "Run Program");
    log.closeLogFile();
    driver.start(reports::ViewAsciiLogProcedure);
    ASSERT_NE(driver.window(reports::ViewAsciiLogProcedure), nullptr) << driver.problem();
    auto* list = qobject_cast<QAbstractItemView*>(driver.control("LogList"));
    // Later checks count from this number, so they do not depend on how many lines the log held at
    // the opening.
    const int before = list->model()->rowCount();
    log.WriteLog("Second", "Run Program");
    log.closeLogFile();
    // The viewer looks for new lines on its timer: wait for that, not for a set time.
    QElapsedTimer waited;
    waited.start();
    // Ends with the new row or after ten seconds. Waiting for events lets the loop sleep between
    // the viewer's timer ticks instead of spinning.
    while (list->model()->rowCount() == before && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    ASSERT_EQ(list->model()->rowCount(), before + 1);
    // Rows count from 0, so the old row count is the index of the first new row.
    EXPECT_NE(list->model()->index(before, 0).data().toString().toStdString().find("Second"), std::string::npos);
    driver.press("CloseButton");
}

} // namespace

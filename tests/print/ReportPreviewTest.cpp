// The preview window offscreen: paging, zoom, saving as PDF and Print as a user meets them, its captions from the
// report texts, a screenshot to look at; and printing on a machine without a printer.

#include "GroupedReport.h"

#include "print/ReportPreview.h"
#include "print/ReportPrinter.h"
#include "support/TempDir.h"
#include "ui/WindowTestDriver.h"

#include <QLabel>
#include <QPrinterInfo>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using namespace print;

// A test calls open(), works the buttons through the driver and reads printWanted, which stays
// empty until the preview has closed.
class ReportPreviewTest : public ::testing::Test {
protected:
    // Runs after the test body, so a message box that nobody scripted fails the test.
    ~ReportPreviewTest() override { EXPECT_EQ(driver.dialogs().unexpected(), std::vector<std::string>{}); }

    void open() {
        // The answer of PreviewReport tells how the window was left: true after Print, false after
        // Close or when there was nothing to preview.
        driver.start([this] { printWanted = PreviewReport(document, texts); });
    }
    ReportPreview* preview() const { return dynamic_cast<ReportPreview*>(driver.window()); }

    testsupport::TempDir folder;
    ui::WindowTestDriver driver{folder.path()};
    // Members are built in the order they are declared, so layout and rows must stand ahead of
    // document, which is built from both.
    ReportLayout layout = printtest::groupedLayout("Tasks by Group");
    printtest::GeneratedRows rows{500, 40};
    ReportDocument document{layout, rows};
    ReportDisplayStrings texts = [] {
        ReportDisplayStrings t;
        t.ProgWinUsrText = "Schedule in Brief";
        return t;
    }();
    std::optional<bool> printWanted;
};

TEST_F(ReportPreviewTest, PagesThroughZoomsAndSavesThePagesItShows) {
    open();
    ASSERT_NE(preview(), nullptr) << driver.problem();
    EXPECT_EQ(preview()->Window()->windowTitle().toStdString(), "Schedule in Brief");
    const int pages = document.Pages();
    // With more than three pages, page 3 reached below is not the last one, so the presses of Next
    // and of Last are told apart.
    ASSERT_GT(pages, 3);
    const std::string of = " of " + std::to_string(pages);
    EXPECT_EQ(driver.shows("PageLabel"), "Page 1" + of);
    ASSERT_TRUE(driver.press("NextButton")) << driver.problem();
    ASSERT_TRUE(driver.press("NextButton")) << driver.problem();
    EXPECT_EQ(driver.shows("PageLabel"), "Page 3" + of);
    ASSERT_TRUE(driver.press("LastButton")) << driver.problem();
    EXPECT_EQ(driver.shows("PageLabel"), "Page " + std::to_string(pages) + of);
    // On the last page there is nothing to go on to, so the button is disabled; the same is
    // checked for Previous on page 1.
    EXPECT_FALSE(qobject_cast<QWidget*>(driver.control("NextButton"))->isEnabled());
    ASSERT_TRUE(driver.press("PreviousButton")) << driver.problem();
    EXPECT_EQ(preview()->Page(), pages - 1);
    ASSERT_TRUE(driver.press("FirstButton")) << driver.problem();
    EXPECT_EQ(preview()->Page(), 1);
    EXPECT_FALSE(qobject_cast<QWidget*>(driver.control("PreviousButton"))->isEnabled());

    const auto* image = qobject_cast<QLabel*>(driver.control("PageImage"));
    // 8.5 inches at 96 dots give 816. This width is the base for the zoom check, where 150% must
    // give about 1224.
    const int width100 = image->pixmap().width();
    EXPECT_NEAR(width100, 816, 2) << "a letter page at 96 dots an inch";
    ASSERT_TRUE(driver.setEntry("ZoomList", "150%")) << driver.problem();
    EXPECT_EQ(preview()->Zoom(), 150);
    EXPECT_NEAR(image->pixmap().width(), width100 * 3 / 2, 2);

    ASSERT_TRUE(driver.setEntry("ZoomList", "75%")) << driver.problem();
    // At its smallest the window still shows every control whole.
    preview()->Window()->resize(preview()->Window()->minimumSize().width(), 600);
    driver.waitIdle();
    const auto shot = std::filesystem::path(VELMORA_BINARY_DIR) / "report-preview.png";
    EXPECT_TRUE(preview()->Window()->grab().save(QString::fromStdString(shot.string())));

    // The file name has to be waiting before the press, because the save dialog asks for it while
    // the press is being handled.
    driver.dialogs().answerFile((folder / "saved.pdf").string());
    ASSERT_TRUE(driver.press("SaveButton")) << driver.problem();
    EXPECT_TRUE(std::filesystem::exists(folder / "saved.pdf"));
    const auto& shown = driver.dialogs().shown();
    // The progress window is recorded in the same list as the save dialog, so the latter is looked
    // up by its kind and not by its position.
    const auto saveDialog = std::find_if(shown.begin(), shown.end(),
                                         [](const auto& s) { return s.kind == ui::ScriptedDialogs::Kind::File; });
    ASSERT_NE(saveDialog, shown.end());
    EXPECT_EQ(saveDialog->title, "Save to what Filename?");
    EXPECT_EQ(shown.front().title, "Generating Report") << "the pages were counted under the report's progress";

    ASSERT_TRUE(driver.press("CloseButton")) << driver.problem();
    EXPECT_EQ(printWanted, false);
    EXPECT_EQ(preview(), nullptr);
}

TEST_F(ReportPreviewTest, PrintClosesThePreviewAndWithoutAPrinterSaysThereIsNone) {
    open();
    ASSERT_NE(preview(), nullptr) << driver.problem();
    ASSERT_TRUE(driver.press("PrintButton")) << driver.problem();
    EXPECT_EQ(printWanted, true);
    EXPECT_EQ(preview(), nullptr);

    // From here on the outcome depends on the machine; the checks on the preview itself have
    // already run.
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "this machine has printers";
    // The stale entry shows that the list is emptied even when no printer is found.
    std::vector<PrinterEntry> printers{{"stale", "stale"}};
    EXPECT_EQ(GetPrinterList(printers), 1);
    EXPECT_TRUE(printers.empty());
    EXPECT_EQ(GetDefaultPrinter(), "");
    driver.dialogs().answerMessage(ui::button::Ok, "No printer is installed");
    // A pass over the report resets the rows, so an unchanged count shows that printing was
    // refused before the first pass.
    int resetsBefore = rows.resets;
    EXPECT_EQ(PrintReport(document, PrintOptions{}), PrintOutcome::NoPrinter);
    EXPECT_EQ(rows.resets, resetsBefore) << "nothing was drawn";
    ASSERT_FALSE(driver.dialogs().shown().empty());
    EXPECT_EQ(driver.dialogs().shown().back().title, "WARNING!");
}

TEST_F(ReportPreviewTest, AReportWhoseCountIsCancelledHasNothingToPreview) {
    // The cancel comes while the pages are still being counted, before a window is shown. The
    // message is scripted ahead of open() too, since it appears during that call.
    driver.dialogs().cancelProgressAt(10);
    driver.dialogs().answerMessage(ui::button::Ok, "Nothing to Preview.");
    open();
    driver.waitIdle();
    EXPECT_EQ(printWanted, false);
    EXPECT_EQ(preview(), nullptr);
}

} // namespace

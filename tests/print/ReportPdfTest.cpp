// Reports written to PDF and read back with pdftotext: every row once and whole, group headers and totals, page
// numbers of the form "Page n of m", a memo flowing over pages, and a cancelled run leaving no file.

#include "GroupedReport.h"

#include "print/ReportDocument.h"
#include "print/ReportPdf.h"
#include "support/PdfText.h"
#include "support/QtApplication.h"
#include "support/TempDir.h"
#include "ui/Dialogs.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>

namespace {

using testsupport::pagesOf;
using testsupport::pdfText;

using namespace print;
using printtest::GeneratedRows;

class ReportPdfTest : public ::testing::Test {
protected:
    // Qt needs its application object before fonts are measured or pages drawn, so it is made sure
    // of ahead of each test body.
    ReportPdfTest() { testsupport::ensureQtApplication(); }
    testsupport::TempDir folder;
};

// The pages are read back line by line and tallied by row and by group, then the tallies are
// compared with values worked out from Rows and PerGroup alone.
TEST_F(ReportPdfTest, TenThousandGroupedRowsPrintEachRowOnceWithGroupTotalsAndPageNumbers) {
    constexpr long Rows = 10000;
    constexpr long PerGroup = 137; // groups end anywhere on a page
    const ReportLayout layout = printtest::groupedLayout();
    GeneratedRows rows(Rows, PerGroup);
    ReportDocument document(layout, rows);
    const auto file = folder / "grouped.pdf";
    ASSERT_EQ(SaveReportAsPdf(document, file), RenderStatus::Completed);
    EXPECT_EQ(document.Rows(), Rows);
    EXPECT_EQ(rows.resets, 2) << "one pass counts the pages, one draws them";

    const std::vector<std::string> pages = pagesOf(pdfText(file));
    ASSERT_EQ(int(pages.size()), document.Pages());
    ASSERT_GT(pages.size(), 100u);

    // One slot more than there are rows, so a row number is its own index and slot 0 stays unused.
    std::vector<int> seen(Rows + 1, 0);
    std::map<std::string, int> headers;
    std::map<std::string, std::string> totals;
    // The row number stands at both ends of the line, so a line cut on the right or split in two
    // does not match.
    const std::regex rowLine(R"(ROW (\d{5})\s+(G\d{3})\s+(\d+)\s+END (\d{5}))");
    // Anchored to the whole line, so a group name inside a row or a total line is not counted as a
    // header.
    const std::regex headerLine(R"(^\s*Group (G\d{3})\s*$)");
    const std::regex totalLine(R"(Total of (G\d{3}): (\d+) in (\d+) rows)");
    for (std::size_t p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        std::istringstream in(pages[p]);
        std::string line, last;
        while (std::getline(in, line)) {
            std::smatch m;
            if (line.find("ROW ") != std::string::npos) {
                ASSERT_TRUE(std::regex_search(line, m, rowLine)) << "a row line cut or split: " << line;
                EXPECT_EQ(m[1], m[4]);
                const long n = std::stol(m[1]);
                EXPECT_EQ(m[2], printtest::groupOf(n, PerGroup));
                EXPECT_EQ(m[3], std::to_string(n));
                ++seen[std::size_t(n)];
            } else if (std::regex_search(line, m, headerLine)) {
                ++headers[m[1]];
            } else if (std::regex_search(line, m, totalLine)) {
                // Sum and count go into one string, "9453/137" for the first group, so that one
                // comparison below covers both.
                totals[m[1]] = std::string(m[2]) + "/" + std::string(m[3]);
            }
            // Blank lines below the footer must not pass for the last line of the page.
            if (line.find_first_not_of(' ') != std::string::npos)
                last = line;
        }
        EXPECT_NE(last.find("Page " + std::to_string(p + 1) + " of " + std::to_string(pages.size())), std::string::npos)
            << "the page ends with its number: " << last;
        EXPECT_NE(pages[p].find("Grouped Rows"), std::string::npos) << "every page has its header";
    }
    for (long n = 1; n <= Rows; ++n)
        ASSERT_EQ(seen[std::size_t(n)], 1) << "row " << n;

    // Rounds up so that a part-filled last group counts: (10000 + 136) / 137 gives 73, where 10000
    // / 137 would give 72.
    const long groups = (Rows + PerGroup - 1) / PerGroup;
    ASSERT_EQ(long(headers.size()), groups);
    ASSERT_EQ(long(totals.size()), groups);
    // Group g starts at row g * 137 + 1: the first holds rows 1 to 137, and the last is clipped to
    // rows 9865 to 10000, which are 136.
    for (long g = 0; g < groups; ++g) {
        const long first = g * PerGroup + 1;
        const long last = std::min(Rows, first + PerGroup - 1);
        const std::string name = printtest::groupOf(first, PerGroup);
        // A group running over the end of a page must not print its header again. A header that is
        // missing reads as 0 through operator[] and fails here too.
        EXPECT_EQ(headers[name], 1) << name;
        // Consecutive numbers add up to (first + last) * count / 2, which for the first group is
        // (1 + 137) * 137 / 2 = 9453.
        EXPECT_EQ(totals[name],
                  std::to_string((first + last) * (last - first + 1) / 2) + "/" + std::to_string(last - first + 1))
            << name;
    }
    const std::string lastPage = pages.back();
    EXPECT_NE(lastPage.find("Grand total: " + std::to_string(Rows * (Rows + 1) / 2) + " in 10000 rows"),
              std::string::npos);
}

TEST_F(ReportPdfTest, AGroupMayStartEachPageAndAnEmptyReportStillGivesOnePage) {
    ReportLayout layout = printtest::groupedLayout("Paged Groups");
    layout.groups[0].newPage = true;
    // Thirty rows in groups of ten must give exactly three pages, so the new page asked for by the
    // first group may not leave an empty one before it.
    GeneratedRows rows(30, 10);
    ReportDocument document(layout, rows);
    const auto file = folder / "paged.pdf";
    ASSERT_EQ(SaveReportAsPdf(document, file), RenderStatus::Completed);
    const std::vector<std::string> pages = pagesOf(pdfText(file));
    ASSERT_EQ(pages.size(), 3u);
    for (int g = 0; g < 3; ++g) {
        EXPECT_NE(pages[std::size_t(g)].find("Group G00" + std::to_string(g)), std::string::npos);
        EXPECT_NE(pages[std::size_t(g)].find("Page " + std::to_string(g + 1) + " of 3"), std::string::npos);
    }

    // Without rows there is no group, but the page header, the grand total and the page number
    // still need a page to stand on.
    GeneratedRows none(0, 10);
    ReportDocument empty(layout, none);
    ASSERT_EQ(SaveReportAsPdf(empty, folder / "empty.pdf"), RenderStatus::Completed);
    const std::vector<std::string> emptyPages = pagesOf(pdfText(folder / "empty.pdf"));
    ASSERT_EQ(emptyPages.size(), 1u);
    EXPECT_NE(emptyPages[0].find("Paged Groups"), std::string::npos);
    EXPECT_NE(emptyPages[0].find("Grand total: 0 in 0 rows"), std::string::npos);
    EXPECT_NE(emptyPages[0].find("Page 1 of 1"), std::string::npos);
}

TEST_F(ReportPdfTest, AMemoFlowsOverPagesWithEveryWordOnceAndInOrder) {
    ReportLayout layout;
    layout.title = "Memo";
    layout.orientation = QPageLayout::Landscape;
    layout.pageHeader.height = 300;
    layout.pageHeader.elements = {ReportElement::Text(0, 0, 5000, 250, "Notes of the task", {"DejaVu Sans", 12})};
    layout.pageFooter.height = 250;
    layout.pageFooter.elements = {ReportElement::Text(0, 20, 3000, 200, "Page {page} of {pages}", {"DejaVu Sans", 9})};
    layout.detail.height = 400;
    // {1} and {2} take the row's fields, counted from 1. The memo may grow past its height of 190
    // and run on to further pages.
    layout.detail.elements = {ReportElement::Text(0, 0, 2000, 200, "Task {1}", {"DejaVu Sans", 10, 700}),
                              ReportElement::Memo(2200, 0, 3000, 190, "{2}", {"DejaVu Sans", 9})};
    // Holds the words w1 to w3000 with a line break after each 250th, so twelve paragraphs.
    std::string memo;
    constexpr int Words = 3000;
    for (int n = 1; n <= Words; ++n)
        memo += "w" + std::to_string(n) + (n % 250 == 0 ? "\n" : " ");
    // Shared by both functions below. The rows are read once to count the pages and again to draw
    // them, so the reset has to set this back to 0, or the second pass would find no rows.
    int next = 0;
    FunctionReportSource source(
        [&] {
            next = 0;
            return true;
        },
        [&](ReportRow& row) {
            if (next == 2)
                return false;
            ++next;
            row.fields = {std::to_string(next), next == 1 ? memo : std::string("short note")};
            return true;
        });
    ReportDocument document(layout, source);
    const auto file = folder / "memo.pdf";
    ASSERT_EQ(SaveReportAsPdf(document, file), RenderStatus::Completed);
    const std::string text = pdfText(file);
    const std::vector<std::string> pages = pagesOf(text);
    ASSERT_GT(pages.size(), 2u) << "the memo needs several pages";
    EXPECT_EQ(int(pages.size()), document.Pages());
    // Reading word by word makes line ends and page breaks irrelevant. Header, footer and task
    // words are passed over because they are not a w followed by digits.
    std::istringstream words(text);
    std::string word;
    int expected = 1;
    while (words >> word)
        if (std::regex_match(word, std::regex(R"(w\d+)"))) {
            ASSERT_EQ(word, "w" + std::to_string(expected)) << "a word lost, doubled or out of order";
            ++expected;
        }
    // Ends one past the last word found, so a memo that stops early is caught here though its
    // words were in order.
    EXPECT_EQ(expected, Words + 1);
    EXPECT_NE(pages.back().find("short note"), std::string::npos);
    EXPECT_NE(pages.back().find("Task 2"), std::string::npos);
}

// Takes the place of a progress window: it records each percentage reported and, once one reaches
// the given limit, answers cancelled from then on, even if a lower one follows.
class CancelAt final : public ui::Progress {
public:
    explicit CancelAt(int percent) : at_(percent) {}
    void setText(std::string_view) override {}
    void setPercent(int percent) override {
        percents.push_back(percent);
        cancelled_ = cancelled_ || percent >= at_;
    }
    bool cancelled() const override { return cancelled_; }
    std::vector<int> percents;

private:
    int at_;
    bool cancelled_ = false;
};

TEST_F(ReportPdfTest, ProgressRisesWhileRenderingAndCancelLeavesNoFile) {
    const ReportLayout layout = printtest::groupedLayout();
    GeneratedRows rows(2000, 100);
    ReportDocument document(layout, rows);
    // No percentage reaches 101, so this run goes to its end and is just recorded.
    CancelAt never(101);
    ASSERT_EQ(SaveReportAsPdf(document, folder / "whole.pdf", &never), RenderStatus::Completed);
    ASSERT_FALSE(never.percents.empty());
    // Equal neighbours count as sorted, so a percentage may be reported twice but must not fall.
    EXPECT_TRUE(std::is_sorted(never.percents.begin(), never.percents.end()));
    EXPECT_EQ(never.percents.back(), 100);

    ReportDocument again(layout, rows);
    CancelAt half(70);
    EXPECT_EQ(SaveReportAsPdf(again, folder / "cancelled.pdf", &half), RenderStatus::Cancelled);
    EXPECT_FALSE(std::filesystem::exists(folder / "cancelled.pdf"));
}

} // namespace

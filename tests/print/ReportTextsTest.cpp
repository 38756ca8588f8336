// The texts the program hands the query dialog and the reports: the query texts in their order with the font
// sizes as numbers, and the report texts read from the named INI file or, when none is named, the system one.

#include "print/QueryWizardTexts.h"
#include "print/ReportDisplayStrings.h"
#include "runtime/IniFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace print;

TEST(ReportTextsTest, QueryTextsArriveInTheirOrderWithFontSizesAsNumbers) {
    SetQueryWizardTexts();
    const auto pairs = queryWizardTexts().Pairs();
    ASSERT_EQ(pairs.size(), 124u);
    // Gives the position in the list, not the number itself; a number that is absent gives the
    // size of the list.
    auto at = [&](int number) {
        return std::find_if(pairs.begin(), pairs.end(), [number](const auto& p) { return p.first == number; }) -
               pairs.begin();
    };
    EXPECT_EQ(at(8), at(9) + 1) << "8 follows 9";
    EXPECT_EQ(queryWizardTexts().Number(72), 10);
    EXPECT_EQ(queryWizardTexts().Number(80), 12);
    EXPECT_EQ(queryWizardTexts().Text(72), "");
    EXPECT_EQ(queryWizardTexts().Text(71), "MS Sans Serif");
    EXPECT_EQ(queryWizardTexts().Text(34),
              "The query you have designed is invalid.\nPlease review your query and correct the problem.");
    // The numbers have gaps: there are 124 pairs, yet the last one is numbered 303.
    EXPECT_EQ(pairs.back().first, 303);
}

TEST(ReportTextsTest, ReportTextsComeFromTheNamedFileOrTheSystemOneWithTheirDefaults) {
    testsupport::TempDir folder;
    runtime::IniFile reports(folder / "CPCSRPTS.INI");
    reports.put(DisplayStringsSection, "ProgWinTitlePrvw", "Building the report");
    reports.put(DisplayStringsSection, "DynLblErrText2", std::string(100, 'x'));
    // The blanks after the name must be dropped or the file would not be found. The other three
    // arguments are taken over as texts, not read from the file.
    GetReportDisplayStrings((folder / "CPCSRPTS.INI").string() + "   ", "Schedule in Brief", "Preview",
                            "Do you wish to PREVIEW this Report?");
    // Refers to the shared texts, so these checks have to come before the second call below, which
    // fills them anew.
    const ReportDisplayStrings& texts = reportDisplayStrings();
    EXPECT_EQ(texts.ProgWinTitlePrvw, "Building the report");
    // The file has no entry for this one, so its default stands.
    EXPECT_EQ(texts.ProgWinTitlePrnt, "Printing Report");
    EXPECT_EQ(texts.ProgWinUsrText, "Schedule in Brief");
    EXPECT_EQ(texts.AskPrvwDialogTitle, "Preview");
    EXPECT_EQ(texts.AskPrvwDialogText, "Do you wish to PREVIEW this Report?");
    // The bars stay in the stored text; shownText turns each into a line break, as checked further
    // down.
    EXPECT_EQ(texts.CancelPrvwPartialText, "Report Cancellation Requested!||Preview Report generated so far?");
    EXPECT_EQ(texts.DynLblErrText2, std::string(64, 'x')) << "64 characters kept";

    runtime::IniFile system(folder / "win.ini");
    system.put(DisplayStringsSection, "NothingToPrntText", "Nothing at all.");
    SetReportSystemIni(folder / "win.ini");
    GetReportDisplayStrings("", "Contacts", "Preview", "Preview it?");
    EXPECT_EQ(reportDisplayStrings().NothingToPrntText, "Nothing at all.");
    // "Building the report" from the first file is gone: the second call starts from the defaults
    // again.
    EXPECT_EQ(reportDisplayStrings().ProgWinTitlePrvw, "Generating Report");
    EXPECT_EQ(shownText(reportDisplayStrings().CancelPrvwPartialText),
              "Report Cancellation Requested!\n\nPreview Report generated so far?");
    // The name is shared by the whole program, so it is put back for the tests that run after this
    // one.
    SetReportSystemIni("WIN.INI");
}

} // namespace

#pragma once
// The texts a report shows while it runs and in its preview: progress captions, the preview question, the cancel
// questions and the notes for an empty report. GetReportDisplayStrings reads them from the report-texts INI file
// the caller names (section "DISPLAY STRINGS 2.0"), each with its default; a report takes a copy when it starts,
// so a second report reading them meanwhile does not change the first one's texts.

#include <filesystem>
#include <string>
#include <string_view>

namespace print {

inline constexpr std::string_view DisplayStringsSection = "DISPLAY STRINGS 2.0";

struct ReportDisplayStrings {
    std::string ProgWinTitlePrvw = "Generating Report";
    std::string ProgWinTitlePrnt = "Printing Report";
    std::string ProgWinPctText = "% Completed";
    std::string ProgWinRecText = "Records Read";
    std::string ProgWinUsrText;
    std::string PrinterDlgTitle = "Report Destination";
    std::string AskPrvwDialogTitle;
    std::string AskPrvwDialogText;
    std::string CancelAreYouSureTitle = "Question";
    std::string CancelAreYouSureText = "Are you sure you want to CANCEL this Report?";
    std::string CancelPrvwPartialTitle = "Question";
    std::string CancelPrvwPartialText = "Report Cancellation Requested!||Preview Report generated so far?";
    std::string NoDfltPrtrTitle = "WARNING!";
    std::string NoDfltPrtrText = "Warning:  No DEFAULT Printer Driver Found!||Printing may not occur correctly (or at "
                                 "all)|without a Default printer assigned.||Use CONTROL PANEL (PRINTERS) to set "
                                 "a|printer as your Default.||Continue with report anyway?";
    std::string NothingToPrvwTitle = "NOTE...";
    std::string NothingToPrvwText = "Nothing to Preview.";
    std::string NothingToPrntTitle = "NOTE...";
    std::string NothingToPrntText = "Nothing to Print.";
    std::string AsciiOutTitle = "Save to what Filename?";
    std::string AsciiOutMasks = "Text|*.TXT|All Files|*.*";
    std::string DynLblErrTitle = "Problem!";
    std::string DynLblErrText1 = "Sorry!||";
    std::string DynLblErrText2 = "||Does not support paper type:";
};

// The texts the reports of this process take when they start.
ReportDisplayStrings& reportDisplayStrings();

// The file read when a report names none (the system-wide INI file; the program sets it at start-up).
void SetReportSystemIni(std::filesystem::path path);
std::filesystem::path ReportSystemIni();

// Fills reportDisplayStrings() from iniFileName (clipped; the system-wide INI file when empty); userText and the
// preview question's title and text are the defaults of their entries.
void GetReportDisplayStrings(std::string_view iniFileName, std::string_view userText, std::string_view previewTitle,
                             std::string_view previewText);

// A display text as shown: each "|" is a line break.
std::string shownText(std::string_view text);

} // namespace print

#pragma once
// How the reports run. Every report reads its rows once, from its own thread's files, into a spool in a progress
// window whose work runs in slices (so the scheduler's tick and the other windows go on meanwhile), counts its
// pages there, and then shows the pages in the preview or prints them.
//
// The report runner (the brief and checklist schedules, the to-do lists, the contact list and the custom report)
// asks first whether to preview; Cancel in its progress window asks whether to stop and, when previewing, whether
// to preview the rows read so far (or to ignore the request and go on). The reports of the whole schedule, one
// category and the category list preview without asking, and their Cancel stops at once.

#include "print/ReportDisplayStrings.h"
#include "print/ReportLayout.h"
#include "reports/ReportProgress.h"
#include "reports/ReportReader.h"

#include <string>

namespace reports {

inline constexpr std::string_view ReportTextsFile = "CPCSRPTS.INI";
inline constexpr std::string_view LibraryProgressTitle = "Report Progress...";
inline constexpr std::string_view DateOrderWarning =
    "You have selected an order that does not contain a key by date.  Since a page break is issued when the date of "
    "a scheduled tasks changes, the report may be long.";
inline constexpr std::string_view DateOrderWarningTitle = "Warning";
// Rows read in one slice of the progress window's work.
inline constexpr int RowsPerSlice = 25;

// The report texts, read from the report-texts file with the runner's defaults; a copy of this report's own.
print::ReportDisplayStrings RunnerTexts();

// How a run ended: printed or previewed, stopped by the user, or nothing read.
enum class ReportEnd { Shown, Cancelled };

// The runner's part after the preview question: read, count, then preview (previewing) or print.
ReportEnd RunRows(std::string_view procedure, const print::ReportLayout& layout, ReportReader& reader, bool previewing,
                  const print::ReportDisplayStrings& texts);
// A report without the question: read and count in "Report Progress...", then preview.
ReportEnd PreviewRows(std::string_view procedure, const print::ReportLayout& layout, ReportReader& reader);

} // namespace reports

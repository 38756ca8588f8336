#pragma once
// The printed listings of a script, previewed before printing: "Script", one line a step (the task's description,
// the step's action and what it does), for the task in the thread's SCHEDULE buffer; and the steps of the script
// template in the thread's SCRIPTTEMPLATES buffer (action and what it does). Both answer in GlobalResponse.

#include "print/ReportLayout.h"

#include <string_view>

namespace reports {

inline constexpr std::string_view PrintCurrentScriptProcedure = "PrintCurrentScript";
inline constexpr std::string_view PrintCurrentScriptTemplateDetailsProcedure = "PrintCurrentScriptTemplateDetails";
inline constexpr std::string_view ScriptReportTitle = "Script";

void PrintCurrentScript();
void PrintCurrentScriptTemplateDetails();

// The layouts, for the reports and their tests.
print::ReportLayout ScriptLayout();
print::ReportLayout TemplateScriptLayout();

} // namespace reports

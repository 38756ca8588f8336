/*
 * Each of the two procedures takes one ID from a record buffer of the calling thread, sets up a
 * FileReader over the step records with that ID, and hands it to PreviewRows with a layout. The
 * reader turns a record into a row through the callback given here, whose fields must stand in the
 * order of the layout's columns. How the preview ended becomes the global response.
 */
#include "reports/PrintCurrentScript.h"

#include "data/RecordTypes.h"
#include "data/ThreadFiles.h"
#include "reports/ReportLayouts.h"
#include "reports/ReportReader.h"
#include "reports/ReportRunner.h"
#include "runtime/FixedText.h"
#include "scripting/DescribeScriptItem.h"
#include "ui/ProcedureRegistry.h"
#include "ui/Requests.h"

namespace reports {

namespace {

constexpr std::size_t DescriptionWidth = 40;
constexpr std::size_t ActionWidth = 27;
constexpr std::size_t DetailsWidth = 80;

const ui::ProcedureRegistration registrations[] = {
    {PrintCurrentScriptProcedure, &PrintCurrentScript},
    {PrintCurrentScriptTemplateDetailsProcedure, &PrintCurrentScriptTemplateDetails},
};

// Fits the text to the width first and clips it second, so blanks left at the cut end go too.
std::string cut(std::string_view text, std::size_t width) {
    return std::string(runtime::clip(runtime::fitUtf8(text, width)));
}

// An end other than Shown counts as cancelled.
void answer(ReportEnd end) {
    ui::GlobalResponse() = end == ReportEnd::Shown ? ui::RequestCompleted : ui::RequestCancelled;
}

} // namespace

print::ReportLayout ScriptLayout() {
    return ColumnLayout(ScriptReportTitle, {{"Description", 2400}, {"Action", 1600}, {"Details", 3500}});
}

print::ReportLayout TemplateScriptLayout() {
    return ColumnLayout(ScriptReportTitle, {{"Action", 1800}, {"Details", 5700}});
}

void PrintCurrentScript() {
    data::QvFileSet& files = data::ThreadFiles();
    const data::SCHEDULE& task = files.record<data::SCHEDULE>();
    const data::LONG taskId = ui::readField<data::LONG>(&task.ID);
    // The same for all rows, so it is cut once. The row callback holds it by reference, so it has
    // to live until PreviewRows has returned.
    const std::string description = cut(runtime::text(task.Description), DescriptionWidth);
    FileReader<data::SCRIPTING> reader(
        files, data::SCRIPTING::KeyID, "",
        [&](const data::SCRIPTING& step, const runtime::DataFile&, print::ReportRow& row) {
            row.fields = {description, cut(runtime::text(step.Action), ActionWidth),
                          cut(scripts::DescribeScriptItem(step), DetailsWidth)};
        });
    // The lambda carries its own copy of the ID, so setting the range does not look at the
    // SCHEDULE buffer again.
    reader.SetRange(1, [taskId](data::SCRIPTING& step) { step.ID = taskId; });
    answer(PreviewRows(PrintCurrentScriptProcedure, ScriptLayout(), reader));
}

void PrintCurrentScriptTemplateDetails() {
    data::QvFileSet& files = data::ThreadFiles();
    const data::LONG templateId = ui::readField<data::LONG>(&files.record<data::SCRIPTTEMPLATES>().Wiz_ID);
    FileReader<data::SCRIPTTEMPLATEDETAILS> reader(
        files, data::SCRIPTTEMPLATEDETAILS::K_Wiz_ID, "",
        [](const data::SCRIPTTEMPLATEDETAILS& detail, const runtime::DataFile&, print::ReportRow& row) {
            data::SCRIPTING step;
            // DescribeScriptItem is given a SCRIPTING record in both listings, so the template's
            // step is copied into one first and the wording stays the same.
            data::copyRecord(step, detail);
            row.fields = {cut(runtime::text(step.Action), ActionWidth),
                          cut(scripts::DescribeScriptItem(step), DetailsWidth)};
        });
    reader.SetRange(1, [templateId](data::SCRIPTTEMPLATEDETAILS& step) { step.Wiz_ID = templateId; });
    answer(PreviewRows(PrintCurrentScriptTemplateDetailsProcedure, TemplateScriptLayout(), reader));
}

} // namespace reports

/*
 * Turns the rows of one data table into lines of a CSV file. Run creates the file through its
 * engine, writes the optional header line, hands the rows to writeRows and then closes the file.
 * writeRows walks a view over the table, takes the values of the current record through CsvRecord
 * and gives them to the engine with the picture chosen for that field. The count of rows starts at
 * zero with each Run and leaves the header line out.
 */
#include "reports/CsvExport.h"

#include "common/OpenDataFile.h"
#include "common/StandardWarning.h"
#include "runtime/Picture.h"
#include "runtime/View.h"

#include <algorithm>

namespace reports {

namespace {

// Gives the column count, one past the last index, for a label the table does not have; writeRows
// leaves such a field out of the line.
std::size_t columnOf(const CsvFieldTable& table, std::string_view label) {
    for (std::size_t n = 0; n < table.columns.size(); ++n)
        if (table.columns[n].label == label)
            return n;
    return table.columns.size();
}

} // namespace

// The picture pads on the left to three places, so 7 comes out as two blanks and the digit; the
// blanks are cut and the result is "7% Completed".
std::string PercentCompleted(int percent) {
    std::string shown = runtime::formatPicture(static_cast<double>(percent), "@N3");
    shown.erase(0, shown.find_first_not_of(' '));
    return shown + "% Completed";
}

CsvExport::CsvExport(CsvFile file, data::QvFileSet& files, ui::Dialogs& dialogs)
    : table_(CsvTable(file)), files_(files), dialogs_(dialogs), engine_(dialogs) {}

std::vector<CsvExportField> CsvExport::AllFields(CsvFile file) {
    std::vector<CsvExportField> fields;
    for (const CsvColumn& column : CsvTable(file).columns)
        fields.push_back({std::string(column.label), std::string(column.picture)});
    return fields;
}

CsvExport::Outcome CsvExport::Run(const std::vector<CsvExportField>& fields, bool header, std::string_view name) {
    written_ = 0;
    if (!engine_.CSVCreateExportFile(name))
        return Outcome::Cancelled;
    if (header) {
        engine_.CSVStartLine();
        for (const CsvExportField& field : fields)
            engine_.CSVAddField(field.label, true, "@s50");
        if (!engine_.CSVWriteLine()) {
            engine_.CSVCloseExportFile();
            return Outcome::Cancelled;
        }
    }
    writeRows(fields);
    engine_.CSVCloseExportFile();
    return Outcome::Completed;
}

bool CsvExport::writeRows(const std::vector<CsvExportField>& fields) {
    CsvRecord record(table_, files_);
    runtime::DataFile& file = record.File();
    if (!file.isOpen() && !engine::OpenDataFile(file))
        return false;
    if (table_.file == CsvFile::Schedule && !files_.File<data::SCRIPTING>().isOpen() &&
        !engine::OpenDataFile(files_.File<data::SCRIPTING>()))
        return false;
    // Labels are looked up once here, not again for every row. columns[k] stays in step with
    // fields[k], which supplies the picture.
    std::vector<std::size_t> columns;
    for (const CsvExportField& field : fields)
        columns.push_back(columnOf(table_, field.label));

    auto* sqlite = dynamic_cast<runtime::SqliteFile*>(&file);
    if (sqlite == nullptr) {
        engine::StandardWarningNoText(engine::warning::ViewOpenError, file.error());
        return false;
    }
    // Orders of fields rather than keys: a key leaves out rows whose parts are all blank, and every row goes out.
    runtime::View view(*sqlite);
    switch (table_.file) {
    case CsvFile::Schedule:
        view.SetOrder("UPPER(Category),Date,Time");
        break;
    case CsvFile::Contact:
        view.SetOrder(data::CONTACT::KeyClientID);
        break;
    case CsvFile::Todo:
        view.SetOrder("UPPER(Category),Priority,UPPER(ToDo)");
        break;
    }
    const std::int64_t total = file.records();
    // Both breaks and the cancel below end at the matching off; a return added in between would
    // leave the setting on.
    file.send("QUICKSCAN=on");
    std::unique_ptr<ui::Progress> progress = dialogs_.openProgress(ProgressTitle, StartText);
    int shown = 0;
    std::int64_t read = 0;
    view.Reset();
    bool more = true;
    while (more) {
        // Progress and cancelling are looked at once per batch, so up to 25 more rows may go out
        // after a cancel.
        for (int n = 0; n < RowsPerStep; ++n) {
            const runtime::ErrorCode code = view.Next();
            if (code != runtime::ErrorCode::NoError) {
                // RecordNotAvailable is the normal end of the rows; another code is reported
                // before the export stops.
                if (code != runtime::ErrorCode::RecordNotAvailable)
                    engine::StandardWarning(engine::warning::RecordRetrievalError, table_.name, view.error());
                more = false;
                break;
            }
            ++read;
            engine_.CSVStartLine();
            for (std::size_t k = 0; k < columns.size(); ++k) {
                if (columns[k] >= table_.columns.size())
                    continue;
                const CsvRecord::Value value = record.Get(columns[k]);
                if (value.isNumber)
                    engine_.CSVAddField(value.number, false, fields[k].picture);
                else
                    engine_.CSVAddField(value.text, false, fields[k].picture);
            }
            if (!engine_.CSVWriteLine()) {
                more = false;
                break;
            }
            ++written_;
        }
        // With 200 rows counted and 25 read this is 12, the fraction dropped. Rows added since the
        // count could take it past 100, hence the limit; a count of zero gives 100.
        const int percent = total > 0 ? static_cast<int>(std::min<std::int64_t>(100, read * 100 / total)) : 100;
        if (progress && percent != shown) {
            shown = percent;
            progress->setText(PercentCompleted(percent));
            progress->setPercent(percent);
        }
        if (progress && progress->cancelled())
            more = false;
    }
    if (progress)
        progress->setText(DoneText);
    file.send("QUICKSCAN=off");
    return true;
}

} // namespace reports

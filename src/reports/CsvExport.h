#pragma once
// Writing the rows of the tasks, contacts or to-do items to a CSV file: the header line of the chosen labels, then
// one line a row in the file's order (tasks by category, date and time; contacts by number; to-do items by
// category, priority and text), every row of the file included. Nothing is written to the data files.

#include "reports/CsvEngine.h"
#include "reports/CsvFieldTable.h"

#include <string>
#include <vector>

namespace reports {

struct CsvExportField {
    std::string label;
    std::string picture;
};

class CsvExport {
public:
    static constexpr std::string_view ProgressTitle = "Exporting Records";
    static constexpr std::string_view StartText = "0% Completed";
    static constexpr std::string_view DoneText = "Process Completed";
    static constexpr int RowsPerStep = 25;

    enum class Outcome { Cancelled, Completed };

    CsvExport(CsvFile file, data::QvFileSet& files, ui::Dialogs& dialogs);

    // Every field of the file in table order with its picture.
    static std::vector<CsvExportField> AllFields(CsvFile file);

    // Creates the file (the save dialog when name is blank), writes the header line when asked and then every row
    // behind a progress window. Cancelled when the file was not made or the header line was given up.
    Outcome Run(const std::vector<CsvExportField>& fields, bool header, std::string_view name = {});

    CsvEngine& Engine() { return engine_; }
    std::int64_t RowsWritten() const { return written_; }

private:
    bool writeRows(const std::vector<CsvExportField>& fields);

    const CsvFieldTable& table_;
    data::QvFileSet& files_;
    ui::Dialogs& dialogs_;
    CsvEngine engine_;
    std::int64_t written_ = 0;
};

// "12% Completed": the percentage under "@N3".
std::string PercentCompleted(int percent);

} // namespace reports

#pragma once
// Adding the lines of a CSV file as new rows of the tasks, contacts or to-do items: the file's columns learnt from
// its first lines, the columns assigned to the file's fields (by hand or by matching header names), then every
// line mapped into a cleared record and added.
//
// An import is whole or nothing. A file whose quoting is faulty, or whose column headed SCH:TaskType holds a value that
// is no task type, is refused as it opens, before anything is shown.
// Then every line is checked as it is added, in one transaction behind the progress window. A line that cannot be
// stored (a value no record can hold, such as a task type that is none of its words or a date that does not exist,
// a script line no command reads, a failed add) ends the import with a message naming the line (and the column of
// the value), and Cancel ends it too; either way the transaction is rolled back and the data stays as it was.

#include "reports/CsvEngine.h"
#include "reports/CsvFieldTable.h"

#include <optional>
#include <string>
#include <vector>

namespace reports {

struct CsvImportColumn {
    std::string name;     // "Field_1", ...
    std::string typeText; // "Alpha-num", "Numeric" or the picture
    std::string sample;   // the column's text in the line shown
    std::string picture;
};

struct CsvImportTarget {
    std::string label;
    int column = -1; // the assigned column, -1 when none
};

class CsvImport {
public:
    static constexpr std::string_view ProgressTitle = "Importing Records";
    static constexpr std::string_view TextPicture = "@S1000";
    static constexpr std::string_view NumberPicture = "@N30.9";
    static constexpr std::string_view TextType = "Alpha-num";
    static constexpr std::string_view NumberType = "Numeric";
    static constexpr int LinesPerStep = 25;
    static constexpr std::size_t ShownValueBytes = 40; // of a value refused, in the message

    enum class Outcome { Cancelled, Completed, Failed };

    CsvImport(CsvFile file, data::QvFileSet& files, ui::Dialogs& dialogs);

    // Opens the file (the open dialog when name is blank) and learns its columns from the first two lines. False
    // when no file was opened or it has no first line.
    bool Open(std::string_view name = {});

    // The file being imported.
    const std::string& FileName() const { return engine_.CSVFileName; }
    const std::vector<CsvImportColumn>& Columns() const { return columns_; }
    const std::vector<CsvImportTarget>& Targets() const { return targets_; }
    int RecordNumber() const { return recordNumber_; }
    bool stripHeader = true;

    // Shows the next line's fields as the samples; false (nothing changed) when there is no further line.
    bool Next();
    // Matches unassigned targets to columns whose sample is the target's label, and switches stripping on.
    void Auto();
    void Assign(std::size_t target, std::size_t column);
    void Unassign(std::size_t target);
    void SetPicture(std::size_t column, std::string picture);
    bool AnyAssigned() const;
    // The kind a picture shows under "Picture".
    static std::string TypeText(std::string_view picture);

    // Reads, checks and adds every line. Completed also when there was nothing to add.
    Outcome Run();
    std::int64_t RowsAdded() const { return added_; }
    // What went wrong in a failed run (also shown to the user).
    const std::string& Failure() const { return failure_; }

    void Close();

private:
    void samples();
    // column: the file's column (from 1) of the value that could not be stored, 0 when no one value is to blame.
    bool mapLine(CsvRecord& record, std::string& error, std::size_t& column);
    // What makes the text no value of the field labelled so, read with the picture: "" when it is one.
    std::string valueFault(std::string_view label, std::string_view picture, std::string_view text) const;
    Outcome fail(std::string text, std::string_view caption);

    const CsvFieldTable& table_;
    data::QvFileSet& files_;
    ui::Dialogs& dialogs_;
    CsvEngine engine_;
    std::int64_t size_ = 0;
    std::vector<CsvImportColumn> columns_;
    std::vector<CsvImportTarget> targets_;
    std::vector<std::vector<std::size_t>> targetsOf_; // by column, the targets it fills, in target order
    int recordNumber_ = 0;
    std::int64_t added_ = 0;
    std::string failure_;
};

} // namespace reports

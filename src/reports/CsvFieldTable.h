#pragma once
// The fields of one data file that a CSV export writes and a CSV import fills: their labels (also the header
// line's names, which the import's automatic assignment matches), their export pictures and, for the import, the
// date or time picture a column assigned to them is read with. Tasks also carry what a round trip needs beyond
// the plain fields: whether the task is completed, its user, its message and its script (as script text).

#include "data/QvFileSet.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace reports {

struct CsvColumn {
    std::string_view label;
    std::string_view picture;       // how the export writes it
    std::string_view importPicture; // the picture an automatic assignment gives its column ("" none)
};

enum class CsvFile { Schedule, Contact, Todo };

struct CsvFieldTable {
    CsvFile file;
    std::string_view name;     // "Schedule", "Contact", "Todo" in messages
    std::string_view addError; // caption of a failed add
    std::span<const CsvColumn> columns;
};

const CsvFieldTable& CsvTable(CsvFile file);

inline constexpr std::string_view ScriptLabel = "SCR:Script";
inline constexpr std::string_view TaskTypeLabel = "SCH:TaskType";

// A row of a data file as the CSV columns see it, over the thread's record buffer and memos (and, for tasks, its
// script steps).
class CsvRecord {
public:
    CsvRecord(const CsvFieldTable& table, data::QvFileSet& files);

    runtime::DataFile& File() const { return file_; }
    // The value of column n of the table in the buffer: text (isNumber false) or a number.
    struct Value {
        bool isNumber = false;
        double number = 0;
        std::string text;
    };
    Value Get(std::size_t column);
    // Stores the text into column n: cut to a text field's width or a memo's size, or converted to a number.
    // False (with the reason in error) when the text cannot be stored (a script line no command reads).
    bool Set(std::size_t column, std::string_view text, std::string& error);
    // Reads every task's script in one pass, so Get answers from it rather than asking the file a task at a time.
    void LoadScripts();
    // Clears the buffer, its memos and the held script.
    void Clear();
    // Adds the buffer as a new row (numbered for tasks and contacts) with its script steps.
    runtime::ErrorCode Add();
    // Rows added from here on take the number after the previous add's instead of asking the file for its highest
    // each time; for a run of adds inside one transaction, where no other writer gets in between.
    void StartNumbering() { nextId_ = 0; }
    // The error of the add that failed.
    runtime::FileErrorState AddError() const { return addError_; }

private:
    enum class Source { Field, Memo, Script };
    runtime::ErrorCode addNumbered(int key);
    struct Target {
        Source source;
        int index;
        bool number;
    };
    const CsvFieldTable& table_;
    data::QvFileSet& files_;
    runtime::DataFile& file_;
    std::vector<Target> targets_;
    std::vector<data::SCRIPTING> script_;
    bool scriptsLoaded_ = false;
    std::unordered_map<data::LONG, std::string> scripts_; // script text by task ID
    runtime::FileErrorState addError_;
    std::int64_t nextId_ = -1; // -1: every add asks the file; 0: the next add does
};

} // namespace reports

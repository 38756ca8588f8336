/*
 * Defines the columns each CSV table offers and moves their values between text and the current
 * record. CsvTable gives the fixed table, and a CsvRecord built on it resolves each label once
 * into a target, so Get and Set work by column number. Both act on the record buffer of the shared
 * file set, which the caller must have filled or cleared first. For a new record the order is
 * Clear, Set for its columns, then Add. A task's script is no field of its own: its steps live in
 * a second file, are read by Get and are held back by Set until Add knows the task's number.
 */
#include "reports/CsvFieldTable.h"

#include "runtime/FixedText.h"
#include "runtime/Picture.h"
#include "scripts/ScriptTextReader.h"
#include "scripts/ScriptTextWriter.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace reports {

namespace {

using runtime::FieldType;

constexpr std::string_view Date = "@d17";
constexpr std::string_view Time = "@t7";

// The order here is the order of the fields in an export of everything, and a position is the
// column number Get and Set take. The second entry is the picture for writing; the third is filled
// for date and time columns alone. Each label except ScriptLabel must name a memo or field of the
// file, or the constructor of CsvRecord throws.
constexpr CsvColumn ScheduleColumns[] = {
    {TaskTypeLabel, "@s20", ""},
    {"SCH:Category", "@s20", ""},
    {"SCH:Description", "@s40", ""},
    {"SCH:Command", "@s255", ""},
    {"SCH:Path", "@s255", ""},
    {"SCH:ScheduleType", "@s15", ""},
    {"SCH:Sunday", "@n3", ""},
    {"SCH:Monday", "@n3", ""},
    {"SCH:Tuesday", "@n3", ""},
    {"SCH:Wednesday", "@n3", ""},
    {"SCH:Thursday", "@n3", ""},
    {"SCH:Friday", "@n3", ""},
    {"SCH:Saturday", "@n3", ""},
    {"SCH:MonthRepeat", "@s18", ""},
    {"SCH:Offset", "@n-2b", ""},
    {"SCH:Every", "@n6", ""},
    {"SCH:Every1st", "@n3", ""},
    {"SCH:Every2nd", "@n3", ""},
    {"SCH:Every3rd", "@n3", ""},
    {"SCH:Every4th", "@n3", ""},
    {"SCH:EveryLast", "@n3", ""},
    {"SCH:LastDayofMonth", "@n3", ""},
    {"SCH:EveryType", "@s20", ""},
    {"SCH:Date", "@d17b", Date},
    {"SCH:Time", "@t7b", Time},
    {"SCH:LastRunDate", "@d17b", Date},
    {"SCH:LastRunTime", "@t7b", Time},
    {"SCH:SkipNextTime", "@n3", ""},
    {"SCH:Alarm", "@n3", ""},
    {"SCH:AlarmFile", "@s254", ""},
    {"SCH:AdvanceWarnDate", "@d17b", Date},
    {"SCH:AdvanceWarnTime", "@t7b", Time},
    {"SCH:AdvanceWarned", "@n3", ""},
    {"SCH:Warn", "@n3", ""},
    {"SCH:SkipIfMissed", "@n3", ""},
    {"SCH:SkipIfScriptActive", "@n3", ""},
    {"SCH:NoHistory", "@n3", ""},
    {"SCH:UserSkip", "@n3", ""},
    {"SCH:Disabled", "@n3", ""},
    {"SCH:Skipped", "@n3", ""},
    {"SCH:ExpiryDate", "@d17", Date},
    {"SCH:ExpiryTime", "@t7b", Time},
    {"SCH:ShiftType", "@s20", ""},
    {"SCH:ExceptWeekends", "@n3", ""},
    {"SCH:ExceptWeekdays", "@n3", ""},
    {"SCH:ExceptHolidays", "@n3", ""},
    {"SCH:ExceptTime", "@n3", ""},
    {"SCH:ExceptTimeBegin", "@t3", Time},
    {"SCH:ExceptTimeEnd", "@t3", Time},
    {"SCH:Email", "@s60", ""},
    // Beyond the plain fields, so that a task comes back as it was.
    {"SCH:Completed", "@n3", ""},
    {"SCH:User", "@s40", ""},
    {"SCH:Message", "@s255", ""},
    {ScriptLabel, "@s255", ""},
};

constexpr CsvColumn ContactColumns[] = {
    {"C_:Notes", "@s255", ""},           {"C_:LastName", "@s40", ""},     {"C_:FirstName", "@s20", ""},
    {"C_:Company", "@s40", ""},          {"C_:AddressLine1", "@s40", ""}, {"C_:AddressLine2", "@s40", ""},
    {"C_:AddressLine3", "@s40", ""},     {"C_:PostalCode", "@s10", ""},   {"C_:WorkDayPhone", "@s20", ""},
    {"C_:HomeEveningPhone", "@s20", ""}, {"C_:OtherPhone", "@s20", ""},   {"C_:Fax", "@s20", ""},
    {"C_:ContactCategory", "@s20", ""},  {"C_:Email", "@s80", ""},        {"C_:WebSite", "@s90", ""},
    {"C_:DefaultContact", "@s8", ""},
};

// The completion stamps come back as dates and times, not as the numbers their text would read as.
constexpr CsvColumn TodoColumns[] = {
    {"TDO:Done", "@n1", ""},    {"TDO:Priority", "@n2", ""},           {"TDO:Category", "@s20", ""},
    {"TDO:ToDo", "@s80", ""},   {"TDO:CompletionDate", "@d17b", Date}, {"TDO:CompletionTime", "@t7b", Time},
    {"TDO:Notes", "@s255", ""}, {"TDO:Resolution", "@s255", ""},
};

// These live as long as the program, so exports and records can keep plain references to them.
const CsvFieldTable ScheduleTable{CsvFile::Schedule, "Schedule", "Cannot ADD to Schedule!", ScheduleColumns};
const CsvFieldTable ContactTable{CsvFile::Contact, "Contact", "Cannot ADD to Contact!", ContactColumns};
const CsvFieldTable TodoTable{CsvFile::Todo, "Todo", "Cannot ADD to Todo!", TodoColumns};

runtime::DataFile& fileOf(CsvFile file, data::QvFileSet& files) {
    switch (file) {
    case CsvFile::Schedule:
        return files.File<data::SCHEDULE>();
    case CsvFile::Contact:
        return files.File<data::CONTACT>();
    case CsvFile::Todo:
        break;
    }
    return files.File<data::TODO>();
}

} // namespace

const CsvFieldTable& CsvTable(CsvFile file) {
    switch (file) {
    case CsvFile::Schedule:
        return ScheduleTable;
    case CsvFile::Contact:
        return ContactTable;
    case CsvFile::Todo:
        break;
    }
    return TodoTable;
}

// Builds targets_ in step with table.columns, one entry a column. Memos are looked up before
// fields. A field of any type but String and CString counts as a number, dates and times included.
// A label found nowhere is a mistake in the tables above and throws at once, before a value could
// land in the wrong place.
CsvRecord::CsvRecord(const CsvFieldTable& table, data::QvFileSet& files)
    : table_(table), files_(files), file_(fileOf(table.file, files)) {
    const runtime::FileDeclaration& decl = file_.declaration();
    for (const CsvColumn& column : table.columns) {
        if (column.label == ScriptLabel) {
            targets_.push_back({Source::Script, 0, false});
        } else if (const int memo = decl.memoIndex(column.label); memo >= 0) {
            targets_.push_back({Source::Memo, memo, false});
        } else if (const int field = decl.fieldIndex(column.label); field >= 0) {
            const FieldType type = decl.fields[std::size_t(field)].type;
            targets_.push_back({Source::Field, field, type != FieldType::String && type != FieldType::CString});
        } else {
            throw std::logic_error("CSV column without a field: " + std::string(column.label));
        }
    }
}

// Returns a copy of the column's value from the current record, so it stays valid when the next
// record is read. Reading a script without loaded scripts moves the steps file and overwrites its
// record.
CsvRecord::Value CsvRecord::Get(std::size_t column) {
    const Target& target = targets_[column];
    Value value;
    switch (target.source) {
    case Source::Field: {
        const runtime::RecordBuffer buffer = file_.buffer();
        if (target.number) {
            value.isNumber = true;
            value.number = static_cast<double>(buffer.integer(std::size_t(target.index)));
        } else {
            value.text = std::string(buffer.text(std::size_t(target.index)));
        }
        break;
    }
    case Source::Memo:
        value.text = file_.memo(std::size_t(target.index));
        break;
    case Source::Script: {
        // After LoadScripts the text comes from memory. A task without an entry gets the text of
        // an empty script, the same as a read that finds no steps.
        if (scriptsLoaded_) {
            const data::LONG id = files_.record<data::SCHEDULE>().ID;
            const auto found = scripts_.find(id);
            value.text = found == scripts_.end() ? scripts::WriteScriptText({}) : found->second;
            break;
        }
        // The task's steps in their order, as script text.
        runtime::DataFile& steps = files_.File<data::SCRIPTING>();
        data::SCRIPTING& step = files_.record<data::SCRIPTING>();
        const data::LONG id = files_.record<data::SCHEDULE>().ID;
        std::vector<data::SCRIPTING> found;
        // Add numbers steps from 1, so starting from Sequence 0 comes ahead of the task's first
        // step. The loop stops at the first step with another ID; step is the file's own record,
        // which next refills.
        step.ID = id;
        step.Sequence = 0;
        if (steps.setFromBuffer(data::SCRIPTING::KeyID) == runtime::ErrorCode::NoError)
            while (steps.next() == runtime::ErrorCode::NoError && step.ID == id)
                found.push_back(step);
        value.text = scripts::WriteScriptText(found);
        break;
    }
    }
    return value;
}

// Puts text into the current record, or into script_ for a script; nothing is written to a file
// until Add. Only a script with a step that cannot be read gives false, with the reason in error.
bool CsvRecord::Set(std::size_t column, std::string_view text, std::string& error) {
    const Target& target = targets_[column];
    switch (target.source) {
    case Source::Field: {
        const runtime::RecordBuffer buffer = file_.buffer();
        if (target.number) {
            // The text read as a plain number, its fraction dropped; a field narrower than 64 bits keeps its low bits.
            const double number = std::trunc(runtime::readNumber(text));
            // As a double the largest 64-bit value rounds up to 2 to the power 63, so the
            // comparison must be strict: casting a number of that size would be undefined. Larger
            // and non-finite numbers become 0, while 3.9 becomes 3 and -3.9 becomes -3.
            const double limit = static_cast<double>(std::numeric_limits<std::int64_t>::max());
            buffer.setInteger(std::size_t(target.index), std::isfinite(number) && std::abs(number) < limit
                                                             ? static_cast<std::int64_t>(number)
                                                             : 0);
        } else {
            buffer.setText(std::size_t(target.index), text);
        }
        return true;
    }
    case Source::Memo: {
        // The text is fitted to the memo's declared size before it is stored.
        const std::size_t size = file_.declaration().memos[std::size_t(target.index)].size;
        file_.setMemo(std::size_t(target.index), std::string(runtime::fitUtf8(text, size)));
        return true;
    }
    case Source::Script: {
        // Steps from an earlier text must not mix with this one. The new steps wait here because
        // the task has no number yet.
        script_.clear();
        for (scripts::ScriptTextStep& read : scripts::ReadScriptText(text, 0)) {
            if (!read.unknownMessage.empty()) {
                error = read.unknownMessage;
                return false;
            }
            // A step whose action is empty or begins with a blank is left out and so takes no
            // sequence number in Add.
            if (read.step.Action[0] != 0 && read.step.Action[0] != ' ')
                script_.push_back(read.step);
        }
        return true;
    }
    }
    return true;
}

// Reads all steps once in key order and keeps one text per task, which spares Get a search for
// each task. It is a picture of that moment: steps added later do not show until it is called
// again.
void CsvRecord::LoadScripts() {
    scripts_.clear();
    scriptsLoaded_ = false;
    runtime::DataFile& steps = files_.File<data::SCRIPTING>();
    const data::SCRIPTING& step = files_.record<data::SCRIPTING>();
    if (steps.set(data::SCRIPTING::KeyID) != runtime::ErrorCode::NoError)
        return;
    std::vector<data::SCRIPTING> group;
    auto flush = [&] {
        if (!group.empty())
            scripts_[group.front().ID] = scripts::WriteScriptText(group);
        group.clear();
    };
    runtime::ErrorCode code;
    while ((code = steps.next()) == runtime::ErrorCode::NoError) {
        const data::LONG id = step.ID;
        // The finished group must be stored before the new step joins. With IDs 4, 4, 7 the step
        // of task 7 stores the text of task 4, and the flush after the loop stores task 7.
        if (!group.empty() && group.front().ID != id)
            flush();
        group.push_back(step);
    }
    flush();
    // Only a pass that reached the end of the file counts. After another error the map may be
    // incomplete, so Get goes on reading the steps task by task.
    scriptsLoaded_ = code == runtime::ErrorCode::RecordNotAvailable;
}

// Both parts go together, or a line without a script would inherit the one before it. nextId_ is
// left alone, so numbering runs on.
void CsvRecord::Clear() {
    file_.clear();
    script_.clear();
}

// Adds the record under the next free number, remembering it so that a long run need not ask the
// file each time. If the first add gets 42, nextId_ becomes 43 and the second add tries 43
// directly.
runtime::ErrorCode CsvRecord::addNumbered(int key) {
    const bool task = table_.file == CsvFile::Schedule;
    if (nextId_ > 0) {
        if (task)
            files_.record<data::SCHEDULE>().ID = static_cast<data::LONG>(nextId_);
        else
            files_.record<data::CONTACT>().ClientID = static_cast<data::LONG>(nextId_);
        // A duplicate falls through to be numbered afresh. Another failure is returned without
        // moving nextId_, so the number is tried again by the next add.
        if (const runtime::ErrorCode code = file_.add(); code != runtime::ErrorCode::DuplicateKey) {
            if (code == runtime::ErrorCode::NoError)
                ++nextId_;
            return code;
        }
    }
    // The first add of a run, or someone took the number after all: the file's highest decides.
    const runtime::ErrorCode code = file_.addAutoNumbered(key);
    // A negative nextId_ is never replaced here, which keeps each add on the file's own numbering.
    if (code == runtime::ErrorCode::NoError && nextId_ >= 0)
        nextId_ = std::int64_t(task ? files_.record<data::SCHEDULE>().ID : files_.record<data::CONTACT>().ClientID) + 1;
    return code;
}

// Adds the record first and its script steps after it, since the steps need the number the task
// has just been given. On failure the code is returned and addError_ holds the text of the file
// that failed. Nothing is taken back here: when a step fails, the task and the steps before it
// have already been added.
runtime::ErrorCode CsvRecord::Add() {
    addError_ = {};
    runtime::ErrorCode code;
    switch (table_.file) {
    case CsvFile::Schedule:
        code = addNumbered(data::SCHEDULE::KeyID);
        break;
    case CsvFile::Contact:
        code = addNumbered(data::CONTACT::KeyClientID);
        break;
    default:
        code = file_.add();
    }
    if (code != runtime::ErrorCode::NoError) {
        addError_ = file_.error();
        return code;
    }
    if (table_.file == CsvFile::Schedule && !script_.empty()) {
        runtime::DataFile& steps = files_.File<data::SCRIPTING>();
        data::SCRIPTING& record = files_.record<data::SCRIPTING>();
        const data::LONG id = files_.record<data::SCHEDULE>().ID;
        data::LONG sequence = 0;
        for (const data::SCRIPTING& step : script_) {
            // The copy overwrites the whole record, so ID and Sequence must be set after it. Steps
            // are numbered 1, 2, 3 in the order of the text, which is the order Get relies on.
            record = step;
            record.ID = id;
            record.Sequence = ++sequence;
            if ((code = steps.add()) != runtime::ErrorCode::NoError) {
                addError_ = steps.error();
                return code;
            }
        }
    }
    return runtime::ErrorCode::NoError;
}

} // namespace reports

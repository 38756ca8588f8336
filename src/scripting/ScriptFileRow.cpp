/*
 * Converts a script step to and from one row of a script file, driven by a table that lists, for
 * each action, which step fields go into which columns. Writing looks up the layout by action,
 * reads the fields through their getters and packs them escaped; reading unescapes all the columns
 * and passes them to the setters of the same layout. Because both directions share the table, a
 * change to it changes the file format for both.
 */
#include "scripting/ScriptFileRow.h"

#include "runtime/FixedText.h"
#include "scripting/ScriptValues.h"
#include "scripting/ScriptWords.h"

#include <cstddef>
#include <cstring>
#include <functional>
#include <vector>

namespace scripts {

namespace {

using data::ScriptingLayout;

// The packing and unpacking use this one size for Field1 to Field6, so the six fields must stay
// equally long.
constexpr std::size_t ColumnBytes = sizeof data::EXPORT::Field1;

// One value column: how a step's field is read into it and written back from it.
struct Column {
    std::function<std::string(const data::SCRIPTING&)> get;
    std::function<void(data::SCRIPTING&, std::string_view)> set;
};

// The array length is deduced from the member, so each text column reads and writes with the size
// of its own field.
template <std::size_t N> Column text(char (ScriptingLayout::*field)[N]) {
    return {[field](const data::SCRIPTING& s) { return std::string(runtime::text(s.*field)); },
            [field](data::SCRIPTING& s, std::string_view v) { runtime::setText(s.*field, v); }};
}

// A number column holds decimal text; a leading minus is kept.
data::LONG columnNumber(std::string_view text) {
    text = TrimLeft(text);
    // The sign is taken off before the digits are read and put back after: "-42" is read as 42 and
    // returned as -42.
    bool negative = !text.empty() && text.front() == '-';
    data::LONG magnitude = ScriptNumber(negative ? text.substr(1) : text);
    return negative ? -magnitude : magnitude;
}

// A number field is reached by its offset: the record is packed, so its numbers are not aligned for a pointer.
Column number(std::size_t offset) {
    return {[offset](const data::SCRIPTING& s) {
                // The bytes are copied into an aligned local, since reading through a cast pointer
                // could fault or be undefined on a packed record.
                data::LONG value;
                std::memcpy(&value, reinterpret_cast<const unsigned char*>(&s) + offset, sizeof value);
                return std::to_string(value);
            },
            [offset](data::SCRIPTING& s, std::string_view v) {
                data::LONG value = columnNumber(v);
                std::memcpy(reinterpret_cast<unsigned char*>(&s) + offset, &value, sizeof value);
            }};
}

struct RowLayout {
    std::string_view type;
    std::vector<Column> columns;
};

// The table is built on the first call and lives until the program ends, so pointers into it stay
// valid.
const std::vector<RowLayout>& rowLayouts() {
    using S = ScriptingLayout;
    // The position in a list is the column number: for "Wait" the seconds go to Field1 and the
    // window to Field2. Reordering a list would misread files already written. No list may be
    // longer than ExportColumns, because ReadExportRow indexes its values by position without a
    // check.
    static const std::vector<RowLayout> layouts = {
        {action::CloseProgram, {text(&S::Command), text(&S::Path)}},
        {action::Comment, {text(&S::Command)}},
        {action::StartProgram,
         {text(&S::Command), text(&S::Path), text(&S::DDEApplicationName), number(offsetof(S, TimeElapsed)),
          text(&S::DDEApplicationTopic)}},
        {action::DisplayMessage,
         {text(&S::DDEApplicationName), text(&S::DDEApplicationTopic), number(offsetof(S, SecondsToWait)),
          text(&S::FocusOnWindow)}},
        {action::SendKeys, {text(&S::Keystrokes)}},
        {action::SendKeystrokes, {text(&S::Keystrokes)}},
        {action::Dde,
         {text(&S::DDEType), text(&S::DDEApplicationName), text(&S::DDEApplicationTopic), text(&S::DDELinkItem),
          text(&S::DDECommand)}},
        {action::SetFocus, {text(&S::FocusOnWindow), text(&S::WaitForWindow)}},
        {action::Wait,
         {number(offsetof(S, SecondsToWait)), text(&S::WaitForWindow), text(&S::DDEApplicationName),
          text(&S::FocusOnWindow)}},
        {action::IfWindow, {text(&S::WindowExistance), text(&S::WindowTitleToCheckFor), text(&S::FocusOnWindow)}},
        {action::IfTimeElapsed, {text(&S::IfTimeElapsed), number(offsetof(S, TimeElapsed))}},
        {action::EndIf, {}},
        {action::ExitScript, {}},
        {action::FileActions,
         {text(&S::DDEType), text(&S::Command), text(&S::Path), text(&S::DDEApplicationName),
          text(&S::DDEApplicationTopic)}},
        {action::SendEmail, {number(offsetof(S, EmailID)), text(&S::WindowTitleToCheckFor)}},
        {action::SetValue,
         {text(&S::Path), text(&S::Command), text(&S::DDEType), text(&S::DDEApplicationName),
          text(&S::DDEApplicationTopic)}},
        {action::IfValue, {text(&S::Command), text(&S::WindowTitleToCheckFor), text(&S::WaitForWindow)}},
        {action::StartScript, {text(&S::Command), text(&S::Path)}},
    };
    return layouts;
}

// The match is exact, case included; a null result means the action has no row.
const RowLayout* layoutOf(std::string_view type) {
    for (const RowLayout& layout : rowLayouts())
        if (layout.type == type)
            return &layout;
    return nullptr;
}

std::array<char*, ExportColumns> columnsOf(data::EXPORT& row) {
    return {row.Field1, row.Field2, row.Field3, row.Field4, row.Field5, row.Field6};
}

std::array<const char*, ExportColumns> columnsOf(const data::EXPORT& row) {
    return {row.Field1, row.Field2, row.Field3, row.Field4, row.Field5, row.Field6};
}

// Escapes that fit the column; else only the "<" that would read as escapes, line breaks kept as they are.
std::string escapeColumn(std::string_view value) {
    // One line break grows from one byte to four: 254 bytes with a single CR become 257 and no
    // longer fit 255, so the second form, which leaves the CR alone, is used.
    std::string escaped = EscapeLineBreaks(value);
    if (escaped.size() <= ColumnBytes)
        return escaped;
    std::string kept = EscapeLookalikes(value);
    // When neither form fits, the fully escaped one is shortened to the column.
    return kept.size() <= ColumnBytes ? kept : std::string(runtime::fitUtf8(escaped, ColumnBytes));
}

// Columns without a value are set to empty, so nothing of an earlier row remains; values past the
// sixth are ignored.
template <class Values> void packValues(data::EXPORT& row, const Values& values) {
    auto columns = columnsOf(row);
    auto value = values.begin();
    for (char* column : columns)
        runtime::assignString(column, ColumnBytes, value != values.end() ? escapeColumn(*value++) : "");
}

} // namespace

void PackExportRecord(data::EXPORT& row, std::initializer_list<std::string_view> values) {
    packValues(row, values);
}

std::array<std::string, ExportColumns> UnpackExportRecord(const data::EXPORT& row) {
    std::array<std::string, ExportColumns> values;
    auto columns = columnsOf(row);
    for (std::size_t n = 0; n < ExportColumns; ++n)
        values[n] = UnescapeScriptValue(runtime::fieldText(columns[n], ColumnBytes));
    return values;
}

bool WriteExportRow(const data::SCRIPTING& step, data::EXPORT& row) {
    // Cleared before the lookup, so that a step without a row leaves no old content behind.
    data::clearRecord(row);
    std::string_view name = runtime::text(step.Action);
    // The long DDE name has no layout of its own and borrows that of the short one.
    const RowLayout* layout = layoutOf(name == action::DdeLong ? action::Dde : name);
    if (!layout)
        return false;
    // The layout's type is written, not the step's action, so a step with the long DDE name is
    // stored, and later read back, under the short one.
    runtime::setText(row.Type, layout->type);
    std::vector<std::string> values;
    for (const Column& column : layout->columns)
        values.push_back(column.get(step));
    packValues(row, values);
    return true;
}

bool ReadExportRow(const data::EXPORT& row, data::SCRIPTING& step) {
    // Clearing the step would wipe its identity and its place in the script, so both are saved
    // first and restored after.
    data::LONG id = step.ID;
    data::LONG sequence = step.Sequence;
    data::clearRecord(step);
    step.ID = id;
    step.Sequence = sequence;
    std::string_view type = runtime::text(row.Type);
    // The action is set before the type is checked: with an unknown type the step still shows what
    // the row called itself, with its values empty.
    runtime::setText(step.Action, type);
    const RowLayout* layout = layoutOf(type);
    if (!layout)
        return false;
    std::array<std::string, ExportColumns> values = UnpackExportRecord(row);
    // Only the columns of the layout are applied; anything in the columns after them is dropped.
    for (std::size_t n = 0; n < layout->columns.size(); ++n)
        layout->columns[n].set(step, values[n]);
    return true;
}

std::string ExportFileName(std::string_view chosen) {
    // "Backup.QVS" and "a.qvs.bak" come back unchanged, while "Backup " loses its trailing blank
    // and becomes "Backup.qvs".
    if (runtime::lower(chosen).find(ScriptFileExtension) != std::string::npos)
        return std::string(chosen);
    return std::string(TrimRight(chosen)) + std::string(ScriptFileExtension);
}

} // namespace scripts

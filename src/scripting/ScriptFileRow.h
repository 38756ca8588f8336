#pragma once
// A script step as one row of a script file (the EXPORT record): its action in Type and its values in Field1 to
// Field5 by action; Field6 stays empty. Inside every column CR, LF and TAB are written "<13>", "<10>", "<9>" so a
// row stays on one line; a value whose escapes would not fit its 255 bytes keeps its line breaks as they are (the
// file's quoting carries them), so nothing is cut.
//
// Beyond the columns older files carry, a "Start Program" row keeps its shell verb in Field5, a "Set Value" row its
// mode, INI file and section in Field3 to Field5, and a "Send Email" row its message caption in Field2; readers of
// older files find those columns empty.

#include "data/QvRecords.h"

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

namespace scripts {

inline constexpr std::size_t ExportColumns = 6;
inline constexpr std::string_view ScriptFileExtension = ".qvs";

// Clears Field1 to Field6 and puts the values into the first columns, escaped. Type is the caller's.
void PackExportRecord(data::EXPORT& row, std::initializer_list<std::string_view> values);

// The six value columns of the row with their escapes turned back.
std::array<std::string, ExportColumns> UnpackExportRecord(const data::EXPORT& row);

// Fills the row from the step; false when the step's action has no row (the row is then cleared).
bool WriteExportRow(const data::SCRIPTING& step, data::EXPORT& row);

// Fills the step's action and values from the row (ID and Sequence left alone, the rest cleared first); false when
// the row's type is no script action.
bool ReadExportRow(const data::EXPORT& row, data::SCRIPTING& step);

// The file name a script is exported to: ".qvs" appended unless the name holds ".qvs" anywhere (any case).
std::string ExportFileName(std::string_view chosen);

} // namespace scripts

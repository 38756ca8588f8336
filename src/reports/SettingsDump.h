#pragma once
// What the problem report sends besides the user's words: one "Name=value" line per program-wide setting and state
// value, then one per script variable, and the listing of the data folder. Passwords never leave: a password line
// shows only whether one is set.

#include "common/StandardWarning.h"
#include "data/QvGlobals.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace reports {

inline constexpr std::size_t DumpLineSize = 80;
inline constexpr std::size_t BugReportBodySize = 9999;
inline constexpr std::string_view InternalInformationLine = "--------------Internal Information------------";
// How a password that is set shows in the dump.
inline constexpr std::string_view MaskedPassword = "********";

// The dump lines in their fixed order, then the variables in queue order; each cut to DumpLineSize bytes.
std::vector<std::string> SettingsDump(data::QvGlobals& globals, const engine::KeptWarning& warning);

// The mail body: the comments (line ends made CR LF), the internal information line, the dump lines and every entry of
// the folder with its date and time; cut to BugReportBodySize bytes.
std::string BugReportBody(std::string_view comments, const std::vector<std::string>& lines,
                          const std::filesystem::path& folder);

} // namespace reports

#pragma once
// The one-line description of a script step that every list, report, viewer and log line showing a step uses.

#include "data/QvRecords.h"

#include <string>

namespace scripts {

// At most 128 bytes (cut at a character boundary); empty for actions with nothing to describe.
inline constexpr std::size_t DescriptionBytes = 128;

std::string DescribeScriptItem(data::SCRIPTING step);

} // namespace scripts

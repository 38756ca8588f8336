#pragma once
// The help paragraph the step editor shows for each script action.

#include <string_view>

namespace scripts {

// The paragraph for an action by its stored name (older names too); empty for "...End If", for "Wait for Program
// End" and for a name that is no action.
std::string_view ActionHelpText(std::string_view action);

} // namespace scripts

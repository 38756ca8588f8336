#pragma once
// What the upgrade program's rebuilds of damaged data files lost reaches the user at the next start, once: the
// upgrade program leaves a notice in the data folder, and the main program shows it in a box and the event log,
// then removes it.

#include "common/EventLogSink.h"
#include "ui/Dialogs.h"

#include <filesystem>
#include <string_view>

namespace engine {

inline constexpr std::string_view RowsLostCaption = "Data Files Rebuilt";
inline constexpr std::string_view RowsLostLabel = "Data Rebuilt";
inline constexpr std::string_view RowsLostIntro =
    "The upgrade program rebuilt damaged data files of this folder, and rows that could not be read were lost:";

// Shows the notice the data folder holds, if any, in a box that holds nothing up, then removes it. False when there
// was none.
bool TellRowsLost(const std::filesystem::path& dataFolder, EventLogSink& log, ui::Dialogs& dialogs);

} // namespace engine

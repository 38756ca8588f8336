#pragma once
// The options of the main frame that the shared library keeps no variable for: AltFmt (filled by the settings
// loader) and CloseHandle (read by the frame from the program INI file).

namespace engine {

struct MainOptions {
    bool AltFmt = false;  // the schedule explorer opens in place of the one-day schedule list
    long CloseHandle = 0; // the tick's CloseHandle option
};

MainOptions& mainOptions();

} // namespace engine

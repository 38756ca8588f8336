#pragma once
// The options of the main frame that the shared library keeps no variable for: AltFmt (from the settings) and
// CloseHandle (read by the frame from the program INI file).

namespace engine {

struct ProgramSettings;

struct MainOptions {
    bool AltFmt = false;  // the schedule explorer opens in place of the one-day schedule list
    long CloseHandle = 0; // the tick's CloseHandle option
};

MainOptions& mainOptions();

// Keeps the loaded options that no program-wide variable holds: the user lock and AltFmt. Whoever loads the
// settings calls it afterwards.
void KeepOwnSettings(const ProgramSettings& settings);

} // namespace engine

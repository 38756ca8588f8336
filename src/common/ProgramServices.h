#pragma once
// What the resident program lends to the windows of the subsystems below it: its configuration store and event
// log, the user lock's password check, the reloading of the options and the options that no program-wide variable
// holds. The program fills them in when its frame opens and empties them when it closes; tests fill them with their
// own. A window finds an empty entry when it runs without the program, and does without.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class ConfigurationStore;
class EventLogSink;

// The options kept outside the program-wide variables: the user lock with its password, and whether the schedule
// explorer opens in place of the schedule list.
struct OwnOptions {
    bool SysLock = false;
    std::string SysPwd;
    bool AltFmt = false;
};

struct ProgramServices {
    ConfigurationStore* configuration = nullptr;
    EventLogSink* log = nullptr;
    // fPasswordValidation: true when the caller may go on.
    std::function<bool()> passwordValidation;
    // LoadSettings: every option read from the store into the program-wide variables again.
    std::function<void()> loadSettings;
    // LoadEmailSettings: the empty e-mail variables filled from the mail account.
    std::function<void()> loadEmailSettings;
    std::function<OwnOptions()> ownOptions;
    std::function<void(const OwnOptions&)> keepOwnOptions;
    // Calendar: the date picked in the month calendar (marking the task's run days unless the mode is "None"), or
    // the date given when none was.
    std::function<std::int32_t(std::int32_t date, std::string_view title, std::string_view mode)> calendar;
    // Help: what the program offers as its help (its home page).
    std::function<void()> help;
    // The command line started the scheduler inactive (/I) and did not ask for the options (/CONFIG).
    bool inactiveStart = false;
};

// The program's one set.
ProgramServices& programServices();

// The user lock's answer before anything adds, changes or deletes protected data (tasks above all): true when the
// caller may go on, also when no program lends the check.
bool PasswordGranted();

} // namespace engine

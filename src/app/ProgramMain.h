#pragma once
// The main code of the program: settles the data folder (the command line's PATH=, PATHS.INI, or the user's
// choice), makes the objects that live for the whole run (the error object, the window-position file, the
// registry), initialises the shared library, runs the main frame on the main thread until it closes, and takes
// everything down again in the reverse order. The data folder becomes the process's current folder: every data
// file, POSITION.INI, the program INI file and the event log are opened by names relative to it.

#include "app/Main.h"
#include "desktop/KTRegistryClass.h"
#include "runtime/ErrorClass.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class X11Session;
}

namespace engine {

// The file whose presence marks a folder as the data folder.
inline constexpr std::string_view DataMarkerFile = "QV97.TPS";

// What the program finds on the desktop it runs on.
struct DesktopServices {
    desktop::TrayIcon& tray;
    platform::HotKeySystem* hotKeys;
    platform::ProcessLauncher& launcher;
    const runtime::Clock& clock;
    ui::ProcedureRegistry& procedures;
    // The X11 session for windows, keys and clicks of script steps (none: why not, in sessionProblem).
    std::shared_ptr<platform::X11Session> session = {};
    std::string sessionProblem = {};
    bool runsTasks = false; // the scheduler runs in the frame
};

// Runs the program on the desktop's own services; answers the exit code (1 when the program halted).
int ProgramMain(const std::vector<std::string>& arguments);
// The same on the services given.
int ProgramMain(const std::vector<std::string>& arguments, const DesktopServices& desktop);

runtime::ErrorClass& GlobalErrorHandler();
desktop::KTRegistryClass& GlobalRegistry();

} // namespace engine

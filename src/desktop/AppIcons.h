#pragma once
// The program's pictures by their resource names ("tray_ico"): the desktop theme's icon where the freedesktop
// icon names have a fitting one, otherwise (and whenever the theme lacks it) our own from the program's resources.

#include <QIcon>

#include <string>
#include <string_view>

namespace desktop {

// The pictures the program names.
namespace icon {
inline constexpr std::string_view Tray = "tray_ico";
inline constexpr std::string_view TrayBusy = "traybusy_ico";
inline constexpr std::string_view TrayBusy2 = "traybus2_ico";
inline constexpr std::string_view Restore = "restore_ico";
inline constexpr std::string_view ProgramWizard = "prgwiz16_ico";
inline constexpr std::string_view MessageWizard = "msgwiz16_ico";
inline constexpr std::string_view ScriptWizard = "scrwiz16_ico";
inline constexpr std::string_view StopScript = "stopscr_ico";
inline constexpr std::string_view HotKeys = "keydown_ico";
inline constexpr std::string_view Options = "wrench16_ico";
inline constexpr std::string_view About = "fourstar_ico";
inline constexpr std::string_view Exit = "exit_ico";
inline constexpr std::string_view Schedule = "schedule_ico";
inline constexpr std::string_view ToDo = "todo_ico";
inline constexpr std::string_view Contacts = "contacts_ico";
inline constexpr std::string_view Clipboard = "clipboard_ico";
inline constexpr std::string_view Messages = "messages_ico";
} // namespace icon

// Pictures other parts show through the frame: the busy animation of the tool bar while the scheduler is active
// ("~wrka.ico".."~wrkg.ico", and "~wrkas.ico".."~wrkgs.ico" while a script runs, "~blank.ico" while inactive) and
// the tray's keyboard pictures while keys are sent ("busykey.ico", "busykey2.ico".."busykey4.ico").

// An icon file name as its resource name: "tray.ico" becomes "tray_ico" (the "." three places before the end turns
// into "_"); a name already in that form is kept.
std::string IconResourceName(std::string_view name);

// The picture of a resource name (or icon file name); a null icon for a name the program has no picture of.
QIcon AppIcon(std::string_view name);
// Our own picture alone, without looking at the theme.
QIcon OwnIcon(std::string_view name);

} // namespace desktop

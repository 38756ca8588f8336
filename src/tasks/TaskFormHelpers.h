#pragma once
// What the task forms share beyond the window manager: the user lock, the data folder and program INI file, the
// alarm controls' file choice and trial play, the service program's "Last Update" signal, and the category a new
// task's defaults name.

#include "data/QvFileSet.h"
#include "runtime/Clock.h"

#include <filesystem>
#include <string_view>

namespace ui {
class RelationPrimaryFile;
}

namespace tasks {

inline constexpr std::string_view SettingsSection = "Settings";
inline constexpr std::string_view DefaultsSection = "Defaults";
inline constexpr std::string_view WavPathKey = "WAVPath";

// The data folder names without a folder resolve against, and the program's INI file in it.
std::filesystem::path TaskDataFolder();
std::filesystem::path TaskProgramIni();

// Asks for a sound file ("Select WAV File for Alarm", starting in [Defaults] WAVPath) into the field; its folder is
// remembered there. False when the user cancelled.
bool ChooseAlarmFile(char (&alarmFile)[255]);
// Plays the sound file on trial; false when the name is empty or the file cannot be played.
bool PlayAlarmFile(std::string_view name);
// With the alarm on: an empty file name is filled from [Settings] LastWAVFile of the program's INI file, a given one
// is stored there.
void SettleAlarmFile(bool alarm, char (&alarmFile)[255]);

// Writes today and now into QVNT.INI [Main] "Last Update" when the service program QVNT.EXE is in the data folder.
void SignalServiceProgram(const runtime::Clock& clock);

// Gives back the number a cancelled new task reserved: the reserving row goes, and the open schedule lists, which
// may have read it, show the file again.
void FreeReservedTask(ui::RelationPrimaryFile& primary, data::QvGlobals& globals);

// Adds the category row when CATEGORIES has none of that name (CATEGORIES open).
void EnsureCategory(data::QvFileSet& files, std::string_view category);

} // namespace tasks

#pragma once
// A trace of which data files are open: each check writes "Open" or "Closed" into an INI file under the file's
// name and the current label ("Init" until SetSection), so the states at several moments can be compared.

#include "runtime/DataFile.h"
#include "runtime/IniFile.h"

#include <filesystem>
#include <string>

namespace desktop {

class DebugFilesClass {
public:
    void Init(std::filesystem::path iniFile, std::string section);
    // Names the moment the next checks belong to.
    void SetSection(std::string label) { Label = std::move(label); }
    // Writes key "<file name> - <label>" = "Open" or "Closed" in the section. False when the INI file cannot be
    // written.
    bool CheckFileState(const runtime::DataFile& file);
    void Kill() {}

    std::filesystem::path IniFile;
    std::string Section;
    std::string Label = "Init";
};

} // namespace desktop

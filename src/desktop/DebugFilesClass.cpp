#include "desktop/DebugFilesClass.h"

namespace desktop {

void DebugFilesClass::Init(std::filesystem::path iniFile, std::string section) {
    IniFile = std::move(iniFile);
    Section = std::move(section);
    Label = "Init";
}

bool DebugFilesClass::CheckFileState(const runtime::DataFile& file) {
    // Asked of the file itself rather than by starting a walk on it, so a walk in progress is left alone.
    return runtime::IniFile(IniFile).put(Section, file.name() + " - " + Label, file.isOpen() ? "Open" : "Closed");
}

} // namespace desktop

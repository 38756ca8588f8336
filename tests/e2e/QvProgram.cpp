#include "QvProgram.h"

#include "desktop/FolderChangeNotification.h"
#include "runtime/ErrorClass.h"
#include "runtime/FixedText.h"
#include "runtime/SystemClock.h"
#include "support/CurrentFolder.h"

#include <fstream>

namespace e2etest {

std::vector<LogLine> logLines(const std::filesystem::path& folder) {
    std::vector<LogLine> lines;
    std::ifstream file(folder / "QV98Evnt.LOG");
    for (std::string line; std::getline(file, line);) {
        if (line.size() <= 22)
            continue;
        lines.push_back({std::string(runtime::clip(line.substr(22, 32))),
                         line.size() > 54 ? std::string(runtime::clip(line.substr(54))) : std::string()});
    }
    return lines;
}

std::vector<std::string> logLabels(const std::filesystem::path& folder) {
    std::vector<std::string> labels;
    for (const LogLine& line : logLines(folder))
        labels.push_back(line.label);
    return labels;
}

QvDataFolder::QvDataFolder(const std::string& iniSettings) {
    // The markers of a folder already chosen and upgraded: the first start asks nothing.
    for (std::string_view marker : {"QV97.TPS", "UPG.TPS"})
        std::ofstream(dir_ / std::string(marker));
    // The schedule list stays closed at start unless a test asks for it (stored as 1 - the value).
    std::ofstream(dir_ / "qv98.INI") << "[Settings]\nStartUpSchedule=1\n" << iniSettings;
}

void QvDataFolder::withFiles(const std::function<void(data::QvFileSet&)>& use) {
    testsupport::CurrentFolder here(dir_.path());
    runtime::ErrorClass errors;
    data::QvGlobals globals;
    data::QvFileSet files(errors, runtime::SystemClock::instance(), globals);
    files.Init();
    use(files);
    files.Kill();
}

std::unique_ptr<testsupport::ChildProcess> QvDataFolder::startQv(const std::string& display,
                                                                 const std::string& platform) const {
    return std::make_unique<testsupport::ChildProcess>(
        std::vector<std::string>{VELMORA_BINARY_DIR "/src/qv", "PATH=" + dir_.path().string()},
        std::vector<std::pair<std::string, std::string>>{{"QT_QPA_PLATFORM", platform},
                                                         {"DISPLAY", display},
                                                         {"XDG_CONFIG_HOME", (dir_ / "config").string()},
                                                         {"XDG_DATA_HOME", (dir_ / "share").string()}});
}

bool QvDataFolder::waitFor(const std::function<bool()>& done, std::chrono::seconds timeout) const {
    desktop::FolderChangeNotification written;
    written.Open(dir_.path());
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        written.Signalled(500);
    }
    return true;
}

} // namespace e2etest

#include "data/QvRecords.h"
#include "desktop/FolderChangeNotification.h"
#include "engine/ConfigurationStore.h"
#include "runtime/DriverFactory.h"
#include "runtime/FixedText.h"
#include "runtime/UpgradeLayer.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"
#include "ui/ScriptedDialogs.h"

#include <chrono>
#include <csignal>
#include <fstream>

#include <gtest/gtest.h>

namespace {

// The event log's labels, in order.
std::vector<std::string> logLabels(const std::filesystem::path& folder) {
    std::vector<std::string> labels;
    std::ifstream file(folder / "QV98Evnt.LOG");
    for (std::string line; std::getline(file, line);)
        labels.emplace_back(line.size() > 22 ? runtime::clip(line.substr(22, 32)) : std::string_view());
    return labels;
}

// What the integrity check says of the container that holds the configuration, and the setting the start wrote.
std::string integrity(const std::filesystem::path& folder) {
    runtime::UpgradeLayer upgrade(folder);
    data::CONFIGURATION record{};
    const auto file = runtime::makeDataFile(data::CONFIGURATION::Declaration, &record);
    file->setName((folder / "QV97.TPS").string() + "\\!CF");
    const runtime::FileErrorState checked = upgrade.Check(*file);
    return checked.code == runtime::ErrorCode::NoError ? "intact" : checked.description();
}

std::string setting(const std::filesystem::path& folder, std::string_view name) {
    ui::ScriptedDialogs dialogs;
    engine::ConfigurationStore store(folder, dialogs, folder, folder / "win.ini");
    return store.GetConfiguration(name);
}

} // namespace

// The program as the desktop runs it, on a data folder of its own, ended by the session's end signal while it
// runs with the option that would otherwise keep it in the tray.
TEST(QvEndSignalTest, TheEndSignalClosesTheProgramCleanlyAndLosesNothing) {
    testsupport::TempDir data;
    for (std::string_view marker : {"QV97.TPS", "UPG.TPS"})
        std::ofstream(data / std::string(marker));
    std::ofstream(data / "qv98.INI") << "[Settings]\nLogEvents=1\nStartUpSchedule=1\nMinimizeOnCloseRequest=1\n";
    desktop::FolderChangeNotification written;
    ASSERT_TRUE(written.Open(data.path()));

    testsupport::ChildProcess qv({VELMORA_BINARY_DIR "/src/qv", "PATH=" + data.path().string()},
                                 {{"QT_QPA_PLATFORM", "offscreen"},
                                  {"DISPLAY", ""},
                                  {"XDG_CONFIG_HOME", (data / "config").string()},
                                  {"XDG_DATA_HOME", (data / "share").string()}});
    ASSERT_TRUE(qv.started());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (logLabels(data.path()) != std::vector<std::string>{"Started"} && std::chrono::steady_clock::now() < deadline)
        written.Signalled(500);
    ASSERT_EQ(logLabels(data.path()), std::vector<std::string>{"Started"});

    qv.signal(SIGTERM);
    EXPECT_EQ(qv.waitForExit(std::chrono::seconds(30)), 0);
    EXPECT_EQ(logLabels(data.path()), (std::vector<std::string>{"Started", "Exit Velmora"}));
    EXPECT_EQ(integrity(data.path()), "intact");
    EXPECT_EQ(setting(data.path(), "QVV"), "QV");
    EXPECT_FALSE(std::filesystem::exists(data / "QV97.TPS-wal") && std::filesystem::file_size(data / "QV97.TPS-wal"));
}

#pragma once
// What the tests of the frame's own windows share: a data folder of their own (the current folder meanwhile), the
// window driver answering dialogs from a script, a real configuration store and event log in the folder, and the
// program's services lent to the windows as the frame lends them, with the real settings loader.

#include "app/LoadSettings.h"
#include "common/ConfigurationStore.h"
#include "common/EventLog.h"
#include "common/ProgramServices.h"
#include "data/QvGlobals.h"
#include "data/QvRecords.h"
#include "runtime/DriverFactory.h"
#include "runtime/FixedClock.h"
#include "support/CurrentFolder.h"
#include "support/TempDir.h"
#include "ui/WindowTestDriver.h"

#include <gtest/gtest.h>

#include <string>

namespace reportstest {

// A mail account with nothing in it, as the desktop has.
class EmptyMailAccount final : public engine::MailAccountRegistry {
public:
    std::string GetEmailServer() override { return {}; }
    std::string GetEmailAddress() override { return {}; }
    std::string GetEmailReplyToAddress() override { return {}; }
    std::string GetRegUserName() override { return {}; }
};

class ReportsTest : public ::testing::Test {
protected:
    ReportsTest() {
        // The program creates its files when it starts.
        data::CONFIGURATION record{};
        auto file = runtime::makeDataFile(data::CONFIGURATION::Declaration, &record);
        file->setName((folder / std::string(data::CONFIGURATION::Declaration.physicalName)).string());
        EXPECT_EQ(file->create(), runtime::ErrorCode::NoError);
        data::globals().clearOnLoad();
        engine::ProgramServices& lent = engine::programServices();
        lent = engine::ProgramServices{};
        lent.configuration = &store;
        lent.log = &log;
        lent.passwordValidation = [this] {
            ++passwordAsked;
            return passwordGranted;
        };
        lent.loadSettings = [this] { loadSettings(); };
        lent.ownOptions = [this] { return own; };
        lent.keepOwnOptions = [this](const engine::OwnOptions& kept) { own = kept; };
        loadSettings();
    }
    ~ReportsTest() override { engine::programServices() = engine::ProgramServices{}; }

    // The settings as a start reads them, into the program-wide variables and the options kept aside.
    void loadSettings() {
        EmptyMailAccount account;
        engine::SettingsSources sources{
            store, account, commandLine, {}, [] { return std::optional<std::string>("anne"); }, &data::globals()};
        engine::ProgramSettings settings;
        engine::LoadSettings(settings, sources);
        own = engine::OwnOptions{settings.SysLock, settings.SysPwd, settings.AltFmt};
    }

    std::string stored(std::string_view key) { return store.GetConfiguration(key); }

    testsupport::TempDir folder;
    testsupport::CurrentFolder here{folder.path()};
    ui::WindowTestDriver driver{folder.path()};
    runtime::FixedClock clock{72768, 4320000};
    engine::ConfigurationStore store{folder.path(), driver.dialogs(), folder.path(), folder / "win.ini"};
    engine::EventLog log{folder.path(), clock, engine::EventLog::Settings::of(data::globals())};
    engine::CommandLineOptions commandLine;
    engine::OwnOptions own;
    bool passwordGranted = true;
    int passwordAsked = 0;
};

} // namespace reportstest

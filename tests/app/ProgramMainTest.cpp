#include "app/ProgramMain.h"

#include "data/QvFiles.h"
#include "data/QvGlobals.h"
#include "data/ScriptedAsker.h"
#include "desktop/FakeTrayIcon.h"
#include "platform/FakeHotKeys.h"
#include "platform/FakeProcessLauncher.h"
#include "runtime/FixedClock.h"
#include "runtime/FixedText.h"
#include "runtime/IniFile.h"
#include "support/FakePrograms.h"
#include "support/TempDir.h"
#include "ui/LogicalThreads.h"
#include "ui/WindowTestDriver.h"

#include <algorithm>
#include <cstdlib>

#include <gtest/gtest.h>

namespace {

// Starts the program in this process on a data folder of its own; the splash window closes the frame again.
class ProgramMainTest : public ::testing::Test {
protected:
    // The shared library is loaded once per process and remembers the user's answer for the process, as the
    // program needs; each test here is a fresh program and so needs a process of its own (ctest gives it one).
    void SetUp() override {
        static bool programRan = false;
        if (programRan)
            GTEST_SKIP() << "needs a process of its own";
        programRan = true;
    }

    ProgramMainTest() {
        std::filesystem::create_directory(data);
        std::filesystem::current_path(home.path());
        // The schedule list opens at start unless the options say otherwise.
        procedures.add("BrowseSchedule", [this] { ++scheduleLists; });
        procedures.add("Splash", [this] {
            ++splashes;
            ui::LogicalThreads::instance().post(ui::event::CloseWindow, data::globals().GLO.MainThread);
        });
    }
    ~ProgramMainTest() override {
        for (const std::string& prompt : driver.dialogs().unexpected())
            ADD_FAILURE() << "unexpected " << prompt;
        // The library stays loaded for the process; the tests after this one find its data folder where it was
        // (the folder found here is gone with the test).
        data::QvFiles::library().Upgrade().SetUpgradePath(upgradePathBefore);
    }

    std::vector<std::string> titles() {
        std::vector<std::string> shown;
        for (const auto& message : driver.dialogs().shown())
            shown.push_back(message.title);
        return shown;
    }

    int start() {
        return engine::ProgramMain({"PATH=" + data.string()},
                                   engine::DesktopServices{tray, &hotKeys, launcher, clock, procedures});
    }

    datatest::CurrentFolderGuard folderBefore;
    const std::filesystem::path upgradePathBefore = data::QvFiles::library().Upgrade().UpgradePath();
    testsupport::TempDir home;
    std::filesystem::path data = home / "data";
    // The default data folder the search offers lies in the test's folder, not the user's.
    testsupport::ScopedEnvironment dataHome{"XDG_DATA_HOME", (home / "share").string()};
    ui::WindowTestDriver driver{home.path()};
    desktop::FakeTrayIcon tray;
    platform::FakeHotKeys hotKeys;
    platform::FakeProcessLauncher launcher;
    runtime::FixedClock clock{72768, 4320001};
    ui::ProcedureRegistry procedures;
    int splashes = 0;
    int scheduleLists = 0;
};

} // namespace

TEST_F(ProgramMainTest, AnEmptyFolderGetsItsDataFilesOnceAndIsAskedForOnce) {
    driver.dialogs().answerFile(""); // the user keeps the folder
    driver.answerMessage(ui::button::Ok, "New Database");
    EXPECT_EQ(start(), 0);
    EXPECT_EQ(splashes, 1);
    EXPECT_EQ(scheduleLists, 1);
    EXPECT_EQ(std::filesystem::current_path(), data);
    ASSERT_EQ(driver.dialogs().shown().size(), 2u);
    EXPECT_EQ(driver.dialogs().shown()[0].title, "Select data directory");
    EXPECT_EQ(driver.dialogs().shown()[1].title, "Application data will be created");
    EXPECT_TRUE(std::filesystem::is_regular_file(data / "QV97.TPS"));
    EXPECT_TRUE(std::filesystem::is_regular_file(data / "UPG.TPS"));
    EXPECT_TRUE(std::filesystem::is_regular_file(data / "POSITION.INI"));

    // A row kept between the starts shows the second start found the files rather than making new ones.
    data::QvFileSet& files = data::QvFiles::library().Files();
    runtime::setText(files.record<data::CATEGORIES>().Category, "Kept");
    ASSERT_EQ(files.Access<data::CATEGORIES>().UseFile(), runtime::Level::Benign);
    ASSERT_EQ(files.Access<data::CATEGORIES>().Insert(), runtime::Level::Benign);
    files.Access<data::CATEGORIES>().Close();

    std::filesystem::current_path(home.path());
    EXPECT_EQ(start(), 0);
    EXPECT_EQ(splashes, 2);
    EXPECT_EQ(driver.dialogs().shown().size(), 2u); // nothing asked the second time
    runtime::setText(files.record<data::CATEGORIES>().Category, "Kept");
    ASSERT_EQ(files.Access<data::CATEGORIES>().UseFile(), runtime::Level::Benign);
    EXPECT_EQ(files.Access<data::CATEGORIES>().TryFetch(data::CATEGORIES::KeyCategory), runtime::Level::Benign);
    files.Access<data::CATEGORIES>().Close();
}

TEST_F(ProgramMainTest, AChosenFolderIsRememberedInPathsIni) {
    const std::filesystem::path chosen = home / "chosen";
    std::filesystem::create_directory(chosen);
    driver.dialogs().answerFile(chosen.string());
    EXPECT_EQ(start(), 0);
    EXPECT_EQ(std::filesystem::current_path(), chosen);
    EXPECT_TRUE(std::filesystem::is_regular_file(chosen / "QV97.TPS"));
    const runtime::IniFile paths(data / "PATHS.INI");
    EXPECT_EQ(paths.get("PATH", "DATA"), chosen.string());
    EXPECT_EQ(paths.get("PATH", "INFO1"), "This INI file will redirect the program to the location of the data.");
    EXPECT_EQ(driver.dialogs().shown().size(), 1u);
}

TEST_F(ProgramMainTest, AFileThatCannotBeMadeEndsTheProgramWithAFailure) {
    // Folders where the data files should be.
    std::filesystem::create_directory(data / "QV97.TPS");
    std::filesystem::create_directory(data / "UPG.TPS");
    driver.dialogs().answerFile("");
    for (int i = 0; i < 16; ++i)
        driver.answerMessage(ui::button::Ok);
    EXPECT_EQ(start(), 1);
    EXPECT_EQ(splashes, 0);
    // One message for the first file that cannot be opened, not one for each file in the same container.
    const std::vector<std::string> shown = titles();
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.back(), "File Access Error");
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "File Access Error"), 1);
    EXPECT_FALSE(tray.shown());
}

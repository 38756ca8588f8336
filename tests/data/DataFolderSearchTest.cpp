/*
 * Drives DataFolderSearch::settle, which decides on the data folder by a marker file, and checks
 * the folder it returns against what the user was asked. The cases cover a folder passed in, a
 * marker in the current folder, a redirect in PATHS.INI and finally the folder dialog. A test
 * queues the asker's answers before the call and reads its dialogs and messages afterwards.
 */
#include "data/DataFolderSearch.h"
#include "ScriptedAsker.h"
#include "runtime/IniFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace data;
namespace fs = std::filesystem;

namespace {

void touch(const fs::path& file) {
    // The temporary stream closes at the end of the statement, so the empty file is on disk before
    // the search runs.
    std::ofstream(file) << "";
}

class DataFolderSearchTest : public datatest::StartFoldersTest {
protected:
    // The install folder is where the dialog opens, unless the current folder already lies inside
    // it.
    DataFolderSearch search{install};
};

} // namespace

TEST_F(DataFolderSearchTest, PathSwitchNamingTheDataFolderAsksNothing) {
    touch(data / "UPG.TPS");
    EXPECT_EQ(search.settle("UPG.TPS", data, asker), data);
    EXPECT_TRUE(asker.dialogs.empty());
    // A folder given by the caller holds for this run only; no redirect is left behind.
    EXPECT_FALSE(fs::exists(start / "PATHS.INI"));
}

TEST_F(DataFolderSearchTest, MarkerIsFoundWhateverItsCase) {
    touch(start / "upg.tps");
    EXPECT_EQ(search.settle("UPG.TPS", {}, asker), start);
    EXPECT_TRUE(asker.dialogs.empty());
}

TEST_F(DataFolderSearchTest, PathsIniRedirectsWithoutAsking) {
    touch(data / "UPG.TPS");
    runtime::IniFile(start / "paths.ini").put("PATH", "DATA", data.string());
    EXPECT_EQ(search.settle("UPG.TPS", {}, asker), data);
    EXPECT_TRUE(asker.dialogs.empty());
}

TEST_F(DataFolderSearchTest, ChosenFolderIsWrittenToPathsIniAndEntered) {
    asker.answers = {data};
    EXPECT_EQ(search.settle("UPG.TPS", {}, asker), data);
    ASSERT_EQ(asker.dialogs.size(), 1u);
    EXPECT_EQ(asker.dialogs[0].title, "Select data directory");
    EXPECT_EQ(asker.dialogs[0].startFolder, install); // the current folder was elsewhere
    runtime::IniFile paths(start / "PATHS.INI");
    EXPECT_EQ(paths.get("PATH", "DATA"), data.string());
    EXPECT_EQ(paths.get("PATH", "INFO1"), "This INI file will redirect the program to the location of the data.");
    EXPECT_TRUE(asker.messages.empty());
}

TEST_F(DataFolderSearchTest, DialogOpensOnTheCurrentFolderWhenAlreadyInsideTheInstallFolder) {
    const fs::path inner = install / "inner";
    fs::create_directories(inner);
    fs::current_path(inner);
    asker.answers = {data};
    search.settle("UPG.TPS", {}, asker);
    ASSERT_EQ(asker.dialogs.size(), 1u);
    EXPECT_EQ(asker.dialogs[0].startFolder, inner);
}

TEST_F(DataFolderSearchTest, CancelTellsOfANewDatabaseOnceAndStaysPut) {
    // Built on an install folder that does not exist, so the search has to cope without it; the
    // empty answer below stands for a cancelled dialog.
    DataFolderSearch noInstall{temp / "missing"};
    asker.answers = {std::nullopt};
    EXPECT_EQ(noInstall.settle("UPG.TPS", {}, asker), start);
    EXPECT_EQ(asker.messages, std::vector<std::string>{"Application data will be created: New Database"});
    EXPECT_FALSE(fs::exists(start / "PATHS.INI"));
}

TEST_F(DataFolderSearchTest, FirstStartAsksOnceForAllSearchesOfTheProcess) {
    asker.answers = {data};
    // The library's load, the program's own search for its marker, then the library's init: no file exists yet.
    EXPECT_EQ(search.settle("UPG.TPS", {}, asker), data);
    // No marker was ever created, so looking for files alone would bring up the dialog again. The
    // first answer has to serve the other marker name too, and also the third call, made from the
    // start folder.
    EXPECT_EQ(search.settle("QV97.TPS", {}, asker), data);
    fs::current_path(start);
    EXPECT_EQ(search.settle("UPG.TPS", {}, asker), data);
    EXPECT_EQ(asker.dialogs.size(), 1u);
    EXPECT_TRUE(asker.messages.empty());
}

TEST_F(DataFolderSearchTest, AFolderThatCannotBeEnteredLeavesTheCurrentOne) {
    touch(start / "UPG.TPS");
    // The folder passed in does not exist, so the marker in the current folder decides, without a
    // dialog or an error.
    EXPECT_EQ(search.settle("UPG.TPS", temp / "nowhere", asker), start);
    EXPECT_TRUE(asker.dialogs.empty());
}

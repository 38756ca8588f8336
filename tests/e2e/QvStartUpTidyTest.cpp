// A data folder as an earlier run or another hand left it: data files readable by others (copied, restored, from an
// older version, a damaged copy kept aside), an event log open to everyone, and the temporary file of a save that a
// kill cut short. The next start makes the data files and the log the owner's alone and removes the leftover, and leaves every other file as it was.

#include "QvProgram.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>

namespace fs = std::filesystem;

namespace {

mode_t modeOf(const fs::path& path) {
    struct stat found {};
    return ::stat(path.c_str(), &found) == 0 ? found.st_mode & 0777 : 0;
}

// Starts the program and waits until it has started the given number of times in all, then ends it.
void runUntilStarted(const e2etest::QvDataFolder& folder, long starts) {
    auto qv = folder.startQv();
    ASSERT_TRUE(qv->started());
    ASSERT_TRUE(folder.waitFor([&] {
        const std::vector<std::string> labels = e2etest::logLabels(folder.path());
        return std::count(labels.begin(), labels.end(), "Started") == starts;
    })) << testing::PrintToString(qv->lines());
    qv->signal(SIGTERM);
    EXPECT_EQ(qv->waitForExit(std::chrono::seconds(30)), 0);
}

TEST(QvStartUpTidyTest, DataFilesBecomeTheOwnersAloneAndWhatACutSaveLeftGoes) {
    e2etest::QvDataFolder folder("LogEvents=1\n");
    runUntilStarted(folder, 1);

    std::vector<fs::path> dataFiles;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.path()))
        if (entry.path().extension() == ".TPS")
            dataFiles.push_back(entry.path());
    ASSERT_GE(dataFiles.size(), 2u);
    fs::copy_file(folder / "QV97.TPS", folder / "QV97.TPS.damaged");
    dataFiles.push_back(folder / "QV97.TPS.damaged");
    for (const fs::path& file : dataFiles)
        ASSERT_EQ(::chmod(file.c_str(), 0644), 0) << file;
    // The event log, left open to everyone by another hand.
    ASSERT_TRUE(fs::exists(folder / "QV98Evnt.LOG"));
    ASSERT_EQ(::chmod((folder / "QV98Evnt.LOG").c_str(), 0666), 0);
    std::ofstream(folder / "notes.txt") << "mine";
    ::chmod((folder / "notes.txt").c_str(), 0644);
    // The number of a process that has ended, as a save killed midway leaves it in its file's name.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ASSERT_GT(child, 0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const fs::path leftover = folder / ("POSITION.INI.tmp." + std::to_string(child) + ".0");
    std::ofstream(leftover) << "[Main]\n";

    runUntilStarted(folder, 2);
    for (const fs::path& file : dataFiles)
        EXPECT_EQ(modeOf(file), 0600u) << file;
    EXPECT_EQ(modeOf(folder / "QV98Evnt.LOG"), 0600u);
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_TRUE(fs::exists(folder / "QV97.TPS.damaged"));
    EXPECT_EQ(modeOf(folder / "notes.txt"), 0644u);
}

} // namespace

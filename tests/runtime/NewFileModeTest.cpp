// Files the program makes are readable by their owner only, whatever the process's umask lets through; a file that
// was there before keeps the mode it had, except the data containers, which the start makes the owner's alone.
// What a save cut short leaves beside an INI file goes at the next start, and nothing else does.

#include "StorageFixture.h"
#include "runtime/IniFile.h"
#include "runtime/NewFile.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace storagetest;

namespace {

mode_t modeOf(const std::filesystem::path& path) {
    struct stat found {};
    return ::stat(path.c_str(), &found) == 0 ? found.st_mode & 0777 : 0;
}

class NewFileModeTest : public StorageTest {
protected:
    // Nothing of the umask hides a wrong mode given at creation.
    NewFileModeTest() : kept_(::umask(0)) {}
    ~NewFileModeTest() override { ::umask(kept_); }

    ITEMS item_{};

private:
    mode_t kept_;
};

TEST_F(NewFileModeTest, ADataFileItsLogAndItsSharedMemoryAreTheOwnersAlone) {
    runtime::SqliteFile file(Items, &item_);
    createAndOpen(file);
    item_ = {};
    item_.ID = 1;
    ASSERT_EQ(file.add(), runtime::ErrorCode::NoError);
    const std::filesystem::path db = file.location().file;
    for (const std::string suffix : {"", "-wal", "-shm"}) {
        ASSERT_TRUE(std::filesystem::exists(db.string() + suffix)) << suffix;
        EXPECT_EQ(modeOf(db.string() + suffix), 0600u) << suffix;
    }
    file.close();
}

TEST_F(NewFileModeTest, IniFilesAndWrittenFilesAreMadeForTheOwnerAndKeepAModeTheyHad) {
    runtime::IniFile made(dir / "POSITION.INI");
    ASSERT_TRUE(made.put("Main", "X", "1"));
    EXPECT_EQ(modeOf(made.path()), 0600u);

    const std::filesystem::path shared = dir / "qv98.INI";
    std::ofstream(shared) << "[Settings]\n";
    ::chmod(shared.c_str(), 0644);
    ASSERT_TRUE(runtime::IniFile(shared).put("Settings", "LogEvents", "1"));
    EXPECT_EQ(modeOf(shared), 0644u) << "rewritten, it keeps its mode";

    std::FILE* out = runtime::openForWriting(dir / "export.csv");
    ASSERT_NE(out, nullptr);
    std::fclose(out);
    EXPECT_EQ(modeOf(dir / "export.csv"), 0600u);
    ::chmod((dir / "export.csv").c_str(), 0640);
    out = runtime::openForWriting(dir / "export.csv");
    ASSERT_NE(out, nullptr);
    std::fclose(out);
    EXPECT_EQ(modeOf(dir / "export.csv"), 0640u);
}

TEST_F(NewFileModeTest, DataContainersAndWhatCarriesTheirNamesOnLoseTheAccessOfOthers) {
    const struct {
        const char* name;
        mode_t before;
        mode_t after;
    } files[] = {
        {"QV97.TPS", 0644, 0600},         {"qv97.tps-wal", 0664, 0600},      {"QV97.TPS-shm", 0666, 0600},
        {"QV97.TPS.damaged", 0644, 0600}, {"QV97.TPS.damaged2", 0640, 0600}, {"UPG.TPS", 0604, 0600},
        {"reports.tps", 0400, 0400},      {"Own.TPS", 0600, 0600},           {"POSITION.INI", 0644, 0644},
        {"notes.tpsx", 0644, 0644},       {"export.csv", 0644, 0644},        {".TPS", 0644, 0644},
        {"qv98evnt.log", 0666, 0600},     {"other.log", 0644, 0644},
    };
    for (const auto& file : files) {
        std::ofstream(dir / file.name) << "x";
        ASSERT_EQ(::chmod((dir / file.name).c_str(), file.before), 0) << file.name;
    }
    // A link is followed by nobody: what it points at may be no file of the folder.
    const std::filesystem::path elsewhere = dir / "elsewhere";
    std::filesystem::create_directory(elsewhere);
    std::ofstream(elsewhere / "target") << "x";
    ::chmod((elsewhere / "target").c_str(), 0644);
    std::filesystem::create_symlink(elsewhere / "target", dir / "LINKED.TPS");

    runtime::KeepDataFilesOwnOnly(dir.path(), {"QV98Evnt.LOG"});
    for (const auto& file : files)
        EXPECT_EQ(modeOf(dir / file.name), file.after) << file.name;
    EXPECT_EQ(modeOf(elsewhere / "target"), 0644u);
}

TEST_F(NewFileModeTest, TheTemporaryFilesOfSavesCutShortGoAndNothingElse) {
    // A process that has ended: the number a child had.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ASSERT_GT(child, 0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const std::string ended = std::to_string(child);
    const std::string running = std::to_string(::getppid());
    const struct {
        std::string name;
        bool goes;
    } files[] = {
        {"POSITION.INI.tmp." + ended + ".0", true},
        {"qv98.ini.tmp." + ended + ".17", true},
        {"Anna POSITION.INI.tmp." + ended + ".3", true},
        {"POSITION.INI.tmp." + running + ".0", false}, // its program may be saving now
        {"POSITION.INI.tmp." + std::to_string(::getpid()) + ".0", false},
        {"POSITION.INI", false},
        {"QV97.TPS.tmp." + ended + ".0", false}, // no save of an INI file
        {"POSITION.INI.tmp." + ended, false},
        {"POSITION.INI.tmp." + ended + ".x", false},
        {"POSITION.INI.tmp.x" + ended + ".0", false},
        {"POSITION.INI.tmp.." + ended, false},
    };
    for (const auto& file : files)
        std::ofstream(dir / file.name) << "x";
    runtime::RemoveUnfinishedSaves(dir.path());
    for (const auto& file : files)
        EXPECT_EQ(!std::filesystem::exists(dir / file.name), file.goes) << file.name;
}

} // namespace

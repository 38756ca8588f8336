// Files the program makes are readable by their owner only, whatever the process's umask lets through; a file that
// was there before keeps the mode it had.

#include "StorageFixture.h"
#include "runtime/IniFile.h"
#include "runtime/NewFile.h"

#include <sys/stat.h>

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

} // namespace

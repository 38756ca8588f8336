/*
 * Runs copy, move, rename and delete requests on real files in a temporary folder and checks both
 * the returned error code and what is left on disk. Each fixture test starts from the same small
 * src tree, and relative names in a request are resolved against the temporary folder. The undo
 * flag decides whether a delete is final or goes to a Trash folder. The last tests drive the Trash
 * class directly, one of them with a fixed clock so that the info file can be compared in full.
 */
#include "platform/FreedesktopTrash.h"
#include "platform/PosixShellFileOperations.h"

#include "runtime/Date.h"
#include "runtime/FixedClock.h"
#include "runtime/Time.h"
#include "support/FakePrograms.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <regex>

namespace fs = std::filesystem;
using namespace platform;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

constexpr std::uint32_t kShellFlags =
    kFofNoConfirmation | kFofAllowUndo | kFofFilesOnly | kFofNoConfirmMkdir | kFofNoErrorUi;
// Undo is masked out, so a Delete with these flags is final. run() uses them by default, so a test
// has to pass kShellFlags to ask for the Trash.
constexpr std::uint32_t kDeleteFlags = kShellFlags & ~kFofAllowUndo;

class ShellFileOperationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeFile(dir / "src" / "a.txt", "alpha");
        writeFile(dir / "src" / "b.txt", "beta");
        writeFile(dir / "src" / "c.log", "log");
        writeFile(dir / "src" / "README", "readme");
        writeFile(dir / "src" / "sub" / "d.txt", "delta");
    }

    WindowsErrorCode run(FileOperation operation, std::vector<std::string> sources, std::vector<std::string> targets,
                         std::uint32_t flags = kDeleteFlags) {
        return shell.execute({operation, std::move(sources), std::move(targets), flags});
    }

    // Nested entries are included, as paths relative to the folder. Directory iteration has no
    // fixed order, hence the sort; it goes by byte value, so README comes before a.txt in the
    // expected lists.
    std::vector<std::string> namesIn(const fs::path& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            names.push_back(fs::relative(entry.path(), folder).string());
        std::sort(names.begin(), names.end());
        return names;
    }

    testsupport::TempDir dir;
    PosixShellFileOperations shell{dir.path(), dir / "Trash"};
};

TEST_F(ShellFileOperationsTest, CopyToANewNameMakesItsFoldersAndKeepsTheTime) {
    // Set 400 days back, so that a copy stamped with the current time cannot pass for one that
    // kept it.
    const auto past = fs::last_write_time(dir / "src" / "a.txt") - std::chrono::hours(24 * 400);
    fs::last_write_time(dir / "src" / "a.txt", past);
    EXPECT_EQ(run(FileOperation::Copy, {"src/a.txt"}, {"out/deep/a2.txt"}), 0u);
    EXPECT_EQ(readFile(dir / "out" / "deep" / "a2.txt"), "alpha");
    EXPECT_EQ(fs::last_write_time(dir / "out" / "deep" / "a2.txt"), past);
    EXPECT_TRUE(fs::exists(dir / "src" / "a.txt"));
}

TEST_F(ShellFileOperationsTest, CopyIntoAFolderKeepsTheNameAndOverwrites) {
    writeFile(dir / "out" / "a.txt", "old");
    // Here out already exists as a folder, so the file lands inside it as out/a.txt; an absent
    // target is taken as the new file name instead.
    EXPECT_EQ(run(FileOperation::Copy, {(dir / "src" / "a.txt").string()}, {"out"}), 0u);
    EXPECT_EQ(readFile(dir / "out" / "a.txt"), "alpha");
}

TEST_F(ShellFileOperationsTest, WildcardsAndListsMakeTheDestinationAFolder) {
    struct Case {
        std::vector<std::string> sources;
        std::uint32_t flags;
        std::vector<std::string> copied;
    };
    // The pattern *.* also takes README, which has no dot. kFofFilesOnly keeps sub out of a
    // wildcard match; the last row clears that bit, and sub comes along with its d.txt.
    const Case cases[] = {
        {{"src/*.txt"}, kShellFlags, {"a.txt", "b.txt"}},
        {{"src/?.txt"}, kShellFlags, {"a.txt", "b.txt"}},
        {{"src/*.*"}, kShellFlags, {"README", "a.txt", "b.txt", "c.log"}},
        {{"src/a.txt", "src/c.log"}, kShellFlags, {"a.txt", "c.log"}},
        {{"src/*"}, kShellFlags & ~kFofFilesOnly, {"README", "a.txt", "b.txt", "c.log", "sub", "sub/d.txt"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string out = "out" + std::to_string(++n);
        EXPECT_EQ(run(FileOperation::Copy, c.sources, {out}, c.flags), 0u) << out;
        EXPECT_EQ(namesIn(dir / out), c.copied) << out;
    }
}

TEST_F(ShellFileOperationsTest, FolderIsCopiedWithEverythingInIt) {
    // The default flags include kFofFilesOnly, yet sub is copied too: the flag limits wildcard
    // matches, not what lies inside a folder given by name. As copy does not exist yet, it becomes
    // the counterpart of src and no copy/src is made.
    EXPECT_EQ(run(FileOperation::Copy, {"src"}, {"copy"}), 0u);
    EXPECT_EQ(readFile(dir / "copy" / "sub" / "d.txt"), "delta");
    EXPECT_EQ(namesIn(dir / "copy"), namesIn(dir / "src"));
}

TEST_F(ShellFileOperationsTest, CopyFailures) {
    EXPECT_EQ(run(FileOperation::Copy, {"src"}, {"src/sub/inside"}), kErrorInvalidParameter);
    EXPECT_EQ(run(FileOperation::Copy, {"src/a.txt"}, {"src/a.txt"}), kErrorFileExists);
    EXPECT_EQ(run(FileOperation::Copy, {"src/a.txt"}, {""}), kErrorInvalidParameter);
    writeFile(dir / "plainfile", "x");
    // A wildcard source needs a folder as its target, and an ordinary file already holds that
    // name.
    EXPECT_EQ(run(FileOperation::Copy, {"src/*.txt"}, {"plainfile"}), kErrorAlreadyExists);
}

TEST_F(ShellFileOperationsTest, RenameOnCollisionGivesTheCopyAFreeName) {
    const std::uint32_t flags = kShellFlags | kFofRenameOnCollision;
    EXPECT_EQ(run(FileOperation::Copy, {"src/a.txt"}, {"src/a.txt"}, flags), 0u);
    // The folder target leads to the same taken path, src/a.txt. The name "a - Copy.txt" is in use
    // by now as well, so this copy gets the number (2).
    EXPECT_EQ(run(FileOperation::Copy, {"src/a.txt"}, {"src"}, flags), 0u);
    EXPECT_EQ(readFile(dir / "src" / "a - Copy.txt"), "alpha");
    EXPECT_EQ(readFile(dir / "src" / "a - Copy (2).txt"), "alpha");
}

TEST_F(ShellFileOperationsTest, MoveMergesIntoAFolderOfTheSameName) {
    writeFile(dir / "dst" / "sub" / "e.txt", "echo");
    // dst exists, so the source goes to dst/sub. That folder is already there with e.txt, and
    // d.txt joins it instead of the move failing.
    EXPECT_EQ(run(FileOperation::Move, {"src/sub"}, {"dst"}), 0u);
    EXPECT_EQ(namesIn(dir / "dst"), (std::vector<std::string>{"sub", "sub/d.txt", "sub/e.txt"}));
    EXPECT_FALSE(fs::exists(dir / "src" / "sub"));
    EXPECT_EQ(run(FileOperation::Move, {"src/*.txt"}, {"moved"}), 0u);
    EXPECT_EQ(namesIn(dir / "moved"), (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_EQ(namesIn(dir / "src"), (std::vector<std::string>{"README", "c.log"}));
}

TEST_F(ShellFileOperationsTest, RenameTakesOneNameToAFreeOne) {
    EXPECT_EQ(run(FileOperation::Rename, {"src/a.txt"}, {"src/z.txt"}), 0u);
    EXPECT_EQ(readFile(dir / "src" / "z.txt"), "alpha");
    EXPECT_FALSE(fs::exists(dir / "src" / "a.txt"));
    // Rename is stricter than Copy: it refuses a taken name, a wildcard source and a target whose
    // folder does not exist, which Copy would create.
    EXPECT_EQ(run(FileOperation::Rename, {"src/z.txt"}, {"src/b.txt"}), kErrorAlreadyExists);
    EXPECT_EQ(run(FileOperation::Rename, {"src/*.txt"}, {"src/y.txt"}), kErrorInvalidParameter);
    EXPECT_EQ(run(FileOperation::Rename, {"src/z.txt"}, {"nofolder/y.txt"}), kErrorPathNotFound);
    EXPECT_EQ(run(FileOperation::Rename, {"src/sub"}, {"src/renamed"}), 0u);
    EXPECT_EQ(readFile(dir / "src" / "renamed" / "d.txt"), "delta");
}

TEST_F(ShellFileOperationsTest, DeleteRemovesFilesWildcardsAndWholeFolders) {
    EXPECT_EQ(run(FileOperation::Delete, {"src/*.txt"}, {}), 0u);
    EXPECT_EQ(namesIn(dir / "src"), (std::vector<std::string>{"README", "c.log", "sub", "sub/d.txt"}));
    EXPECT_EQ(run(FileOperation::Delete, {"src/sub", "src/c.log"}, {}), 0u);
    EXPECT_EQ(namesIn(dir / "src"), std::vector<std::string>{"README"});
    EXPECT_FALSE(fs::exists(dir / "Trash")) << "a delete without undo never uses the Trash";
}

TEST_F(ShellFileOperationsTest, MissingSourceFailsTheWholeRequestBeforeAnythingIsTouched) {
    // The valid a.txt is listed first, so its survival shows that the sources are looked up before
    // the first one is deleted.
    EXPECT_EQ(run(FileOperation::Delete, {"src/a.txt", "src/missing.txt"}, {}), kErrorFileNotFound);
    EXPECT_TRUE(fs::exists(dir / "src" / "a.txt"));
    EXPECT_EQ(run(FileOperation::Copy, {"src/*.none"}, {"out"}), kErrorFileNotFound);
    EXPECT_FALSE(fs::exists(dir / "out"));
    // A missing parent folder gives kErrorPathNotFound, while a missing name in an existing
    // folder, or an empty source list, gives kErrorFileNotFound.
    EXPECT_EQ(run(FileOperation::Move, {"nofolder/a.txt"}, {"out"}), kErrorPathNotFound);
    EXPECT_EQ(run(FileOperation::Delete, {}, {}), kErrorFileNotFound);
}

TEST_F(ShellFileOperationsTest, RecycleMovesIntoTheHomeTrashWithItsInfoFile) {
    // The shell object below gets no Trash folder of its own, so the place follows from
    // XDG_DATA_HOME: data/Trash inside the temporary folder.
    const testsupport::ScopedEnvironment dataHome("XDG_DATA_HOME", (dir / "data").string());
    PosixShellFileOperations home(dir.path());
    EXPECT_EQ(home.execute({FileOperation::Delete, {"src/a.txt"}, {}, kShellFlags}), 0u);
    EXPECT_EQ(home.execute({FileOperation::Delete, {"src/sub"}, {}, kShellFlags}), 0u);
    writeFile(dir / "src" / "a.txt", "second");
    EXPECT_EQ(home.execute({FileOperation::Delete, {"src/a.txt"}, {}, kShellFlags}), 0u);

    const fs::path trash = dir / "data" / "Trash";
    EXPECT_FALSE(fs::exists(dir / "src" / "a.txt"));
    EXPECT_EQ(readFile(trash / "files" / "a.txt"), "alpha");
    // files/a.txt is taken by the first delete, so the second is stored with a number before its
    // extension. Its info file follows the stored name, while the Path inside keeps the original
    // one.
    EXPECT_EQ(readFile(trash / "files" / "a.2.txt"), "second");
    EXPECT_EQ(readFile(trash / "files" / "sub" / "d.txt"), "delta");
    const std::string info = readFile(trash / "info" / "a.txt.trashinfo");
    EXPECT_TRUE(std::regex_match(info, std::regex("\\[Trash Info\\]\nPath=" + (dir / "src" / "a.txt").string() +
                                                  "\nDeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n")))
        << info;
    EXPECT_NE(readFile(trash / "info" / "a.2.txt.trashinfo").find("Path=" + (dir / "src" / "a.txt").string()),
              std::string::npos);
    EXPECT_TRUE(fs::exists(trash / "info" / "sub.trashinfo"));
    EXPECT_EQ(fs::status(trash).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST(FreedesktopTrashTest, InfoFileHoldsTheEscapedPathAndTheLocalDeletionTime) {
    testsupport::TempDir dir;
    writeFile(dir / "my file%é.txt", "x");
    // The arguments are month, day and year, so 3, 5, 2025 is written as 2025-03-05. The Trash
    // object gets only a pointer, and declaring the clock first makes it outlive that object.
    const runtime::FixedClock clock(runtime::makeDate(3, 5, 2025), runtime::makeTime(9, 5, 30));
    const FreedesktopTrash trash(dir / "Trash", &clock);
    ASSERT_EQ(trash.trash(dir / "my file%é.txt"), 0u);
    // In Path a space becomes %20, the percent sign %25 and the two UTF-8 bytes of é %C3%A9, while
    // slashes stay. The name of the info file itself is not escaped.
    EXPECT_EQ(readFile(dir / "Trash" / "info" / "my file%é.txt.trashinfo"),
              "[Trash Info]\nPath=" + dir.path().string() +
                  "/my%20file%25%C3%A9.txt\nDeletionDate=2025-03-05T09:05:30\n");
    EXPECT_EQ(readFile(dir / "Trash" / "files" / "my file%é.txt"), "x");
}

TEST(FreedesktopTrashTest, RefusesWhatItCannotTake) {
    testsupport::TempDir dir;
    const FreedesktopTrash trash(dir / "data" / "Trash");
    EXPECT_EQ(trash.trash(dir / "missing"), kErrorFileNotFound);
    EXPECT_EQ(trash.trash("relative.txt"), kErrorInvalidParameter);
    writeFile(dir / "data" / "Trash" / "files" / "old", "x");
    // What already lies in the Trash cannot be trashed again, nor can a folder that contains the
    // Trash, as that would move the Trash into itself.
    EXPECT_EQ(trash.trash(dir / "data" / "Trash" / "files" / "old"), kErrorInvalidParameter);
    EXPECT_EQ(trash.trash(dir / "data"), kErrorInvalidParameter);
    EXPECT_TRUE(fs::exists(dir / "data" / "Trash" / "files" / "old"));
}

} // namespace

/*
 * Checks that a folder watcher reports files written below one temporary folder. The fixture fills
 * the folder before it opens the watch, so a test begins with nothing pending. The tests then
 * alternate file operations with Signalled(), which reports a waiting write and clears it.
 */
#include "desktop/FolderChangeNotification.h"

#include "support/TempDir.h"

#include <fstream>

#include <gtest/gtest.h>

using desktop::FolderChangeNotification;

namespace {

void write(const std::filesystem::path& file, std::string_view text = "x") {
    // Appends, creating the file if needed; the temporary stream closes at the end of the
    // statement, so the text has left its buffer before the next Signalled().
    std::ofstream(file, std::ios::app) << text;
}

class FolderChangeNotificationTest : public ::testing::Test {
protected:
    FolderChangeNotificationTest() {
        std::filesystem::create_directory(folder / "old");
        write(folder / "kept.txt");
        EXPECT_TRUE(notification.Open(folder.path()));
    }

    testsupport::TempDir folder;
    FolderChangeNotification notification;
};

} // namespace

TEST_F(FolderChangeNotificationTest, AWriteSignalsOnceUntilRead) {
    EXPECT_FALSE(notification.Signalled());
    write(folder / "kept.txt");
    EXPECT_TRUE(notification.Signalled());
    EXPECT_FALSE(notification.Signalled());
    write(folder / "new.txt");
    EXPECT_TRUE(notification.Signalled(10));
}

TEST_F(FolderChangeNotificationTest, FoldersBelowCountAlsoWhenMadeLater) {
    write(folder / "old" / "a.txt");
    EXPECT_TRUE(notification.Signalled());

    std::filesystem::create_directory(folder / "later");
    EXPECT_FALSE(notification.Signalled()); // a new folder is no write
    write(folder / "later" / "b.txt");
    EXPECT_TRUE(notification.Signalled());

    // Written into a folder made since the last look.
    std::filesystem::create_directories(folder / "new" / "deeper");
    write(folder / "new" / "deeper" / "c.txt");
    EXPECT_TRUE(notification.Signalled());
    // The second write shows that the nested folder stays watched after its first write was
    // reported.
    write(folder / "new" / "deeper" / "c.txt");
    EXPECT_TRUE(notification.Signalled());
}

TEST_F(FolderChangeNotificationTest, RemovingOrRenamingIsNoWrite) {
    // Both steps run before a single look, so either of them signalling fails the test.
    std::filesystem::rename(folder / "kept.txt", folder / "renamed.txt");
    std::filesystem::remove(folder / "renamed.txt");
    EXPECT_FALSE(notification.Signalled());
}

TEST_F(FolderChangeNotificationTest, AFolderThatIsNotThereCannotBeWatched) {
    FolderChangeNotification missing;
    EXPECT_FALSE(missing.Open(folder / "absent"));
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_FALSE(missing.Signalled());
}

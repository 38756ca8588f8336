/*
 * Checks the two things done to the user file at program start: SaveUserPath adds a row with the
 * source path for a user not yet in it, and HideUserPasswords turns stored passwords into hashes
 * and has the event log mask them. The tests and the data file share one record buffer, so a row
 * is written by filling the buffer and adding it, and reading a row overwrites what the buffer
 * held. Both functions are called with the file closed, and one test calls SaveUserPath with it
 * open to check that the file and its buffer are left as they were.
 */
#include "app/SaveUserPath.h"

#include "common/PasswordHash.h"
#include "data/QvRecords.h"

#include "runtime/Date.h"
#include "runtime/DriverFactory.h"
#include "runtime/FixedClock.h"
#include "runtime/FixedText.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

using namespace engine;

namespace {

class SaveUserPathTest : public ::testing::Test {
protected:
    SaveUserPathTest() {
        file->setName((folder / std::string(data::USERS::Declaration.physicalName)).string());
        EXPECT_EQ(file->create(), runtime::ErrorCode::NoError);
    }

    // Walks the file in user order and returns each user's source path. It opens and closes the
    // file itself, so call it with the file closed; the buffer ends up holding whatever was read
    // last.
    std::map<std::string, std::string> rows() {
        std::map<std::string, std::string> out;
        EXPECT_EQ(file->open(), runtime::ErrorCode::NoError);
        file->set(data::USERS::KeyUser);
        while (file->next() == runtime::ErrorCode::NoError)
            out[std::string(runtime::text(user.User))] = runtime::text(user.SourcePath);
        file->close();
        return out;
    }

    testsupport::TempDir folder;
    data::USERS user{};
    // Reads and writes through the address of user, so it is declared after user and is destroyed
    // before it.
    std::unique_ptr<runtime::DataFile> file = runtime::makeDataFile(data::USERS::Declaration, &user);
};

TEST_F(SaveUserPathTest, TheFirstRunOfAUserAddsItsRow) {
    ASSERT_EQ(SaveUserPath(*file, "anne", "/srv/velmora"), runtime::ErrorCode::NoError);
    // The user key takes ANNE and anne as the same user, so this call succeeds but adds no row and
    // keeps the first path.
    ASSERT_EQ(SaveUserPath(*file, "ANNE", "/elsewhere"), runtime::ErrorCode::NoError);
    ASSERT_EQ(SaveUserPath(*file, "bob", "/home/bob"), runtime::ErrorCode::NoError);
    EXPECT_FALSE(file->isOpen());
    EXPECT_EQ(rows(), (std::map<std::string, std::string>{{"anne", "/srv/velmora"}, {"bob", "/home/bob"}}));
}

TEST_F(SaveUserPathTest, ABlankUserAddsNothing) {
    ASSERT_EQ(SaveUserPath(*file, "  ", "/srv/velmora"), runtime::ErrorCode::NoError);
    EXPECT_TRUE(rows().empty());
}

TEST_F(SaveUserPathTest, AnOpenFileStaysOpenAndTheBufferIsKept) {
    ASSERT_EQ(file->open(), runtime::ErrorCode::NoError);
    // Sits in the buffer only and is not added, so the single row counted at the end is the one
    // SaveUserPath wrote.
    runtime::setText(user.User, "being edited");
    ASSERT_EQ(SaveUserPath(*file, "anne", "/srv"), runtime::ErrorCode::NoError);
    EXPECT_TRUE(file->isOpen());
    EXPECT_EQ(runtime::text(user.User), "being edited");
    file->close();
    EXPECT_EQ(rows().size(), 1u);
}

TEST_F(SaveUserPathTest, AMissingFileIsReported) {
    ASSERT_EQ(file->remove(), runtime::ErrorCode::NoError);
    // Takes away the container as well; if it is already gone, this does nothing.
    std::filesystem::remove(folder / "QV97.TPS");
    EXPECT_NE(SaveUserPath(*file, "anne", "/srv"), runtime::ErrorCode::NoError);
}

// Passwords an older version kept as typed are replaced by their hashes at the start; a task's command line holding
// one shows it masked in the log of that run, as the lock password is.
TEST_F(SaveUserPathTest, EveryStoredPasswordIsHashedAndHiddenInTheLog) {
    ASSERT_EQ(file->open(), runtime::ErrorCode::NoError);
    // One ordinary password, one blank that must stay blank, and one of only four characters.
    for (const auto& [name, password] :
         {std::pair{"anne", "Anne-pw-1"}, std::pair{"bob", ""}, std::pair{"carl", "c4rl"}}) {
        // Clears what the row before left in the buffer, so ConfirmPassword starts blank in each
        // row.
        user = {};
        runtime::setText(user.User, name);
        runtime::setText(user.Password, password);
        ASSERT_EQ(file->add(), runtime::ErrorCode::NoError);
    }
    file->close();
    runtime::FixedClock clock{runtime::makeDate(3, 5, 2025), runtime::makeTime(9, 5, 30)};
    EventLog log(folder.path(), clock, {[] { return true; }, [] { return std::string("d3"); }});
    // Must run before the lines are logged, since it is what tells the log which passwords to
    // mask.
    HideUserPasswords(*file, log);
    EXPECT_FALSE(file->isOpen());
    log.WriteLog("mount -o user=anne,password=Anne-pw-1 //srv/share", "Run Program");
    log.WriteLog("sshpass -p c4rl ssh carl@host backup", "Run Program");
    // Closed first so that the whole text is on disk when it is read back.
    log.closeLogFile();
    std::ifstream in(folder / "QV98Evnt.LOG");
    const std::string written((std::istreambuf_iterator<char>(in)), {});
    // The mask is five stars whatever the length: nine characters here, four in the next line.
    EXPECT_NE(written.find("password=***** //srv/share"), std::string::npos) << written;
    EXPECT_NE(written.find("sshpass -p ***** ssh"), std::string::npos) << written;
    EXPECT_EQ(written.find("Anne-pw-1"), std::string::npos);

    std::map<std::string, std::string> kept;
    ASSERT_EQ(file->open(), runtime::ErrorCode::NoError);
    // Reads in record order, without going through a key.
    ASSERT_EQ(file->set(runtime::FileOrder), runtime::ErrorCode::NoError);
    while (file->next() == runtime::ErrorCode::NoError) {
        kept[std::string(runtime::text(user.User))] = runtime::text(user.Password);
        EXPECT_EQ(runtime::text(user.ConfirmPassword), runtime::text(user.Password));
    }
    file->close();
    EXPECT_TRUE(engine::PasswordHashMatches("Anne-pw-1", kept["anne"])) << kept["anne"];
    EXPECT_TRUE(engine::PasswordHashMatches("c4rl", kept["carl"])) << kept["carl"];
    EXPECT_EQ(kept["bob"], "");
    // A second start over the same file: hashing the stored hash again would change it, and the
    // user's password would no longer match.
    HideUserPasswords(*file, log);
    ASSERT_EQ(file->open(), runtime::ErrorCode::NoError);
    user = {};
    runtime::setText(user.User, "anne");
    ASSERT_EQ(file->get(data::USERS::KeyUser), runtime::ErrorCode::NoError);
    EXPECT_EQ(runtime::text(user.Password), kept["anne"]) << "a hash stays as it is";
    file->close();
}

} // namespace

#include "app/SaveUserPath.h"

#include "data/QvRecords.h"

#include "runtime/DriverFactory.h"
#include "runtime/FixedText.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <map>

using namespace engine;

namespace {

class SaveUserPathTest : public ::testing::Test {
protected:
    SaveUserPathTest() {
        file->setName((folder / std::string(data::USERS::Declaration.physicalName)).string());
        EXPECT_EQ(file->create(), runtime::ErrorCode::NoError);
    }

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
    std::unique_ptr<runtime::DataFile> file = runtime::makeDataFile(data::USERS::Declaration, &user);
};

TEST_F(SaveUserPathTest, TheFirstRunOfAUserAddsItsRow) {
    ASSERT_EQ(SaveUserPath(*file, "anne", "/srv/velmora"), runtime::ErrorCode::NoError);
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
    runtime::setText(user.User, "being edited");
    ASSERT_EQ(SaveUserPath(*file, "anne", "/srv"), runtime::ErrorCode::NoError);
    EXPECT_TRUE(file->isOpen());
    EXPECT_EQ(runtime::text(user.User), "being edited");
    file->close();
    EXPECT_EQ(rows().size(), 1u);
}

TEST_F(SaveUserPathTest, AMissingFileIsReported) {
    ASSERT_EQ(file->remove(), runtime::ErrorCode::NoError);
    std::filesystem::remove(folder / "QV97.TPS");
    EXPECT_NE(SaveUserPath(*file, "anne", "/srv"), runtime::ErrorCode::NoError);
}

} // namespace

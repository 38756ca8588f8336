#include "app/PasswordValidation.h"

#include "app/UserLock.h"
#include "runtime/IniFile.h"
#include "support/TempDir.h"
#include "ui/WindowTestDriver.h"

#include <gtest/gtest.h>

#include <optional>

using engine::fPasswordValidation;
using engine::userLock;

namespace {

class PasswordValidationTest : public ::testing::Test {
protected:
    PasswordValidationTest() { userLock() = engine::UserLock{true, "Secret", false}; }
    ~PasswordValidationTest() override {
        EXPECT_TRUE(driver.dialogs().unexpected().empty());
        userLock() = engine::UserLock{};
    }

    // Calls the prompt on a thread of its own, as a protected window would.
    void ask() {
        result.reset();
        driver.start([this] { result = fPasswordValidation(); });
    }
    bool promptOpen() const { return driver.window(engine::PasswordValidationProcedure) != nullptr; }
    void answer(std::string_view password, bool unlock) {
        ASSERT_TRUE(promptOpen());
        ASSERT_TRUE(driver.setEntry("PasswordEntry", password)) << driver.problem();
        if (unlock) {
            ASSERT_TRUE(driver.press("UnlockCheck"));
        }
        ASSERT_TRUE(driver.press("OkButton")) << driver.problem();
    }

    testsupport::TempDir folder;
    ui::WindowTestDriver driver{folder.path()};
    std::optional<int> result;
};

} // namespace

TEST_F(PasswordValidationTest, PasswordsMatchWithoutCaseOrTrailingBlanks) {
    const std::tuple<std::string_view, std::string_view, bool> cases[] = {
        {"secret", "Secret", true},   {"SECRET  ", "secret", true}, {"", "", true},
        {" secret", "secret", false}, {"secrets", "secret", false}, {"", "secret", false}};
    for (const auto& [entered, stored, matches] : cases)
        EXPECT_EQ(engine::PasswordMatches(entered, stored), matches) << entered << "/" << stored;
}

TEST_F(PasswordValidationTest, WithoutTheLockNoPromptOpens) {
    userLock().LockOn = false;
    ask();
    EXPECT_FALSE(promptOpen());
    EXPECT_EQ(result, 1);

    userLock() = engine::UserLock{true, "Secret", true};
    ask();
    EXPECT_FALSE(promptOpen());
    EXPECT_EQ(result, 1);
}

TEST_F(PasswordValidationTest, AWrongPasswordIsRefusedWithOneMessage) {
    ask();
    driver.answerMessage(ui::button::Ok, "The password you have entered is incorrect.");
    answer("guess", true);
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(promptOpen());
    ASSERT_EQ(driver.dialogs().shown().size(), 1u);
    EXPECT_EQ(driver.dialogs().shown()[0].title, "Access Denied");
    EXPECT_FALSE(userLock().UnlockedForRun);
}

TEST_F(PasswordValidationTest, TheRightPasswordGrantsThisTimeOnlyUnlessTheBoxIsTicked) {
    ask();
    answer("SECRET", false);
    EXPECT_EQ(result, 1);
    EXPECT_FALSE(userLock().UnlockedForRun);

    ask();
    EXPECT_TRUE(promptOpen()); // asked again
    answer("secret", true);
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(userLock().UnlockedForRun);

    ask();
    EXPECT_FALSE(promptOpen());
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(driver.dialogs().shown().empty());
}

TEST_F(PasswordValidationTest, CancelRefuses) {
    ask();
    ASSERT_TRUE(driver.press("CancelButton"));
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(promptOpen());
}

TEST_F(PasswordValidationTest, AnEmptyStoredPasswordAcceptsAnEmptyEntry) {
    userLock().LockPassword.clear();
    ask();
    ASSERT_TRUE(driver.press("OkButton"));
    EXPECT_EQ(result, 1);
}

TEST_F(PasswordValidationTest, ThePromptKeepsItsPlace) {
    ask();
    ASSERT_TRUE(driver.press("CancelButton"));
    EXPECT_FALSE(runtime::IniFile(folder / "POSITION.INI").keys("fPasswordValidation").empty());
}

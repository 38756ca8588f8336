/*
 * Tests the password prompt from the comparison and hashing functions up to the open window and
 * the value it returns, 1 for access and 0 for refusal. A test sets the global lock state, starts
 * the prompt with ask(), fills it in with answer() or presses a button, and then reads result. The
 * lock state is shared by the whole process, so the fixture sets it before each test and resets it
 * afterwards.
 */
#include "app/PasswordValidation.h"

#include "app/UserLock.h"
#include "common/ConfigurationStore.h"
#include "common/EventLog.h"
#include "common/PasswordHash.h"
#include "common/ProgramServices.h"
#include "runtime/Date.h"
#include "runtime/DriverFactory.h"
#include "runtime/FixedClock.h"
#include "runtime/FixedText.h"
#include "runtime/IniFile.h"
#include "support/TempDir.h"
#include "ui/WindowTestDriver.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

using engine::fPasswordValidation;
using engine::userLock;

namespace {

class PasswordValidationTest : public ::testing::Test {
protected:
    // Each test starts with the lock on, "Secret" kept as typed and no grant for the run.
    PasswordValidationTest() { userLock() = engine::UserLock{true, "Secret", false}; }
    ~PasswordValidationTest() override {
        // Any message box that a test did not announce fails it here, so tests without messages
        // need no check of their own.
        EXPECT_TRUE(driver.dialogs().unexpected().empty());
        userLock() = engine::UserLock{};
    }

    // Calls the prompt on a thread of its own, as a protected window would.
    void ask() {
        // Without the reset, the value of an earlier prompt could pass for the answer of this one.
        result.reset();
        driver.start([this] { result = fPasswordValidation(); });
    }
    bool promptOpen() const { return driver.window(engine::PasswordValidationProcedure) != nullptr; }
    // A failed assertion leaves only this helper, not the calling test, which goes on to its own
    // checks.
    void answer(std::string_view password, bool unlock) {
        ASSERT_TRUE(promptOpen());
        ASSERT_TRUE(driver.setEntry("PasswordEntry", password)) << driver.problem();
        if (unlock) {
            ASSERT_TRUE(driver.press("UnlockCheck"));
        }
        ASSERT_TRUE(driver.press("OkButton")) << driver.problem();
    }

    // Declared before the driver, which is built from its path, so the folder also outlives the
    // driver.
    testsupport::TempDir folder;
    ui::WindowTestDriver driver{folder.path()};
    // Empty until the prompt returns; an empty value equals neither 0 nor 1, so a prompt still
    // open fails the checks.
    std::optional<int> result;
};

} // namespace

// Kept as its hash or, from an older version, as typed: either way case and trailing blanks do not count.
TEST_F(PasswordValidationTest, PasswordsMatchWithoutCaseOrTrailingBlanks) {
    // Leading blanks and extra letters do count, and an empty entry matches only an empty
    // password. Each row is tried against the stored text and against its hash.
    const std::tuple<std::string_view, std::string_view, bool> cases[] = {
        {"secret", "Secret", true},   {"SECRET  ", "secret", true}, {"", "", true},
        {" secret", "secret", false}, {"secrets", "secret", false}, {"", "secret", false}};
    for (const auto& [entered, stored, matches] : cases) {
        EXPECT_EQ(engine::LockPasswordMatches(entered, stored), matches) << entered << "/" << stored;
        const std::string hash = engine::HashLockPassword(stored);
        EXPECT_TRUE(engine::IsPasswordHash(hash)) << hash;
        EXPECT_EQ(hash.size(), engine::UserLock::PasswordSize) << "fits the setting's field";
        EXPECT_EQ(engine::LockPasswordMatches(entered, hash), matches) << entered << "/" << stored;
    }
    // Two hashes of one password differ, so a kept hash can be checked only through
    // LockPasswordMatches, not by comparing strings.
    EXPECT_NE(engine::HashLockPassword("secret"), engine::HashLockPassword("secret")) << "salted";
}

// A folder from an older version keeps the password as typed: the right answer replaces it by its hash, in the
// store too, and the log hides the password in any case from then on.
TEST_F(PasswordValidationTest, TheRightAnswerReplacesAPasswordKeptAsTyped) {
    {
        // Creates the empty configuration file; the block ends the file object's life before the
        // store starts to work on the same folder.
        data::CONFIGURATION record{};
        auto file = runtime::makeDataFile(data::CONFIGURATION::Declaration, &record);
        file->setName((folder / std::string(data::CONFIGURATION::Declaration.physicalName)).string());
        ASSERT_EQ(file->create(), runtime::ErrorCode::NoError);
    }
    engine::ConfigurationStore store(folder.path(), driver.dialogs(), folder.path(), folder / "win.ini");
    // The global services keep a bare pointer to this local store, so they are reset at the end of
    // the test, before the store is gone.
    engine::programServices().configuration = &store;
    store.PutConfiguration("SysPwd", "Secret");
    ask();
    answer("sEcReT", false);
    EXPECT_EQ(result, 1);
    const std::string kept = userLock().LockPassword;
    EXPECT_TRUE(engine::IsPasswordHash(kept)) << kept;
    EXPECT_EQ(store.GetConfiguration("SysPwd"), kept);
    ask();
    answer("SECRET", false);
    EXPECT_EQ(result, 1) << "the hash opens the lock";
    // A hash is not hashed again: a second replacement would carry a new salt and differ from the
    // kept text.
    EXPECT_EQ(userLock().LockPassword, kept);
    runtime::FixedClock clock{runtime::makeDate(3, 5, 2025), runtime::makeTime(9, 0)};
    engine::EventLog log{folder.path(), clock, {[] { return true; }, [] { return "d3"; }}};
    // The line and the password to hide differ in case on purpose; the upper-cased search below
    // would find the word in any spelling.
    log.WriteLog("run tool --pw=secret", "SeCrEt");
    std::ifstream in(folder / "QV98Evnt.LOG");
    const std::string written((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(runtime::upper(written).find("SECRET"), std::string::npos) << written;
    engine::programServices() = engine::ProgramServices{};
}

TEST_F(PasswordValidationTest, WithoutTheLockNoPromptOpens) {
    userLock().LockOn = false;
    ask();
    EXPECT_FALSE(promptOpen());
    EXPECT_EQ(result, 1);

    // Here the lock is on but already opened for the run, which lets the caller through just as a
    // lock that is off does.
    userLock() = engine::UserLock{true, "Secret", true};
    ask();
    EXPECT_FALSE(promptOpen());
    EXPECT_EQ(result, 1);
}

TEST_F(PasswordValidationTest, AWrongPasswordIsRefusedWithOneMessage) {
    ask();
    // Announced first, because the message comes up while OK is being pressed inside answer().
    driver.answerMessage(ui::button::Ok, "The password you have entered is incorrect.");
    // The box is ticked along with the wrong password, to show that the tick alone does not open
    // the lock for the run.
    answer("guess", true);
    EXPECT_EQ(result, 0);
    // There is no second try in the same prompt: it closes after the message.
    EXPECT_FALSE(promptOpen());
    ASSERT_EQ(driver.dialogs().shown().size(), 1u);
    EXPECT_EQ(driver.dialogs().shown()[0].title, "Access Denied");
    EXPECT_FALSE(userLock().UnlockedForRun);
}

TEST_F(PasswordValidationTest, TheRightPasswordGrantsThisTimeOnlyUnlessTheBoxIsTicked) {
    ask();
    // The box stays unticked, so access is granted once and the lock state is left as it was.
    answer("SECRET", false);
    EXPECT_EQ(result, 1);
    EXPECT_FALSE(userLock().UnlockedForRun);

    ask();
    EXPECT_TRUE(promptOpen()); // asked again
    answer("secret", true);
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(userLock().UnlockedForRun);

    // The grant for the run now answers in place of the prompt.
    ask();
    EXPECT_FALSE(promptOpen());
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(driver.dialogs().shown().empty());
}

TEST_F(PasswordValidationTest, CancelRefuses) {
    ask();
    ASSERT_TRUE(driver.press("CancelButton"));
    // The caller gets the same 0 as for a wrong password, but no message appears.
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(promptOpen());
}

TEST_F(PasswordValidationTest, AnEmptyStoredPasswordAcceptsAnEmptyEntry) {
    // The lock itself stays on, so the prompt still opens and OK has to be pressed, with the entry
    // left untouched.
    userLock().LockPassword.clear();
    ask();
    ASSERT_TRUE(driver.press("OkButton"));
    EXPECT_EQ(result, 1);
}

TEST_F(PasswordValidationTest, ThePromptKeepsItsPlace) {
    ask();
    ASSERT_TRUE(driver.press("CancelButton"));
    // The place is written even when the prompt is cancelled, in a section named after the
    // function.
    EXPECT_FALSE(runtime::IniFile(folder / "POSITION.INI").keys("fPasswordValidation").empty());
}

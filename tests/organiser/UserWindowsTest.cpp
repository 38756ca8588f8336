// The users list and form and the per-user task details: a user renamed and deleted with the per-user rows
// following, a password typed differently twice refused, the lock guarding the list, and the per-user form of a
// new row (disabled) and of a stored one in the user's date picture.

#include "ContactFixture.h"

#include "common/EventLog.h"
#include "common/PasswordHash.h"
#include "common/ProgramServices.h"
#include "organiser/BrowseUsers.h"
#include "organiser/UpdateQVUSD.h"
#include "organiser/UpdateUsers.h"
#include "runtime/Date.h"
#include "runtime/ErrorClass.h"
#include "runtime/FixedClock.h"
#include "runtime/Picture.h"
#include "support/PackedField.h"
#include "support/TempDir.h"

#include <fstream>
#include <iterator>

using testsupport::byValue;

namespace {

// Drives the users list, the user form and the per-user details form, and compares what they show
// with the rows they leave behind. Rows are either inserted straight into the files before a
// window opens or typed through the forms, and the stored rows are read again after each save. A
// form can be reached from the list or called directly with a request, in which case a lambda
// prepares the record in the called procedure's own file set. The password check lives in
// program-wide services, so tests that replace it rely on the destructor to restore the default.
class UserWindowsTest : public contacttest::ContactFixture {
protected:
    UserWindowsTest() {
        files.Relate<data::USERS>().Open();
        files.Relate<data::QVUSD>().Open();
    }
    ~UserWindowsTest() override { engine::programServices() = engine::ProgramServices{}; }
    void addUser(std::string_view name) {
        // Clears the buffer first, so that nothing from the row handled before ends up in the new
        // user.
        files.File<data::USERS>().clear();
        runtime::setText(files.record<data::USERS>().User, name);
        // A failed ASSERT leaves only this helper, not the test that called it; the failure is
        // still recorded.
        ASSERT_EQ(files.Access<data::USERS>().Insert(), runtime::Level::Benign);
    }
    void addDetails(std::string_view user, std::int32_t task) {
        data::QVUSD& d = files.record<data::QVUSD>();
        d = {};
        runtime::setText(d.User, user);
        d.ID = task;
        // The date moves with the task number, so task 1 falls on Today + 1 and task 2 on Today +
        // 2.
        d.Date = Today + task;
        d.Time = Now;
        ASSERT_EQ(files.Access<data::QVUSD>().Insert(), runtime::Level::Benign);
    }
    // Each per-user row as "user/task".
    std::vector<std::string> details() {
        std::vector<std::string> out;
        for (const data::QVUSD& d : rows<data::QVUSD>())
            out.push_back(std::string(runtime::clip(runtime::text(d.User))) + "/" + std::to_string(byValue(d.ID)));
        // Sorted, so that comparisons do not depend on the order in which the file returns its
        // rows. The name is clipped above, which turns a padded "bob" with task 1 into "bob/1".
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(UserWindowsTest, ARenamedUserTakesItsDetailsAlongAndADeletedOneRemovesThem) {
    addUser("ann");
    addUser("bob");
    addDetails("bob", 1);
    addDetails("bob", 2);
    addDetails("ann", 1);
    driver.start(organiser::BrowseUsersProcedure);
    ASSERT_NE(driver.window(organiser::BrowseUsersProcedure), nullptr) << driver.problem();
    EXPECT_EQ(title(), "Users");
    EXPECT_FALSE(widget("SelectButton")->isVisibleTo(driver.window()->Window()));
    screenshotAtMinimum("BrowseUsers");

    // Rows count from 0 and "ann" comes first, so this is "bob"; the form's entry confirms it
    // below.
    driver.pickRow("List", 1);
    ASSERT_TRUE(driver.press("EditButton"));
    ASSERT_NE(driver.window(organiser::UpdateUsersProcedure), nullptr) << driver.problem();
    EXPECT_EQ(title(), "Edit User");
    EXPECT_EQ(driver.shows("UserEntry"), "bob");
    screenshotAtMinimum("UpdateUsers");
    ASSERT_TRUE(driver.setEntry("UserEntry", "robert"));
    ASSERT_TRUE(driver.press("AllUsersRadio"));
    ASSERT_TRUE(driver.press("OkButton")) << driver.problem();
    // Both of bob's rows now carry the new name, while ann's row for the same task number 1 is
    // untouched: the change follows the user, not the task.
    EXPECT_EQ(details(), (std::vector<std::string>{"ann/1", "robert/1", "robert/2"}));
    const auto users = rows<data::USERS>();
    ASSERT_EQ(users.size(), 2u);
    EXPECT_EQ(runtime::text(users[1].User), "robert");
    EXPECT_EQ(runtime::text(users[1].Security), "All Users");

    // A name another user has is refused by the file; the form stays open.
    ASSERT_TRUE(driver.press("NewButton"));
    EXPECT_EQ(title(), "New User");
    // The stored name is "ann", so the refusal also shows that names differing only in case count
    // as the same user.
    ASSERT_TRUE(driver.setEntry("UserEntry", "ANN"));
    ASSERT_TRUE(driver.press("OkButton"));
    ASSERT_EQ(display.shown.size(), 1u);
    EXPECT_NE(display.shown[0].find("Users [Users]"), std::string::npos) << display.shown[0];
    display.shown.clear();
    ASSERT_TRUE(driver.press("CancelButton"));

    // Declining the question keeps the user; agreeing takes its details along.
    driver.pickRow("List", 1);
    // The answer has to be in place before the press, as the question is asked while Delete is
    // being handled.
    display.answers = {runtime::Button::No};
    ASSERT_TRUE(driver.press("DeleteButton"));
    EXPECT_EQ(rows<data::USERS>().size(), 2u);
    display.answers = {runtime::Button::Yes};
    ASSERT_TRUE(driver.press("DeleteButton"));
    EXPECT_EQ(rows<data::USERS>().size(), 1u);
    // Of the three detail rows, robert/1 and robert/2 went with their user and ann/1 remains.
    EXPECT_EQ(details(), (std::vector<std::string>{"ann/1"}));
    display.shown.clear();
    driver.press("CloseButton");
}

TEST_F(UserWindowsTest, APasswordMustBeTypedTheSameTwiceAndTheListAsksTheLock) {
    // With the lock refusing, starting the procedure ends without a window.
    engine::programServices().passwordValidation = [] { return false; };
    driver.start(organiser::BrowseUsersProcedure);
    EXPECT_EQ(driver.window(organiser::BrowseUsersProcedure), nullptr);
    engine::programServices().passwordValidation = [] { return true; };

    Call result;
    // Calls the form directly, without the list. The result is filled in when the form ends, so
    // its response is looked at only after the OK that is accepted.
    call(organiser::UpdateUsersProcedure, ui::InsertRecord, result);
    ASSERT_NE(driver.window(organiser::UpdateUsersProcedure), nullptr) << driver.problem();
    driver.answerMessage(ui::button::Ok, "\"User\" must be entered.");
    ASSERT_TRUE(driver.press("OkButton"));
    ASSERT_TRUE(driver.setEntry("UserEntry", "carol"));
    ASSERT_TRUE(driver.press("UsePasswordCheck"));
    ASSERT_TRUE(driver.setEntry("PasswordEntry", "secret"));
    // Two letters are swapped, so the entries have equal length and letters and only a true
    // comparison tells them apart.
    ASSERT_TRUE(driver.setEntry("ConfirmEntry", "secrte"));
    driver.answerMessage(ui::button::Ok, "The password and its confirmation differ.");
    ASSERT_TRUE(driver.press("OkButton"));
    // The refusal comes before anything is written, and the form stays open, so correcting the
    // confirmation alone is enough for the next OK.
    EXPECT_TRUE(rows<data::USERS>().empty());
    ASSERT_TRUE(driver.setEntry("ConfirmEntry", "secret"));
    ASSERT_TRUE(driver.press("OkButton"));
    EXPECT_EQ(result.response, ui::RequestCompleted);
    const auto users = rows<data::USERS>();
    ASSERT_EQ(users.size(), 1u);
    // Kept as its hash, never as typed.
    const std::string kept(runtime::text(users[0].Password));
    // The stored text is tested with the hash function's own matcher, since it cannot be compared
    // with the typed word.
    EXPECT_TRUE(engine::PasswordHashMatches("secret", kept)) << kept;
    // Both fields hold the identical hash text, so the two entries agree when the row is edited
    // later.
    EXPECT_EQ(runtime::text(users[0].ConfirmPassword), kept);
    EXPECT_EQ(byValue(users[0].UsePassword), 1);

    // Edited without touching the password: the hash the entries show stays as it is.
    call(organiser::UpdateUsersProcedure, ui::ChangeRecord, result, [](data::QvFileSet& own) {
        own.Access<data::USERS>().Open();
        runtime::setText(own.record<data::USERS>().User, "carol");
        own.Access<data::USERS>().Fetch(data::USERS::KeyUser);
    });
    ASSERT_NE(driver.window(organiser::UpdateUsersProcedure), nullptr) << driver.problem();
    ASSERT_TRUE(driver.setEntry("SourcePathEntry", "/srv/carol"));
    ASSERT_TRUE(driver.press("OkButton"));
    EXPECT_EQ(result.response, ui::RequestCompleted);
    // Compared as exact text: hashing the shown hash once more on save would change it and lock
    // the user out with the right password.
    EXPECT_EQ(runtime::text(rows<data::USERS>()[0].Password), kept);
    EXPECT_EQ(runtime::text(rows<data::USERS>()[0].SourcePath), "/srv/carol");
}

// A password saved in the form shows masked in the event log from then on, as a task's command line may hold it.
TEST_F(UserWindowsTest, ASavedPasswordIsHiddenInTheEventLog) {
    engine::programServices().passwordValidation = [] { return true; };
    Call result;
    call(organiser::UpdateUsersProcedure, ui::InsertRecord, result);
    ASSERT_NE(driver.window(organiser::UpdateUsersProcedure), nullptr) << driver.problem();
    ASSERT_TRUE(driver.setEntry("UserEntry", "dave"));
    ASSERT_TRUE(driver.press("UsePasswordCheck"));
    ASSERT_TRUE(driver.setEntry("PasswordEntry", "dave-pw-42"));
    ASSERT_TRUE(driver.setEntry("ConfirmEntry", "dave-pw-42"));
    ASSERT_TRUE(driver.press("OkButton"));
    ASSERT_EQ(result.response, ui::RequestCompleted);
    testsupport::TempDir logFolder;
    // This local clock hides the fixture's and gives the log a fixed time.
    runtime::FixedClock clock{runtime::makeDate(3, 5, 2025), runtime::makeTime(9, 5, 30)};
    // The log is created after the save and is handed no password, and the row holds only a hash,
    // so the word to mask must come from what saving the form left in the program.
    engine::EventLog log(logFolder.path(), clock, {[] { return true; }, [] { return std::string("d3"); }});
    // The user name is also the start of the password. Only the full password may be masked:
    // "/user:dave" stays readable and the ten characters after it become five asterisks.
    log.WriteLog("net use x: //srv/share /user:dave dave-pw-42", "Run Program");
    // Closed before reading, so that the written line is in the file and not still in a buffer.
    log.closeLogFile();
    std::ifstream in(logFolder / "QV98Evnt.LOG");
    const std::string written((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(written.find("/user:dave *****"), std::string::npos) << written;
    EXPECT_EQ(written.find("dave-pw-42"), std::string::npos);
}

TEST_F(UserWindowsTest, PerUserDetailsStartDisabledAndShowTheUsersDatePicture) {
    runtime::setText(globals->GLO.DateFormat, "d17");
    // A new row, primed by its caller with the user and the task.
    Call result;
    call(organiser::UpdateQVUSDProcedure, ui::InsertRecord, result, [](data::QvFileSet& own) {
        data::QVUSD& d = own.record<data::QVUSD>();
        d = {};
        runtime::setText(d.User, "ann");
        d.ID = 7;
    });
    ASSERT_NE(driver.window(organiser::UpdateQVUSDProcedure), nullptr) << driver.problem();
    EXPECT_EQ(title(), "NewSchedule Details");
    // The lambda zeroed the row, so the tick is the form's own default for a new row.
    EXPECT_EQ(driver.value("DisabledCheck"), "1");
    EXPECT_EQ(driver.shows("UserLabel"), "ann");
    screenshotAtMinimum("UpdateQVUSD");
    // The date is asked for before the time: the first OK stops at the empty date, and the second,
    // with the date given, at the empty time.
    driver.answerMessage(ui::button::Ok, "\"Next Date to Perform Task\" must be entered.");
    ASSERT_TRUE(driver.press("OkButton"));
    // The text is made with the same picture the user has set, so typing it must lead back to
    // exactly Today in the stored row.
    const std::string date = runtime::Picture::parse("@d17").format(double(Today));
    ASSERT_TRUE(driver.setEntry("StartEntry", date));
    driver.answerMessage(ui::button::Ok, "\"Next Time to Perform Task\" must be entered.");
    ASSERT_TRUE(driver.press("OkButton"));
    ASSERT_TRUE(driver.setEntry("TimeEntry", "10:00AM"));
    ASSERT_TRUE(driver.press("OkButton")) << driver.problem();
    EXPECT_EQ(result.response, ui::RequestCompleted);
    auto stored = rows<data::QVUSD>();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(byValue(stored[0].ID), 7);
    EXPECT_EQ(byValue(stored[0].Date), Today);
    // Ten in the morning is stored as Now + 1 in the fixture's terms, so the time is compared
    // exactly.
    EXPECT_EQ(byValue(stored[0].Time), Now + 1);
    EXPECT_EQ(byValue(stored[0].Disabled), 1);

    // The stored row in the user's picture, changed.
    call(organiser::UpdateQVUSDProcedure, ui::ChangeRecord, result, [](data::QvFileSet& own) {
        // User and task number are both set before the fetch, as different users can have a row
        // for the same task.
        own.Access<data::QVUSD>().Open();
        runtime::setText(own.record<data::QVUSD>().User, "ann");
        own.record<data::QVUSD>().ID = 7;
        own.Access<data::QVUSD>().Fetch(data::QVUSD::KeyID);
    });
    EXPECT_EQ(title(), "Edit User Schedule Details");
    EXPECT_EQ(driver.shows("StartEntry"), date);
    ASSERT_TRUE(driver.press("DisabledCheck"));
    ASSERT_TRUE(driver.press("OkButton"));
    // The vector is a copy taken earlier, so the rows are read again to see the box's new value.
    stored = rows<data::QVUSD>();
    EXPECT_EQ(byValue(stored[0].Disabled), 0);
}

} // namespace

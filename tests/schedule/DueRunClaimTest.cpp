// A due run is claimed before it is performed: a claim made elsewhere runs nothing here, a claim that cannot be
// written runs nothing until it can, and a question closed by the program's end leaves the run due.

#include "TickFixture.h"
#include "support/PackedField.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using testsupport::byValue;

using namespace enginetest;
using runtime::text;

namespace {

// Another program's write transaction on the data file, held until it goes.
class OtherWriter {
public:
    // Opened without the create flag, so a wrong path fails instead of making a new file. BEGIN
    // IMMEDIATE takes the write lock at once, where a plain BEGIN would take it only at the first
    // write.
    explicit OtherWriter(const std::filesystem::path& file) {
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        locked_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~OtherWriter() { release(); }
    // May be called twice: a test lets go early, the destructor calls it again, and the null
    // handle makes that second call do nothing.
    void release() {
        if (db_) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close_v2(db_);
            db_ = nullptr;
        }
    }
    // To be asserted before the test goes on; without the lock the claim would succeed and the run
    // would be performed.
    bool locked() const { return locked_; }

private:
    sqlite3* db_ = nullptr;
    bool locked_ = false;
};

} // namespace

class DueRunClaimTest : public TickTest {
protected:
    // Makes the command known to the fake launcher, whose list of spawned programs then shows
    // whether a run was performed.
    DueRunClaimTest() { launcher.addProgram("backup.sh", "/srv/bin/backup.sh"); }

    static data::SCHEDULE dailyProgram(std::string_view description, std::int32_t date, std::int32_t time) {
        data::SCHEDULE t = make(description, "Run Program", every(1, "day(s)", date, time));
        runtime::setText(t.Command, "backup.sh");
        return t;
    }

    // A tick that waits for no other writer.
    engine::SchedulerTick impatientTick() {
        // Shares the fixture's files, store and fakes, so that its effects show up in the same
        // places. With the wait at 0 seconds a locked file fails the write immediately and the
        // test does not sit out the usual wait.
        engine::SchedulerServices services{clock, files,    store,   runner, log,    scripts,
                                           frame, messages, display, sound,  poster, popup};
        services.lockWaitSeconds = 0;
        return engine::SchedulerTick(services);
    }
};

TEST_F(DueRunClaimTest, ARunClaimedElsewhereWhileTheQuestionWasOpenIsNotPerformedHere) {
    data::SCHEDULE t = dailyProgram("Backup", Today, Now - 100);
    // Makes the tick ask before it runs the task. whileAsked is called while that question is
    // open, between the tick's reading of the task and its claim.
    t.UserSkip = 1;
    const std::int32_t id = add(t);
    frame.whileAsked = [&] {
        // The other machine's claim: the task advanced to its next day.
        runtime::DataFile& file = files.File<data::SCHEDULE>();
        // The tick works through this same file object. If its record buffer were not put back, it
        // would find the new date there after the question, and the test would not show that the
        // claim is checked against the file.
        const auto kept = file.saveBuffer();
        files.record<data::SCHEDULE>().ID = id;
        ASSERT_EQ(file.get(data::SCHEDULE::KeyID), runtime::ErrorCode::NoError);
        files.record<data::SCHEDULE>().Date = Today + 1;
        ASSERT_EQ(file.put(), runtime::ErrorCode::NoError);
        file.restoreBuffer(kept);
    };
    tick.Tick();
    EXPECT_EQ(frame.questions.size(), 1u);
    EXPECT_TRUE(launcher.spawned.empty());
    EXPECT_TRUE(history().empty());
    EXPECT_EQ(byValue(row(id)->Date), Today + 1);
    EXPECT_TRUE(frame.notices.empty());
    EXPECT_EQ(tick.nextCheck(), (runtime::Moment{})) << "the next tick reads afresh";
    // The hook is dropped so the file stays as the other claim left it. The task is now due
    // tomorrow, so this tick neither asks nor runs, and the question count stays at 1.
    frame.whileAsked = {};
    tick.Tick();
    EXPECT_TRUE(launcher.spawned.empty());
    EXPECT_EQ(frame.questions.size(), 1u);
}

TEST_F(DueRunClaimTest, AClaimThatCannotBeWrittenRunsNothingIsToldOnceAndIsTriedAgainQuietly) {
    data::SCHEDULE t = dailyProgram("Backup", Today, Now - 100);
    // The question and the alarm are both switched on so that a retry repeating either would show
    // in the counts below.
    t.UserSkip = 1;
    t.Alarm = 1;
    runtime::setText(t.AlarmFile, "BEEP");
    const std::int32_t id = add(t);
    engine::SchedulerTick quick = impatientTick();
    OtherWriter other(folder.path() / "QV97.TPS");
    ASSERT_TRUE(other.locked());

    // The first tick asks, sounds, fails to write and reports it. The other two try the claim
    // again with the answer they already have.
    for (int i = 0; i < 3; ++i)
        quick.Tick();
    EXPECT_TRUE(launcher.spawned.empty());
    EXPECT_TRUE(quick.writesFailing());
    ASSERT_EQ(frame.notices.size(), 1u);
    EXPECT_EQ(frame.notices[0].title, "File Write Error");
    EXPECT_NE(frame.notices[0].text.find((folder.path() / "QV97.TPS").string()), std::string::npos)
        << frame.notices[0].text;
    EXPECT_NE(frame.notices[0].text.find("locked"), std::string::npos) << frame.notices[0].text;
    EXPECT_EQ(
        std::count_if(log.lines.begin(), log.lines.end(), [](const LogLine& l) { return l.label == "Write Error"; }),
        1);
    EXPECT_EQ(frame.questions.size(), 1u) << "the retries ask nothing again";
    EXPECT_EQ(sound.played.size(), 1u) << "the retries sound nothing again";

    other.release();
    // Of these two ticks one writes the claim and starts the program; the task is then dated
    // tomorrow, so the other must not start it again.
    quick.Tick();
    quick.Tick();
    EXPECT_EQ(launcher.spawned.size(), 1u);
    EXPECT_FALSE(quick.writesFailing());
    EXPECT_EQ(history().size(), 1u);
    EXPECT_EQ(byValue(row(id)->Date), Today + 1);
    EXPECT_EQ(frame.notices.size(), 1u);
}

TEST_F(DueRunClaimTest, AConfirmQuestionClosedByTheProgramsEndLeavesTheRunDue) {
    data::SCHEDULE t = dailyProgram("Backup", Today, Now - 100);
    t.UserSkip = 1;
    const std::int32_t id = add(t);
    frame.answer = false;
    // The answer is the same false that a user's No gives; only this flag marks it as no answer.
    // Taken for a No, it would skip the run and move the date on, so date, time and last run are
    // checked to be untouched.
    frame.closingDown = true;
    tick.Tick();
    EXPECT_EQ(frame.questions.size(), 1u);
    EXPECT_TRUE(launcher.spawned.empty());
    EXPECT_TRUE(log.lines.empty()) << log.all();
    EXPECT_TRUE(history().empty());
    const data::SCHEDULE stored = *row(id);
    EXPECT_EQ(byValue(stored.Date), Today);
    EXPECT_EQ(byValue(stored.Time), Now - 100);
    EXPECT_EQ(byValue(stored.LastRunDate), 0);
}

TEST_F(DueRunClaimTest, ARuleThatLeavesTheCalendarEndsTheTaskWithALogLine) {
    // That many hours is roughly 245,000 years, so there is no next date to store. The run that is
    // due is still shown, and the task is then completed instead of being left with an impossible
    // date.
    const std::int32_t id = add(make("Far apart", "Display Message", every(2147483647, "hour(s)", Today, Now - 100)));
    tick.Tick();
    EXPECT_EQ(display.shown.size(), 1u);
    EXPECT_TRUE(row(id)->Completed);
    EXPECT_NE(log.all().find("Rule leaves the calendar|Far apart"), std::string::npos) << log.all();
}

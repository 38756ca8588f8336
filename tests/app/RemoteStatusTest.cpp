/*
 * Checks how the status text and the date zone are worked out from an INI file that a companion
 * program writes, with a fixed clock in place of the real one. Each test writes the companion's
 * entries, moves the clock by hand and calls ShowRemoteTime, which reads the file and updates what
 * Text and DateZone return. The clock and the file must be moved together, because the result
 * depends on how far RemoteTime lags behind the clock.
 */
#include "app/RemoteStatus.h"

#include "runtime/FixedClock.h"
#include "runtime/IniFile.h"
#include "runtime/Picture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using engine::RemoteStatus;

namespace {

constexpr std::int32_t Wednesday = 72768; // 22 March 2000
// Times count hundredths of a second from midnight, starting at 1: 12 * 360000 + 1.
constexpr std::int32_t Noon = 4320001;

class RemoteStatusTest : public ::testing::Test {
protected:
    void companion(std::int32_t remoteTime, std::string_view reported) {
        runtime::IniFile file(folder / "QVNT.INI");
        file.put("Main", "RemoteTime", std::to_string(remoteTime));
        file.put("Main", "RemoteDateAndTime", reported);
    }

    testsupport::TempDir folder;
    runtime::FixedClock clock{Wednesday, Noon};
    // Declared after folder and clock because it is built from both.
    RemoteStatus status{folder / "QVNT.INI", clock};
};

} // namespace

TEST_F(RemoteStatusTest, DayNamesFollowTheDayNumber) {
    // The remainder on division by 7 gives the day, with 0 for Sunday: 72768 leaves 3, 72772 and 7
    // leave 0, and 72771 leaves 6.
    const std::pair<std::int32_t, std::string_view> cases[] = {
        {Wednesday, "Wednesday"}, {Wednesday + 4, "Sunday"}, {Wednesday + 3, "Saturday"}, {7, "Sunday"}};
    for (const auto& [date, name] : cases)
        EXPECT_EQ(engine::DayName(date), name) << date;
    EXPECT_EQ(engine::StatusDateText(Wednesday), "Wednesday, MAR 22,2000");
}

TEST_F(RemoteStatusTest, WithoutTheCompanionTheZoneShowsTheDate) {
    status.ShowRemoteTime();
    EXPECT_EQ(status.Text(), "");
    EXPECT_EQ(status.DateZone(), "Wednesday, MAR 22,2000");
}

TEST_F(RemoteStatusTest, WhatTheCompanionReportsIsShownOnceAndTakenFromTheFile) {
    companion(Noon - 100, "Next: Backup 22 Mar 12:30");
    status.ShowRemoteTime();
    EXPECT_EQ(status.DateZone(), "Next: Backup 22 Mar 12:30");
    // A new IniFile reads the entry afresh: ShowRemoteTime has blanked it after taking the text.
    EXPECT_EQ(runtime::IniFile(folder / "QVNT.INI").get("Main", "RemoteDateAndTime"), "");

    clock.advance(RemoteStatus::LookInterval + 1);
    companion(clock.timeOfDay(), "");
    status.ShowRemoteTime();
    EXPECT_EQ(status.DateZone(), "Next: Backup 22 Mar 12:30"); // kept until something else comes
}

TEST_F(RemoteStatusTest, ACompanionThatLagsIsTakenAsGone) {
    companion(Noon, "Next: Backup");
    status.ShowRemoteTime();
    clock.advance(RemoteStatus::LookInterval + 1);
    status.ShowRemoteTime(); // RemoteTime is now more than a minute behind
    EXPECT_EQ(status.Text(), "");
    EXPECT_EQ(status.DateZone(), "Wednesday, MAR 22,2000");
}

TEST_F(RemoteStatusTest, TheFileIsLookedAtOnceAMinute) {
    status.ShowRemoteTime();
    companion(Noon, "Next: Backup");
    // Exactly the interval is still too early, so the report just written goes unread.
    clock.advance(RemoteStatus::LookInterval);
    status.ShowRemoteTime();
    EXPECT_EQ(status.Text(), "");
    clock.advance(1);
    // RemoteTime is renewed too; left at Noon it would count as lagging and the text would stay
    // blank.
    companion(clock.timeOfDay(), "Next: Backup");
    status.ShowRemoteTime();
    EXPECT_EQ(status.Text(), "Next: Backup");
}

TEST_F(RemoteStatusTest, TheCompanionsOwnClockTextGivesWayToTheDate) {
    // Built from the same day and time the fixed clock gives.
    const std::string now = "Remote:  " + runtime::Picture::parse("@d17").format(double(Wednesday)) + " " +
                            runtime::Picture::parse("@t7").format(double(Noon));
    companion(Noon, now);
    status.ShowRemoteTime();
    EXPECT_EQ(status.Text(), "");
    EXPECT_EQ(status.DateZone(), "Wednesday, MAR 22,2000");
}

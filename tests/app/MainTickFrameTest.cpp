/*
 * Drives engine::MainTickFrame against a started main frame and checks both what it remembers and
 * what the window, the tool bar picture and the test tray then show. The frame has to be running
 * before the tick object is built on it, and each test then plays the ticks by calling that object
 * directly. Where a change reaches a widget through posted events, driver.waitIdle() must run
 * before the widget is read. The later tests cover the states in which remembered and shown values
 * may differ: a playing picture run and a frame hidden in the tray.
 */
#include "app/MainTickFrame.h"

#include "FrameFixture.h"
#include "desktop/AnimationPicture.h"
#include "runtime/Picture.h"
#include "support/Deadline.h"
#include "ui/Events.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>

#include <fstream>

using namespace frametest;

namespace {

// The frame comes from the FrameFixture base, while tick is a member here, so tick is destroyed
// before the fixture that it refers to.
class MainTickFrameTest : public ::testing::Test, protected FrameFixture {
protected:
    void SetUp() override {
        startFrame();
        // A fatal failure in SetUp keeps the test body from running, so no body ever meets an
        // empty tick.
        ASSERT_NE(frame(), nullptr);
        tick = std::make_unique<engine::MainTickFrame>(*frame());
    }
    QLabel* label(std::string_view name) const { return qobject_cast<QLabel*>(driver.control(name)); }
    // Gives null when the control is missing or of another type, which is why the tests assert on
    // it before use.
    desktop::AnimationPicture* animation() const {
        return dynamic_cast<desktop::AnimationPicture*>(driver.control("Animation"));
    }

    std::unique_ptr<engine::MainTickFrame> tick;
};

} // namespace

TEST_F(MainTickFrameTest, TitleStatusAndTrayTip) {
    tick->setTitle("Velmora 2000 (Inactive)");
    EXPECT_EQ(tick->title(), "Velmora 2000 (Inactive)");
    EXPECT_EQ(frameWindow()->windowTitle().toStdString(), "Velmora 2000 (Inactive)");
    tick->setStatusText("Next: Backup");
    EXPECT_EQ(tick->statusText(), "Next: Backup");
    // The status text of a tick lands in zone 2 of the status bar.
    EXPECT_EQ(driver.shows("StatusZone2"), "Next: Backup");
    tick->setTrayTip("Velmora 2000 - Backup");
    EXPECT_EQ(tray.tip(), "Velmora 2000 - Backup");
    tick->showBusyIcon();
    EXPECT_EQ(tray.icon(), "traybus2_ico");
    tick->showIdleIcon();
    EXPECT_EQ(tray.icon(), "tray_ico");
}

TEST_F(MainTickFrameTest, AnimationAndScriptMarker) {
    ASSERT_NE(animation(), nullptr);
    tick->setAnimation("~wrkc.ico");
    EXPECT_EQ(animation()->shownName(), "~wrkc.ico");
    EXPECT_FALSE(item("StopScriptsButton")->isEnabled());
    // The flag enables the stop button together with the marker; clearing the marker has to
    // disable it again.
    tick->setScriptMarker("*", true);
    EXPECT_EQ(driver.shows("ScriptMarker"), "*");
    EXPECT_TRUE(item("StopScriptsButton")->isEnabled());
    tick->clearScriptMarker();
    EXPECT_EQ(driver.shows("ScriptMarker"), "");
    EXPECT_FALSE(item("StopScriptsButton")->isEnabled());
}

// The animation turns every second: each new picture leaves the tool bar's layout alone.
TEST_F(MainTickFrameTest, AnimationFramesLeaveTheToolBarLayoutAlone) {
    desktop::AnimationPicture* animation = this->animation();
    ASSERT_NE(animation, nullptr);
    QWidget* toolBar = animation->parentWidget();
    tick->setAnimation("~wrka.ico");
    // Layout work left over from the first picture must be finished here, or it would be counted
    // below and the place taken would not be final.
    driver.waitIdle();
    const QRect place = animation->geometry();

    struct LayoutRequests : QObject {
        int count = 0;
        // Returning false lets the event go on to the tool bar, so counting does not change its
        // behaviour.
        bool eventFilter(QObject*, QEvent* event) override {
            count += event->type() == QEvent::LayoutRequest;
            return false;
        }
    } requests;
    toolBar->installEventFilter(&requests);
    for (int second = 0; second < 14; ++second) {
        // Seconds 0 to 6 give "~wrka.ico" to "~wrkg.ico" and 7 to 13 give "~wrkas.ico" to
        // "~wrkgs.ico"; second 13 has 13 % 7 = 6, hence the final "~wrkgs.ico". The cast keeps the
        // sum a letter instead of an int.
        tick->setAnimation(std::string("~wrk") + char('a' + second % 7) + (second < 7 ? ".ico" : "s.ico"));
        // A layout request is posted, not sent, so it must be delivered while the filter is still
        // installed.
        driver.waitIdle();
    }
    toolBar->removeEventFilter(&requests);
    EXPECT_EQ(requests.count, 0);
    EXPECT_EQ(animation->geometry(), place);
    EXPECT_EQ(frame()->Animation(), "~wrkgs.ico");
    EXPECT_EQ(animation->shownName(), "~wrkgs.ico");
}

// Between ticks that wait, the animation plays the pictures ahead by itself, over and over, until a tick shows one or
// the frame is put away. A run of one picture does not move.
TEST_F(MainTickFrameTest, ARunOfPicturesPlaysUntilAPictureIsShownOrTheFrameIsPutAway) {
    desktop::AnimationPicture* animation = this->animation();
    ASSERT_NE(animation, nullptr);
    const std::vector<std::string> run{"~wrkb.ico", "~wrkc.ico", "~wrkd.ico"};
    tick->setAnimation("~wrka.ico");
    animation->playPictures(run, std::chrono::milliseconds(50));
    EXPECT_TRUE(animation->playing());
    EXPECT_EQ(animation->shownName(), "~wrka.ico") << "the first comes a period later";
    std::vector<std::string> seen;
    // Four pictures at 50 ms take about 200 ms; the ten seconds only keep a stuck animation from
    // hanging the test.
    const auto until = testsupport::deadlineIn(std::chrono::seconds(10));
    // The run has three pictures, so a fourth one proves that it starts over.
    while (seen.size() < 4 && std::chrono::steady_clock::now() < until) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        // Polling may see one picture several times: reads of b, b, c are recorded as b, c. The
        // starting picture is skipped because it is not part of the run.
        if (const std::string shown = animation->shownName();
            shown != "~wrka.ico" && (seen.empty() || shown != seen.back()))
            seen.push_back(shown);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"~wrkb.ico", "~wrkc.ico", "~wrkd.ico", "~wrkb.ico"}));

    tick->setAnimation("~wrke.ico");
    EXPECT_FALSE(animation->playing());
    EXPECT_EQ(frame()->Animation(), "~wrke.ico");
    // Two equal names count as one picture: it is shown at once, not a period later, and nothing
    // is left playing.
    animation->playPictures({"~wrkf.ico", "~wrkf.ico"}, std::chrono::milliseconds(50));
    EXPECT_FALSE(animation->playing());
    EXPECT_EQ(animation->shownName(), "~wrkf.ico");

    animation->playPictures(run, std::chrono::milliseconds(50));
    minimize();
    EXPECT_FALSE(animation->playing()) << "played while put away";
}

TEST_F(MainTickFrameTest, MinimisedRestoredAndTheLock) {
    EXPECT_FALSE(tick->minimised());
    minimize();
    EXPECT_TRUE(tick->minimised());
    tick->restore();
    EXPECT_FALSE(tick->minimised());

    // The grant is set directly in the shared lock state, without the password prompt, and
    // endUnlocked() must take it back.
    engine::userLock().UnlockedForRun = true;
    EXPECT_TRUE(tick->unlocked());
    tick->endUnlocked();
    EXPECT_FALSE(tick->unlocked());
}

TEST_F(MainTickFrameTest, MinimiseModeFollowsTheOptionButNeverIntoAMissingTray) {
    // With the option on, the window is iconified; with it off, it is hidden and lives on in the
    // tray.
    tick->allowMinimize(true);
    minimize();
    EXPECT_TRUE(frameWindow()->isMinimized());
    // The next minimise has to start from a window that is really back on the screen.
    frameWindow()->showNormal();
    driver.waitIdle();

    tick->allowMinimize(false);
    minimize();
    EXPECT_FALSE(frameWindow()->isVisible());
    tick->restore();
    driver.waitIdle();

    // The option is off as before, so only the lack of a tray changes the outcome: a hidden window
    // could not be reached again, and the frame is iconified instead.
    tray.hasTray = false;
    tick->allowMinimize(false);
    minimize();
    EXPECT_TRUE(frameWindow()->isMinimized());
}

TEST_F(MainTickFrameTest, QuestionsWarningsAndTheDataFolderWatch) {
    // The answer is set up before the question, because askYesNo() does not return until it has
    // one.
    driver.answerMessage(ui::button::Yes, "Run the missed task?");
    EXPECT_TRUE(tick->askYesNo("Run the missed task?", "Missed Task"));
    driver.answerMessage(ui::button::No);
    EXPECT_FALSE(tick->askYesNo("Run the missed task?", "Missed Task"));
    driver.answerMessage(ui::button::Ok, "Warning!");
    tick->warn("Warning!", "Warning");
    EXPECT_EQ(driver.dialogs().shown().back().title, "Warning");

    // Asking also clears the signal, so this call uses up the earlier writes and the next one must
    // find nothing.
    tick->signalled(); // the frame's own writes at start
    EXPECT_FALSE(tick->signalled());
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the folder is asked about.
    std::ofstream(folder / "changed.txt") << "x";
    EXPECT_TRUE(tick->signalled());
}

// Out of sight (in the tray) nothing of the frame is touched: the status texts, the clock and the busy picture wait,
// and the frame shows them as it comes back.
TEST_F(MainTickFrameTest, TheHiddenFrameIsLeftAloneAndBroughtUpToDateAsItComesBack) {
    desktop::AnimationPicture* animation = this->animation();
    ASSERT_NE(animation, nullptr);
    tick->setStatusText("Next: Backup");
    tick->setAnimation("~wrka.ico");
    // Kept as the frame wrote it, to prove later that the hidden clock text did not move.
    const std::string noon = driver.shows("StatusZone4");
    tick->allowMinimize(false);
    minimize();
    ASSERT_FALSE(frameWindow()->isVisible());

    tick->setStatusText("Next: Archive");
    tick->setAnimation("~wrkb.ico");
    clock.set(Wednesday, Noon + 2 * runtime::kHour);
    // The clock alone changes nothing on the frame; the posted timer event gives it the occasion
    // to redraw, which it must not take while hidden.
    frame()->Post(ui::event::Timer);
    driver.waitIdle();
    EXPECT_EQ(tick->statusText(), "Next: Archive");
    EXPECT_EQ(frame()->Animation(), "~wrkb.ico");
    EXPECT_EQ(driver.shows("StatusZone2"), "Next: Backup") << "the hidden frame's status bar was set";
    EXPECT_EQ(driver.shows("StatusZone4"), noon) << "the hidden frame's clock was set";
    EXPECT_EQ(animation->shownName(), "~wrka.ico") << "the hidden frame's picture was set";

    tick->restore();
    driver.waitIdle();
    EXPECT_EQ(driver.shows("StatusZone2"), "Next: Archive");
    // The expected text is formatted from the advanced time, two hours after the one shown before
    // hiding.
    EXPECT_EQ(driver.shows("StatusZone4"), runtime::Picture::parse("@t7").format(double(Noon + 2 * runtime::kHour)));
    EXPECT_EQ(animation->shownName(), "~wrkb.ico");
}

/*
 * Drives SysShutdownClass by a direct question, by termination signals raised in the test's own
 * process and by a quit event sent to the application. Two traces are compared: the counter that
 * the callback given to Init raises, and the event numbers posted to the current logical thread. A
 * signal reaches the callback through the event loop, so the tests idle the driver before they
 * count.
 */
#include "desktop/SysShutdownClass.h"

#include "desktop/TerminationSignals.h"
#include "support/TempDir.h"
#include "ui/LogicalThreads.h"
#include "ui/WindowTestDriver.h"

#include <QCoreApplication>
#include <QEvent>

#include <csignal>

#include <gtest/gtest.h>

using desktop::SysShutdownClass;

namespace {

// Takes the application's quit requests out of its hands for as long as it lives.
class QuitCatcher : public QObject {
public:
    QuitCatcher() { QCoreApplication::instance()->installEventFilter(this); }
    ~QuitCatcher() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    // True stops the delivery, so a quit that gets this far never reaches the application, and
    // sendEvent returns true as well.
    bool eventFilter(QObject* watched, QEvent* event) override {
        return watched == QCoreApplication::instance() && event->type() == QEvent::Quit;
    }
};

class SysShutdownClassTest : public ::testing::Test {
protected:
    // Runs while all members still exist, among them the counter the callback writes to.
    ~SysShutdownClassTest() override { shutdown.Kill(); }

    // Takes until the queue is empty, so what one call lists is gone for the next.
    std::vector<int> postedEvents() {
        std::vector<int> events;
        while (auto event = ui::LogicalThreads::instance().current().take(0))
            events.push_back(event->number);
        return events;
    }

    testsupport::TempDir folder;
    ui::WindowTestDriver driver{folder.path()};
    SysShutdownClass shutdown;
    int ends = 0;
};

} // namespace

TEST_F(SysShutdownClassTest, TheSessionsQuestionIsPostedAndAnswered) {
    shutdown.Init(1, 1, [this] { ++ends; });
    EXPECT_EQ(shutdown.Thread, ui::LogicalThreads::instance().current().number());
    EXPECT_EQ(shutdown.QueryEndSession(), 1);
    EXPECT_EQ(postedEvents(), std::vector<int>{1041});
    EXPECT_EQ(ends, 0);
}

TEST_F(SysShutdownClassTest, TerminationSignalsBecomeTheEndNotice) {
    shutdown.Init(1, 1, [this] { ++ends; });
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        // Idling after each raise delivers one signal before the next comes: three raises must
        // give three notices, not one merged notice.
        ASSERT_EQ(std::raise(signal), 0);
        driver.waitIdle();
    }
    EXPECT_EQ(ends, 3);
    EXPECT_EQ(postedEvents(), (std::vector<int>{1046, 1046, 1046}));
}

TEST_F(SysShutdownClassTest, ASignalBeforeAnyoneListensWaitsForTheOwner) {
    desktop::TerminationSignals& termination = desktop::TerminationSignals::instance();
    // The default action of SIGTERM ends the process, so a handler must already be in place here,
    // before Init.
    ASSERT_EQ(std::raise(SIGTERM), 0);
    driver.waitIdle();
    EXPECT_EQ(termination.waiting(), 1);

    shutdown.Init(1, 1, [this] { ++ends; });
    EXPECT_EQ(ends, 0); // not inside Init
    driver.waitIdle();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(termination.waiting(), 0);
    EXPECT_EQ(postedEvents(), std::vector<int>{1046});
}

TEST_F(SysShutdownClassTest, TheSessionsQuitRequestIsTheEndNoticeAndClosesNothingItself) {
    // Installed before the watch, so asked after it: the quit the watch lets through stops here.
    QuitCatcher catcher;
    shutdown.Init(1, 1, [this] { ++ends; });
    QEvent quit(QEvent::Quit);
    EXPECT_TRUE(QCoreApplication::sendEvent(QCoreApplication::instance(), &quit));
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(postedEvents(), std::vector<int>{1046});

    shutdown.Kill();
    QEvent again(QEvent::Quit);
    // Reset so that the last check counts only what the quit after Kill causes.
    ends = 0;
    // The application itself would take this one and end every event loop the later tests run.
    EXPECT_TRUE(QCoreApplication::sendEvent(QCoreApplication::instance(), &again));
    EXPECT_EQ(ends, 0);
}

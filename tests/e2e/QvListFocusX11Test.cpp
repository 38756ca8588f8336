// Closing a list with Escape gives the keyboard back to the window the user had been in beneath it, on a real X
// server with a window manager and on one without: the schedule list and the contact list both open from the frame,
// the user works in the schedule list, then in the contacts, and Escape there leaves the keyboard in the schedule
// list, not in the frame and not nowhere.

#include "QvProgram.h"
#include "QvX11Test.h"

#include "support/X11WindowManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>

namespace {

constexpr std::string_view ScheduleTitle = "Scheduled Tasks";
constexpr std::string_view ContactsTitle = "Contacts";

template <class Desktop> class QvListFocusTest : public e2etest::QvX11TestOn<Desktop> {
protected:
    void escapeGivesTheKeyboardBack() {
        e2etest::QvDataFolder folder;
        auto qv = this->startQv(folder);
        auto& watch = *this->watch;
        const platform::WindowId frame = this->frame;
        ASSERT_NE(frame, 0u) << "no frame";
        ASSERT_TRUE(this->keys(frame, {"alt+l", "s"}));
        const platform::WindowId schedule = this->opened(ScheduleTitle);
        ASSERT_NE(schedule, 0u) << "the schedule list did not open with the keyboard: " << this->keyboardReport();
        ASSERT_TRUE(this->keys(frame, {"alt+l", "c"}));
        const platform::WindowId contacts = this->opened(ContactsTitle);
        ASSERT_NE(contacts, 0u) << "the contacts did not open with the keyboard: " << this->keyboardReport();

        // In the schedule list, then in the contacts over it.
        ASSERT_TRUE(this->keys(schedule, {}));
        ASSERT_TRUE(this->keys(contacts, {"Escape"}));
        ASSERT_TRUE(watch.until([&] { return this->shown(ContactsTitle) == 0; }, std::chrono::seconds(10)))
            << "Escape did not close the contacts";
        // The keyboard settles in the schedule list and stays there.
        platform::WindowId now = 0;
        EXPECT_TRUE(
            watch.until([&] { return (now = this->windows->foreground()) == schedule; }, std::chrono::seconds(5)))
            << "the keyboard went to "
            << (now == frame ? "the frame"
                : now == 0   ? "no window"
                             : "another window");
        EXPECT_FALSE(watch.until([&] { return this->windows->foreground() != schedule; }, std::chrono::seconds(1)))
            << "the keyboard left the schedule list again";

        qv->signal(SIGTERM);
        EXPECT_EQ(qv->waitForExit(std::chrono::seconds(30)), 0);
    }
};

using QvListFocusX11Test = QvListFocusTest<testsupport::X11WindowManagerTest>;
using QvListFocusBareX11Test = QvListFocusTest<testsupport::X11DesktopTest>;

TEST_F(QvListFocusX11Test, EscapeGivesTheKeyboardBackToTheWindowBeneath) {
    escapeGivesTheKeyboardBack();
}

TEST_F(QvListFocusBareX11Test, EscapeGivesTheKeyboardBackToTheWindowBeneathWithNoWindowManager) {
    escapeGivesTheKeyboardBack();
}

} // namespace

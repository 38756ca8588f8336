#include "platform/AbsentDesktop.h"

#include <gtest/gtest.h>

namespace {

// Without a desktop, window and input steps find and press nothing, and the user is told why once, not per step.
TEST(AbsentDesktopTest, FindsAndPressesNothingAndSaysSoOnce) {
    int told = 0;
    platform::AbsentDesktopNotice notice([&] { ++told; });
    platform::AbsentWindowSystem windows(notice);
    platform::AbsentInput input(notice);

    EXPECT_EQ(told, 0) << "nothing was asked of the desktop yet";
    EXPECT_TRUE(windows.topWindows().empty());
    EXPECT_FALSE(windows.activate(7));
    EXPECT_FALSE(windows.close(7));
    EXPECT_EQ(windows.foreground(), 0u);
    input.keyDown(65);
    input.typeCharacter(U'a');
    EXPECT_EQ(input.charToKeyCode(U'a'), -1);
    EXPECT_EQ(told, 1);
}

} // namespace

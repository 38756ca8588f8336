#include "treelist/WindowPlacement.h"

#include <gtest/gtest.h>

using treelist::ControlFactors;
using treelist::FollowSize;
using treelist::FrameArea;
using treelist::PlaceInFrame;
using treelist::Placement;
using treelist::WindowDesign;

namespace {

struct Case {
    const char* horizontal;
    const char* vertical;
    Placement expected;
};

TEST(WindowPlacement, ModesInAWideFrame) {
    // W 400, H 300, a 4 and 6; window 100 x 80 at (50, 40), margins 10 and 8.
    const FrameArea frame{400, 300, 4, 6};
    const WindowDesign window{50, 40, 100, 80, 10, 8, 20, 20};
    // d = (400-10-100)/2 = 145; g = 200-100-10-4 = 86; e = (300-8-80)/2 = 106; v = 150-80-8-6-5 = 51.
    const Case cases[] = {
        {"Full", "Full", {50 - 145, 40 - 106, 100 + 290, 80 + 212}},
        {"Left", "Top", {50 - 145, 40 - 106, 100, 80}},
        {"Right", "Bottom", {50 + 145, 40 + 106, 100, 80}},
        {"Left-Half", "Top-Half", {50 - ((400 - 100) / 2 - 10), 40 - ((300 - 80) / 2 - 8), 100 + 86, 80 + 51}},
        {"Right-Half", "Bottom-Half", {50 + (100 / 2 - 10 + 4), 40 + (80 / 2 - 8 + 6 + 5), 100 + 86, 80 + 51}},
        {"", "Sideways", {50, 40, 100, 80}},
        {"full", "Full", {50, 40 - 106, 100, 80 + 212}}, // the names are matched exactly
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.horizontal) + " / " + c.vertical);
        EXPECT_EQ(PlaceInFrame(frame, window, c.horizontal, c.vertical), c.expected);
    }
}

TEST(WindowPlacement, HalfModesFallBackToTheEdgeWhenNoRoomIsLeft) {
    // g = 150-100-10-50 = -10 and v = 120-80-8-30-5 = -3: as Left/Right and Top/Bottom.
    const FrameArea frame{300, 240, 50, 30};
    const WindowDesign window{60, 30, 100, 80, 10, 8};
    const int d = (300 - 10 - 100) / 2, e = (240 - 8 - 80) / 2;
    EXPECT_EQ(PlaceInFrame(frame, window, "Left-Half", "Top-Half"), (Placement{60 - d, 30 - e, 100, 80}));
    EXPECT_EQ(PlaceInFrame(frame, window, "Right-Half", "Bottom-Half"), (Placement{60 + d, 30 + e, 100, 80}));
}

TEST(WindowPlacement, AFrameSmallerThanTheWindowStopsAtItsMinimumSize) {
    const FrameArea frame{120, 90, 0, 0};
    const WindowDesign window{0, 0, 365, 178, 4, 4, 365, 178};
    const Placement placed = PlaceInFrame(frame, window, "Full", "Full");
    EXPECT_EQ(placed.width, 365);
    EXPECT_EQ(placed.height, 178);
    // Without a minimum, a size never falls to nothing or below (margins wider than the frame).
    const WindowDesign bare{0, 0, 300, 200, 20, 20, 0, 0};
    const Placement tiny = PlaceInFrame(FrameArea{10, 10, 0, 0}, bare, "Full", "Full");
    EXPECT_EQ(tiny.width, 1);
    EXPECT_EQ(tiny.height, 1);
}

TEST(WindowPlacement, ControlsFollowBySize) {
    const Placement button{200, 150, 40, 14};
    // A button that keeps to the bottom-right corner, and a list that stretches with the window.
    EXPECT_EQ(FollowSize(button, ControlFactors{1, 1, 0, 0}, 30, -20), (Placement{230, 130, 40, 14}));
    EXPECT_EQ(FollowSize(Placement{4, 4, 100, 60}, ControlFactors{0, 0, 1, 1}, 30, 20), (Placement{4, 4, 130, 80}));
    // A half factor splits the change, truncated; a size never goes below nothing.
    EXPECT_EQ(FollowSize(Placement{10, 10, 50, 5}, ControlFactors{0.5, 0, 0.5, 1}, 7, -30), (Placement{13, 10, 53, 0}));
}

} // namespace

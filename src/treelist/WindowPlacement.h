#pragma once
// Where a child window goes inside the frame's client area, and where its registered controls go when its size
// changes: plain arithmetic in dialog units (divisions truncated), so the window classes only measure and move.

#include <string_view>

namespace treelist {

struct Placement {
    int x = 0, y = 0, width = 0, height = 0;
    friend constexpr bool operator==(const Placement&, const Placement&) = default;
};

// The frame's client area (less its offsets) and its adjustment values (one for the horizontal modes, one for the
// vertical ones).
struct FrameArea {
    int width = 0, height = 0;
    int adjustX = 0, adjustY = 0;
};

// The window as designed and as it stands: its designed size, its present position, its margins and the smallest
// size it may take.
struct WindowDesign {
    int x = 0, y = 0;
    int width = 0, height = 0;
    int marginX = 0, marginY = 0;
    int minWidth = 1, minHeight = 1;
};

// The horizontal modes "Full", "Left", "Right", "Left-Half", "Right-Half" and the vertical modes "Full", "Top",
// "Bottom", "Top-Half", "Bottom-Half". A mode text that is none of these leaves its direction as it is. A frame
// smaller than the window would shrink it below its minimum size (or below nothing): the size stops there.
Placement PlaceInFrame(const FrameArea& frame, const WindowDesign& window, std::string_view horizontal,
                       std::string_view vertical);

// A registered control after its window's size changed by (dW, dH) from the designed size: each of x, y, width and
// height moves by the change times its factor where the factor is not 0. A size never goes below 0.
struct ControlFactors {
    double x = 0, y = 0, width = 0, height = 0;
};
Placement FollowSize(const Placement& registered, const ControlFactors& factors, int dW, int dH);

} // namespace treelist

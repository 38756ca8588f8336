#include "treelist/WindowPlacement.h"

#include <algorithm>

namespace treelist {

namespace {
constexpr std::string_view Full = "Full";
constexpr std::string_view Left = "Left";
constexpr std::string_view Right = "Right";
constexpr std::string_view LeftHalf = "Left-Half";
constexpr std::string_view RightHalf = "Right-Half";
constexpr std::string_view Top = "Top";
constexpr std::string_view Bottom = "Bottom";
constexpr std::string_view TopHalf = "Top-Half";
constexpr std::string_view BottomHalf = "Bottom-Half";
// The vertical half modes leave five more units for the frame's own rows.
constexpr int VerticalHalfExtra = 5;

// One direction: the frame's extent F, the designed extent s, the margin, the adjustment, the half-mode extra, and
// the position and extent that change. The mode names for this direction: full, near edge, far edge, near half,
// far half.
void place(int F, int s, int margin, int adjust, int extra, int present, int& position, int& extent,
           std::string_view mode, std::string_view nearEdge, std::string_view farEdge, std::string_view nearHalf,
           std::string_view farHalf) {
    const int d = (F - margin - s) / 2;
    const int g = F / 2 - s - margin - adjust - extra;
    if (mode == Full) {
        extent += 2 * d;
        position -= d;
    } else if (mode == nearEdge || (mode == nearHalf && g <= 0)) {
        position -= d;
    } else if (mode == farEdge || (mode == farHalf && g <= 0)) {
        position += d;
    } else if (mode == nearHalf) {
        extent += g;
        position = present - ((F - s) / 2 - margin);
    } else if (mode == farHalf) {
        extent += g;
        position = present + (s / 2 - margin + adjust + extra);
    }
}

int moved(int value, double factor, int change) {
    return factor != 0 ? value + int(change * factor) : value;
}
} // namespace

Placement PlaceInFrame(const FrameArea& frame, const WindowDesign& window, std::string_view horizontal,
                       std::string_view vertical) {
    Placement result{window.x, window.y, window.width, window.height};
    place(frame.width, window.width, window.marginX, frame.adjustX, 0, window.x, result.x, result.width, horizontal,
          Left, Right, LeftHalf, RightHalf);
    place(frame.height, window.height, window.marginY, frame.adjustY, VerticalHalfExtra, window.y, result.y,
          result.height, vertical, Top, Bottom, TopHalf, BottomHalf);
    result.width = std::max({result.width, window.minWidth, 1});
    result.height = std::max({result.height, window.minHeight, 1});
    return result;
}

Placement FollowSize(const Placement& registered, const ControlFactors& factors, int dW, int dH) {
    return Placement{moved(registered.x, factors.x, dW), moved(registered.y, factors.y, dH),
                     std::max(0, moved(registered.width, factors.width, dW)),
                     std::max(0, moved(registered.height, factors.height, dH))};
}

} // namespace treelist

#pragma once
// The texts shown inside another program's window: the names and texts of its buttons, labels and fields. On X11
// they are no windows of their own; the program tells them on the desktop's accessibility bus (AtspiControlTexts),
// or a test sets them (FakeControlTexts).

#include "platform/WindowSystem.h"

#include <string>
#include <vector>

namespace platform {

// The window whose texts are wanted: found on the bus by its program's process and its title.
struct ControlOwner {
    WindowId window = 0;
    int processId = 0; // 0: not known
    std::string title;
};

struct ControlTextsAnswer {
    std::vector<std::string> texts; // in the window's order, each once
    // False: the bus did not answer in time, so nothing is known of the window.
    bool answered = true;
    // With no texts: true when the program has run long enough to have shown them, so it shows none.
    bool settled = true;
};

class ControlTexts {
public:
    virtual ~ControlTexts() = default;
    virtual ControlTextsAnswer textsOf(const ControlOwner& owner) = 0;
};

} // namespace platform

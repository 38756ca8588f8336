#pragma once
// The texts of other programs' controls read from the desktop's accessibility bus (AT-SPI 2), which GTK and Qt
// programs answer: the names of buttons and labels and the texts of fields inside the window found there by its
// program's process id and its title. Nothing runs until a text is first wanted. Then the bus is looked for (named
// in the environment or on the X display, or the session's, which is then told that a reader wants texts) and, when
// the session has none, started for the rest of the run, with its registry, its address left on the X display and
// given to the programs started from then on (ProgramEnvironment). All bus work runs on a thread of its own: a caller
// waits at most its patience and is told when the bus did not answer in time, so a program that hangs on the bus holds
// up no window of ours.

#include "platform/ControlTexts.h"

#include <chrono>
#include <memory>
#include <string>

namespace platform {

class X11Session;

class AtspiControlTexts final : public ControlTexts {
public:
    // The windows of the session's X display are read.
    explicit AtspiControlTexts(const std::shared_ptr<X11Session>& session);
    ~AtspiControlTexts() override;
    AtspiControlTexts(const AtspiControlTexts&) = delete;
    AtspiControlTexts& operator=(const AtspiControlTexts&) = delete;

    ControlTextsAnswer textsOf(const ControlOwner& owner) override;

private:
    class Reader;
    std::unique_ptr<Reader> reader_;
};

} // namespace platform

#pragma once
// What the script interpreter asks of the main frame: showing a step's message the way task messages are shown, a
// message box with the step's own buttons, the frame's own window, and the tray icon's busy pictures.

#include "scripting/ScriptWindows.h"

#include <string>
#include <string_view>

namespace engine {

// A message a "Display Message" step shows without waiting, handed over as a task message (no sound file).
struct ScriptMessage {
    std::string Description; // the title
    std::string Message;     // the text
};

class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    // Shows the message as the message display shows a task's message.
    virtual void DisplayTaskMessage(const ScriptMessage& message) = 0;
    // A modal message box with the exclamation icon and the buttons of the list (texts separated by "|"); answers
    // the number of the button pressed, counted from 1.
    virtual int AskWithButtons(std::string_view text, std::string_view caption, std::string_view buttons) = 0;
    // The main frame's own window; 0 when it has none on the desktop.
    virtual ScriptWindowId FrameWindow() = 0;
    // Shows one of the tray icon's pictures.
    virtual void ChangeIcon(std::string_view icon) = 0;
};

} // namespace engine

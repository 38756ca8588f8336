#pragma once
// What the task runner asks of the program around it: queueing a task's script steps, a message box, closing the
// program down for a chaining command, and the busy cursor.

#include <cstdint>
#include <string_view>

namespace engine {

class TaskRunnerHost {
public:
    virtual ~TaskRunnerHost() = default;
    virtual void QueueTaskSteps(std::int32_t taskId) = 0;
    virtual void showMessage(std::string_view text, std::string_view caption) = 0;
    // Posts the close-down event and then the close-window event to the main frame.
    virtual void postCloseDown() = 0;
    virtual void setBusyCursor(bool busy) { static_cast<void>(busy); }
};

} // namespace engine

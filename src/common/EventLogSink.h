#pragma once
// Where the engine writes event-log lines (WriteLog: a text and a label). The event log writes nothing while
// logging is off, so callers write where the log would show the line and leave that choice to it.

#include <string_view>

namespace engine {

class EventLogSink {
public:
    virtual ~EventLogSink() = default;
    virtual void WriteLog(std::string_view text, std::string_view label) = 0;
    // Whether a line written now reaches the log (logging is on).
    virtual bool writing() const { return true; }
    // Closes the log file when it is open (a file action may copy or move it); the next line opens it again.
    virtual void closeLogFile() {}
};

} // namespace engine

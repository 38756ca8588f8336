#pragma once
// The smaller services the scheduler tick calls out to: the daily chores, the data-folder change notification, the
// task's sound, the message display and the posting of events to other threads.

#include "data/QvRecords.h"
#include "runtime/Moment.h"

#include <cstdint>
#include <string_view>

namespace engine {

class TickChores {
public:
    virtual ~TickChores() = default;
    virtual void CaptureClipboard() = 0;
    // Scans the advance warnings; may lower the next check moment.
    virtual void CheckAdvancedWarnings(runtime::Moment& nextCheck) = 0;
    // The history chore; true when it worked.
    virtual bool RemoveHistory() = 0;
    // While the day's history pass is under way it is offered every tick, so a large expiry ends in minutes.
    virtual bool HistoryPassActive() const { return false; }
};

class ChangeNotification {
public:
    virtual ~ChangeNotification() = default;
    // Whether something changed in the data folder (waiting up to 10 ms); takes the change and re-arms.
    virtual bool signalled() = 0;
};

class AlarmSound {
public:
    virtual ~AlarmSound() = default;
    virtual void beep() = 0;
    // Starts playing the file without waiting for it.
    virtual void play(std::string_view file) = 0;
};

class TaskMessageDisplay {
public:
    virtual ~TaskMessageDisplay() = default;
    // Shows the message of the task (DisplayTaskMessage / ShowTaskMessage).
    virtual void DisplayTaskMessage(const data::SCHEDULE& task, std::string_view message) = 0;
};

class EventPoster {
public:
    virtual ~EventPoster() = default;
    virtual void post(std::int32_t thread, int event) = 0;
};

} // namespace engine

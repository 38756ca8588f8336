#pragma once
// How a task's message is shown: handed to the outside message viewer through a MSGLINK row when it is on and
// starts, else as a message box (too many message windows open, or a service companion runs the tasks), else in a
// reminder window, modal on the caller's thread or one of its own. The reminder windows themselves live on the
// window layer behind ReminderWindows.

#include "common/EventLogSink.h"
#include "common/MessageSink.h"
#include "common/TextTranslator.h"
#include "data/QvFileSet.h"
#include "schedule/MessageViewerLink.h"
#include "schedule/TickServices.h"
#include "scripting/TaskRunner.h"

#include <string>

namespace engine {

inline constexpr std::string_view kMessageLabel = "Message";
inline constexpr int kMessageThreadLimit = 60;

// The message in transit to a reminder window.
struct ReminderMessage {
    std::string title;     // 40 characters at most
    std::string text;      // 1024 characters at most
    std::string alarmFile; // empty: no sound
};

class ReminderWindows {
public:
    virtual ~ReminderWindows() = default;
    // The modal reminder window, on the caller's thread; returns when it closes.
    virtual void showModal(const ReminderMessage& message) = 0;
    // A message window of its own, which tries the viewer again, then a message box or a reminder window.
    virtual void startMessageThread(const ReminderMessage& message) = 0;
};

class MessageDisplay final : public TaskMessageDisplay, public MessageViewerLink {
public:
    MessageDisplay(data::QvFileSet& files, TaskRunner& runner, EventLogSink& log, TextTranslator& translator,
                   MessageSink& boxes, ReminderWindows& windows);

    void DisplayTaskMessage(const data::SCHEDULE& task, std::string_view message) override;

    // Adds a MSGLINK row for the viewer and starts it; false when the row could not be added or the viewer not
    // started.
    bool LaunchMessageViewer(std::string_view title, std::string_view message, std::string_view alarmFile) override;

private:
    data::QvFileSet& files_;
    TaskRunner& runner_;
    EventLogSink& log_;
    TextTranslator& translator_;
    MessageSink& boxes_;
    ReminderWindows& windows_;
};

} // namespace engine

#pragma once
// The reminder windows on the window layer: the modal one on the caller's thread, and message threads, each a
// logical thread with its own data files that tries the viewer again, then shows a message box or a reminder
// window. ThreadCount counts the message threads open.

#include "common/EventLogSink.h"
#include "platform/SoundPlayer.h"
#include "schedule/MessageDisplay.h"
#include "schedule/MessageMailer.h"

#include <functional>

namespace engine {

class QtReminderWindows final : public ReminderWindows {
public:
    // Tries the outside viewer with the message; true when it started.
    using Viewer = std::function<bool(const ReminderMessage&)>;

    QtReminderWindows(EventLogSink& log, platform::SoundPlayer& sound, MessageMailer* mailer = nullptr);

    // The viewer is the message display's own launch, which needs these windows first.
    void setViewer(Viewer viewer) { viewer_ = std::move(viewer); }

    void showModal(const ReminderMessage& message) override;
    void startMessageThread(const ReminderMessage& message) override;

    // The body of a message thread (ShowMessage).
    void ShowMessage(const ReminderMessage& message);

private:
    EventLogSink& log_;
    platform::SoundPlayer& sound_;
    MessageMailer* mailer_;
    Viewer viewer_;
};

} // namespace engine

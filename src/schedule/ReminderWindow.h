#pragma once
// The reminder window "Message": the title, the text, and Snooze, To Do, Email and Close. Opened modal and
// topmost on the caller's thread (ShowModalMessage) or as the window of a message thread (ShowMessageNormal). While
// it is open the alarm sound plays again every RepeatAlarmInterval seconds until MaxAlarmTime minutes have passed.
// It comes up on top without taking the keyboard: a Return or Escape typed for another window a moment after it
// appeared, or as the keyboard came to it, never closes it, so it stays until the user closes it on purpose, and the
// log says when and how: by which button, pressed by a key or a click, or by the title bar's close box.

#include "common/EventLogSink.h"
#include "data/QvFileSet.h"
#include "data/ThreadFiles.h"
#include "platform/SoundPlayer.h"
#include "runtime/Moment.h"
#include "schedule/MessageDisplay.h"
#include "schedule/MessageMailer.h"
#include "ui/WindowManager.h"
#include "ui_ReminderWindow.h"

#include <string>

namespace engine {

inline constexpr std::string_view kModalMessageProcedure = "ShowModalMessage";
inline constexpr std::string_view kNormalMessageProcedure = "ShowMessageNormal";
inline constexpr std::string_view kSnoozeCategory = "Snooze";
inline constexpr std::string_view kToDoCategory = "General";
inline constexpr int kToDoPriority = 5;
// The log line of a reminder's closing: its title, and what closed it.
inline constexpr std::string_view kMessageClosedLabel = "Message Closed";
inline constexpr std::string_view kClosedByClose = "Close";
inline constexpr std::string_view kClosedBySnooze = "Snooze";
inline constexpr std::string_view kClosedByCloseBox = "close box";
inline constexpr std::string_view kClosedByProgramEnd = "program end";
// After a button's name: how the user pressed it.
inline constexpr std::string_view kPressedByKey = " by key";
inline constexpr std::string_view kPressedByClick = " by click";

// Copies the message into the MSGLINK buffer, where Snooze, To Do and Email take it from.
void FillMessageLink(data::QvFileSet& files, const ReminderMessage& message);
// A new one-time "Display Message" task in category "Snooze", due SnoozeInterval minutes from now (ten when 0).
void SnoozeMessage(data::QvFileSet& files);
// A TODO row from the message; tells the user it was saved.
void AddMessageToToDo(data::QvFileSet& files);

class ReminderWindow final : public ui::WindowManager {
public:
    // mailer may be null: the Email button is then disabled.
    // Works with the data files of the thread it opens on.
    ReminderWindow(std::string_view procedure, const ReminderMessage& message, EventLogSink& log,
                   platform::SoundPlayer& sound, MessageMailer* mailer);

    // One timer step: plays the alarm again when its next repeat has come, until the end of the repeats.
    void RepeatAlarm();

protected:
    ui::Level Init() override;
    ui::Level Kill() override;
    ui::Level TakeWindowEvent() override;
    ui::Level TakeAccepted() override;

private:
    bool modal() const { return ProcedureName() == kModalMessageProcedure; }

    Ui::ReminderWindow form_;
    ReminderMessage message_;
    data::QvFileSet& files_;
    EventLogSink& log_;
    platform::SoundPlayer& sound_;
    MessageMailer* mailer_;
    std::string alarm_;
    runtime::Moment nextRepeat_;
    runtime::Moment endOfRepeats_;
    bool relateOpen_ = false;
    std::string_view closedBy_;  // what closed it, once known
    std::string_view pressedBy_; // how its closing button was pressed
    // Notes how the button that closes the window was pressed.
    void notePress(std::string_view button);
};

} // namespace engine

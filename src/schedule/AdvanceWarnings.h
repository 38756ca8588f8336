#pragma once
// Advance warnings: after each due scan the tick reads the tasks whose warning has not been given, earliest first.
// A warning still ahead lowers the tick's next-check moment to it, so the tick wakes for it; a warning that has come
// is marked given and written back at once, logged, and shown (through the outside message viewer when that is
// chosen and starts, else in a message box that holds the tick until it is closed).
//
// Each warning is given once: the row is marked given before anything is shown, and a row that cannot be marked is
// not shown (the next scan tries again). A history row or a finished task (completed) is marked given without a
// warning: it is a record of a run, not a run to come. The scan stops at the first warning still ahead, as every
// row after it in the key lies later.

#include "common/EventLogSink.h"
#include "common/MessageSink.h"
#include "common/TextTranslator.h"
#include "data/QvGlobals.h"
#include "runtime/Clock.h"
#include "runtime/Moment.h"
#include "schedule/MessageViewerLink.h"
#include "schedule/WarningStore.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::string_view kAdvancedWarningLabel = "Advanced Warning";
inline constexpr std::string_view kAdvancedWarningTitle = "Advanced Warning: ";
inline constexpr std::string_view kWarningSkippedPrefix = "Skipped:  ";
inline constexpr std::string_view kWarningCommandPrefix = "Command:  "; // a "Run Program" task
inline constexpr std::string_view kWarningBothCommandPrefix = "Command: ";
inline constexpr std::string_view kWarningBreak = "\r\n\r\n";
inline constexpr std::string_view kWarningDatePicture = "@d3";
inline constexpr std::string_view kWarningTimePicture = "@t3";
inline constexpr std::size_t kWarningScanLimit = 10000;
inline constexpr std::size_t kWarningTextSize = 4096;
inline constexpr std::size_t kViewerTitleSize = sizeof(data::MSGLINK::Title);

class AdvanceWarnings {
public:
    AdvanceWarnings(WarningStore& store, EventLogSink& log, TextTranslator& translator, MessageSink& messageBox,
                    MessageViewerLink& viewer, const runtime::Clock& clock, const data::QvGlobals& globals);

    // nextCheck: the tick's cached moment of its next due scan ((0, 0): the next tick scans).
    void CheckAdvancedWarnings(runtime::Moment& nextCheck);
    // Shows one warning text (cut to 4096 bytes) for the task.
    void ShowAdvancedWarning(std::string_view text, const data::SCHEDULE& task);

    // The text of a task's warning: its run moment, then its message and command as its type has them.
    static std::string WarningText(const data::SCHEDULE& task, std::string_view message);

private:
    WarningStore& store_;
    EventLogSink& log_;
    TextTranslator& translator_;
    MessageSink& messageBox_;
    MessageViewerLink& viewer_;
    const runtime::Clock& clock_;
    const data::QvGlobals& globals_;
};

} // namespace engine

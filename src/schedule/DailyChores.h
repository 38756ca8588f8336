#pragma once
// The scheduler tick's chores in one object: the clipboard capture, the advance-warning scan and the daily history
// expiry with the holiday roll-forward, all over the data files through a file set of their own.
//
// A large history expiry is spread over ticks (HistoryExpiry): while HistoryPassActive, the tick offers
// RemoveHistory on every tick, not only every thirtieth, so the day's pass ends in a few seconds.

#include "common/ConfigurationStore.h"
#include "common/EventLogSink.h"
#include "common/MessageSink.h"
#include "common/TextTranslator.h"
#include "data/QvFileSet.h"
#include "platform/Clipboard.h"
#include "platform/WindowSystem.h"
#include "runtime/Clock.h"
#include "schedule/AdvanceWarnings.h"
#include "schedule/ChoreFiles.h"
#include "schedule/ClipboardSaver.h"
#include "schedule/HistoryExpiry.h"
#include "schedule/HolidayRollForward.h"
#include "schedule/MessageViewerLink.h"
#include "schedule/TickServices.h"

namespace engine {

struct ChoreServices {
    data::QvFileSet& files; // initialised, and the chores' own; its global data holds the settings
    ConfigurationStore& configuration;
    const runtime::Clock& clock;
    EventLogSink& log;
    TextTranslator& translator;
    MessageSink& messages;     // warnings and expiry failures, in a message box
    MessageViewerLink& viewer; // the outside message viewer
    platform::Clipboard& clipboard;
    platform::WindowSystem& windows;
};

class DailyChores final : public TickChores {
public:
    explicit DailyChores(const ChoreServices& services);

    void CaptureClipboard() override;
    void CheckAdvancedWarnings(runtime::Moment& nextCheck) override;
    bool RemoveHistory() override;
    bool HistoryPassActive() const override { return history_.HistoryPassActive(); }

    ClipboardSaver& clipboardSaver() { return clipboard_; }
    HolidayRollForward& holidays() { return holidays_; }

private:
    ChoreFiles store_;
    HolidayRollForward holidays_;
    HistoryExpiry history_;
    AdvanceWarnings warnings_;
    ClipboardSaver clipboard_;
};

} // namespace engine

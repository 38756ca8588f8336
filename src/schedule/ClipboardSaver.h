#pragma once
// The clipboard saver: on each scheduler tick while monitoring is on, a clipboard text not seen on the tick before
// becomes a new CLIPBOARD row (category from the title of the window in front), after the oldest entries not marked
// to keep were trimmed to the entry limit.
//
// The text seen last is the saver's own memory, not the CLIPBOARD record buffer: the clipboard windows read and edit
// entries from their own threads, and an entry they show must not look like a new clipboard text to the tick.

#include "data/QvGlobals.h"
#include "platform/Clipboard.h"
#include "platform/WindowSystem.h"
#include "runtime/Clock.h"
#include "schedule/ClipboardStore.h"

#include <string>
#include <string_view>

namespace engine {

inline constexpr std::size_t kClipContentsSize = data::CLIPBOARD::ClipContentsMemo.size;
inline constexpr std::string_view kDefaultClipCategory = "General";

class ClipboardSaver {
public:
    ClipboardSaver(ClipboardStore& store, platform::Clipboard& clipboard, platform::WindowSystem& windows,
                   const runtime::Clock& clock, const data::QvGlobals& globals);

    // The tick captures while MonitorClipboard is on and no outside clipboard manager is used.
    bool MonitoringClipboard() const;
    void CaptureClipboard();
    // Deletes the oldest entries not marked to keep, and none whose text is on the clipboard now, until the file
    // holds no more than MaxClipboardEntries rows (0 or less: no limit).
    void TrimClipboardSaver();

    const std::string& lastText() const { return last_; }

private:
    std::string clipboardText();
    void trim(std::string_view current);

    ClipboardStore& store_;
    platform::Clipboard& clipboard_;
    platform::WindowSystem& windows_;
    const runtime::Clock& clock_;
    const data::QvGlobals& globals_;
    std::string last_;
};

} // namespace engine

/*
 * Compares the clipboard with last_ on each capture, trims the file, then stores a new text as a
 * row. Both public actions read the text through clipboardText, so it is cut to the memo's size
 * before any comparison with stored contents.
 */
#include "schedule/ClipboardSaver.h"

#include "runtime/FixedText.h"
#include "schedule/ClipHashKey.h"

namespace engine {

ClipboardSaver::ClipboardSaver(ClipboardStore& store, platform::Clipboard& clipboard, platform::WindowSystem& windows,
                               const runtime::Clock& clock, const data::QvGlobals& globals)
    : store_(store), clipboard_(clipboard), windows_(windows), clock_(clock), globals_(globals) {}

bool ClipboardSaver::MonitoringClipboard() const {
    return globals_.MonitorClipboard && !globals_.GLO.UseExternalClipboardManager;
}

std::string ClipboardSaver::clipboardText() {
    std::string text = clipboard_.text();
    text.resize(runtime::fitUtf8(text, kClipContentsSize).size());
    return text;
}

void ClipboardSaver::CaptureClipboard() {
    const std::string text = clipboardText();
    if (runtime::compareClipped(text, last_) == 0)
        return;
    // A blank clipboard leaves last_ alone, so the same text coming back after it is not captured
    // again.
    if (runtime::clip(text).empty())
        return;
    // Trimming comes before the insert: with a limit of 100, the file can hold 101 rows until the
    // next trim.
    trim(text);

    data::CLIPBOARD row;
    data::clearRecord(row);
    runtime::setText(row.ClipHashKey, ClipHashKey(text));
    const runtime::Moment now = clock_.now();
    row.ClipDate = now.date;
    row.ClipTime = now.time;
    runtime::setText(row.Category, kDefaultClipCategory);
    if (const platform::WindowId front = windows_.foreground(); front != 0)
        if (const std::string title = windows_.windowTitle(front); !title.empty())
            runtime::setText(row.Category, title);
    store_.tryInsertClip(row, text);
    // Set even when the insert was refused, so a refused text is not tried again on every tick.
    last_ = text;
}

void ClipboardSaver::TrimClipboardSaver() {
    trim(clipboardText());
}

void ClipboardSaver::trim(std::string_view current) {
    const std::int64_t limit = globals_.MaxClipboardEntries;
    if (limit <= 0)
        return;
    std::int64_t rows = store_.clipRecords();
    if (rows <= limit)
        return;
    store_.startOldestClips();
    data::CLIPBOARD row;
    std::string contents;
    // At most limit rows are read per call: 250 rows with a limit of 100 leave at least 150 for
    // later trims.
    for (std::int64_t read = 0; read < limit && rows > limit && store_.nextClip(row, contents); ++read) {
        if (row.ClipKeep)
            break;
        if (runtime::compareClipped(contents, current) != 0 && store_.eraseClip())
            --rows;
    }
}

} // namespace engine

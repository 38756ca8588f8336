/*
 * Carries out the hot-key row that the frame's file set holds at the moment. TakeHotKey branches
 * on the row's action; a text row branches again on its text type, and a task row is passed to the
 * runner. An action or text type that matches nothing ends in a warning. The methods read the
 * shared record in place instead of taking the row as a parameter, so it has to be fetched
 * beforehand.
 */
#include "app/HotKeyActions.h"

#include "platform/VirtualKeys.h"
#include "runtime/FixedText.h"

#include <array>

namespace engine {

namespace {

constexpr std::string_view kCaptionStart = "Hot-Key ";
constexpr std::string_view kCaptionEnd = " Error";
// "Type" and "Copy" are told by their first letters, "Paste" by the whole word.
constexpr std::size_t kTextTypeLetters = 4;

// Shift, Ctrl, Alt and Pause, and the Windows keys, which a hot key may hold as well.
constexpr std::array kHeldKeys{platform::vk::Shift, platform::vk::Control, platform::vk::Alt,
                               platform::vk::Pause, platform::vk::LeftWin, platform::vk::RightWin};

// A line break typed as one Enter: CR LF becomes CR.
std::string oneEnterPerLine(std::string_view text) {
    // "a", CR, LF, "b" comes out as "a", CR, "b"; a CR or LF standing alone is kept.
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
    }
    return out;
}

} // namespace

HotKeyActions::HotKeyActions(HotKeyServices services) : services_(std::move(services)) {}

void HotKeyActions::TakeHotKey() {
    const data::SYSHOTKEYS& row = services_.files.record<data::SYSHOTKEYS>();
    if (!row.Active)
        return;
    const std::string_view action = runtime::text(row.Action);
    if (action == data::SYSHOTKEYS::ActionText)
        HotKeyTextAutomation();
    else if (action == data::SYSHOTKEYS::ActionTask)
        HotKeyRunTask();
    else
        report(std::string(kUnknownAction) + std::string(action));
}

void HotKeyActions::HotKeyTextAutomation() {
    const data::SYSHOTKEYS& row = services_.files.record<data::SYSHOTKEYS>();
    const std::string type = runtime::upper(runtime::text(row.TextType));
    // Both sides are upper-cased, so case does not matter, and letters after the fourth are
    // ignored: "typed" counts as "Type". A shorter text is compared whole.
    const std::string_view letters = std::string_view(type).substr(0, kTextTypeLetters);
    if (letters == runtime::upper(data::SYSHOTKEYS::TextTypeType)) {
        // The text is read before releaseKeys, whose pause lets other windows run.
        const std::string keystrokes = oneEnterPerLine(text());
        releaseKeys();
        services_.interpreter.SendKeys(keystrokes);
    } else if (letters == runtime::upper(data::SYSHOTKEYS::TextTypeCopy)) {
        services_.clipboard.setText(runtime::clip(text()));
    } else if (type == runtime::upper(data::SYSHOTKEYS::TextTypePaste)) {
        // The clipboard has to be filled before the keystroke goes out, because the receiving
        // window pastes what it finds there.
        services_.clipboard.setText(runtime::clip(text()));
        releaseKeys();
        services_.interpreter.SendKeys(kPasteKeystroke);
    } else {
        report(std::string(kUnknownTextAutomation) + std::string(runtime::text(row.TextType)));
    }
}

void HotKeyActions::HotKeyRunTask() {
    services_.pause(kKeyReleaseWait);
    const data::LONG taskId = services_.files.record<data::SYSHOTKEYS>().ID;
    data::QvFileManager<data::SCHEDULE>& tasks = services_.files.Access<data::SCHEDULE>();
    // The key field is set first because the fetch by KeyID looks the task up by it. The fetch is
    // tried only when UseFile has succeeded.
    services_.files.record<data::SCHEDULE>().ID = taskId;
    if (tasks.UseFile() != runtime::Level::Benign || tasks.TryFetch(data::SCHEDULE::KeyID) != runtime::Level::Benign) {
        report(kTaskNotRetrieved);
        return;
    }
    // As a scheduled start of a task with a script only: nothing is started, the steps are queued.
    services_.runner.RunProgram(taskId, nullptr, 0, true, true, true, kPriorityNormal, kNoCommand, "", "");
}

std::string HotKeyActions::text() {
    runtime::DataFile& file = services_.files.File<data::SYSHOTKEYS>();
    const int memo = file.declaration().memoIndex(data::SYSHOTKEYS::TextMemo.name);
    // A negative index means the file declares no such memo, which counts as an empty text.
    return memo < 0 ? std::string() : file.memo(std::size_t(memo));
}

void HotKeyActions::releaseKeys() {
    // Key-up goes out for each listed key without asking whether it is down.
    for (const int key : kHeldKeys)
        services_.input.keyUp(key);
    services_.pause(kKeyReleaseWait);
}

void HotKeyActions::report(std::string_view message) {
    // The caption names the key from the record: "WinW" gives "Hot-Key WinW Error".
    const std::string_view hotKey = runtime::text(services_.files.record<data::SYSHOTKEYS>().HotKey);
    services_.frame.bringToTop();
    services_.frame.warn(message, std::string(kCaptionStart) + std::string(hotKey) + std::string(kCaptionEnd));
}

} // namespace engine

/*
 * Turns text and key names into key presses by way of the keystroke engine. Init picks the
 * delimiters and fills TrnQ, the name table that translation in both directions reads, so it comes
 * before any call that uses key names. PressEx splits a string into literal runs and named keys
 * and plays them at once, while KeyToQ and StringToQ store entries in KeyQ for PressQ to play
 * later.
 */
#include "desktop/PressKeyClass.h"

#include "desktop/DesktopKeyNames.h"
#include "platform/Utf8.h"
#include "platform/VirtualKeys.h"
#include "runtime/FixedText.h"

#include <chrono>
#include <thread>

namespace desktop {

namespace {

constexpr std::size_t KeystrokeCopySize = 2048;
constexpr std::size_t KeyNameSize = 32;

bool isBlank(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

} // namespace

PressKeyClass::PressKeyClass(platform::InputSystem& input)
    : engine_(input),
      pause_([](int hundredths) { std::this_thread::sleep_for(std::chrono::milliseconds(hundredths * 10)); }) {}

void PressKeyClass::Init(std::string_view delimiters) {
    // "{}" gives "{" and "}", "%" alone serves as both, and an empty string leaves blanks, which
    // PressEx takes as no key names at all.
    OpenDelimiter = delimiters.empty() ? ' ' : delimiters[0];
    CloseDelimiter = delimiters.size() > 1 ? delimiters[1] : OpenDelimiter;
    KeyQ.clear();
    TrnQ.clear();
    AddTrn(PressKeyNames());
}

void PressKeyClass::Kill() {
    KeyQ.clear();
    TrnQ.clear();
}

void PressKeyClass::AddTrn(std::span<const platform::KeyName> names) {
    TrnQ.insert(TrnQ.end(), names.begin(), names.end());
}

void PressKeyClass::setPause(platform::KeystrokeEngine::Pause pause) {
    pause_ = std::move(pause);
}

// Built anew on each call, so names added through AddTrn count from the next translation on.
platform::KeyTextSyntax PressKeyClass::syntax() const {
    namespace code = platform::keystroke;
    return {TrnQ, code::Shift, code::Ctrl, code::Alt, code::Win, true};
}

int PressKeyClass::TrnKeyName(std::string_view name) const {
    return platform::ParseKeyText(name, syntax());
}

std::string PressKeyClass::TrnVirtKey(int code) const {
    return platform::KeyCodeText(code, syntax());
}

void PressKeyClass::wait() {
    if (Delay > 0)
        pause_(Delay);
}

void PressKeyClass::KTPress(std::string_view text) {
    engine_.TypeText(text, [this] { wait(); });
}

void PressKeyClass::PressEx(std::string_view text) {
    std::string_view rest = runtime::fitUtf8(text, KeystrokeCopySize);
    if (OpenDelimiter == ' ' || rest.find(OpenDelimiter) == std::string_view::npos) {
        KTPress(rest);
        return;
    }
    // Every pass removes at least one byte, so the loop ends. With "{}" as delimiters, "{Ctrl}{{a"
    // presses Ctrl (6 bytes removed), types "{" for the doubled one (2 removed), then leaves the
    // loop with "a" for the last KTPress.
    while (!isBlank(rest)) {
        const auto open = rest.find(OpenDelimiter);
        if (open == std::string_view::npos)
            break;
        if (open > 0) {
            KTPress(rest.substr(0, open));
            rest.remove_prefix(open);
        } else if (rest.size() > 1 && rest[1] == OpenDelimiter) {
            KTPress(rest.substr(0, 1)); // a doubled delimiter is the character itself
            rest.remove_prefix(2);
        } else {
            // Code 0 means no closing delimiter or a name not in the table; the opening delimiter
            // is then typed as text and the scan goes on right after it, so nothing of the string
            // is lost.
            const auto close = rest.find(CloseDelimiter, 1);
            const int code = close == std::string_view::npos
                                 ? 0
                                 : TrnKeyName(runtime::fitUtf8(rest.substr(1, close - 1), KeyNameSize));
            if (code != 0) {
                KTPressKey(code);
                rest.remove_prefix(close + 1);
            } else {
                KTPress(rest.substr(0, 1));
                rest.remove_prefix(1);
            }
        }
        wait();
    }
    KTPress(runtime::clip(rest));
}

void PressKeyClass::KeyToQ(std::string_view name) {
    KeyQ.push_back({TrnKeyName(name), std::string(runtime::fitUtf8(name, KeyNameSize))});
}

// Replaces the queue, whereas KeyToQ appends to it.
void PressKeyClass::StringToQ(std::string_view text) {
    KeyQ.clear();
    for (const char32_t ch : platform::DecodeUtf8(text))
        KeyQ.push_back({engine_.CharToKeyCode(ch), platform::EncodeUtf8(ch)});
}

void PressKeyClass::PressQ() {
    platform::InputSystem& input = engine_.input();
    std::string characters;
    // Characters without a key of their own (negative code) are gathered first, so the input
    // system can prepare them in one go before the first is typed.
    for (const PressKeyEntry& entry : KeyQ)
        if (entry.code < 0)
            characters += entry.text;
    input.prepareCharacters(platform::DecodeUtf8(characters));
    // Caps Lock would change the case of letters sent as keys, so it is switched off here and
    // pressed again at the end to restore the user's state.
    const bool capsLock = input.capsLockOn();
    if (capsLock)
        engine_.PressKeyCode(platform::vk::CapsLock);
    for (const PressKeyEntry& entry : KeyQ) {
        if (entry.code >= 0) {
            engine_.PressKeyCode(entry.code);
        } else if (const auto characters = platform::DecodeUtf8(entry.text); !characters.empty()) {
            input.typeCharacter(characters.front());
        }
    }
    if (capsLock)
        engine_.PressKeyCode(platform::vk::CapsLock);
}

} // namespace desktop

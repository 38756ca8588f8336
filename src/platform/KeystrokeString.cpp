/*
 * Splits a keystroke string into a flat list of actions without touching any input device.
 * ParseKeystrokeString walks through the string from the front, cutting off a burst of text or a
 * bracketed command per pass, and ParseKeyCommand decides what a command means. Mouse commands are
 * tried first, then key names, and whatever is left is taken as a variable.
 */
#include "platform/KeystrokeString.h"

#include "platform/KeyNames.h"
#include "runtime/FixedText.h"

#include <algorithm>
#include <cctype>

namespace platform {

namespace {

bool isBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

// The number that the five characters after a marker begin with ("100 Y" is 100).
int numberAfter(std::string_view text, std::string_view marker) {
    // The marker must occur in the text, which the caller has checked. Five characters allow at
    // most 99999, so the sum cannot overflow; "X+=-20 Y+=5" gives "-20 Y" and so -20.
    std::string_view digits = text.substr(text.find(marker) + marker.size(), 5);
    while (!digits.empty() && digits.front() == ' ')
        digits.remove_prefix(1);
    bool negative = false;
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    int value = 0;
    for (const char c : digits) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            break;
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

// The bytes of the first count characters of text (a burst never cuts a character).
std::size_t charactersLength(std::string_view text, std::size_t count) {
    std::size_t bytes = 0;
    for (; bytes < text.size(); ++bytes) {
        // UTF-8 continuation bytes have the form 10xxxxxx and do not count as characters. For "é!"
        // and a count of 1, the loop passes both bytes of "é" and stops at "!", giving 2.
        const bool continuation = (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80;
        if (!continuation && count-- == 0)
            break;
    }
    return bytes;
}

} // namespace

KeystrokeAction ParseKeyCommand(std::string_view command) {
    // The blank after the word matters: "MouseLeft" has none and goes on to the key names.
    if (runtime::upper(command.substr(0, 6)) == "MOUSE ") {
        const std::string upper = runtime::upper(command);
        const auto has = [&](std::string_view marker) { return upper.find(marker) != std::string::npos; };
        // "X+=" does not contain "X=", so a relative move cannot be mistaken for an absolute one.
        if (has("X=") && has("Y="))
            return {KeystrokeAction::Kind::MoveCursorTo, {}, 0, numberAfter(upper, "X="), numberAfter(upper, "Y=")};
        if (has("X+=") && has("Y+="))
            return {KeystrokeAction::Kind::MoveCursorBy, {}, 0, numberAfter(upper, "X+="), numberAfter(upper, "Y+=")};
        return {KeystrokeAction::Kind::MouseToWindow, std::string(command.substr(6))};
    }
    // Key names win over variables: "HOME" is always the key, whatever the translator knows under
    // that name.
    if (const int code = ParseKeyToken(command); code != 0)
        return {KeystrokeAction::Kind::PressKey, {}, code};
    return {KeystrokeAction::Kind::TypeVariable, std::string(command)};
}

std::vector<KeystrokeAction> ParseKeystrokeString(std::string_view keystrokes, int burstSize, int globalDelay) {
    if (burstSize < 1)
        burstSize = DefaultBurstSize;
    std::string_view rest = runtime::fitUtf8(keystrokes, KeystrokeBufferSize);
    std::vector<KeystrokeAction> actions;
    const auto type = [&](std::string_view text) {
        if (!isBlank(text))
            actions.push_back({KeystrokeAction::Kind::TypeText, std::string(text)});
    };
    // Each pass that goes on shortens rest by at least one byte, since the burst size is at least
    // 1 here, so the loop ends.
    while (!isBlank(rest)) {
        if (globalDelay > 0)
            actions.push_back({KeystrokeAction::Kind::Pause, {}, globalDelay});
        const auto open = rest.find('[');
        if (open == std::string_view::npos) {
            type(runtime::clip(rest));
            break;
        }
        if (open == 0) {
            rest.remove_prefix(1);
            const auto close = rest.find(']');
            if (close == std::string_view::npos)
                continue;
            actions.push_back(ParseKeyCommand(rest.substr(0, close)));
            rest.remove_prefix(close + 1);
            continue;
        }
        // With a burst size of 3, "Dear [NAME]" gives "Dea" and then "r "; a burst stops before
        // the bracket.
        const std::size_t count = charactersLength(rest.substr(0, open), static_cast<std::size_t>(burstSize));
        type(rest.substr(0, count));
        rest.remove_prefix(count);
    }
    return actions;
}

} // namespace platform

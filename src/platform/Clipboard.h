#pragma once
// The desktop's clipboard as the clipboard saver reads it and the hot keys fill it: its text, as UTF-8 (empty when it
// holds no text). QtClipboard in the program, FakeClipboard in tests.

#include <string>
#include <string_view>

namespace platform {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual std::string text() = 0;
    // The clipboard holds this text from now on, offered to every program.
    virtual void setText(std::string_view text) = 0;
};

} // namespace platform

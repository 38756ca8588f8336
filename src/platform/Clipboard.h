#pragma once
// The desktop's clipboard as the clipboard saver reads it: its text, as UTF-8 (empty when it holds no text).
// QtClipboard in the program, FakeClipboard in tests.

#include <string>

namespace platform {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual std::string text() = 0;
};

} // namespace platform

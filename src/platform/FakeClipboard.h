#pragma once
// A clipboard whose text the test sets (as another program would); counts how often it was read and keeps what the
// program put on it.

#include "platform/Clipboard.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class FakeClipboard final : public Clipboard {
public:
    void set(std::string_view text) { text_ = text; }
    std::string text() override {
        ++reads_;
        return text_;
    }
    void setText(std::string_view text) override {
        text_ = text;
        written_.emplace_back(text);
    }
    int reads() const { return reads_; }
    // The texts the program put on the clipboard, in order.
    const std::vector<std::string>& written() const { return written_; }

private:
    std::string text_;
    int reads_ = 0;
    std::vector<std::string> written_;
};

} // namespace platform

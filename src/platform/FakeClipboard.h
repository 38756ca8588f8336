#pragma once
// A clipboard whose text the test sets; counts how often it was read.

#include "platform/Clipboard.h"

#include <string>
#include <string_view>

namespace platform {

class FakeClipboard final : public Clipboard {
public:
    void set(std::string_view text) { text_ = text; }
    std::string text() override {
        ++reads_;
        return text_;
    }
    int reads() const { return reads_; }

private:
    std::string text_;
    int reads_ = 0;
};

} // namespace platform

#pragma once
// Where the engine's messages go: the program shows them in a message box, tests record them.

#include <string_view>

namespace engine {

class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void show(std::string_view text, std::string_view title) = 0;
};

} // namespace engine

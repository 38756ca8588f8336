#pragma once
// Where steps leave their results: the script variables (SetVariable with a name and its value as text). The
// interpreter binds this to the variables store; tests record the values.

#include <string_view>

namespace engine {

class VariableSink {
public:
    virtual ~VariableSink() = default;
    virtual void SetVariable(std::string_view name, std::string_view value) = 0;
};

} // namespace engine

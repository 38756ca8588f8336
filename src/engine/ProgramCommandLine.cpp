/*
 * Keeps the arguments in one function-local list that CommandValue searches in order, so the first
 * match wins.
 */
#include "engine/ProgramCommandLine.h"

#include "runtime/FixedText.h"

namespace engine {

namespace {

std::vector<std::string>& arguments() {
    static std::vector<std::string> kept;
    return kept;
}

// Takes off one pair of quotes; the length test keeps a lone quote as it is.
std::string unquoted(std::string_view value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

} // namespace

void SetProgramArguments(std::vector<std::string> given) {
    arguments() = std::move(given);
}

const std::vector<std::string>& ProgramArguments() {
    return arguments();
}

std::string CommandValue(std::string_view name) {
    // An empty name would otherwise match an argument such as =x.
    if (name.empty())
        return {};
    for (const std::string& argument : arguments()) {
        const std::size_t equals = argument.find('=');
        if (equals == std::string::npos) {
            if (runtime::equalNoCase(argument, name))
                return argument;
        } else if (runtime::equalNoCase(std::string_view(argument).substr(0, equals), name)) {
            // The split is at the first equals sign, so X=a=b answers a=b.
            return unquoted(std::string_view(argument).substr(equals + 1));
        }
    }
    return {};
}

} // namespace engine

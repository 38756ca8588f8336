/*
 * Prepares prompts for display and fills the message template in a single pass from left to right,
 * copying whatever is not a placeholder unchanged.
 */
#include "desktop/ReqFldText.h"

#include "runtime/FixedText.h"

#include <array>
#include <utility>

namespace desktop {

std::string PromptText(std::string_view prompt) {
    std::string result;
    result.reserve(prompt.size());
    for (char c : prompt)
        if (c != '&' && c != ':')
            result += c;
    return result;
}

std::string ReqFldMessage(std::string_view text, const ReqFldNames& names) {
    const std::array<std::pair<std::string_view, std::string>, 4> placeholders{{
        {"@PROMPT", "\"" + std::string(runtime::clip(names.prompt)) + "\""},
        {"@MSG", names.message},
        {"@TIP", names.tip},
        {"@FIELD", "\"" + std::string(runtime::clip(names.field)) + "\""},
    }};
    std::string result;
    result.reserve(text.size() + 64);
    for (std::size_t at = 0; at < text.size();) {
        bool replaced = false;
        // With the prompt Name, "@PROMPT must be entered." becomes "Name" in quotes followed by
        // the rest. The length test refuses a placeholder cut short by the end of the text, and an
        // "@" that starts none is copied like any other character.
        if (text[at] == '@')
            for (const auto& [name, value] : placeholders)
                if (runtime::equalNoCase(text.substr(at, name.size()), name) &&
                    text.substr(at, name.size()).size() == name.size()) {
                    result += value;
                    // Steps past the placeholder in the template only; the inserted value lies in
                    // result, which is never scanned.
                    at += name.size();
                    replaced = true;
                    break;
                }
        if (!replaced)
            result += text[at++];
    }
    return result;
}

} // namespace desktop

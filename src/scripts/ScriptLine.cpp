/*
 * Takes a line of script text apart into its command word and its arguments. The constructor cuts
 * off the word and passes the rest to SplitScriptLine, which keeps each argument with its escapes
 * in place; they are turned back only when value() is asked for.
 */
#include "scripts/ScriptLine.h"

#include "scripting/ScriptValues.h"

namespace scripts {

std::string ScriptToken::value() const {
    return std::string(TrimRight(UnescapeScriptValue(raw)));
}

namespace {

ScriptToken storeToken(std::string_view text) {
    ScriptToken token{std::string(text)};
    // StripQuotes changes raw in place and answers whether it did, which is the only record that
    // the argument was quoted.
    token.quoted = StripQuotes(token.raw);
    return token;
}

} // namespace

std::vector<ScriptToken> SplitScriptLine(std::string_view arguments) {
    std::vector<ScriptToken> tokens;
    std::string_view rest = TrimLeft(arguments);
    // The scan stops at the last non-blank character of the whole part; that end does not move as tokens are cut
    // from the front.
    std::size_t end = TrimRight(rest).size();
    bool quoted = false;
    bool bracketed = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < end; ++i) {
        char c = rest[i];
        if (c == '"') {
            quoted = !quoted;
        } else if (c == '[') {
            bracketed = true;
        } else if (c == ']') {
            bracketed = false;
        } else if (!quoted && !bracketed && (c == ' ' || c == ',')) {
            // For "a ,b" the blank ends "a"; the comma then stands at start and gives an empty
            // argument before "b". For "a, b" the comma ends "a" and the blank after it is
            // skipped, so there are two arguments.
            tokens.push_back(storeToken(rest.substr(start, i - start)));
            start = i + 1;
            while (start < end && rest[start] == ' ')
                ++start;
            // The loop's own increment brings i back to start.
            i = start - 1;
        }
    }
    if (start < end)
        tokens.push_back(storeToken(rest.substr(start)));
    return tokens;
}

ScriptLine::ScriptLine(std::string_view line) {
    std::string_view text = TrimLeft(line);
    std::size_t blank = text.find(' ');
    word_ = std::string(text.substr(0, blank));
    if (blank != std::string_view::npos)
        rest_ = std::string(text.substr(blank + 1));
    tokens_ = SplitScriptLine(rest_);
}

const ScriptToken* ScriptLine::token(std::size_t n) const {
    return n >= 1 && n <= tokens_.size() ? &tokens_[n - 1] : nullptr;
}

std::string ScriptLine::argument(std::size_t n) const {
    const ScriptToken* found = token(n);
    return found ? found->value() : std::string();
}

} // namespace scripts

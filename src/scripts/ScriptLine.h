#pragma once
// One line of the script text taken apart: its command word and its arguments.
//
// Arguments are separated by blanks or commas, except inside double quotes or square brackets (brackets do not
// nest); several blanks separate like one, and a comma right after a blank separator gives an empty argument.

#include <string>
#include <string_view>
#include <vector>

namespace scripts {

// One argument as it stood: its text with a surrounding pair of quotes removed but its escapes still in place, and
// whether it was quoted. A quoted argument is never read as a number, a condition word or an option.
struct ScriptToken {
    std::string raw;
    bool quoted = false;

    // The argument's value: escapes turned back, trailing blanks removed.
    std::string value() const;
};

// Splits the arguments part of a line (SplitScriptLine, each token stored by StoreScriptToken).
std::vector<ScriptToken> SplitScriptLine(std::string_view arguments);

class ScriptLine {
public:
    // The line without its leading blanks; the command word runs up to its first blank.
    explicit ScriptLine(std::string_view line);

    const std::string& word() const { return word_; }
    // Everything after the blank that ends the command word, as written.
    const std::string& rest() const { return rest_; }
    const std::vector<ScriptToken>& tokens() const { return tokens_; }

    // The n-th argument's value (1-based), empty when the line has fewer (GetScriptToken).
    std::string argument(std::size_t n) const;
    // The n-th token, or nullptr.
    const ScriptToken* token(std::size_t n) const;

private:
    std::string word_;
    std::string rest_;
    std::vector<ScriptToken> tokens_;
};

} // namespace scripts

/*
 * Takes command lines apart and puts them together. SplitCommandLine and QuoteIfNeeded share one
 * quoting rule, while ShellStartTries works on the raw text and lists guesses at where the file
 * name ends. Its callers are meant to try the readings from first to last.
 */
#include "scripting/CommandLine.h"

#include "runtime/FixedText.h"

#include <algorithm>

namespace engine {

namespace {

bool isSeparator(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimLeft(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

// A reading already tried failed already.
void addTry(std::vector<ShellTry>& tries, ShellTry next) {
    if (std::find(tries.begin(), tries.end(), next) == tries.end())
        tries.push_back(std::move(next));
}

} // namespace

std::vector<std::string> SplitCommandLine(std::string_view line) {
    std::vector<std::string> arguments;
    std::string current;
    bool inArgument = false;
    bool quoted = false;
    for (const char c : line) {
        if (c == '"') {
            quoted = !quoted;
            // A quote opens an argument even when no character follows, which is how "" yields an
            // empty one.
            inArgument = true;
        } else if (!quoted && isSeparator(c)) {
            if (inArgument)
                arguments.push_back(std::move(current));
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inArgument)
        arguments.push_back(std::move(current));
    return arguments;
}

std::string QuoteIfNeeded(std::string_view value) {
    std::string_view text = runtime::clip(value);
    // Removing the outer pair first keeps an already quoted path from being quoted twice.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = runtime::clip(text.substr(1, text.size() - 2));
    if (text.empty())
        return "\"\"";
    if (text.find_first_of(" /\\") != std::string_view::npos)
        return "\"" + std::string(trimLeft(text)) + "\"";
    return std::string(text);
}

std::vector<ShellTry> ShellStartTries(std::string_view command) {
    const std::string_view line = runtime::clip(command);
    std::vector<ShellTry> tries{{std::string(line), {}}};

    bool split = false;
    std::string_view rest = line;
    char separator = ' ';
    if (!rest.empty() && rest.front() == '"') {
        rest.remove_prefix(1);
        separator = '"';
    }
    ShellTry second{std::string(rest), {}};
    const std::size_t at = rest.find(separator);
    if (at != std::string_view::npos && at + 1 < rest.size()) {
        second = {std::string(rest.substr(0, at)), std::string(trimLeft(rest.substr(at + 1)))};
        split = true;
    } else if (at != std::string_view::npos && separator == '"') {
        second = {std::string(rest.substr(0, at)), {}}; // a quoted name alone: the quotes are no part of it
    }
    // For a single unquoted word this equals the first reading and is dropped, leaving one try.
    addTry(tries, std::move(second));

    if (split) {
        // For C:\My App\run.exe /x the split above gave C:\My. This loop starts at index 18, finds
        // the blank at 17 and adds C:\My App\run.exe with /x; the blank at 5 repeats the earlier
        // reading. Stopping at 2 also keeps the unsigned n from wrapping below zero.
        for (std::size_t n = line.size() >= 2 ? line.size() - 2 : 0; n >= 2 && n < line.size(); --n) {
            if (line[n] != ' ')
                continue;
            addTry(tries, {std::string(runtime::clip(line.substr(0, n))), std::string(trimLeft(line.substr(n + 1)))});
        }
    }
    return tries;
}

} // namespace engine

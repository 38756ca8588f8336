#pragma once
// Command lines as tasks and script steps write them: blanks separate the arguments, double quotes group blanks
// into one argument and are themselves dropped (there is no escape character, as QuoteIfNeeded writes none).

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The argument vector of a command line. Blanks and tabs separate arguments; a double quote switches grouping on
// or off and may stand inside an argument ("a"b c"" gives one argument "ab c"); "" alone is an empty argument; an
// unclosed quote runs to the end of the line.
std::vector<std::string> SplitCommandLine(std::string_view line);

// A text prepared for a command line: a pair of surrounding double quotes is removed first; a text that then holds
// a blank before its last non-blank character, or a "/" or a "\", is trimmed and enclosed in double quotes;
// otherwise it loses its trailing blanks, and a blank text becomes two double quotes.
std::string QuoteIfNeeded(std::string_view value);

// One way of reading a command as a file and its parameters, for the shell start.
struct ShellTry {
    std::string file;
    std::string parameters;
    friend bool operator==(const ShellTry&, const ShellTry&) = default;
};

// The readings the shell start tries, in order: the whole command; then the command split after its first blank
// (or, when it begins with a double quote, at the closing quote); then, only when that split was made, split at
// each blank from the right, so a program path holding blanks is found before its parameters. A reading is
// listed once.
std::vector<ShellTry> ShellStartTries(std::string_view command);

} // namespace engine

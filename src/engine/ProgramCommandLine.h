#pragma once
// The program's command line as the runtime's COMMAND reads it: "PATH=/data/velmora User=ann /I". A named value is
// asked for by its name ("PATH"), a flag by itself ("/I"); names match without regard to case, and a value holding
// blanks is written in double quotes.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Keeps the program's arguments (without the program's own name).
void SetProgramArguments(std::vector<std::string> arguments);
const std::vector<std::string>& ProgramArguments();

// The value of name=value, or the flag itself when it is given; an empty text otherwise.
std::string CommandValue(std::string_view name);

} // namespace engine

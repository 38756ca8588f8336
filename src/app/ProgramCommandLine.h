#pragma once
// The program's arguments (without the program's own name), kept for what reads them after start-up: the settings
// loader takes User= and /I from them.

#include <string>
#include <vector>

namespace engine {

void SetProgramArguments(std::vector<std::string> arguments);
const std::vector<std::string>& ProgramArguments();

} // namespace engine

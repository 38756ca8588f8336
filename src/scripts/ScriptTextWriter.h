#pragma once
// Writing the script text: one command line a step, CR LF after every line, lines inside conditional blocks indented
// by three blanks a level. The text is never cut, however long the script.
//
// Every value is written so that reading the line gives it back: escapes for line breaks and for the characters
// that would disturb the splitting, quotes around values with blanks, commas or slashes and around values that would
// otherwise read as a number, condition word or option.

#include "data/QvRecords.h"

#include <span>
#include <string>

namespace scripts {

// The script text of the steps, in the order given. Steps whose action has no command line are left out.
std::string WriteScriptText(std::span<const data::SCRIPTING> steps);

// The command line of one step without indentation; empty when its action has none.
std::string ScriptStepToText(const data::SCRIPTING& step);

} // namespace scripts

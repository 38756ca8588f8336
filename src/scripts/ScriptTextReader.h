#pragma once
// Reading the script text: one step a command line.
//
// Lines end at CR LF, at a CR alone and at a LF alone (editors and the clipboard on this system give LF only).
// Leading blanks are ignored; the command word is matched without regard to case. Every line counts for the
// sequence numbers, so blank lines leave gaps. A word that matches no command still gives a step, with the word as
// its action and nothing else, and a message to show.

#include "data/QvRecords.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace scripts {

struct ScriptTextStep {
    data::SCRIPTING step;
    // Not empty when the command word matched nothing: "Unknown script action:", the word and the rest of the line.
    std::string unknownMessage;
};

// The steps of a script text for the task, in line order.
std::vector<ScriptTextStep> ReadScriptText(std::string_view text, std::int32_t taskId);

// Fills the step (ID and Sequence left alone, every other field cleared first) from one line; answers false when the
// line's command word matches no command (the step then holds the word as its action). A blank line answers true and
// leaves the action empty.
bool ReadScriptLine(std::string_view line, data::SCRIPTING& step);

// The canonical sub-action of a "File Actions" line for its upper-cased sub-action word ("Copy" for any word not
// known).
std::string_view ParseFileAction(std::string_view upperSubAction);

// The shell verb an "ACTION=" option gives for the upper-cased text after the "=".
std::string ReadStartVerb(std::string_view upperText);

// Whether a "Wait" line's first argument, written bare, is a condition word (AND, OR, EITHER, BOTH; any case).
bool IsWaitCondition(std::string_view value);

// Whether an argument of a "Start Program" line, written bare, is one of its options.
bool IsStartOption(std::string_view value);

// Whether a shell verb can stand in an "ACTION=" option as it is: printable characters other than blanks, commas,
// quotes, brackets and "<".
bool IsPlainVerb(std::string_view verb);

// The "Start Script" mode a text gives: a first letter I, J or A (any case) stands for its mode, anything else is
// kept as it is.
std::string ReadStartScriptMode(std::string_view mode);

} // namespace scripts

/*
 * Turns script steps into command lines that the reader can take back. WriteScriptText walks the
 * steps in order, asks ScriptStepToText for each line and adds the indentation and line ends.
 * ScriptStepToText picks the command word from the step's action and mostly builds the rest with
 * LineBuilder, which quotes arguments and drops empty ones at the end. The same record fields
 * serve different commands, so the order of the arg calls is what gives a field its meaning on a
 * line. Several checks come from the reader itself, so both sides agree on what needs quotes.
 */
#include "scripts/ScriptTextWriter.h"

#include "runtime/FixedText.h"
#include "scripting/ScriptValues.h"
#include "scripting/ScriptWords.h"
#include "scripts/ScriptStep.h"
#include "scripts/ScriptTextReader.h"

#include <algorithm>

namespace scripts {

namespace {

using runtime::text;

constexpr std::string_view EmptyArgument = "\"\"";
constexpr int IndentStep = 3;
constexpr int MaxIndent = 24;

// A comma splits a bare argument unless it stands inside square brackets.
bool commaOutsideBrackets(std::string_view value) {
    // A flag, not a depth: the first "]" ends the bracketed part. In "[a,b],c" the first comma is
    // passed over and the second gives true.
    bool bracketed = false;
    for (char c : value) {
        if (c == '[')
            bracketed = true;
        else if (c == ']')
            bracketed = false;
        else if (c == ',' && !bracketed)
            return true;
    }
    return false;
}

// Builds one line; empty arguments at its end are left off.
class LineBuilder {
public:
    // Holds a view of the word, so the text behind it must outlive the builder.
    explicit LineBuilder(std::string_view word) : word_(word) {}

    // Quotes are decided on the escaped text: a blank, a slash, a backslash or a comma outside
    // brackets would break up or change a bare argument. An empty value still takes a place as a
    // pair of quotes, so later arguments keep their positions. Returning the builder lets calls be
    // chained, even on a temporary, since finish gives back a string of its own.
    LineBuilder& arg(std::string_view value, bool forceQuotes = false) {
        std::string escaped = EscapeArgument(TrimRight(value));
        bool quote = forceQuotes || escaped.find_first_of(" /\\") != std::string::npos || commaOutsideBrackets(escaped);
        if (escaped.empty())
            parts_.emplace_back(EmptyArgument);
        else
            parts_.push_back(quote ? "\"" + escaped + "\"" : escaped);
        return *this;
    }

    LineBuilder& number(data::LONG value) {
        parts_.push_back(std::to_string(value));
        return *this;
    }

    // A word written as it is (options, switches): never taken for an empty argument.
    LineBuilder& word(std::string_view text) {
        // The index just past the word about to be added, so finish keeps it and everything before
        // it. After two empty arguments and a word, trimmed_ is 3 and both pairs of quotes stay.
        trimmed_ = parts_.size() + 1;
        parts_.emplace_back(text);
        return *this;
    }

    std::string finish() {
        // Stops at the first part that is not empty: a, "", "" is written as a, while "", b keeps
        // its leading pair because b would otherwise read as the first argument. Numbers stop it
        // too, even 0.
        while (parts_.size() > trimmed_ && parts_.back() == EmptyArgument)
            parts_.pop_back();
        std::string line(word_);
        for (const std::string& part : parts_)
            line += " " + part;
        return line;
    }

private:
    std::string_view word_;
    std::vector<std::string> parts_;
    std::size_t trimmed_ = 0; // parts before this index are kept even when empty
};

std::string_view canonicalFileAction(const data::SCRIPTING& step) {
    return ParseFileAction(runtime::upper(text(step.DDEType)));
}

std::string fileLine(const data::SCRIPTING& step) {
    std::string_view subAction = canonicalFileAction(step);
    LineBuilder line(word::File);
    line.arg(subAction).arg(text(step.Command));
    // These two act on one file, so Path is left out even when the step holds one.
    if (subAction == fileaction::Delete || subAction == fileaction::Recycle)
        return line.finish();
    line.arg(text(step.Path));
    if (subAction == fileaction::FtpUpload || subAction == fileaction::FtpDownload) {
        line.arg(text(step.DDEApplicationName));
        line.arg(TransferUser(step)).arg(TransferPassword(step));
    } else if (subAction == fileaction::HttpDownload) {
        line.arg(text(step.DDEApplicationName));
    }
    return line.finish();
}

// A window title first on a "Wait" line is quoted when it would read as seconds or as a condition word.
bool readsAsWaitCount(std::string_view value) {
    // The digits test also catches a title such as "0", which the test for more than zero lets
    // through.
    return ScriptNumber(value) > 0 || IsDigits(value) || IsWaitCondition(value);
}

std::string waitLine(const data::SCRIPTING& step) {
    LineBuilder line(word::Wait);
    std::string_view condition = text(step.DDEApplicationName);
    std::string_view window = text(step.WaitForWindow);
    std::string_view contained = text(step.FocusOnWindow);
    data::LONG seconds = step.SecondsToWait;
    seconds = std::max<data::LONG>(0, seconds);
    // Three layouts, told apart by the first argument. A condition word must be followed by the
    // seconds, even 0: And 0 Notepad. Without one, seconds come first when above zero or when
    // there is no title, so an empty step gives 0. Otherwise the title leads, in quotes if it is
    // something like 30. Negative seconds have already become 0.
    if (IsWaitCondition(condition))
        line.arg(condition).number(seconds).arg(window).arg(contained);
    else if (seconds > 0 || window.empty())
        line.number(seconds).arg(window).arg(contained);
    else
        line.arg(window, readsAsWaitCount(window)).arg(contained);
    return line.finish();
}

bool optionDigitAbove(char c, char floor) {
    return c > floor && c <= '9';
}

std::string startLine(const data::SCRIPTING& step) {
    LineBuilder line(word::Start);
    std::string_view command = text(step.Command);
    std::string_view path = text(step.Path);
    line.arg(command, IsStartOption(command)).arg(path, IsStartOption(path));
    std::string_view options = text(step.DDEApplicationName);
    // The options are one character per position, and a position past the end reads as blank,
    // which means not set. For "1031", position 0 writes the wait option with TimeElapsed,
    // position 1 is '0' and writes nothing, position 2 writes mode 3 and position 3 writes the
    // translate option.
    auto option = [&](std::size_t n) { return n < options.size() ? options[n] : ' '; };
    if (option(0) == '1')
        line.word(std::string(word::WaitOption) + std::to_string(step.TimeElapsed));
    // Writes 1 and 3 to 9; 0 and 2 leave the priority off the line.
    if (optionDigitAbove(option(1), '0') && option(1) != '2')
        line.word(std::string(word::PriorityOption) + option(1));
    if (optionDigitAbove(option(2), '1'))
        line.word(std::string(word::ModeOption) + option(2));
    std::string_view verb = text(step.DDEApplicationTopic);
    // A verb that could not be read back bare is left off, since options are written without
    // quotes or escaping.
    if (IsPlainVerb(verb))
        line.word(std::string(word::ActionOption) + std::string(verb));
    if (option(3) == '1')
        line.word(word::TranslateOption);
    return line.finish();
}

std::string displayLine(const data::SCRIPTING& step) {
    LineBuilder line(word::Display);
    line.arg(text(step.DDEApplicationName)).arg(text(step.DDEApplicationTopic)).arg(text(step.FocusOnWindow));
    if (step.SecondsToWait != 0)
        line.word("\"" + std::string(word::WaitSwitch) + "\"");
    return line.finish();
}

std::string setValueLine(const data::SCRIPTING& step) {
    std::string_view mode = text(step.DDEType);
    bool fromIni = mode == setvalue::FromIni;
    // Any mode other than the two INI ones, an empty one too, is written as a plain set with two
    // arguments.
    if (!fromIni && mode != setvalue::IniFromValue)
        return LineBuilder(word::Set).arg(text(step.Path)).arg(text(step.Command)).finish();
    return LineBuilder(fromIni ? word::GetIni : word::SetIni)
        .arg(text(step.Path))
        .arg(text(step.Command))
        .arg(text(step.DDEApplicationName))
        .arg(text(step.DDEApplicationTopic))
        .finish();
}

bool contains(std::string_view upperText, std::string_view part) {
    return upperText.find(part) != std::string::npos;
}

// Looks at the written line, not the step: the first word up to a blank, or the whole line if
// there is none.
bool isConditional(std::string_view line) {
    std::string_view word = line.substr(0, line.find(' '));
    return word == word::If || word == word::IfWindow || word == word::IfNotWindow || word == word::IfTime ||
           word == word::IfTimeLess;
}

} // namespace

std::string ScriptStepToText(const data::SCRIPTING& step) {
    std::string_view name = text(step.Action);
    if (name == action::DisplayMessage)
        return displayLine(step);
    if (name == action::ExitScript)
        return std::string(word::Exit);
    if (name == action::CloseProgram)
        return LineBuilder(word::Close).arg(text(step.Command)).arg(text(step.Path)).finish();
    if (name == action::StartProgram)
        return startLine(step);
    // Keystrokes run to the end of the line unquoted, so blanks and slashes stay as they are and
    // only line breaks are escaped. The outer trim also removes the blank after the word when
    // there are no keystrokes.
    if (name == action::SendKeys || name == action::SendKeystrokes)
        return std::string(TrimRight(std::string(word::Keys) + " " + EscapeLineBreaks(text(step.Keystrokes))));
    if (name == action::DdeLong || name == action::Dde)
        return LineBuilder(word::Dde)
            .arg(text(step.DDEApplicationName))
            .arg(text(step.DDEApplicationTopic))
            .arg(text(step.DDECommand))
            .finish();
    if (name == action::SetFocus)
        return LineBuilder(word::Focus).arg(text(step.FocusOnWindow)).arg(text(step.WaitForWindow)).finish();
    if (name == action::FileActions)
        return fileLine(step);
    if (name == action::SendEmail)
        return LineBuilder(word::Email).number(step.EmailID).arg(text(step.WindowTitleToCheckFor)).finish();
    if (name == action::SetValue)
        return setValueLine(step);
    if (name == action::IfValue)
        return LineBuilder(word::If)
            .arg(text(step.Command))
            .arg(text(step.WindowTitleToCheckFor))
            .arg(text(step.WaitForWindow))
            .finish();
    if (name == action::StartScript)
        return LineBuilder(word::Script).arg(text(step.Command)).arg(text(step.Path)).finish();
    if (name == action::Wait)
        return waitLine(step);
    if (name == action::IfWindow) {
        // Text without "EXISTS" in it, empty text too, gives the "not" form.
        bool exists = contains(runtime::upper(text(step.WindowExistance)), "EXISTS");
        return LineBuilder(exists ? word::IfWindow : word::IfNotWindow)
            .arg(text(step.WindowTitleToCheckFor))
            .arg(text(step.FocusOnWindow))
            .finish();
    }
    if (name == action::IfTimeElapsed) {
        // The runner tests for "greater"; anything else, an empty comparison too, runs as "less than".
        bool greater = contains(runtime::upper(text(step.IfTimeElapsed)), "GREATER");
        return LineBuilder(greater ? word::IfTime : word::IfTimeLess).number(step.TimeElapsed).finish();
    }
    if (name == action::EndIf)
        return std::string(word::End);
    if (name == action::Comment)
        return LineBuilder(word::Comment).arg(text(step.Command)).finish();
    // An action with no branch above gives an empty line, which WriteScriptText skips.
    return {};
}

std::string WriteScriptText(std::span<const data::SCRIPTING> steps) {
    std::string out;
    int level = 0;
    for (const data::SCRIPTING& step : steps) {
        std::string line = ScriptStepToText(step);
        if (line.empty())
            continue;
        // Lowered before the line is indented, so an end lines up with its condition. The floor of
        // 0 covers an end that has no condition.
        if (line == word::End)
            level = std::max(0, level - IndentStep);
        // Only the blanks written are capped, not the level. Nine nested conditions reach level 27
        // but indent by 24, and the matching ends still count back down to 0.
        out.append(static_cast<std::size_t>(std::min(level, MaxIndent)), ' ');
        out += line;
        out += "\r\n";
        // Raised after the line is written, so the condition keeps the outer indentation and the
        // steps below it move in by 3.
        if (isConditional(line))
            level += IndentStep;
    }
    // With nothing written, the text is a single line end rather than an empty string.
    return out.empty() ? std::string("\r\n") : out;
}

} // namespace scripts

/*
 * Turns a script step into one line of text by matching its action word and joining the fields
 * that action uses. The same field means different things under different actions, so each branch
 * in describe picks its own fields and their order. The branches may leave blanks where a field is
 * empty; DescribeScriptItem cuts the text to its limit and then trims the end.
 */
#include "scripting/DescribeScriptItem.h"

#include "runtime/FixedText.h"
#include "scripting/ScriptValues.h"
#include "scripting/ScriptWords.h"

namespace scripts {

namespace {

using runtime::text;

constexpr data::LONG SecondsShownAsMinutesAbove = 120;

// Seconds as "n seconds", or "n minutes" when above two minutes and a whole number of minutes.
std::string duration(data::LONG seconds) {
    // 180 gives "3 minutes", while 120 stays "120 seconds" because the limit itself is not above
    // it, and 150 stays in seconds as it is no whole minute.
    if (seconds > SecondsShownAsMinutesAbove && seconds % 60 == 0)
        return std::to_string(seconds / 60) + " minutes";
    return std::to_string(seconds) + " seconds";
}

std::string containing(std::string_view contained) {
    return contained.empty() ? std::string() : " (containing " + std::string(contained) + ")";
}

// Sub-actions that work on one name; the others get " to " and the step's Path after the source.
bool describesSourceOnly(std::string_view subAction) {
    return subAction == fileaction::Delete || subAction == fileaction::Recycle || subAction == fileaction::LogWindows ||
           subAction == fileaction::MakeDirectory || subAction == fileaction::RemoveDirectory;
}

std::string describe(const data::SCRIPTING& s) {
    std::string_view name = text(s.Action);
    auto join = [](std::string_view a, std::string_view b) { return std::string(a) + " " + std::string(b); };
    if (name == action::Comment)
        return std::string(text(s.Command));
    if (name == action::StartProgram || name == action::WaitForProgramEnd || name == action::StartScript)
        return join(text(s.Command), text(s.Path));
    if (name == action::CloseProgram) {
        std::string program = join(text(s.Command), text(s.Path));
        // Two empty fields join to a single blank, so the text has to be trimmed before the test
        // for empty can succeed.
        return TrimRight(program).empty() ? "Window with focus" : program;
    }
    if (name == action::SetValue)
        return std::string(text(s.Path)) + " = " + std::string(text(s.Command));
    if (name == action::IfValue)
        return join(join(text(s.Command), text(s.WindowTitleToCheckFor)), text(s.WaitForWindow));
    if (name == action::FileActions) {
        std::string source = join(text(s.DDEType), text(s.Command));
        return describesSourceOnly(text(s.DDEType)) ? source : source + " to " + std::string(text(s.Path));
    }
    if (name == action::SendKeys || name == action::SendKeystrokes)
        return std::string(text(s.Keystrokes));
    if (name == action::DdeLong || name == action::Dde)
        return join(join(text(s.DDEType), text(s.DDEApplicationName)), text(s.DDEApplicationTopic));
    if (name == action::DisplayMessage) {
        std::string message = join(text(s.DDEApplicationName), text(s.DDEApplicationTopic));
        // The FocusOnWindow text is added in angle brackets just when the message also has a wait
        // time.
        if (s.SecondsToWait != 0 && !text(s.FocusOnWindow).empty())
            message += " <" + std::string(text(s.FocusOnWindow)) + ">";
        return message;
    }
    if (name == action::SetFocus)
        return std::string(text(s.FocusOnWindow)) + containing(text(s.WaitForWindow));
    if (name == action::Wait) {
        // Without a time the step is described by the window it waits for; with one, the time
        // comes first and the window follows if it is named.
        if (s.SecondsToWait == 0)
            return std::string(text(s.WaitForWindow)) + containing(text(s.FocusOnWindow));
        std::string wait = duration(s.SecondsToWait);
        if (!text(s.WaitForWindow).empty())
            wait += " " + join(text(s.DDEApplicationName), text(s.WaitForWindow));
        return wait;
    }
    if (name == action::IfWindow) {
        std::string_view title = text(s.WindowTitleToCheckFor);
        std::string_view contained = text(s.FocusOnWindow);
        if (contained.empty())
            return join(title, text(s.WindowExistance));
        return std::string(title) + containing(contained) + " " + std::string(text(s.WindowExistance));
    }
    if (name == action::IfTimeElapsed)
        return duration(s.TimeElapsed);
    if (name == action::SendEmail) {
        std::string message = "Message #" + std::to_string(s.EmailID);
        std::string_view caption = text(s.WindowTitleToCheckFor);
        return caption.empty() ? message : std::string(caption) + " - " + message;
    }
    // An action word that matches no branch gets an empty description.
    return {};
}

} // namespace

std::string DescribeScriptItem(data::SCRIPTING step) {
    std::string description = describe(step);
    // Trimming comes after the cut, since the cut can itself leave a blank at the end.
    return std::string(TrimRight(runtime::fitUtf8(description, DescriptionBytes)));
}

} // namespace scripts

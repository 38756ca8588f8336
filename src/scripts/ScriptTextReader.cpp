/*
 * Turns script text into step records, one for each line that has a command word. ReadScriptText
 * splits and numbers the lines, fillStep resets a record while keeping its key, and readCommand
 * picks the action from the command word and stores the arguments. The record's fields are shared
 * between actions, so what Command, Path or DDEApplicationName holds can only be told together
 * with Action. ReadScriptLine takes the same route for a single line.
 */
#include "scripts/ScriptTextReader.h"

#include "runtime/FixedText.h"
#include "scripting/ScriptValues.h"
#include "scripting/ScriptWords.h"
#include "scripts/ScriptLine.h"
#include "scripts/ScriptStep.h"

#include <algorithm>
#include <array>

namespace scripts {

namespace {

using runtime::setText;

// One accepted spelling of a file action and the sub-action it stands for; several spellings may
// lead to the same one.
struct Alias {
    std::string_view word;
    std::string_view subAction;
};

// Words are compared whole and in upper case, so new entries must be upper case and their order
// does not matter. A bare "FTP" or "HTTP" means the download.
constexpr std::array<Alias, 30> FileActionAliases{{
    {"COPY", fileaction::Copy},
    {"RENAME", fileaction::Rename},
    {"RECYCLE", fileaction::Recycle},
    {"MOVE", fileaction::Move},
    {"DELETE", fileaction::Delete},
    {"MAKE DIRECTORY", fileaction::MakeDirectory},
    {"MAKE", fileaction::MakeDirectory},
    {"REMOVE DIRECTORY", fileaction::RemoveDirectory},
    {"REMOVE", fileaction::RemoveDirectory},
    {"GET FILE DATE", fileaction::GetFileDate},
    {"FILE DATE", fileaction::GetFileDate},
    {"DATE", fileaction::GetFileDate},
    {"GET FILE TIME", fileaction::GetFileTime},
    {"FILE TIME", fileaction::GetFileTime},
    {"TIME", fileaction::GetFileTime},
    {"GET FILE SIZE", fileaction::GetFileSize},
    {"FILE SIZE", fileaction::GetFileSize},
    {"SIZE", fileaction::GetFileSize},
    {"LOG WINDOWS", fileaction::LogWindows},
    {"IF FILE EXISTS", fileaction::IfFileExists},
    {"FILE EXISTS", fileaction::IfFileExists},
    {"EXISTS", fileaction::IfFileExists},
    {"FTPUPLOAD", fileaction::FtpUpload},
    {"FTP UPLOAD", fileaction::FtpUpload},
    {"FTPDOWNLOAD", fileaction::FtpDownload},
    {"FTP DOWNLOAD", fileaction::FtpDownload},
    {"FTP", fileaction::FtpDownload},
    {"HTTPDOWNLOAD", fileaction::HttpDownload},
    {"HTTP DOWNLOAD", fileaction::HttpDownload},
    {"HTTP", fileaction::HttpDownload},
}};

// The two letters that a start verb is recognized by, and the full verb stored for them.
struct VerbCode {
    std::string_view code;
    std::string_view verb;
};

// Only the start of the text is compared, so "PR" and "PRINT" both give the print verb. No two
// codes are alike, so the order is free.
constexpr std::array<VerbCode, 7> VerbCodes{{{"OP", verb::Open},
                                             {"VI", verb::View},
                                             {"PR", verb::Print},
                                             {"PL", verb::Play},
                                             {"EX", verb::Explore},
                                             {"FI", verb::Find},
                                             {"ED", verb::Edit}}};

// A verb read from the text stops at a character that could not be written back unquoted.
bool isVerbCharacter(char c) {
    // Bytes above ASCII fail whether char is signed or not: as negative values they fail the first
    // test, as large ones the second.
    return c > ' ' && c < 0x7F && c != '"' && c != '[' && c != ']' && c != '<' && c != ',';
}

constexpr std::size_t MaxVerbLength = 7;

// An option character of "Start Program": one printable ASCII character, else blank.
char optionCharacter(std::string_view after) {
    return !after.empty() && after[0] > ' ' && after[0] < 0x7F ? after[0] : ' ';
}

bool isSwitch(const ScriptToken& token, std::string_view word) {
    // The whole token must equal the word, apart from case and trailing blanks. The word itself
    // has to be passed in upper case.
    return runtime::upper(TrimRight(token.raw)) == word;
}

// "/WAIT" anywhere among the arguments; t2 and t3 that are a switch word hold nothing.
void readDisplay(const ScriptLine& line, data::SCRIPTING& step) {
    setText(step.DDEApplicationName, line.argument(1));
    auto unlessSwitch = [&](std::size_t n) {
        const ScriptToken* token = line.token(n);
        // token gives null when the line has no such argument; that and a switch word both leave
        // the field blank.
        if (!token || isSwitch(*token, word::WaitSwitch) || isSwitch(*token, word::ModalSwitch))
            return std::string();
        return token->value();
    };
    setText(step.DDEApplicationTopic, unlessSwitch(2));
    setText(step.FocusOnWindow, unlessSwitch(3));
    bool wait = std::any_of(line.tokens().begin(), line.tokens().end(),
                            [](const ScriptToken& token) { return isSwitch(token, word::WaitSwitch); });
    // For this action the field is a yes or no flag, not a number of seconds.
    step.SecondsToWait = wait ? 1 : 0;
}

constexpr std::array<std::string_view, 5> StartOptions{word::WaitOption, word::PriorityOption, word::ModeOption,
                                                       word::ActionOption, word::TranslateOption};

// Options stand in unquoted arguments; the first of each kind counts.
void readStart(const ScriptLine& line, data::SCRIPTING& step) {
    setText(step.Command, line.argument(1));
    setText(step.Path, line.argument(2));
    // Four fixed positions: wait, priority, mode, translate. A blank means the option was not
    // given.
    std::string options(4, ' ');
    bool waitSeen = false, prioritySeen = false, modeSeen = false, actionSeen = false;
    for (const ScriptToken& token : line.tokens()) {
        if (token.quoted)
            continue;
        std::string upper = runtime::upper(TrimRight(token.raw));
        std::string_view text = upper;
        auto option = [&](std::string_view name, bool& seen) {
            // A repeated option is refused here, so the first value stays; the text is then merely
            // tried against the remaining kinds.
            if (seen || !text.starts_with(name))
                return false;
            seen = true;
            return true;
        };
        if (option(word::WaitOption, waitSeen)) {
            // The number behind the wait option goes to TimeElapsed, while the options text only
            // records that waiting was asked for.
            step.TimeElapsed = ScriptNumber(text.substr(word::WaitOption.size()));
            options[0] = '1';
        } else if (option(word::PriorityOption, prioritySeen)) {
            options[1] = optionCharacter(text.substr(word::PriorityOption.size()));
        } else if (option(word::ModeOption, modeSeen)) {
            options[2] = optionCharacter(text.substr(word::ModeOption.size()));
        } else if (option(word::ActionOption, actionSeen)) {
            setText(step.DDEApplicationTopic, ReadStartVerb(text.substr(word::ActionOption.size())));
        } else if (text.starts_with(word::TranslateOption)) {
            options[3] = '1';
        }
    }
    // Only trailing blanks go, as the position gives each character its meaning. Wait with mode N
    // gives "1 N", and translate alone gives three blanks and "1".
    setText(step.DDEApplicationName, TrimRight(options));
}

void readFile(const ScriptLine& line, data::SCRIPTING& step) {
    std::string subAction = runtime::upper(line.argument(1));
    setText(step.DDEType, subAction);
    // The typed word is first stored in the field and then looked up as the field holds it, after
    // which the sub-action's standard name replaces it.
    setText(step.DDEType, ParseFileAction(runtime::text(step.DDEType)));
    setText(step.Command, line.argument(2));
    setText(step.Path, line.argument(3));
    // Among the accepted spellings only the FTP and HTTP ones contain "TP". The test uses the
    // typed word, because DDEType has been replaced by now.
    if (subAction.find("TP") != std::string::npos) {
        setText(step.DDEApplicationName, line.argument(4));
        SetTransferParameters(step, line.argument(5), line.argument(6));
    }
}

// A condition word first gives condition, seconds, window, contained text. Otherwise an unquoted number first gives
// seconds, window, contained text; anything else gives window, contained text, seconds.
void readWait(const ScriptLine& line, data::SCRIPTING& step) {
    const ScriptToken* first = line.token(1);
    std::string firstValue = line.argument(1);
    // Quoting matters: a quoted number or condition word is taken as a window title.
    bool bare = first && !first->quoted;
    if (bare && IsWaitCondition(firstValue)) {
        setText(step.DDEApplicationName, firstValue);
        step.SecondsToWait = ScriptNumber(line.argument(2));
        setText(step.WaitForWindow, line.argument(3));
        setText(step.FocusOnWindow, line.argument(4));
        return;
    }
    setText(step.DDEApplicationName, "");
    // The digit test is there for "0", which is not above zero but still stands for seconds and
    // not for a window.
    if (bare && (ScriptNumber(firstValue) > 0 || IsDigits(firstValue))) {
        step.SecondsToWait = ScriptNumber(firstValue);
        setText(step.WaitForWindow, line.argument(2));
        setText(step.FocusOnWindow, line.argument(3));
    } else {
        setText(step.WaitForWindow, firstValue);
        setText(step.FocusOnWindow, line.argument(2));
        step.SecondsToWait = ScriptNumber(line.argument(3));
    }
    // Seconds of 10 with a window give "Both"; seconds of 0, or no window, leave the mode blank. A
    // line that began with a condition word has returned already and keeps its own.
    if (step.SecondsToWait > 0 && !runtime::text(step.WaitForWindow).empty())
        setText(step.DDEApplicationName, test::Both);
}

void setAction(data::SCRIPTING& step, std::string_view name) {
    setText(step.Action, name);
}

// Fills the step by its upper-cased command word; false when the word is no command.
bool readCommand(std::string_view word, const ScriptLine& line, data::SCRIPTING& step) {
    // The branches set just the fields their action uses and rely on fillStep having cleared the
    // others.
    auto arg = [&](std::size_t n) { return line.argument(n); };
    if (word == word::Display) {
        setAction(step, action::DisplayMessage);
        readDisplay(line, step);
    } else if (word == word::Exit) {
        setAction(step, action::ExitScript);
    } else if (word == word::Close) {
        setAction(step, action::CloseProgram);
        setText(step.Command, arg(1));
        setText(step.Path, arg(2));
    } else if (word == word::Start) {
        setAction(step, action::StartProgram);
        readStart(line, step);
    } else if (word == word::Keys) {
        setAction(step, action::SendKeys);
        // Takes the rest of the line as one value instead of a split argument, so the keystrokes
        // are not divided into fields.
        setText(step.Keystrokes, UnescapeScriptValue(line.rest()));
    } else if (word == word::Dde) {
        setAction(step, action::DdeLong);
        setText(step.DDEApplicationName, arg(1));
        setText(step.DDEApplicationTopic, arg(2));
        setText(step.DDECommand, arg(3));
    } else if (word == word::Focus) {
        setAction(step, action::SetFocus);
        // The first argument goes to FocusOnWindow and the second to WaitForWindow, the other way
        // round from the wait command.
        setText(step.FocusOnWindow, arg(1));
        setText(step.WaitForWindow, arg(2));
    } else if (word == word::File) {
        setAction(step, action::FileActions);
        readFile(line, step);
    } else if (word == word::Email) {
        setAction(step, action::SendEmail);
        step.EmailID = ScriptNumber(arg(1));
        setText(step.WindowTitleToCheckFor, arg(2));
    } else if (word == word::Set || word == word::GetIni || word == word::SetIni) {
        setAction(step, action::SetValue);
        // Here the first argument goes to Path and the second to Command, the reverse of the close
        // and start commands. Swapping them would exchange the two operands.
        setText(step.Path, arg(1));
        setText(step.Command, arg(2));
        // A plain set leaves DDEType blank; the two INI words name their direction there and bring
        // two further arguments.
        if (word != word::Set) {
            setText(step.DDEType, word == word::GetIni ? setvalue::FromIni : setvalue::IniFromValue);
            setText(step.DDEApplicationName, arg(3));
            setText(step.DDEApplicationTopic, arg(4));
        }
    } else if (word == word::If) {
        setAction(step, action::IfValue);
        setText(step.Command, arg(1));
        setText(step.WindowTitleToCheckFor, arg(2));
        setText(step.WaitForWindow, arg(3));
    } else if (word == word::Script) {
        setAction(step, action::StartScript);
        setText(step.Command, arg(1));
        setText(step.Path, ReadStartScriptMode(arg(2)));
    } else if (word == word::Wait) {
        setAction(step, action::Wait);
        readWait(line, step);
    } else if (word == word::IfWindow || word == word::IfNotWindow) {
        setAction(step, action::IfWindow);
        // Both words give the same action, and only this field tells the test from its opposite.
        // The elapsed-time pair below works the same way with IfTimeElapsed.
        setText(step.WindowExistance, word == word::IfWindow ? test::Exists : test::DoesNotExist);
        setText(step.WindowTitleToCheckFor, arg(1));
        setText(step.FocusOnWindow, arg(2));
    } else if (word == word::IfTime || word == word::IfTimeLess) {
        setAction(step, action::IfTimeElapsed);
        setText(step.IfTimeElapsed, word == word::IfTime ? test::GreaterThan : test::LessThan);
        step.TimeElapsed = ScriptNumber(arg(1));
    } else if (word == word::End) {
        setAction(step, action::EndIf);
    } else if (word == word::Comment || word == word::CommentMark) {
        setAction(step, action::Comment);
        setText(step.Command, arg(1));
    } else {
        // Nothing has been written to the step at this point, so the caller still finds the typed
        // word in Action.
        return false;
    }
    return true;
}

} // namespace

// Expects upper-case text. Trailing blanks are ignored but leading ones are not, and a blank or
// unknown word falls back to Copy.
std::string_view ParseFileAction(std::string_view upperSubAction) {
    std::string_view word = TrimRight(upperSubAction);
    for (const Alias& alias : FileActionAliases)
        if (alias.word == word)
            return alias.subAction;
    return fileaction::Copy;
}

// Case and trailing blanks do not count, but the whole word must match: a title that merely begins
// with a condition word is not one.
bool IsWaitCondition(std::string_view value) {
    std::string upper = runtime::upper(TrimRight(value));
    return std::find(test::WaitConditions.begin(), test::WaitConditions.end(), upper) != test::WaitConditions.end();
}

// Tests the beginning only, because an option carries its value directly behind its name.
bool IsStartOption(std::string_view value) {
    std::string upper = runtime::upper(value);
    return std::any_of(StartOptions.begin(), StartOptions.end(),
                       [&](std::string_view option) { return std::string_view(upper).starts_with(option); });
}

bool IsPlainVerb(std::string_view verb) {
    // The empty check is needed because all_of answers true for an empty range.
    return !verb.empty() && std::all_of(verb.begin(), verb.end(), isVerbCharacter);
}

// Expects upper-case text. A known two-letter beginning decides first, whatever follows it;
// otherwise the text itself becomes the verb, up to the first character that is not allowed. The
// result is empty when the very first character is refused.
std::string ReadStartVerb(std::string_view upperText) {
    for (const VerbCode& code : VerbCodes)
        if (upperText.starts_with(code.code))
            return std::string(code.verb);
    std::string verb;
    for (char c : upperText) {
        // The length limit cuts silently: "RUNASUSER" is kept as "RUNASUS".
        if (!isVerbCharacter(c) || verb.size() == MaxVerbLength)
            break;
        verb += c;
    }
    return verb;
}

std::string ReadStartScriptMode(std::string_view mode) {
    char first = mode.empty() ? ' ' : mode[0];
    // Only the first letter counts, in either case, so "jump", "J" and the full "Jump to" wording
    // all give the jump mode. Text with another first letter is returned unchanged, and an empty
    // mode stays empty.
    switch (first >= 'a' && first <= 'z' ? static_cast<char>(first - 'a' + 'A') : first) {
    case 'I':
        return std::string(startscript::Insert);
    case 'J':
        return std::string(startscript::Jump);
    case 'A':
        return std::string(startscript::Append);
    default:
        return std::string(mode);
    }
}

namespace {

bool fillStep(const ScriptLine& line, data::SCRIPTING& step) {
    // Clearing wipes the key fields too, so the owner and step number are saved and put back;
    // callers set them beforehand.
    data::LONG id = step.ID;
    data::LONG sequence = step.Sequence;
    data::clearRecord(step);
    step.ID = id;
    step.Sequence = sequence;
    // A line without a command word counts as read and leaves a cleared step with its key.
    if (line.word().empty())
        return true;
    // Stored before the lookup so that an unknown command keeps its typed word as the action; a
    // known one is overwritten with the standard action name.
    setText(step.Action, line.word());
    return readCommand(runtime::upper(line.word()), line, step);
}

} // namespace

bool ReadScriptLine(std::string_view text, data::SCRIPTING& step) {
    return fillStep(ScriptLine(text), step);
}

// Lines end at CR, LF or the CR LF pair. Unknown commands do not stop the reading: their steps are
// returned in place, with a message attached.
std::vector<ScriptTextStep> ReadScriptText(std::string_view text, std::int32_t taskId) {
    std::vector<ScriptTextStep> steps;
    std::int32_t counter = 0;
    std::size_t pos = 0;
    while (true) {
        // Leading blanks are skipped before the end test, so text that ends in spaces does not
        // produce one more line.
        while (pos < text.size() && text[pos] == ' ')
            ++pos;
        if (pos >= text.size())
            break;
        std::size_t end = text.find_first_of("\r\n", pos);
        std::string_view line = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        pos = end == std::string_view::npos ? text.size() : end + 1;
        // Steps over the LF of a CR LF pair; otherwise it would count as an empty line and push up
        // the numbers that follow.
        if (end != std::string_view::npos && text[end] == '\r' && pos < text.size() && text[pos] == '\n')
            ++pos;
        // Counts lines, not steps: a command, an empty line and another command give Sequence 1
        // and 3. The numbers rise but may have gaps.
        ++counter;
        ScriptTextStep read{};
        read.step.ID = taskId;
        read.step.Sequence = counter;
        ScriptLine parsed(line);
        if (parsed.word().empty())
            continue;
        if (!fillStep(parsed, read.step)) {
            // The message repeats the command word and the rest of the line, so the reader of it
            // can find the line in the text.
            read.unknownMessage =
                std::string(message::UnknownScriptAction) + "\r\n" + parsed.word() + "\r\n" + parsed.rest();
        }
        steps.push_back(std::move(read));
    }
    return steps;
}

} // namespace scripts

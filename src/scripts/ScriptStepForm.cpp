/*
 * Holds the state behind the step editor: the step being edited and the extra values its pages
 * show. Open copies a stored step in and unpacks the fields that serve several purposes,
 * SelectPage picks the page for the action and fills in its defaults, and Pack writes the extra
 * values back into the step before it is saved. The same step fields mean different things under
 * different actions, so unpacking and packing must stay matched, action by action. After Pack the
 * page no longer changes until the next Open.
 */
#include "scripts/ScriptStepForm.h"

#include "runtime/FixedText.h"
#include "scripting/NormaliseScriptItem.h"
#include "scripting/ScriptWords.h"
#include "scripting/StartOptions.h"
#include "scripts/ScriptStep.h"

#include <algorithm>

namespace scripts {

namespace {

constexpr data::LONG ADay = 86400; // seconds
constexpr std::size_t PasswordBytes = 127;
constexpr std::string_view OtherAction = "Other";
constexpr std::string_view IfValueName = "FILEEXISTS";
constexpr std::string_view IfValueCompareTo = "1";

template <std::size_t N> bool blank(const char (&field)[N]) {
    return runtime::text(field).empty();
}

template <std::size_t N, std::size_t M>
bool oneOf(const char (&field)[N], const std::array<std::string_view, M>& words) {
    const std::string_view value = runtime::text(field);
    return std::find(words.begin(), words.end(), value) != words.end();
}

std::string_view actionOf(const data::SCRIPTING& step) {
    return runtime::text(step.Action);
}

// Appends to a field what fits after its trimmed text.
template <std::size_t N> void append(char (&field)[N], std::string_view tail) {
    runtime::setText(field, std::string(runtime::text(field)) + std::string(tail));
}

} // namespace

// Gives a step without an action its starting values. The first block serves a step that has no ID
// yet and fills in the action, so the second one runs only for a step that already had an ID but
// no action. The first test has to come before the task's number is put into ID, as it depends on
// finding 0 there.
void ScriptStepForm::PrimeNew(data::SCRIPTING& step, data::LONG taskId) {
    if (step.ID == 0 && blank(step.Action)) {
        runtime::setText(step.Action, action::SendKeys);
        runtime::setText(step.WindowExistance, "Window exists");
        runtime::setText(step.IfTimeElapsed, "Time elapsed is greater than");
        step.TimeElapsed = ADay;
    }
    step.ID = taskId;
    if (blank(step.Action)) {
        runtime::setText(step.Action, action::SendKeys);
        runtime::setText(step.WindowExistance, "Window Exists");
        runtime::setText(step.IfTimeElapsed, "Greater Than");
        step.TimeElapsed = ADay;
    }
}

void ScriptStepForm::Open(const data::SCRIPTING& stored) {
    step = stored;
    saving = false;
    // Comes before the comparisons below, which know the current action words only.
    NormaliseScriptItem(step);
    const std::string_view act = actionOf(step);
    if (act == action::StartProgram)
        waitForEnd = engine::StartOptionAt(step, engine::StartOptionWait) == '1';
    if (act == action::Wait)
        waitMode = runtime::text(step.DDEApplicationName);
    if (act == action::FileActions) {
        ftpHost = runtime::text(step.DDEApplicationName);
        ftpUser = TransferUser(step);
        ftpPassword = TransferPassword(step);
    }
    if (act == action::DisplayMessage) {
        messageText = runtime::text(step.DDEApplicationName);
        messageTitle = runtime::text(step.DDEApplicationTopic);
        // For a message step SecondsToWait is no time but a switch: any value other than 0 turns
        // windowsDialog on, and Pack stores 1 or 0.
        windowsDialog = step.SecondsToWait != 0;
    }
    SelectPage();
}

StepPage ScriptStepForm::SelectPage() {
    // Pack has put the real action back into the step by now. Selecting again would replace an
    // exit action with "Other" once more, and that would be saved.
    if (saving)
        return page;
    NormaliseScriptItem(step); // an action just chosen shows its test in the words it runs by
    // A copy rather than a view, because the branches below may overwrite the field it comes from.
    const std::string act(actionOf(step));
    if (act == action::DisplayMessage) {
        page = StepPage::DisplayMessage;
    } else if (act == action::StartProgram) {
        page = StepPage::Start;
    } else if (act == action::CloseProgram) {
        page = StepPage::Close;
    } else if (act == action::Comment) {
        page = StepPage::Comment;
    } else if (act == action::ExitScript) {
        // The exit action has no page of its own. It is shown as "Other" with the real action kept
        // in otherAction, from where Pack restores it.
        otherAction = action::ExitScript;
        runtime::setText(step.Action, OtherAction);
        page = StepPage::Other;
    } else if (act == action::SendKeystrokes || act == action::SendKeys) {
        page = StepPage::Keys;
        // The Value list offers a word for Append to add, a stored step as well as a new one.
        if (reservedWord.empty())
            reservedWord = StepReservedWords.front();
    } else if (act == action::DdeLong || act == action::Dde) {
        page = StepPage::Dde;
    } else if (act == action::SetFocus) {
        page = StepPage::Focus;
    } else if (act == action::Wait) {
        page = StepPage::Wait;
        // This default lasts only if the step has both a time and a window; otherwise
        // ApplyWaitModeRule at the end clears it again.
        if (waitMode.empty())
            waitMode = test::Either;
    } else if (act == action::IfWindow) {
        page = StepPage::IfWindow;
        if (blank(step.WindowExistance))
            runtime::setText(step.WindowExistance, test::Exists);
    } else if (act == action::IfTimeElapsed) {
        page = StepPage::IfTime;
        if (blank(step.IfTimeElapsed))
            runtime::setText(step.IfTimeElapsed, test::LessThan);
    } else if (act == action::EndIf) {
        page = StepPage::EndIf;
    } else if (act == action::IfValue) {
        page = StepPage::IfVar;
        if (blank(step.WindowTitleToCheckFor))
            runtime::setText(step.WindowTitleToCheckFor, StepComparisons[0]);
        if (blank(step.Command))
            runtime::setText(step.Command, IfValueName);
        if (blank(step.WaitForWindow))
            runtime::setText(step.WaitForWindow, IfValueCompareTo);
    } else if (act == action::StartScript) {
        page = StepPage::StartScript;
        // Only the first letter of the stored word decides: 'A' gives Append, 'J' gives Jump, and
        // anything else, an empty field included, becomes Insert.
        const char first = runtime::text(step.Path).empty() ? ' ' : runtime::text(step.Path).front();
        runtime::setText(step.Path, first == 'A'   ? startscript::Append
                                    : first == 'J' ? startscript::Jump
                                                   : startscript::Insert);
    } else if (act == action::SendEmail) {
        page = StepPage::Email;
    } else if (act == action::SetValue) {
        page = StepPage::SetVar;
        // An unknown type falls back to setting a value, and the two fields that went with the old
        // type are emptied along with it.
        if (!oneOf(step.DDEType, StepSetValueTypes)) {
            runtime::setText(step.DDEType, setvalue::SetValue);
            runtime::setText(step.DDEApplicationName, "");
            runtime::setText(step.DDEApplicationTopic, "");
        }
        reservedWord = runtime::text(step.Path);
    } else if (act == action::FileActions) {
        page = StepPage::FileActions;
        if (!oneOf(step.DDEType, StepFileActions))
            runtime::setText(step.DDEType, fileaction::Copy);
    } else {
        // A name already held in otherAction is kept, so choosing "Other" again does not lose it.
        // If none was held and the action is "Other" itself, otherAction becomes "Other", which
        // Pack later reports as no action.
        if (otherAction.empty() || otherAction == OtherAction)
            otherAction = act;
        page = StepPage::Other;
    }
    ApplyWaitModeRule();
    return page;
}

// Keeps the wait mode in line with the step: a mode makes sense only when there is both a time and
// a window to wait for. With 30 seconds and a window, an empty mode becomes Both; setting the
// seconds to 0 clears it. Answers whether the mode can be chosen, and has to run again whenever
// either field changes.
bool ScriptStepForm::ApplyWaitModeRule() {
    const bool offered = step.SecondsToWait != 0 && !blank(step.WaitForWindow);
    if (!offered)
        waitMode.clear();
    else if (waitMode.empty())
        waitMode = test::Both;
    return offered;
}

// Works out prompts and buttons from the file action alone. Each branch changes only what differs
// from the layout's defaults, so a type not named here gets the defaults unchanged.
FileActionLayout ScriptStepForm::FileLayout() const {
    FileActionLayout layout;
    const std::string_view type = runtime::text(step.DDEType);
    auto single = [&layout](std::string_view prompt) {
        layout.first = prompt;
        layout.secondShown = false;
        layout.secondButton = false;
    };
    if (type == fileaction::Delete || type == fileaction::GetFileDate || type == fileaction::GetFileTime ||
        type == fileaction::GetFileSize || type == fileaction::IfFileExists) {
        single("&File:");
    } else if (type == fileaction::MakeDirectory || type == fileaction::RemoveDirectory) {
        single("&Directory:");
    } else if (type == fileaction::LogWindows) {
        single("To &File:");
    } else if (type == fileaction::FtpUpload) {
        layout.first = "&Local file:";
        layout.second = "&Upload to:";
        layout.transferShown = true;
        layout.secondButton = false;
    } else if (type == fileaction::FtpDownload) {
        layout.first = "&Path/Filename:";
        layout.second = "&Save As:";
        layout.transferShown = true;
        layout.firstButton = false;
    } else if (type == fileaction::HttpDownload) {
        layout.first = "&URL:";
        layout.second = "&Save As:";
        layout.firstButton = false;
    }
    return layout;
}

SetValueLayout ScriptStepForm::SetLayout() const {
    const std::string_view type = runtime::text(step.DDEType);
    // Both flags come from a piece of the type's wording, with case respected, so rewording a type
    // can change its layout.
    return {type.find("INI") != std::string_view::npos, type.find("served") != std::string_view::npos};
}

void ScriptStepForm::AppendKey(std::string_view modifier, std::string_view key) {
    // Modifier "Ctrl" with key "F4" appends "[Ctrl-F4]"; without a modifier it is "[F4]".
    append(step.Keystrokes, modifier.empty() ? "[" + std::string(key) + "]"
                                             : "[" + std::string(modifier) + "-" + std::string(key) + "]");
}

void ScriptStepForm::AppendWord(std::string_view word) {
    if (runtime::clip(word).empty())
        return; // "[]" names no value
    append(step.Keystrokes, "[" + std::string(word) + "]");
}

void ScriptStepForm::AppendContact(data::LONG contactId) {
    const std::string text = std::string(runtime::clip(messageText)) + " [CONTACT " + std::to_string(contactId) + "]";
    // The text is cut to the bytes of the field Pack stores it in, without splitting a character.
    // "Hello" and contact 12 give "Hello [CONTACT 12]".
    messageText = runtime::fitUtf8(text, sizeof step.DDEApplicationName);
}

// Writes the page's values back into the step and stamps it with user, date and time. Answers
// false when the action is still the placeholder "Other"; the stamping is done even then, so the
// caller has to heed the answer before storing the step.
bool ScriptStepForm::Pack(std::string_view user, data::LONG today, data::LONG now) {
    const std::string_view act = actionOf(step);
    bool recorded = true;
    if (act == action::Wait) {
        runtime::setText(step.DDEApplicationName, waitMode);
    } else if (act == action::StartProgram) {
        // Only the wait option comes from the form. The other three are read from the step and
        // written back as they were.
        engine::SetStartOptions(step, waitForEnd ? '1' : '0', engine::StartOptionAt(step, engine::StartOptionPriority),
                                engine::StartOptionAt(step, engine::StartOptionMode),
                                engine::StartOptionAt(step, engine::StartOptionTranslate));
    } else if (act == action::DisplayMessage) {
        runtime::setText(step.DDEApplicationName, messageText);
        runtime::setText(step.DDEApplicationTopic, messageTitle);
        step.SecondsToWait = windowsDialog ? 1 : 0;
    } else if (act == action::FileActions) {
        runtime::setText(step.DDEApplicationName, ftpHost);
        // Cut to whole characters within the password's part of the field before it is stored.
        SetTransferParameters(step, ftpUser, runtime::fitUtf8(ftpPassword, PasswordBytes));
    } else if (act == OtherAction) {
        // Overwrites the field that act looks into, so act must not be used after this.
        runtime::setText(step.Action, otherAction);
        recorded = actionOf(step) != OtherAction;
    }
    // From here on SelectPage leaves page and step alone; Open lifts this again.
    saving = true;
    runtime::setText(step.NetworkUser, user);
    step.LastChangeDate = today;
    step.LastChangeTime = now;
    // Filled once, on the first save: a step with ID 7 gets 7, and later saves keep it even if ID
    // has changed.
    if (step.OriginalID == 0)
        step.OriginalID = step.ID;
    return recorded;
}

} // namespace scripts

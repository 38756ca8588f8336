#pragma once
// What the step editor does with a step, apart from its controls: the defaults of a new step, the working values
// that some actions pack into one field (taken out when the form opens and put back on OK), the page each action is
// edited on and that page's rules, and the key builder. The step is the form's own copy; nothing here touches a data
// file.

#include "data/QvRecords.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace scripts {

// The actions offered, in the order of the form's radio buttons.
inline constexpr std::array<std::string_view, 17> StepActions{
    "Send Keys",    "Set Focus",  "Wait",          "Display Message", "If Window...", "If Time Elapsed...",
    "If Value...",  "...End If",  "Start Program", "Close Program",   "Start Script", "DDE",
    "File Actions", "Send Email", "Set Value",     "Exit Script",     "Comment"};

// The file actions in the order of their drop list.
inline constexpr std::array<std::string_view, 15> StepFileActions{
    "Copy",          "Move",           "Rename",        "Delete",         "Recycle",
    "FTP Upload",    "FTP Download",   "HTTP Download", "Get File Date",  "Get File Time",
    "Get File Size", "If File Exists", "Log Windows",   "Make Directory", "Remove Directory"};

inline constexpr std::array<std::string_view, 4> StepSetValueTypes{"Set value", "Set reserved value",
                                                                   "Set value from INI", "Set INI from value"};
inline constexpr std::array<std::string_view, 6> StepComparisons{"=", "<", "<=", "=>", ">", "<>"};
inline constexpr std::array<std::string_view, 3> StepStartScriptTypes{"Insert (Execute and continue)",
                                                                      "Jump to (Execute and skip)", "Append"};
// The reserved words of the drop lists; the If Value menu leaves out the last ("CLIPBOARD").
inline constexpr std::array<std::string_view, 19> StepReservedWords{
    "TODAY",      "DATE",       "NOW",       "TIME",      "FOCUS",    "EXITCODE", "FILECOPY",
    "FILEMOVE",   "FILEDELETE", "DIRCREATE", "DIRREMOVE", "FILEDATE", "FILETIME", "FILESIZE",
    "FILEEXISTS", "ERRORCODE",  "MAIL",      "MAILERROR", "CLIPBOARD"};

// The editor's pages, one per kind of action.
enum class StepPage {
    Keys,
    Wait,
    Focus,
    Dde,
    IfWindow,
    IfTime,
    IfVar,
    SetVar,
    StartScript,
    Email,
    FileActions,
    EndIf,
    Start,
    DisplayMessage,
    Close,
    Comment,
    Other
};

// Which of the File Actions page's controls show, and the prompts of the two parameters.
struct FileActionLayout {
    std::string_view first = "&From:";
    std::string_view second = "&To:";
    bool secondShown = true;
    bool firstButton = true;
    bool secondButton = true;
    bool transferShown = false; // FTP host, user and password
};

// The Set Value page: the INI prompts, and the reserved-word list in place of the free name.
struct SetValueLayout {
    bool iniShown = false;
    bool reservedList = false;
};

class ScriptStepForm {
public:
    // The defaults of a new step of the task: "Send Keys", a day for the elapsed time and the older condition
    // words. A step that already has an action (a copy) keeps its values; either way it belongs to the task.
    static void PrimeNew(data::SCRIPTING& step, data::LONG taskId);

    // Takes the step as the form opens it: brought to the current words, its packed values taken out, its page
    // chosen.
    void Open(const data::SCRIPTING& stored);
    // Chooses the page for the step's action and applies that page's defaults (the action was changed).
    StepPage SelectPage();
    // Puts the working values back into the step and stamps it; answers false for a step left as "Other".
    bool Pack(std::string_view user, data::LONG today, data::LONG now);

    // Wait: both seconds and a window offer "Either"/"Both" ("Both" when none is chosen); otherwise no mode.
    bool ApplyWaitModeRule();
    FileActionLayout FileLayout() const;
    SetValueLayout SetLayout() const;

    // The key builder: "[" + modifier + "-" + key + "]", or "[" + key + "]" without a modifier, after the
    // trimmed keystrokes; a word as "[" + word + "]" (no word adds nothing). Nothing is added past the field's width.
    void AppendKey(std::string_view modifier, std::string_view key);
    void AppendWord(std::string_view word);
    // The contact reference " [CONTACT id]" after the trimmed message text, kept to the field's width.
    void AppendContact(data::LONG contactId);

    data::SCRIPTING step{};
    StepPage page = StepPage::Keys;
    // Working values.
    std::string waitMode;    // "Either", "Both" or blank
    std::string otherAction; // the real action of a step on the Other page
    std::string messageTitle;
    std::string messageText;
    bool windowsDialog = false;
    bool waitForEnd = false;
    std::string ftpHost;
    std::string ftpUser;
    std::string ftpPassword;
    std::string reservedWord;
    bool saving = false;
};

} // namespace scripts

// The help paragraph of every script action carries what the step needs said: the window-title forms, the reserved
// values, the start modes, the values a step sets; and says nothing that holds only on another system.

#include "scripting/ActionHelpText.h"

#include "scripting/ScriptWords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scripts {
namespace {

// Expected in the help of the three actions that find a window by its title: Set Focus, Wait and
// If Window. The phrases are searched for as they stand, so a changed word, blank or quote in the
// help text must be changed here too.
const std::vector<std::string_view> TitleForms{
    "(a) The exact title - for example, \"Connect To\" (not case sensitive).",
    "(b) The first few unique characters followed by an asterisk - for example: \"Untitled - *\".",
    "(c) An asterisk followed by a phrase to find anywhere in the window title"};
// Expected in the help of both If Value and Set Value, in capitals, since the search heeds case.
const std::vector<std::string_view> ReservedValues{"TODAY",    "DATE",     "TIME",     "NOW",
                                                   "FILESIZE", "FILEDATE", "FILETIME", "FOCUS"};

// Lets a case put its own phrases in front of a shared list. The left list is taken by value and
// grown, so the shared constants stay as they are. Both operands are std types, so
// argument-dependent lookup would not search this namespace; the operator is found because it is
// declared in a scope around its use.
std::vector<std::string_view> operator+(std::vector<std::string_view> a, const std::vector<std::string_view>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(ActionHelpText, EveryActionSaysWhatItsStepNeeds) {
    // The phrases in says may stand anywhere in the help text and in any order, as each is
    // searched for on its own.
    struct Case {
        std::string_view action;
        std::vector<std::string_view> says;
    };
    // Rows that add a shared list spell out the vector type, because a bare list in braces cannot
    // be the left operand of +. The other rows can leave it to the braces.
    const Case cases[] = {
        {action::SendKeys, {"square braces (\"[]\") and a keystroke name", "\"[AltB]\" would send an Alt-B"}},
        {action::SendKeystrokes, {"\"[AltB]\" would send an Alt-B"}},
        {action::SetFocus, std::vector<std::string_view>{"gives the \"focus\" to another application"} + TitleForms},
        {action::Wait, std::vector<std::string_view>{"waits for a number of seconds to pass, and/or a window",
                                                     "(d) A tilde followed by (a), (b), or (c) above to wait for a "
                                                     "window to NOT exist (disappear). "} +
                           TitleForms},
        {action::IfWindow,
         std::vector<std::string_view>{"between this item and the next \"End If\" item will only execute"} +
             TitleForms},
        {action::DisplayMessage,
         {"\"Use Windows Message Dialog\"", "a single \"OK\" button", "\"&Yes|&No\" will result in 2 buttons",
          "RESPONSE will be set to 1 if Yes is pressed, 2 if No is pressed"}},
        {action::IfTimeElapsed,
         {"next \"End If\" item", "measured from the execution of the first script item to this script item, in "
                                  "seconds"}},
        {action::IfValue, std::vector<std::string_view>{"SAVESIZE <> [FILESIZE] or FILESIZE <> 0"} + ReservedValues},
        {action::SetValue,
         std::vector<std::string_view>{"Value Name: SAVESIZE, Value: [FILESIZE]", "Value Name: DAY, Value: MONDAY"} +
             ReservedValues},
        {action::StartProgram,
         {"\"command\" field", "BROWSE button", "name of a document", "\"Start In\" field",
          "defaulted to the path in which the program is located", "current (Velmora) folder",
          "\"wait for program end\" ([EXITCODE] value will be set)", "\"start minimized\"", "\"print document\""}},
        {action::CloseProgram,
         {"window title", "leave the \"executable\" field blank to close whichever window", "[AltF4]",
          "KillProc program in Velmora's program folder"}},
        {action::StartScript,
         {"\"Insert\" loads the external script into the current location, and when the external script has "
          "completed, continues with the current script.",
          "\"Jump\" loads the external script into the current location, and when the external script has completed, "
          "does not continue with the current script.",
          "\"Append\" loads the external script onto the end of all executing scripts."}},
        {action::Dde, {"DDE command", "must already be running", "Linux has no DDE"}},
        {action::DdeLong, {"DDE command"}},
        {action::FileActions,
         {"copy, move, delete, upload, download, test size", "Get File Size creates or updates a FILESIZE value",
          "\"If Value...\""}},
        {action::SendEmail, {"Send a message via the Internet."}},
        {action::ExitScript, {"exit the script at this point", "\"If...\""}},
        {action::Comment, {"temporarily disable an existing action"}},
    };
    // EXPECT instead of ASSERT lets one run report every missing phrase of every action. An action
    // without help would give an empty text and fail on each of its phrases, so it cannot pass
    // unnoticed.
    for (const Case& c : cases) {
        // Copied into a string of its own, which is searched for each phrase and printed in full
        // when one is missing.
        const std::string text(ActionHelpText(c.action));
        for (std::string_view part : c.says)
            EXPECT_NE(text.find(part), std::string::npos) << c.action << " does not say: " << part << "\n" << text;
        // Only what holds here: no other system's dialogs, versions or programs, and no match by program file.
        for (std::string_view elsewhere : {"Windows 95", "Win 95", "Windows dialog", ".EXE", "notepad.exe",
                                           "(d) An "
                                           "executable"})
            EXPECT_EQ(text.find(elsewhere), std::string::npos) << c.action << " says " << elsewhere;
    }
    // Set Focus and If Window name three forms; only Wait waits for a window to go.
    EXPECT_EQ(std::string(ActionHelpText(action::SetFocus)).find("(d)"), std::string::npos);
    // The forms are lettered: (a) to (c) are shared, and the tilde form (d) is required of Wait in
    // the table above. Finding "(d)" here would mean that the text for waiting had got into an
    // action that does not wait.
    EXPECT_EQ(std::string(ActionHelpText(action::IfWindow)).find("(d)"), std::string::npos);
    // The older names read as the current ones.
    EXPECT_EQ(ActionHelpText(action::SendKeystrokes), ActionHelpText(action::SendKeys));
    // Equal texts make the phrases checked for the current name hold for the older name as well.
    EXPECT_EQ(ActionHelpText(action::DdeLong), ActionHelpText(action::Dde));
}

// A name without help gives an empty text, not an error. Two of these are real actions, "Juggle"
// is none, and lower-case "wait" shows that the lookup heeds case, since Wait itself has a help
// text.
TEST(ActionHelpText, EndIfWaitForProgramEndAndUnknownNamesHaveNone) {
    // The plain words are wrapped in string_view because a list in braces needs a single element
    // type for the loop to deduce.
    for (std::string_view name : {action::EndIf, action::WaitForProgramEnd, std::string_view("Juggle"),
                                  std::string_view(), std::string_view("wait")})
        EXPECT_EQ(ActionHelpText(name), "") << name;
}

} // namespace
} // namespace scripts

/*
 * Finds the help paragraph for a script action in a table built at compile time. A request first
 * has two alternative names replaced by the names the table uses, then runs down the rows until
 * one matches exactly, and that row's text is handed back as a view. The paragraphs are string
 * literals, so the view stays valid for the whole run and has no owner to free it. Nothing here
 * changes at run time, so calls may come in any order. A name without a row gives an empty view,
 * which callers have to expect.
 */
#include "scripting/ActionHelpText.h"

#include "scripting/ScriptWords.h"

namespace scripts {

namespace {

// One row of the table. Both members only point at characters kept elsewhere, so a row must be
// built from literals or from constants that live as long as the program.
struct Help {
    // The key of the row, compared whole and case-sensitively with the requested name. It is taken
    // from the action constants, so a changed constant changes the lookup with it.
    std::string_view action;
    // The paragraph as one string. The compiler joins the adjacent literals of a row without
    // adding anything, so a blank wanted between two pieces must stand inside the quotes.
    std::string_view text;
};

// The forms a window title takes in the steps that look for a window.
#define TITLE_FORMS_A_B                                                                                                \
    "(a) The exact title - for example, \"Connect To\" (not case sensitive).  (b) The first few unique characters "    \
    "followed by an asterisk - for example: \"Untitled - *\".  "
// This has to be a literal and not a string_view, because it is joined to the literals beside it
// in the IfValue and SetValue rows. An edit here changes both paragraphs.
#define RESERVED_VALUES                                                                                                \
    "Note that there are reserved system values TODAY, DATE, TIME, NOW, FILESIZE, FILEDATE, FILETIME, and FOCUS."

// The first matching row wins, so a second row for the same action would never be shown. SetFocus,
// Wait and IfWindow share the title forms (a) and (b) and spell out (c) themselves, while Wait
// adds (d); a new shared form would therefore shift the letters in three rows.
constexpr Help HelpTexts[] = {
    {action::Comment, "Enter a comment. This action can also be used to temporarily disable an existing action."},
    {action::DisplayMessage,
     "This will display a message with a title.  If \"Use Windows Message Dialog\" is checked, a standard message box "
     "will be displayed.  If the \"buttons\" fields is not filled in, a single \"OK\" button will be used.  If buttons "
     "are specified, those buttons will be displayed on the message window, and a value called RESPONSE will be "
     "filled with the button number.  Example:  \"&Yes|&No\" will result in 2 buttons, and RESPONSE will be set to 1 "
     "if Yes is pressed, 2 if No is pressed."},
    {action::StartProgram,
     "This will start another program.  Enter a program to run in the \"command\" field, or use the BROWSE button to "
     "select one in a file dialog.  You can also enter the name of a document (for example, \"Dunvarra.html\"). "
     "Optionally, you may enter a path in the \"Start In\" field.  When you select a program with the BROWSE button, "
     "this path is defaulted to the path in which the program is located.  If you leave this blank, the program you "
     "have entered will be run from the current (Velmora) folder (directory).  Press the Advanced button for special "
     "startup parameters such as \"wait for program end\" ([EXITCODE] value will be set), \"start minimized\" and "
     "\"print document\"."},
    // A title that matches no window goes to the KillProc companion, which only a program placed beside Velmora
    // provides.
    {action::CloseProgram,
     "Specify a window title, a program by name* (including the full path) or leave the \"executable\" field blank to "
     "close whichever window or application that has \"focus\" when this script item is executed.  Use with caution. "
     " Usually sending [AltF4] let's you shut down an application in a safe way.  (* - A name that matches no window "
     "is handed to a KillProc program in Velmora's program folder; Velmora does not come with one.)"},
    {action::SendKeys,
     "Enter the keys you wish to send to the application that currently has \"focus\".  This would be the program you "
     "just started, or another that you specifically or manually focused on.  To enter special keycodes, use the "
     "square braces (\"[]\") and a keystroke name.  For example \"[AltB]\" would send an Alt-B to the program with "
     "focus."},
    // Linux has no DDE: the step is kept, but no server ever answers it.
    {action::Dde, "This executes a DDE command of your choice with the application you specify.  Note that the "
                  "application must already be running.  Linux has no DDE, so on this system no application answers "
                  "and the step does nothing."},
    // There is no match by program file name: the title forms only.
    {action::SetFocus, "This script action gives the \"focus\" to another application.  Enter one of the following:  "
                       "|  " TITLE_FORMS_A_B "(c) An asterisk followed by a phrase to find anywhere in the window "
                       "title - for example, \"*Notepad\"."},
    {action::Wait, "This script action waits for a number of seconds to pass, and/or a window with a specific title to "
                   "appear.  Leave blank whichever does not apply.  For the window, enter:  " TITLE_FORMS_A_B
                   "(c) An asterisk followed by a phrase to find anywhere in the window title. Example: \"*Notepad\"  "
                   "(d) A tilde followed by (a), (b), or (c) above to wait for a window to NOT exist (disappear). "},
    {action::IfWindow, "The script items you enter between this item and the next \"End If\" item will only execute if "
                       "the condition you specify is true.  For the window title, you can enter:   " TITLE_FORMS_A_B
                       "(c) An asterisk followed by a phrase to find anywhere in the window title. Example: "
                       "\"*Notepad\""},
    {action::IfTimeElapsed, "The script items you enter between this item and the next \"End If\" item will only "
                            "execute if the condition you specify is true.  The time elapsed is measured from the "
                            "execution of the first script item to this script item, in seconds."},
    {action::ExitScript, "Exit Script:  This will exit the script at this point. Usually this script action is used in "
                         "conjunction with an \"If...\" script action."},
    {action::IfValue, "Evaluate a previously set value.  You can compare it to a constant or another value.  Use "
                      "square brackets to indicate another value.  Example:  SAVESIZE <> [FILESIZE] or FILESIZE <> "
                      "0.   " RESERVED_VALUES},
    {action::StartScript,
     "Import and execute a script on-the-fly.  \"Insert\" loads the external script into the current location, and "
     "when the external script has completed, continues with the current script.  \"Jump\" loads the external script "
     "into the current location, and when the external script has completed, does not continue with the current "
     "script.  \"Append\" loads the external script onto the end of all executing scripts."},
    {action::SendEmail, "Send a message via the Internet."},
    {action::SetValue,
     "Set a value to a constant or another value.  Use square brackets to indicate another value.  "
     "Example:  Value Name: SAVESIZE, Value: [FILESIZE] or Value Name: DAY, Value: MONDAY.   " RESERVED_VALUES},
    {action::FileActions,
     "Perform a file-related action such as copy, move, delete, upload, download, test size, etc.  A system value is "
     "set automatically; it contains the result of the operation.  For example Get File Size creates or updates a "
     "FILESIZE value that can be evaluated with the \"If Value...\" script command."},
};

#undef TITLE_FORMS_A_B
#undef RESERVED_VALUES

} // namespace

// For example, action::DdeLong becomes action::Dde, the walk stops at the Dde row, and its
// paragraph is returned just as if action::Dde had been asked for.
std::string_view ActionHelpText(std::string_view name) {
    // The table has rows for SendKeys and Dde only, so without this swap the other two names would
    // find no help. name is the function's own copy of the view, and replacing it leaves the
    // caller's text alone.
    if (name == action::SendKeystrokes)
        name = action::SendKeys;
    else if (name == action::DdeLong)
        name = action::Dde;
    // The comparison trims nothing: a name that still carries the trailing blanks of a fixed-width
    // field matches no row, so it must be trimmed before the call.
    for (const Help& help : HelpTexts)
        if (help.action == name)
            return help.text;
    // No row matched; the empty view means there is no help to show and is not reported as an
    // error.
    return {};
}

} // namespace scripts

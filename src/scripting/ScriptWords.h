#pragma once
// The words a script step is stored with (its action names, file sub-actions, modes and tests), the command words
// of the script text and the messages of the script procedures.

#include <array>
#include <string_view>

namespace scripts {

// Stored action names (SCRIPTING Action).
namespace action {
inline constexpr std::string_view SendKeys = "Send Keys";
inline constexpr std::string_view SendKeystrokes = "Send Keystrokes"; // older name of "Send Keys"
inline constexpr std::string_view SetFocus = "Set Focus";
inline constexpr std::string_view Wait = "Wait";
inline constexpr std::string_view DisplayMessage = "Display Message";
inline constexpr std::string_view IfWindow = "If Window...";
inline constexpr std::string_view IfTimeElapsed = "If Time Elapsed...";
inline constexpr std::string_view IfValue = "If Value...";
inline constexpr std::string_view EndIf = "...End If";
inline constexpr std::string_view StartProgram = "Start Program";
inline constexpr std::string_view CloseProgram = "Close Program";
inline constexpr std::string_view StartScript = "Start Script";
inline constexpr std::string_view Dde = "DDE";
inline constexpr std::string_view DdeLong = "DDE (Dynamic Data Exchange)";
inline constexpr std::string_view FileActions = "File Actions";
inline constexpr std::string_view SendEmail = "Send Email";
inline constexpr std::string_view SetValue = "Set Value";
inline constexpr std::string_view ExitScript = "Exit Script";
inline constexpr std::string_view Comment = "Comment";
inline constexpr std::string_view WaitForProgramEnd = "Wait for Program End"; // only while a script runs
} // namespace action

// Sub-actions of "File Actions" (SCRIPTING DDEType).
namespace fileaction {
inline constexpr std::string_view Copy = "Copy";
inline constexpr std::string_view Rename = "Rename";
inline constexpr std::string_view Recycle = "Recycle";
inline constexpr std::string_view Move = "Move";
inline constexpr std::string_view Delete = "Delete";
inline constexpr std::string_view MakeDirectory = "Make Directory";
inline constexpr std::string_view RemoveDirectory = "Remove Directory";
inline constexpr std::string_view GetFileDate = "Get File Date";
inline constexpr std::string_view GetFileTime = "Get File Time";
inline constexpr std::string_view GetFileSize = "Get File Size";
inline constexpr std::string_view LogWindows = "Log Windows";
inline constexpr std::string_view IfFileExists = "If File Exists";
inline constexpr std::string_view FtpUpload = "FTP Upload";
inline constexpr std::string_view FtpDownload = "FTP Download";
inline constexpr std::string_view HttpDownload = "HTTP Download";
} // namespace fileaction

// Modes of "Set Value" (SCRIPTING DDEType).
namespace setvalue {
inline constexpr std::string_view SetValue = "Set value";
inline constexpr std::string_view SetReservedValue = "Set reserved value";
inline constexpr std::string_view FromIni = "Set value from INI";
inline constexpr std::string_view IniFromValue = "Set INI from value";
} // namespace setvalue

// Modes of "Start Script" (SCRIPTING Path), told apart by their first letter.
namespace startscript {
inline constexpr std::string_view Insert = "Insert (Execute and continue)";
inline constexpr std::string_view Jump = "Jump to (Execute and skip)";
inline constexpr std::string_view Append = "Append";
} // namespace startscript

// The tests of "If Window..." and "If Time Elapsed..." and the conditions of "Wait".
namespace test {
inline constexpr std::string_view Exists = "Exists";
inline constexpr std::string_view DoesNotExist = "Does not exist";
inline constexpr std::string_view GreaterThan = "Greater than";
inline constexpr std::string_view LessThan = "Less than";
inline constexpr std::string_view Both = "Both";
inline constexpr std::string_view Either = "Either";
// The condition words a "Wait" line may start with, upper-cased.
inline constexpr std::array<std::string_view, 4> WaitConditions{"AND", "OR", "EITHER", "BOTH"};
} // namespace test

// The shell verbs of "Start Program" (SCRIPTING DDEApplicationTopic).
namespace verb {
inline constexpr std::string_view Open = "Open";
inline constexpr std::string_view View = "View";
inline constexpr std::string_view Print = "Print";
inline constexpr std::string_view Play = "Play";
inline constexpr std::string_view Explore = "Explore";
inline constexpr std::string_view Find = "Find";
inline constexpr std::string_view Edit = "Edit";
} // namespace verb

// What the windows that build keystrokes and references offer: "[" + modifier + "-" + key + "]" (the first
// modifier is none) and "[" + value name + "]".
namespace reference {
inline constexpr std::array<std::string_view, 7> KeyModifiers{"",        "Ctrl",      "Alt",     "Shift",
                                                              "CtrlAlt", "CtrlShift", "AltShift"};
inline constexpr std::array<std::string_view, 56> KeyNames{
    "a",    "b",    "c",     "d",      "e",     "f",     "g",     "h",   "i",    "j",      "k",    "l",
    "m",    "n",    "o",     "p",      "q",     "r",     "s",     "t",   "u",    "v",      "w",    "x",
    "y",    "z",    "BS",    "DELETE", "DOWN",  "END",   "ENTER", "ESC", "F1",   "F2",     "F3",   "F4",
    "F5",   "F6",   "F7",    "F8",     "F9",    "F10",   "F11",   "F12", "HOME", "INSERT", "LEFT", "PGDN",
    "PGUP", "PLUS", "PRINT", "RIGHT",  "SLASH", "SPACE", "TAB",   "UP"};
// The reserved value names of the reference lists (the Set Value list adds "CLIPBOARD").
inline constexpr std::array<std::string_view, 18> ValueNames{
    "TODAY",     "DATE",      "NOW",      "TIME",     "FOCUS",    "EXITCODE",   "FILECOPY",  "FILEMOVE", "FILEDELETE",
    "DIRCREATE", "DIRREMOVE", "FILEDATE", "FILETIME", "FILESIZE", "FILEEXISTS", "ERRORCODE", "MAIL",     "MAILERROR"};
} // namespace reference

// Command words of the script text.
namespace word {
inline constexpr std::string_view Display = "DISPLAY";
inline constexpr std::string_view Exit = "EXIT";
inline constexpr std::string_view Close = "CLOSE";
inline constexpr std::string_view Start = "START";
inline constexpr std::string_view Keys = "KEYS";
inline constexpr std::string_view Dde = "DDE";
inline constexpr std::string_view Focus = "FOCUS";
inline constexpr std::string_view File = "FILE";
inline constexpr std::string_view Email = "EMAIL";
inline constexpr std::string_view Set = "SET";
inline constexpr std::string_view GetIni = "GETINI";
inline constexpr std::string_view SetIni = "SETINI";
inline constexpr std::string_view If = "IF";
inline constexpr std::string_view Script = "SCRIPT";
inline constexpr std::string_view Wait = "WAIT";
inline constexpr std::string_view IfWindow = "IFWINDOW";
inline constexpr std::string_view IfNotWindow = "IFNOTWINDOW";
inline constexpr std::string_view IfTime = "IFTIME";
inline constexpr std::string_view IfTimeLess = "IFTIMELESS";
inline constexpr std::string_view End = "END";
inline constexpr std::string_view Comment = "COMMENT";
inline constexpr std::string_view CommentMark = "!";
// Words inside lines.
inline constexpr std::string_view WaitSwitch = "/WAIT";
inline constexpr std::string_view ModalSwitch = "/MODAL";
inline constexpr std::string_view WaitOption = "WAIT=";
inline constexpr std::string_view PriorityOption = "PRIORITY=";
inline constexpr std::string_view ModeOption = "MODE=";
inline constexpr std::string_view ActionOption = "ACTION=";
inline constexpr std::string_view TranslateOption = "/TRANSLATE";
} // namespace word

// Messages and their titles.
namespace message {
inline constexpr std::string_view ErrorTitle = "Error";
inline constexpr std::string_view ErrorBangTitle = "Error!";
inline constexpr std::string_view NoTaskId = "No task ID";
inline constexpr std::string_view NextScript = "Next script:  ";
inline constexpr std::string_view NothingToSave = "Nothing to save.";
inline constexpr std::string_view UnknownScriptAction = "Unknown script action:";
inline constexpr std::string_view ErrorAddingScripting = "Error adding scripting:";
inline constexpr std::string_view ErrorExportingScriptItem = "Error exporting script item ";
inline constexpr std::string_view UnrecognizedScriptAction = "Unrecognized script action: ";
inline constexpr std::string_view ImportErrorTitle = "Import Error";
inline constexpr std::string_view ErrorAddingScriptItem = "Error adding script item ";
inline constexpr std::string_view ClearAllQuestion = "Delete all script items for the current task?";
inline constexpr std::string_view ClearAllTitle = "Clear All";
inline constexpr std::string_view RecordSwapError = "Record swap error: ";
inline constexpr std::string_view SwapErrorKey = "Scripting, SCR:KeyID";
inline constexpr std::string_view SwapErrorId = "Key Field SCR:ID = ";
inline constexpr std::string_view SwapErrorSequence = "Key Field SCR:Sequence = ";
inline constexpr std::string_view SwapErrorSection = "Section = ";
inline constexpr std::string_view SectionPutSwapOut = "Put Swap Out";
inline constexpr std::string_view SectionPutUpdSeq = "Put Upd Seq";
inline constexpr std::string_view ProcessingRecords = "Processing Records";
inline constexpr std::string_view ExportingScriptItems = "Exporting Script Items";
inline constexpr std::string_view ImportingScriptItems = "Importing Script Items";
inline constexpr std::string_view ImportingTemplate = "Importing Template";
inline constexpr std::string_view DeletingScript = "Deleting Script";
inline constexpr std::string_view ExportToFile = "Export to File";
inline constexpr std::string_view ExportFilter = "Export File (*.QVS)|*.qvs|Text (*.TXT)|*.txt|All|*.*";
inline constexpr std::string_view ChooseFileToImport = "Choose File to Import";
inline constexpr std::string_view ImportFilter = "Export File|*.qvs|Text|*.txt|All|*.*";
// The error object's message for a delete that failed; "%ErrorText" and "%File" are filled in.
inline constexpr std::string_view RecordNotDeletedTitle = "Record was not deleted";
inline constexpr std::string_view RecordNotDeleted =
    "An error (%ErrorText) was experienced when deleting a record from the %File file.";
// Ours: the script file could not be opened or made.
inline constexpr std::string_view ScriptFileError = "Unable to use the script file ";
} // namespace message

} // namespace scripts

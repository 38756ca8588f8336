// Every step action, one queued step run by one tick: whether the entry stays for a later tick, what it did to
// the desktop, the launcher, the files and the frame, and the variables it set. Steps that are done are logged
// ("Script", the action and the step's description) and removed.

#include "ScriptFixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace enginetest;

namespace {

using Args = std::vector<std::string>;

// One row of the table: arrange prepares the fakes, make builds the step, and check looks at what
// the tick left behind. Either arrange or check may be null when there is nothing to prepare or to
// look at.
struct ActionCase {
    std::string name;
    std::function<data::SCRIPTING()> make;
    std::function<void(ScriptFixture&)> arrange;
    // True when the entry must still be queued after the tick; the test then also expects that no
    // line for a finished step was logged.
    bool kept = false;
    std::function<void(ScriptFixture&)> check;
};

// Lets a row fill the fields of a step within a single expression, starting from the fixture's
// step for that action.
data::SCRIPTING with(std::string_view action, const std::function<void(data::SCRIPTING&)>& fill) {
    data::SCRIPTING s = step(action);
    fill(s);
    return s;
}

using runtime::setText;

// The lambdas capture nothing and receive the fixture as an argument, because the table is built
// before any fixture exists.
std::vector<ActionCase> cases() {
    return {
        {"DisplayMessageWithoutWaiting",
         [] {
             // Without seconds to wait, the message goes to the host for display and no dialog is
             // opened. The topic becomes the heading and the application name the message, both
             // with [DAY] replaced.
             return with(action::DisplayMessage, [](data::SCRIPTING& s) {
                 setText(s.DDEApplicationName, "Backup of [DAY] done");
                 setText(s.DDEApplicationTopic, "Backup [DAY]");
             });
         },
         [](ScriptFixture& f) { f.variables.SetVariable("DAY", "Monday"); }, false,
         [](ScriptFixture& f) {
             ASSERT_EQ(f.host.displayed.size(), 1u);
             EXPECT_EQ(f.host.displayed[0].Description, "Backup Monday");
             EXPECT_EQ(f.host.displayed[0].Message, "Backup of Monday done");
             EXPECT_TRUE(f.dialogs.shown().empty());
         }},
        {"DisplayMessageWithItsButtons",
         [] {
             return with(action::DisplayMessage, [](data::SCRIPTING& s) {
                 setText(s.DDEApplicationName, "Go on?");
                 setText(s.DDEApplicationTopic, "Backup");
                 // A nonzero wait turns the message into a question that holds the script, and the
                 // button list is passed on to the host as stored.
                 s.SecondsToWait = 1;
                 setText(s.FocusOnWindow, "Yes|No|Later");
             });
         },
         [](ScriptFixture& f) { f.host.answer = 3; }, false,
         [](ScriptFixture& f) {
             EXPECT_EQ(f.host.asked, (std::vector<FakeScriptHost::Question>{{"Go on?", "Backup", "Yes|No|Later"}}));
             // The answer 3 is stored as text for later steps to test.
             EXPECT_EQ(f.variable("RESPONSE"), "3");
         }},
        {"DisplayMessageWithOk",
         [] {
             return with(action::DisplayMessage, [](data::SCRIPTING& s) {
                 setText(s.DDEApplicationName, "Done");
                 setText(s.DDEApplicationTopic, "Backup");
                 // With a wait but no button list, an ordinary message dialog is used, and its OK
                 // leaves RESPONSE unset.
                 s.SecondsToWait = 1;
             });
         },
         [](ScriptFixture& f) { f.dialogs.answerMessage(ui::button::Ok, "Done"); }, false,
         [](ScriptFixture& f) {
             ASSERT_EQ(f.dialogs.shown().size(), 1u);
             EXPECT_EQ(f.dialogs.shown()[0].title, "Backup");
             EXPECT_EQ(f.variable("RESPONSE"), "<none>");
         }},
        {"CloseProgramByTitle",
         [] { return with(action::CloseProgram, [](data::SCRIPTING& s) { setText(s.Command, "*editor"); }); },
         [](ScriptFixture& f) {
             // The window added second has the id 101, so the check proves that the pattern passed
             // over the first one. "*editor" also finds "Editor", so letter case does not count.
             f.windows.add("Calculator");
             f.windows.add("Notes - Editor");
         },
         false, [](ScriptFixture& f) { EXPECT_EQ(f.windows.closed, std::vector<engine::ScriptWindowId>{101}); }},
        {"CloseProgramWithoutItsWindowStartsTheClosingProgram",
         [] { return with(action::CloseProgram, [](data::SCRIPTING& s) { setText(s.Command, "Notes - Editor"); }); },
         [](ScriptFixture& f) { f.launcher.addProgram("KillProc"); }, false,
         [](ScriptFixture& f) {
             // With no window of that title, the text is handed to KillProc as its command line,
             // where the spaces split it into three arguments.
             EXPECT_TRUE(f.windows.closed.empty());
             ASSERT_EQ(f.launcher.spawned.size(), 1u);
             EXPECT_EQ(f.launcher.spawned[0].arguments, (Args{"/fake/KillProc", "Notes", "-", "Editor"}));
         }},
        {"CloseProgramWithoutItsWindowNorTheClosingProgramLogsTheFailure",
         [] { return with(action::CloseProgram, [](data::SCRIPTING& s) { setText(s.Command, "Notes - Editor"); }); },
         [](ScriptFixture&) {}, false,
         [](ScriptFixture& f) {
             // KillProc is not among the known programs here, so nothing starts. The step still
             // counts as done, and error code 2 is found only in the log.
             EXPECT_TRUE(f.launcher.spawned.empty());
             EXPECT_NE(f.log.all().find("Error \"FILE NOT FOUND\" starting|KillProc Notes - Editor, error code 2\n"),
                       std::string::npos)
                 << f.log.all();
         }},
        {"CloseProgramInFront", [] { return step(action::CloseProgram); },
         [](ScriptFixture& f) {
             f.windows.add("Notes - Editor");
             // An empty command means the window in front, here the second one with the id 101.
             f.windows.foreground = f.windows.add("Calculator");
         },
         false, [](ScriptFixture& f) { EXPECT_EQ(f.windows.closed, std::vector<engine::ScriptWindowId>{101}); }},
        {"StartProgramWithoutWaiting",
         [] {
             return with(action::StartProgram, [](data::SCRIPTING& s) {
                 setText(s.Command, "editor notes.txt");
                 setText(s.Path, "/srv/notes");
                 // The start options travel as digits in the application name. These let the step
                 // finish at once, whereas 1120 in the next case gives idle priority, show mode 2
                 // and a wait.
                 setText(s.DDEApplicationName, "0211");
             });
         },
         [](ScriptFixture& f) { f.launcher.addProgram("editor"); }, false,
         [](ScriptFixture& f) {
             ASSERT_EQ(f.launcher.spawned.size(), 1u);
             EXPECT_EQ(f.launcher.spawned[0].arguments, (Args{"/fake/editor", "notes.txt"}));
             EXPECT_EQ(f.launcher.spawned[0].folder, std::filesystem::path("/srv/notes"));
             EXPECT_EQ(f.runner.lastProcess(), 0u) << "a plain start is not waited for";
         }},
        {"StartProgramIdleMinimisedWaiting",
         [] {
             return with(action::StartProgram, [](data::SCRIPTING& s) {
                 setText(s.Command, "editor");
                 setText(s.DDEApplicationName, "1120");
             });
         },
         [](ScriptFixture& f) { f.launcher.addProgram("editor"); }, true,
         [](ScriptFixture& f) {
             ASSERT_EQ(f.launcher.spawned.size(), 1u);
             EXPECT_EQ(f.launcher.spawned[0].priority, platform::ProcessPriority::Idle);
             EXPECT_EQ(f.launcher.spawned[0].showMode, 2);
             // The entry stays queued under a new action, so the next tick deals with the wait
             // instead of starting the program a second time.
             EXPECT_EQ(f.actions(), std::vector<std::string>{"Wait for Program End"});
         }},
        {"StartProgramExpandsItsNames",
         [] {
             return with(action::StartProgram, [](data::SCRIPTING& s) {
                 // A doubled opening bracket stands for a plain one, so [[kept] ends as [kept].
                 // Expanding the result again would take that for a variable name, which is why
                 // one pass only is required.
                 setText(s.Command, "[TOOL] --day [DATE] [[kept]");
                 setText(s.Path, "/srv/[TOOL]");
                 setText(s.DDEApplicationName, "0001");
             });
         },
         [](ScriptFixture& f) {
             f.launcher.addProgram("editor");
             f.variables.SetVariable("TOOL", "editor");
             f.interpreter.settings().TranslateFilenames = true; // expanded once all the same
         },
         false,
         [](ScriptFixture& f) {
             ASSERT_EQ(f.launcher.spawned.size(), 1u);
             EXPECT_EQ(f.launcher.spawned[0].arguments, (Args{"/fake/editor", "--day", "20250305", "[kept]"}));
             // The folder is expanded by the same rules as the command.
             EXPECT_EQ(f.launcher.spawned[0].folder, std::filesystem::path("/srv/editor"));
         }},
        {"SendKeys",
         [] {
             return with(action::SendKeys, [](data::SCRIPTING& s) { setText(s.Keystrokes, "Dear [NAME],[ENTER]"); });
         },
         [](ScriptFixture& f) { f.windows.passesPerString = 3; }, false,
         [](ScriptFixture& f) {
             // The bracketed words arrive unexpanded, [NAME] included. The other two values are
             // the burst size, 7 unless the setting says otherwise, and the delay of 25.
             EXPECT_EQ(f.windows.keys, (std::vector<FakeScriptWindows::Keys>{{"Dear [NAME],[ENTER]", 7, 25}}));
             // The fake reports three passes, and each one moves the frame to the next busy
             // picture.
             EXPECT_EQ(f.host.icons, (std::vector<std::string>{"busykey.ico", "busykey2.ico", "busykey3.ico"}));
         }},
        {"SendKeystrokesInBurstsOfTheSetting",
         [] { return with(action::SendKeystrokes, [](data::SCRIPTING& s) { setText(s.Keystrokes, "abc"); }); },
         [](ScriptFixture& f) { f.interpreter.settings().BurstSize = 3; }, false,
         [](ScriptFixture& f) {
             // The burst size now comes from the setting, 3 instead of 7. The older action word
             // reaches the same sending code.
             EXPECT_EQ(f.windows.keys, (std::vector<FakeScriptWindows::Keys>{{"abc", 3, 25}}));
         }},
        {"DdeFindsNoServer",
         [] {
             return with(action::DdeLong, [](data::SCRIPTING& s) {
                 setText(s.DDEApplicationName, "Sheets");
                 setText(s.DDEApplicationTopic, "System");
                 setText(s.DDECommand, "[Open(\"a.xls\")]");
             });
         },
         nullptr, false,
         [](ScriptFixture& f) {
             // When no server answers, the step ends quietly: no program is started, no window is
             // looked for and no message is shown.
             EXPECT_TRUE(f.launcher.spawned.empty());
             EXPECT_EQ(f.windows.searches, 0);
             EXPECT_TRUE(f.dialogs.shown().empty());
         }},
        {"SetFocusOnAWindowWithTheChildText",
         [] {
             return with(action::SetFocus, [](data::SCRIPTING& s) {
                 // Both windows fit this title pattern, so only the child text can decide between
                 // them; "ok" finds the child "OK" in the second.
                 setText(s.FocusOnWindow, "*Editor");
                 setText(s.WaitForWindow, "ok");
             });
         },
         [](ScriptFixture& f) {
             // Debug mode is needed for the log line checked below.
             f.interpreter.settings().DebugMode = true;
             f.windows.add("Notes - Editor", {"Cancel"});
             f.windows.add("Mail - Editor", {"OK", "Cancel"});
         },
         false,
         [](ScriptFixture& f) {
             EXPECT_EQ(f.windows.activated, std::vector<engine::ScriptWindowId>{101});
             EXPECT_NE(f.log.all().find("Foreground Window|101"), std::string::npos) << f.log.all();
         }},
        {"SetFocusWithoutTheWindow",
         [] { return with(action::SetFocus, [](data::SCRIPTING& s) { setText(s.FocusOnWindow, "Notes"); }); },
         [](ScriptFixture& f) { f.interpreter.settings().DebugMode = true; }, false,
         [](ScriptFixture& f) {
             // A window that is not found does not hold the script: the step is finished and
             // removed, and with debug mode on the failure is noted in the log.
             EXPECT_TRUE(f.windows.activated.empty());
             EXPECT_NE(f.log.all().find("Debug|Notes     "), std::string::npos);
             EXPECT_NE(f.log.all().find(" Failed Set Focus\n"), std::string::npos) << f.log.all();
         }},
        {"FileActionsCopy",
         [] {
             return with(action::FileActions, [](data::SCRIPTING& s) {
                 setText(s.DDEType, "Copy");
                 // The command holds the source and the path the target. The date is filled in
                 // before the request reaches the shell, which is a fake here, so no file has to
                 // exist.
                 setText(s.Command, "report-[DATE].txt");
                 setText(s.Path, "archive");
             });
         },
         nullptr, false,
         [](ScriptFixture& f) {
             ASSERT_EQ(f.shell.requests.size(), 1u);
             EXPECT_EQ(f.shell.requests[0].sources.size(), 1u);
             EXPECT_NE(f.shell.requests[0].sources[0].find("report-20250305.txt"), std::string::npos);
             EXPECT_EQ(f.variable("FileCopy"), "0");
             EXPECT_EQ(f.variable("Errorcode"), "0");
         }},
        {"FileActionsDeleteThatFails",
         [] {
             return with(action::FileActions, [](data::SCRIPTING& s) {
                 setText(s.DDEType, "Delete");
                 // The shell's failure ends up in FileDelete as "2", and the step is still
                 // finished, leaving it to later steps to test the variable.
                 setText(s.Command, "gone.txt");
             });
         },
         [](ScriptFixture& f) { f.shell.result = platform::kErrorFileNotFound; }, false,
         [](ScriptFixture& f) { EXPECT_EQ(f.variable("FileDelete"), "2"); }},
        {"SendEmail", [] { return with(action::SendEmail, [](data::SCRIPTING& s) { s.EmailID = 4; }); },
         [](ScriptFixture& f) {
             engine::EmailMessageRow row;
             row.EmailID = 4;
             row.EmailTo = "you@example.org";
             row.Subject = "Report";
             // The key must equal the step's EmailID, as the message is looked up by that number.
             f.mail.rows[4] = row;
         },
         false,
         [](ScriptFixture& f) {
             EXPECT_EQ(f.mail.exchanges, 1);
             EXPECT_EQ(f.variable("EmailExitCode"), "0");
         }},
        {"SendEmailOfAMissingMessage",
         [] { return with(action::SendEmail, [](data::SCRIPTING& s) { s.EmailID = 9; }); }, nullptr, false,
         [](ScriptFixture& f) {
             // No message is stored under 9, so no exchange with the mail server begins, and the
             // exit code 1 tells a script of the failure.
             EXPECT_EQ(f.mail.exchanges, 0);
             EXPECT_EQ(f.variable("EmailExitCode"), "1");
         }},
        {"SetValue",
         [] {
             return with(action::SetValue, [](data::SCRIPTING& s) {
                 setText(s.DDEType, "Set value");
                 setText(s.Path, "Total");
                 // The leading equals sign makes this an expression, so the variable receives "5"
                 // and not the text "=2+3".
                 setText(s.Command, "=2+3");
             });
         },
         nullptr, false, [](ScriptFixture& f) { EXPECT_EQ(f.variable("TOTAL"), "5"); }},
        {"SetValueOfAnUnknownModeTouchesNoIniFile",
         [] {
             return with(action::SetValue, [](data::SCRIPTING& s) {
                 // An unknown mode still sets the variable. The INI name and section are filled in
                 // to show that they are left alone unless the mode asks for them.
                 setText(s.DDEType, "Set something");
                 setText(s.Path, "Name");
                 setText(s.Command, "abc");
                 setText(s.DDEApplicationName, "values.ini");
                 setText(s.DDEApplicationTopic, "Main");
             });
         },
         nullptr, false,
         [](ScriptFixture& f) {
             EXPECT_EQ(f.variable("Name"), "abc");
             EXPECT_FALSE(std::filesystem::exists(f.dir / "values.ini"));
         }},
        {"IfValueThatHolds",
         [] {
             return with(action::IfValue, [](data::SCRIPTING& s) {
                 // The comparison is spread over three fields: the variable's name in the command,
                 // the operator in the window title and the value to compare with in the wait
                 // field.
                 setText(s.Command, "ExitCode");
                 setText(s.WindowTitleToCheckFor, "=");
                 setText(s.WaitForWindow, "3");
             });
         },
         [](ScriptFixture& f) { f.variables.SetVariable("ExitCode", "3"); }, false,
         [](ScriptFixture& f) {
             // This result line has one space after the action, so it is separate from the
             // finished-step line with two spaces that the test looks for.
             EXPECT_NE(f.log.all().find("Script|If Value... *TRUE*ExitCode = 3\n"), std::string::npos) << f.log.all();
         }},
        {"WaitWhoseTimeWasServedWhenQueued",
         [] { return with(action::Wait, [](data::SCRIPTING& s) { s.SecondsToWait = 30; }); }, nullptr, false,
         [](ScriptFixture& f) { EXPECT_EQ(f.windows.searches, 0); }},
        {"IfWindowThatExists",
         [] {
             return with(action::IfWindow, [](data::SCRIPTING& s) {
                 setText(s.WindowExistance, "Exists");
                 setText(s.WindowTitleToCheckFor, "Calculator");
             });
         },
         [](ScriptFixture& f) {
             // The passed test is written to the log only to explain the run, and this setting
             // turns that on.
             f.interpreter.settings().DebugMode = true;
             f.windows.add("Calculator");
         },
         false,
         [](ScriptFixture& f) {
             EXPECT_NE(f.log.all().find("Test Passed|Next item will be processed.  Calculator Exists"),
                       std::string::npos)
                 << f.log.all();
         }},
        {"EndIf", [] { return step(action::EndIf); }, nullptr, false, nullptr},
        {"EndMarker", [] { return step(engine::kEndOfScript); }, nullptr, false, nullptr},
        {"Comment", [] { return step(action::Comment); }, nullptr, false, nullptr},
        {"UnknownAction", [] { return step("Beep"); }, nullptr, false,
         [](ScriptFixture& f) {
             // The error names the unknown action, but the entry is removed like a finished one,
             // so the same message does not return at every tick.
             ASSERT_EQ(f.dialogs.shown().size(), 1u);
             EXPECT_EQ(f.dialogs.shown()[0].text, "Invalid script option:  Beep");
             EXPECT_EQ(f.dialogs.shown()[0].title, "Script Error");
         }},
    };
}

// Joins the scripting fixture with the table row, so each case starts with its own queue, log and
// fakes.
class ScriptActionsTest : public ScriptFixture, public ::testing::WithParamInterface<ActionCase> {};

// The order matters: the fakes are prepared before the step is queued, and exactly one tick runs
// before anything is checked. A step that needs a second tick to finish therefore shows up as
// kept.
TEST_P(ScriptActionsTest, OneTickRunsTheStep) {
    const ActionCase& c = GetParam();
    // Calling an empty std::function throws, so rows with null must be skipped here and at the
    // check below.
    if (c.arrange)
        c.arrange(*this);
    const data::SCRIPTING s = c.make();
    enqueue(s);
    interpreter.RunActiveScripts();
    EXPECT_EQ(queue.size(), c.kept ? 1u : 0u);
    // The action is taken from the step as it was queued, because the queued entry may have been
    // given another action during the tick.
    const std::string scriptLine = "Script|" + std::string(runtime::text(s.Action)) + "  ";
    // Removal and logging go together: a finished step must have its line and a kept one must not.
    EXPECT_EQ(log.all().find(scriptLine) != std::string::npos, !c.kept) << log.all();
    if (c.check)
        c.check(*this);
}

// The row's name becomes part of the test's name, so it has to be unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(EveryAction, ScriptActionsTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<ActionCase>& info) { return info.param.name; });

} // namespace

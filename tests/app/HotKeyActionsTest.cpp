// What a pressed hot key does with its row, over real data files: the text typed, copied or pasted through a
// recording desktop and clipboard, a task's script queued by the task runner, and the errors the frame shows.

#include "HotKeyRows.h"
#include "schedule/TickFixture.h"
#include "scripting/ScriptFixture.h"

#include "app/HotKeyActions.h"
#include "platform/FakeClipboard.h"
#include "platform/FakeInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace enginetest;

namespace {

// Each row is stored under this key and fetched by it, and the warning caption below spells it out
// again, so the two constants must change together.
constexpr std::string_view kKey = "Ctrl-Alt-K";
constexpr std::string_view kCaption = "Hot-Key Ctrl-Alt-K Error";
constexpr std::string_view kReleased = "u16 u17 u18 u19 u91 u92"; // Shift, Ctrl, Alt, Pause, both Windows keys

enum class Task { None, Stored, Deleted };

// The defaults describe a key press with no effect, and the test checks every field for every
// case. A case therefore names only what it expects, and an effect it leaves out must not happen.
struct ActionCase {
    std::string name{};
    HotKeyRow row{};
    Task task = Task::None;
    // What follows.
    std::vector<std::string> typed{};     // keystroke strings played
    std::vector<std::string> clipboard{}; // texts put on the clipboard
    bool released = false;                // the held keys let go first
    std::vector<int> pauses{};
    std::string warning{}; // the message shown under the frame raised; empty: none
    std::vector<std::string> queued{};
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name on a
// failure instead of its raw bytes.
void PrintTo(const ActionCase& c, std::ostream* out) {
    *out << c.name;
}

// The action is left at the row's own default, ActionText, which is what makes textType and text
// count.
HotKeyRow text(std::string_view textType, std::string_view text, bool active = true) {
    return {.key = std::string(kKey), .active = active, .textType = std::string(textType), .text = std::string(text)};
}

// taskId stays 0 here because the ID exists only once the test has inserted a task; the test body
// fills it in.
HotKeyRow task(bool active = true) {
    return {.key = std::string(kKey), .active = active, .action = std::string(data::SYSHOTKEYS::ActionTask)};
}

// The expected texts show what happens to blanks and line breaks. Typing turns each CR LF into one
// CR, leaves a lone LF and keeps trailing blanks, so "x\r\n\r\ny" is played as "x\r\ry". Copy and
// Paste keep CR LF but drop trailing blanks, so "two\r\nlines  " becomes "two\r\nlines".
std::vector<ActionCase> cases() {
    // One wait is expected before typing, pasting or running a task, even a deleted one. Copy,
    // inactive rows and unknown types or actions expect none.
    const std::vector<int> wait{engine::kKeyReleaseWait};
    return {
        {.name = "InactiveTextDoesNothing", .row = text("Type", "hello", false)},
        {.name = "InactiveTaskDoesNothing", .row = task(false), .task = Task::Stored},
        {.name = "TypeSendsOneEnterPerLineBreak",
         .row = text("Type", "Dear Sir,\r\nkind regards\r\n[ENTER]\nend  "),
         .typed = {"Dear Sir,\rkind regards\r[ENTER]\nend  "},
         .released = true,
         .pauses = wait},
        {.name = "TypeIsToldByItsFirstLetters",
         .row = text("typewriter", "x\r\n\r\ny"),
         .typed = {"x\r\ry"},
         .released = true,
         .pauses = wait},
        {.name = "CopyOnlyFillsTheClipboard", .row = text("Copy", "two\r\nlines  "), .clipboard = {"two\r\nlines"}},
        {.name = "CopyIsToldByItsFirstLetters", .row = text("COPYING", "x"), .clipboard = {"x"}},
        {.name = "PasteFillsTheClipboardAndSendsCtrlV",
         .row = text("Paste", "pasted  "),
         .typed = {"[CtrlV]"},
         .clipboard = {"pasted"},
         .released = true,
         .pauses = wait},
        {.name = "PasteInCapitals",
         .row = text("PASTE", "p"),
         .typed = {"[CtrlV]"},
         .clipboard = {"p"},
         .released = true,
         .pauses = wait},
        {.name = "PasteIsToldByTheWholeWord",
         .row = text("Pasted", "p"),
         .warning = "Unknown Text Automation:  Pasted"},
        {.name = "UnknownTextType", .row = text("Print", "p"), .warning = "Unknown Text Automation:  Print"},
        {.name = "UnknownAction",
         .row = {.key = std::string(kKey), .action = "Run", .textType = "Type", .text = "p"},
         .warning = "Unknown Action:  Run"},
        {.name = "TaskQueuesItsScript",
         .row = task(),
         .task = Task::Stored,
         .pauses = wait,
         .queued = {"A", "B", std::string(engine::kEndOfScript)}},
        {.name = "DeletedTaskIsReportedAndNothingElse",
         .row = task(),
         .task = Task::Deleted,
         .pauses = wait,
         .warning = std::string(engine::kTaskNotRetrieved)},
    };
}

class HotKeyActionsTest : public datatest::QvFileSetTest, public ::testing::WithParamInterface<ActionCase> {
protected:
    // The host is built without an interpreter, so it is given the bench's, the same one the
    // actions use.
    HotKeyActionsTest() { host.interpreter = &bench.interpreter; }

    // A task with a two-step script; answers its ID.
    data::LONG addTask() {
        // This is the file's shared record buffer, not a copy: clear() empties it, Insert() writes
        // it out, and the ID is read from it afterwards. The script must be stored after the
        // insert, under that ID.
        data::SCHEDULE& row = files.record<data::SCHEDULE>();
        files.File<data::SCHEDULE>().clear();
        runtime::setText(row.Description, "Weekly report");
        EXPECT_EQ(files.Access<data::SCHEDULE>().UseFile(), runtime::Level::Benign);
        EXPECT_EQ(files.Access<data::SCHEDULE>().Insert(), runtime::Level::Benign);
        bench.storeTask(row.ID, {letterStep("A"), letterStep("B")});
        return row.ID;
    }

    ScriptBench bench;
    QueueingHost host;
    // Built from the bench and the host, so both must stay declared above it.
    engine::TaskRunner runner{bench.launcher, bench.log, host};
    platform::FakeClipboard clipboard;
    platform::FakeInput input;
    RecordingFrame frame;
    std::vector<int> pauses;
    // Takes in the members above, so it stays last. The pause callback only notes the length asked
    // for, which keeps the tests from really waiting.
    engine::HotKeyActions actions{{files, clipboard, input, bench.interpreter, runner, frame,
                                   [this](int hundredths) { pauses.push_back(hundredths); }}};
};

TEST_P(HotKeyActionsTest, ThePressedRowIsActedOn) {
    const ActionCase& c = GetParam();
    // A copy, because the parameter is const and the task's ID is known only at run time.
    HotKeyRow row = c.row;
    if (c.task != Task::None) {
        row.taskId = addTask();
        if (c.task == Task::Deleted) {
            // Deleting after the script was stored leaves the hot key with the ID of a task that
            // is gone.
            ASSERT_EQ(files.Relate<data::SCHEDULE>().Delete(false), runtime::Level::Benign);
        }
    }
    storeHotKey(files, row);
    fetchHotKey(files, kKey);

    // The call takes no argument: it acts on the row that fetchHotKey has just read into the
    // record, so the fetch must come before it.
    actions.TakeHotKey();

    // A text is expected as one string, however many lines it has, played with the default burst
    // size and the bench's delay.
    std::vector<FakeScriptWindows::Keys> typed;
    for (const std::string& keys : c.typed)
        typed.push_back({keys, engine::kDefaultBurstSize, ScriptBench::kDelay});
    EXPECT_EQ(bench.windows.keys, typed);
    EXPECT_EQ(clipboard.written(), c.clipboard);
    EXPECT_EQ(input.log(), c.released ? kReleased : "");
    EXPECT_EQ(pauses, c.pauses);
    if (c.warning.empty()) {
        EXPECT_TRUE(frame.warnings.empty());
    } else {
        // An assertion that ends the test, since the next lines index the first warning.
        ASSERT_EQ(frame.warnings.size(), 1u);
        EXPECT_EQ(frame.warnings[0].text, c.warning);
        EXPECT_EQ(frame.warnings[0].title, kCaption);
    }
    EXPECT_EQ(frame.raised, frame.warnings.empty() ? 0 : 1);
    EXPECT_EQ(bench.letters(), c.queued);
    // A task is never a program to start: its script is all it runs.
    EXPECT_TRUE(bench.launcher.spawned.empty());
    EXPECT_TRUE(bench.launcher.opened.empty());
    // The log must show the run exactly when a script was queued, so a deleted task leaves no such
    // entry.
    const bool ran = bench.log.all().find("Run Program|N/A") != std::string::npos;
    EXPECT_EQ(ran, !c.queued.empty()) << bench.log.all();
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Actions, HotKeyActionsTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<ActionCase>& info) { return info.param.name; });

// A plain TEST_F on the parameterised fixture has no current parameter, so GetParam() must not be
// called here.
TEST_F(HotKeyActionsTest, TypedTextTurnsTheTrayPicturesAsTheSendKeysStepDoes) {
    // One string played in three passes shows three pictures, one per pass.
    bench.windows.passesPerString = 3;
    storeHotKey(files, text("Type", "abc"));
    fetchHotKey(files, kKey);
    actions.TakeHotKey();
    EXPECT_EQ(bench.host.icons, (std::vector<std::string>{"busykey.ico", "busykey2.ico", "busykey3.ico"}));
}

} // namespace

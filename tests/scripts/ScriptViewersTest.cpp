// The running-script viewer over a real queue and interpreter: live rows, details shown safely, a pending step taken
// out and then never run, the end of a block or script taken out only when the user agrees; the key-code viewer
// over KEYCODES.TXT of the data folder; the start options of a "Start Program" step.

#include "scripts/UpdateScriptingStartProgramAdvanced.h"
#include "scripts/ViewAsciiScriptKeys.h"
#include "scripts/ViewQueueScript.h"

#include "data/QvFileSetFixture.h"
#include "data/QvFiles.h"
#include "runtime/FixedText.h"
#include "scripting/ScriptFixture.h"
#include "support/PackedField.h"
#include "ui/WindowTestDriver.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTreeWidget>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace scripts {
namespace {

// Checks the viewers of running scripts and key codes and the start options of a step, each opened
// on a logical thread of the driver. The queue viewer and the bench's interpreter share one queue,
// so a row deleted in the window is a step that the interpreter no longer finds. Rows are
// addressed by their place at that moment, which shifts after each deletion. rows() and listed()
// need the queue viewer to be the open window. Steps, queues and paths handed to a window belong
// to the test and have to outlast it.
class ScriptViewersTest : public datatest::QvFileSetTest {
protected:
    // Fails a test that left a dialog it had not announced, such as a question raised by a Delete
    // that should do nothing.
    ~ScriptViewersTest() override { EXPECT_EQ(driver.dialogs().unexpected(), std::vector<std::string>{}); }
    void shot(std::string_view name) {
        QWidget* window = driver.window()->Window();
        window->resize(window->minimumSize());
        if (const char* folder = std::getenv("VELMORA_SCREENSHOTS"))
            window->grab().save(QString::fromStdString(std::string(folder) + "/" + std::string(name) + ".png"));
    }
    QTreeWidget* rows() const { return qobject_cast<QTreeWidget*>(driver.control("ScriptList")); }
    // Column 2 holds the action; the ID and the sequence number stand in columns 0 and 1.
    std::vector<std::string> listed() const {
        std::vector<std::string> out;
        for (int i = 0; i < rows()->topLevelItemCount(); ++i)
            out.push_back(rows()->topLevelItem(i)->text(2).toStdString());
        return out;
    }

    ui::WindowTestDriver driver{folder.path()};
};

TEST_F(ScriptViewersTest, ADeletedPendingStepIsNeverRunAndTheEndsAskFirst) {
    enginetest::ScriptBench bench;
    bench.storeTask(5, {enginetest::letterStep("A"), enginetest::letterStep("B"), enginetest::letterStep("C"),
                        enginetest::step(action::EndIf)});
    // Queuing adds an entry of its own after the four stored steps, shown as **End**, so the list
    // has five rows.
    bench.interpreter.QueueTaskSteps(5);
    driver.start([&bench] { ui::CallProcedure<ViewQueueScript>(&bench.queue); });
    ASSERT_NE(driver.window(ViewQueueScriptProcedure), nullptr) << driver.problem();
    ASSERT_EQ(listed(), (std::vector<std::string>{"Set Value", "Set Value", "Set Value", "...End If", "**End**"}));
    EXPECT_EQ(rows()->topLevelItem(1)->text(1).toStdString(), "2");

    // Row 1 is step B, with A before it and C after it to show that the neighbours are left alone.
    driver.pickRow("ScriptList", 1);
    const std::string detail = driver.shows("DetailText");
    EXPECT_LE(detail.size(), QueueDetailSize);
    EXPECT_NE(detail.find("Set Value"), std::string::npos) << detail;
    EXPECT_EQ(detail.find('\0'), std::string::npos);
    driver.press("DeleteButton");
    EXPECT_EQ(bench.letters(), (std::vector<std::string>{"A", "C", "...End If", "**End**"}));

    // The end of a block and of the script are taken out only on Yes.
    driver.pickRow("ScriptList", 3);
    // Without B the rows are A, C, the block's end and the script's end, so row 3 is **End**. The
    // answer is set before the press because the question comes up during it.
    driver.answerMessage(ui::button::No, "changes how the running scripts go on");
    driver.press("DeleteButton");
    EXPECT_EQ(bench.queue.size(), 4u);
    // No left the queue at four entries, so the block's end is still row 2.
    driver.pickRow("ScriptList", 2);
    driver.answerMessage(ui::button::Yes, "changes how the running scripts go on");
    driver.press("DeleteButton");
    EXPECT_EQ(bench.letters(), (std::vector<std::string>{"A", "C", "**End**"}));
    shot("ViewQueueScript");

    // Bounded so that a queue that never empties fails the checks below instead of hanging.
    for (int tick = 0; tick < 10 && !bench.queue.empty(); ++tick)
        bench.tick();
    EXPECT_EQ(bench.variable("A"), "A");
    EXPECT_EQ(bench.variable("B"), "<none>");
    EXPECT_EQ(bench.variable("C"), "C");
    // The viewer follows the queue: the next timer event shows it empty, and Delete then does nothing.
    driver.window()->Post(ui::event::Timer);
    driver.waitIdle();
    EXPECT_TRUE(listed().empty());
    driver.press("DeleteButton");
    driver.press("CloseButton");
    EXPECT_EQ(driver.window(), nullptr);
}

// At the window's least size the three columns stand side by side in sight: the numbers take what their digits
// need, and the longest action shows whole.
TEST_F(ScriptViewersTest, TheActionColumnIsInSightAtTheLeastSize) {
    enginetest::ScriptBench bench;
    data::SCRIPTING longest = enginetest::step(action::IfTimeElapsed);
    // Long numbers widen the first two columns, the hardest case for the space left to the action.
    longest.ID = 9999;
    longest.Sequence = 99999;
    bench.storeTask(9999, {longest});
    bench.interpreter.QueueTaskSteps(9999);
    driver.start([&bench] { ui::CallProcedure<ViewQueueScript>(&bench.queue); });
    ASSERT_NE(driver.window(ViewQueueScriptProcedure), nullptr) << driver.problem();
    QWidget* window = driver.window()->Window();
    window->resize(window->minimumSize());
    // The new size has to be laid out before column positions and widths mean anything.
    driver.waitIdle();
    QTreeWidget* list = rows();
    QHeaderView* header = list->header();
    ASSERT_GE(list->topLevelItemCount(), 1);
    // Left edge plus width is the right edge of the last column, which must lie inside the visible
    // area.
    EXPECT_LE(header->sectionPosition(2) + header->sectionSize(2), list->viewport()->width());
    EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
    // The cast is needed because QTreeView makes sizeHintForColumn protected while its base class
    // has it public; the call is virtual and still reaches the tree's own version.
    for (int column = 0; column < 3; ++column) // what each column shows, uncut
        EXPECT_GE(header->sectionSize(column), static_cast<QAbstractItemView*>(list)->sizeHintForColumn(column))
            << column;
    EXPECT_LT(header->sectionSize(0), header->sectionSize(2) / 3) << "the ID column is no wider than it needs";
    shot("ViewQueueScriptLeastSize");
    driver.press("CloseButton");
}

TEST_F(ScriptViewersTest, TheDetailShowsTheRecordsBytesSafelyAndCutsAtItsSize) {
    // Read as hundredths of a second, 3600001 is just over 36000 seconds or ten hours, hence the
    // 10:00:00AM expected below.
    engine::ScriptQueueEntry entry{enginetest::step(action::DisplayMessage), 72768, 3600001, 0, 1};
    runtime::setText(entry.step.DDEApplicationName, std::string(200, 'm'));
    // With the low byte first this lies in memory as 41 00 41 00, so copying the raw bytes would
    // put NULs into the text.
    entry.step.ID = 0x00410041; // bytes with NULs between letters
    const std::string detail = QueueStepDetail(entry);
    // Equal and not just at most: the long text has to fill the detail up to its limit.
    EXPECT_EQ(detail.size(), QueueDetailSize);
    EXPECT_EQ(detail.find('\0'), std::string::npos);
    EXPECT_NE(detail.find("\r\n10:00:00AM\r\nDisplay Message\r\n"), std::string::npos) << detail;
}

TEST_F(ScriptViewersTest, TheKeyListIsReadFromTheDataFolderOrNotShownAtAll) {
    driver.start([] { ui::CallProcedure<ViewAsciiScriptKeys>(KeyCodesPath()); });
    EXPECT_EQ(driver.window(), nullptr) << "no KEYCODES.TXT, no window";

    // The temporary stream is closed at the end of this statement, so the file is complete before
    // anything reads it.
    std::ofstream(folder / "keycodes.txt") << "[ENTER]   Enter\r\n[CtrlV]   Ctrl+V\r\n[F1]      F1\r\n";
    // Another folder made current (as a file dialog does) does not hide the data folder's file.
    runtime::UpgradeLayer& upgrade = data::QvFiles::library().Upgrade();
    // The upgrade path belongs to the shared library object and the current folder to the process,
    // so both are set again before the window opens.
    const std::filesystem::path before = upgrade.UpgradePath();
    upgrade.SetUpgradePath(folder.path());
    testsupport::TempDir elsewhere;
    std::filesystem::current_path(elsewhere.path());
    // The path has to be looked up while the other folder is current; after the next line the test
    // would prove nothing.
    std::filesystem::path found = KeyCodesPath();
    std::filesystem::current_path(folder.path());
    upgrade.SetUpgradePath(before);
    driver.start([found] { ui::CallProcedure<ViewAsciiScriptKeys>(found); });
    ASSERT_NE(driver.window(ViewAsciiScriptKeysProcedure), nullptr) << driver.problem();
    EXPECT_EQ(driver.shows("KeysText"), "[ENTER]   Enter\n[CtrlV]   Ctrl+V\n[F1]      F1\n");
    driver.press("SearchButton");
    // Lower case finds "Ctrl+V". The [CtrlV] before it has no plus sign and does not match.
    driver.setEntry("FindEntry", "ctrl+v");
    driver.press("FindNextButton");
    // Closes the search window, so that KeysText is looked up in the viewer again; the selection
    // made by the search stays.
    driver.press("CloseButton");
    const auto* keys = qobject_cast<QPlainTextEdit*>(driver.control("KeysText"));
    EXPECT_EQ(keys->textCursor().selectedText().toStdString(), "Ctrl+V");
    shot("ViewAsciiScriptKeys");
    driver.press("CloseButton");
}

TEST_F(ScriptViewersTest, StartOptionsReadAndWriteTheStepsFourCharacters) {
    struct Case {
        std::string options;
        std::string mode;
        std::string priority;
        std::string written; // after OK without a change
    };
    // The characters stand for wait, priority, mode and translate, in that order. An unknown
    // priority such as 7 becomes 2 for Normal, and a last character of 2 is written as 0. What
    // follows the fourth character, like xyz, is kept.
    const Case cases[] = {
        {"", "Start and give focus", "Normal", "0210"},
        {"0152", "Start and give focus", "Low", "0110"}, // 5 is no mode: read and written as 1
        {"1331", "Start maximized with focus", "High", "1331"},
        {"0771xyz", "Start minimized without focus", "Normal", "0271xyz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        data::SCRIPTING step = enginetest::step(action::StartProgram);
        runtime::setText(step.DDEApplicationName, c.options);
        const StartProgramOptions read = StartProgramOptions::of(step);
        EXPECT_EQ(read.mode, c.mode);
        EXPECT_EQ(read.priority, c.priority);
        // The step's verb was left blank, which reads as Open.
        EXPECT_EQ(read.verb, "Open");
        read.writeTo(step);
        EXPECT_EQ(runtime::text(step.DDEApplicationName), c.written);
    }

    data::SCRIPTING step = enginetest::step(action::StartProgram);
    runtime::setText(step.DDEApplicationTopic, "Print");
    driver.start([&step] { ui::CallProcedure<UpdateScriptingStartProgramAdvanced>(step); });
    ASSERT_NE(driver.window(), nullptr);
    auto* verbs = static_cast<QWidget*>(driver.control("VerbGroup"));
    auto* stop = static_cast<QWidget*>(driver.control("StopAfterSpin"));
    EXPECT_TRUE(verbs->isEnabled());
    EXPECT_FALSE(stop->isEnabled());
    // Wait decides which group can be used: the verb without it, the stop time with it. It
    // therefore goes on before the stop time is entered.
    driver.press("WaitCheck");
    EXPECT_FALSE(verbs->isEnabled()) << "with wait on the start type stays";
    EXPECT_TRUE(stop->isEnabled());
    driver.setEntry("StopAfterSpin", "250000");
    driver.press("Mode2");
    driver.press("TranslateCheck");
    shot("UpdateScriptingStartProgramAdvanced");
    // Closed another way than by OK, nothing is written.
    driver.closeWindow();
    EXPECT_EQ(runtime::text(step.DDEApplicationName), "");

    // The same entries again, this time ended with OK, so the difference in the result comes from
    // the way of closing alone.
    driver.start([&step] { ui::CallProcedure<UpdateScriptingStartProgramAdvanced>(step); });
    driver.press("WaitCheck");
    driver.setEntry("StopAfterSpin", "250000");
    driver.press("Mode2");
    driver.press("TranslateCheck");
    driver.press("OkButton");
    // Wait gives 1, the untouched Normal priority 2, Mode2 the mode 3, and translate 1.
    EXPECT_EQ(runtime::text(step.DDEApplicationName), "1231");
    EXPECT_EQ(testsupport::byValue(step.TimeElapsed), 250000);
    // The verb group was disabled by Wait, yet the step's verb is kept and not reset to Open.
    EXPECT_EQ(runtime::text(step.DDEApplicationTopic), "Print");
}

} // namespace
} // namespace scripts

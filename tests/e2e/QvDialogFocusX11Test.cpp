// A box shown over a progress window of a run, under a real window manager: a script file that a task's step starts
// holds a row of no known action, and its "Import Error" box, shown while the file's progress window is up, leaves
// the keyboard where the user was; given the keyboard, it is answered by Return once it has had it a moment.

#include "QvProgram.h"
#include "QvX11Test.h"

#include "data/QvRecords.h"
#include "runtime/FixedText.h"
#include "scripting/ScriptWords.h"
#include "support/X11WindowManager.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>

namespace {

using QvDialogFocusX11Test = e2etest::QvX11TestOn<testsupport::X11WindowManagerTest>;

TEST_F(QvDialogFocusX11Test, TheImportErrorBoxOverAProgressWindowTakesReturnOnceGivenTheKeyboard) {
    namespace action = scripts::action;
    e2etest::QvDataFolder folder("LogEvents=1\n");
    const std::filesystem::path script = folder / "more.qvs";
    std::ofstream(script) << "\"Juggle\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
                          << "\"Comment\",\"after\",\"\",\"\",\"\",\"\",\"\"\r\n";
    folder.withFiles([&](data::QvFileSet& files) {
        files.Access<data::SCHEDULE>().Open();
        files.Access<data::SCRIPTING>().Open();
        // Due once the program is up and its splash gone.
        data::SCHEDULE task = e2etest::dailyTask("Read more", "Run Program", 12 * 100);
        runtime::setText(task.Command, "N/A");
        const std::int32_t id = e2etest::addTask(files, task);
        data::SCRIPTING step{};
        data::clearRecord(step);
        runtime::setText(step.Action, action::StartScript);
        runtime::setText(step.Command, script.string());
        runtime::setText(step.Path, scripts::startscript::Insert);
        step.ID = id;
        step.Sequence = 1;
        files.record<data::SCRIPTING>() = step;
        EXPECT_EQ(files.File<data::SCRIPTING>().add(), runtime::ErrorCode::NoError);
        files.Access<data::SCRIPTING>().Close();
        files.Access<data::SCHEDULE>().Close();
    });

    auto qv = startQv(folder);
    ASSERT_FALSE(HasFailure());
    platform::WindowId box = 0;
    ASSERT_TRUE(watch->until([&] { return (box = shown(scripts::message::ImportErrorTitle, true)) != 0; },
                             std::chrono::seconds(30)))
        << "no Import Error box";
    // Raised by the run, it leaves the keyboard in the frame, where the user was.
    ASSERT_TRUE(watch->caughtUp(box));
    EXPECT_TRUE(keyboardIn(frame)) << "the box took the keyboard: " << keyboardReport();
    // Given the keyboard, it takes a Return once it has had it a moment: the first one, pressed as it came, not.
    bool firstIgnored = false;
    EXPECT_TRUE(returnOnceSettled(box, scripts::message::ImportErrorTitle, firstIgnored))
        << "Return did not answer the box: " << keyboardReport();
    EXPECT_TRUE(firstIgnored) << "the Return pressed as it came answered it";

    qv->signal(SIGTERM);
    EXPECT_EQ(qv->waitForExit(std::chrono::seconds(30)), 0);
}

} // namespace

// The road a person takes first, drawn on a real X server and driven only by keys from outside: the task editor
// opened from the frame's menu, a description typed, "Start Program" chosen with a program that leaves a file, a
// time a few seconds ahead, OK; the program then runs the task.

#include "QvProgram.h"
#include "QvX11Test.h"

#include "data/QvRecords.h"
#include "runtime/FixedText.h"
#include "runtime/Picture.h"
#include "runtime/SystemClock.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>

namespace {

class QvNewTaskX11Test : public e2etest::QvX11Test {
protected:
    void type(const std::string& text) { xdotool({"type", "--delay", "40", text}); }
};

TEST_F(QvNewTaskX11Test, ATaskMadeInTheEditorRuns) {
    e2etest::QvDataFolder folder;
    std::ofstream(folder / "qv98.INI") << "[Settings]\nLogEvents=1\n";
    auto qv = startQv(folder);
    ASSERT_FALSE(HasFailure());

    // Actions > New Task (Tabbed).
    ASSERT_TRUE(keys(frame, {"alt+a", "t"}));
    platform::WindowId editor = 0;
    ASSERT_TRUE(watch->until([&] { return (editor = shown("New Task")) != 0; })) << "no task editor";

    const std::filesystem::path ran = folder / "ran.txt";
    ASSERT_TRUE(keys(editor, {"alt+s", "alt+d"}));
    type("Leave a file");
    ASSERT_TRUE(keys(editor, {"ctrl+Tab", "alt+p"})); // Start Program
    type("touch " + ran.string());
    ASSERT_TRUE(keys(editor, {"ctrl+Tab", "alt+t", "ctrl+a"})); // Scheduling: the start time
    const runtime::Moment now = runtime::SystemClock::instance().now();
    const std::int32_t due = now.time + 8 * 100;
    ASSERT_LT(due, 8640000) << "too close to midnight";
    type(runtime::Picture::parse("@t4").format(double(due)));
    // Once, so today is a run day whatever day it is (a Monday-to-Friday task started on a weekend first runs on
    // Monday).
    ASSERT_TRUE(keys(editor, {"alt+p", "Up", "space", "alt+o"}));
    ASSERT_TRUE(watch->until([&] { return shown("New Task") == 0; })) << "the editor stayed open";
    EXPECT_TRUE(folder.waitFor([&] { return std::filesystem::exists(ran); }, std::chrono::seconds(60)))
        << "the task did not run";
    qv->signal(SIGTERM);
    EXPECT_EQ(qv->waitForExit(std::chrono::seconds(30)), 0);
    const std::vector<data::SCHEDULE> rows = e2etest::taskRows(folder);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(runtime::text(rows[0].ScheduleType), "Once");
    if (!std::filesystem::exists(ran)) {
        folder.withFiles([](data::QvFileSet& files) {
            files.Access<data::SCHEDULE>().Open();
            runtime::DataFile& file = files.File<data::SCHEDULE>();
            file.set(data::SCHEDULE::KeyID);
            while (file.next() == runtime::ErrorCode::NoError) {
                const data::SCHEDULE& t = files.record<data::SCHEDULE>();
                ADD_FAILURE() << t.ID << " [" << runtime::text(t.Description) << "] [" << runtime::text(t.TaskType)
                              << "] [" << runtime::text(t.Command) << "] " << t.Date << " " << t.Time << " dis "
                              << int(t.Disabled) << " done " << int(t.Completed);
            }
            files.Access<data::SCHEDULE>().Close();
        });
        for (const auto& line : e2etest::logLines(folder.path()))
            ADD_FAILURE() << line.label << ": " << line.text;
    }
}

} // namespace

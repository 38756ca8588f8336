// The road a person takes first, drawn on a real X server and driven only by keys from outside: the task editor
// opened from the frame's menu, a description typed, "Start Program" chosen with a program that leaves a file, a
// time a few seconds ahead, OK; the program then runs the task. And the program killed while the editor was open:
// the row the editor reserved for the new task goes at the next start, and the saved tasks stay.

#include "QvProgram.h"
#include "QvX11Test.h"

#include "data/QvRecords.h"
#include "runtime/FixedText.h"
#include "runtime/Picture.h"
#include "runtime/SystemClock.h"
#include "support/PackedField.h"

#include <gtest/gtest.h>

#include <algorithm>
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

TEST_F(QvNewTaskX11Test, TheRowAnEditorKilledWithItsProgramReservedGoesAtTheNextStart) {
    e2etest::QvDataFolder folder("LogEvents=1\n");
    // Saved tasks, one of them disabled and not yet dated, as a hot key's task may be.
    std::vector<std::int32_t> saved;
    folder.withFiles([&](data::QvFileSet& files) {
        files.Access<data::SCHEDULE>().Open();
        saved.push_back(e2etest::addTask(files, e2etest::dailyTask("Water the plants", "Run Program", 360000)));
        data::SCHEDULE idle = e2etest::dailyTask("Kept aside", "Run Program");
        idle.Disabled = 1;
        idle.Date = idle.Time = 0;
        saved.push_back(e2etest::addTask(files, idle));
        files.Access<data::SCHEDULE>().Close();
    });
    const auto ids = [&] {
        std::vector<std::int32_t> found;
        for (const data::SCHEDULE& row : e2etest::taskRows(folder))
            found.push_back(testsupport::byValue(row.ID));
        return found;
    };
    auto qv = startQv(folder);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(keys(frame, {"alt+a", "t"}));
    ASSERT_TRUE(watch->until([&] { return shown("New Task") != 0; })) << "no task editor";
    ASSERT_TRUE(folder.waitFor([&] { return ids().size() == saved.size() + 1; })) << "no row reserved";
    qv->signal(SIGKILL);
    ASSERT_EQ(qv->waitForExit(std::chrono::seconds(30)), -SIGKILL);

    auto again = folder.startQv();
    ASSERT_TRUE(again->started());
    ASSERT_TRUE(folder.waitFor([&] {
        const std::vector<std::string> labels = e2etest::logLabels(folder.path());
        return std::count(labels.begin(), labels.end(), "Started") == 2;
    }));
    EXPECT_EQ(ids(), saved);
    again->signal(SIGTERM);
    EXPECT_EQ(again->waitForExit(std::chrono::seconds(30)), 0);
    EXPECT_EQ(ids(), saved);
}

} // namespace

// Reports on a real X server with a window manager (openbox), stopped from the keyboard while they run over a large
// schedule: Escape in the progress window of a report without the preview question ends it with no preview; in the
// report runner, the question whether to preview what was read so far answers No to a Return. Each progress window
// is wide enough for the window manager to draw its whole title. To-do notes that are one long word each (a key, an
// address) are laid out in reasonable time, and a long layout keeps the program answering and stops at Escape.

#include "QvProgram.h"
#include "QvX11Test.h"

#include "data/QvRecords.h"
#include "platform/X11Session.h"
#include "runtime/FixedText.h"
#include "runtime/Transaction.h"
#include "support/Deadline.h"
#include "support/X11WindowManager.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

namespace {

// Enough that a report over them is still reading (or counting its pages) when the keys come.
constexpr int TaskCount = 100000;
constexpr std::string_view FrameTitle = "Velmora 2000";
constexpr std::string_view LibraryProgressTitle = "Report Progress...";
constexpr std::string_view RunnerProgressTitle = "Generating Report";
constexpr std::string_view PreviewTitle = "Preview";
constexpr std::string_view QuestionTitle = "Question";
constexpr std::string_view ToDoListTitle = "To Do Items";
constexpr std::string_view ReportTitleTitle = "Set Report Title";
// The most a to-do item's notes hold.
constexpr std::size_t NotesSize = 4096;

class QvReportCancelX11Test : public e2etest::QvX11TestOn<testsupport::X11WindowManagerTest> {
protected:
    // Tasks disabled and due tomorrow, so the scheduler leaves them alone: one transaction, numbered here.
    static void addManyTasks(e2etest::QvDataFolder& folder) {
        folder.withFiles([](data::QvFileSet& files) {
            files.Access<data::SCHEDULE>().Open();
            runtime::DataFile& file = files.File<data::SCHEDULE>();
            runtime::Transaction transaction;
            ASSERT_EQ(transaction.begin({&file}, 0), runtime::ErrorCode::NoError);
            for (int n = 1; n <= TaskCount; ++n) {
                data::SCHEDULE task = e2etest::dailyTask("Task " + std::to_string(n), "Run Program", 8640000);
                task.ID = n;
                task.Disabled = 1;
                file.clear();
                files.record<data::SCHEDULE>() = task;
                ASSERT_EQ(file.add(), runtime::ErrorCode::NoError);
            }
            ASSERT_EQ(transaction.commit(), runtime::ErrorCode::NoError);
            files.Access<data::SCHEDULE>().Close();
        });
    }

    // To-do items whose notes are one word of W's filling the notes, in one transaction.
    static void addToDoItems(e2etest::QvDataFolder& folder, int count) {
        folder.withFiles([count](data::QvFileSet& files) {
            files.Access<data::TODO>().Open();
            runtime::DataFile& file = files.File<data::TODO>();
            runtime::Transaction transaction;
            ASSERT_EQ(transaction.begin({&file}, 0), runtime::ErrorCode::NoError);
            for (int n = 1; n <= count; ++n) {
                file.clear();
                data::TODO& item = files.record<data::TODO>();
                item.Priority = 1;
                runtime::setText(item.ToDo, "Key " + std::to_string(n));
                file.setMemo(0, std::string(NotesSize, 'W'));
                ASSERT_EQ(file.add(), runtime::ErrorCode::NoError);
            }
            ASSERT_EQ(transaction.commit(), runtime::ErrorCode::NoError);
            files.Access<data::TODO>().Close();
        });
    }

    // Reports > To Do List > Priority, Yes to the preview question, the title left as it is; false when a window
    // did not come.
    bool startToDoReport() {
        if (!keys(frame, {"alt+r", "t", "p"}))
            return false;
        const platform::WindowId ask = opened(PreviewTitle, true);
        if (ask == 0 || !keys(ask, {"alt+y"}))
            return false;
        const platform::WindowId title = opened(ReportTitleTitle, true);
        return title != 0 && keys(title, {"alt+o"});
    }

    // qv started on a folder of many tasks, with the frame up.
    std::unique_ptr<testsupport::ChildProcess> startOnManyTasks(e2etest::QvDataFolder& folder) {
        addManyTasks(folder);
        auto qv = startQv(folder);
        EXPECT_NE(frame, 0u) << "no frame";
        return qv;
    }

    // Whether openbox draws the window's title whole: it centres a title that fits in its label, with room to spare
    // on either side, and shortens one that does not ("Report ... gress...") to fill the label from edge to edge.
    // The label is the widest window in the frame's title bar; its columns holding the title's pixels are those
    // that differ from the bar's background just left of it.
    bool titleDrawnWhole(platform::WindowId client) {
        Display* display = watch->display();
        platform::X11ErrorTrap trap(display); // the window may go meanwhile
        struct Place {
            Window window = 0;
            XWindowAttributes attributes{};
        };
        const auto children = [display](Window of) {
            Window root = 0, parent = 0, *list = nullptr;
            unsigned count = 0;
            std::vector<Place> found;
            if (XQueryTree(display, of, &root, &parent, &list, &count) && list) {
                for (unsigned i = 0; i < count; ++i) {
                    Place place{list[i], {}};
                    if (XGetWindowAttributes(display, list[i], &place.attributes) &&
                        place.attributes.map_state == IsViewable)
                        found.push_back(place);
                }
                XFree(list);
            }
            return std::pair{parent, found};
        };
        // Up to the frame, the child of the root.
        Window frame = client;
        for (Window parent = children(frame).first; parent && parent != DefaultRootWindow(display);
             parent = children(frame).first)
            frame = parent;
        // The title bar: the largest window along the frame's top; the label: the widest in it at least half as tall.
        Place bar;
        for (const Place& place : children(frame).second)
            if (place.attributes.y <= 2 &&
                place.attributes.width * place.attributes.height > bar.attributes.width * bar.attributes.height)
                bar = place;
        Place label;
        for (const Place& place : children(bar.window).second)
            if (2 * place.attributes.height >= bar.attributes.height && place.attributes.width > label.attributes.width)
                label = place;
        const int left = label.attributes.x;
        const int width = label.attributes.width;
        titleDrawn = "no label in the title bar";
        if (!bar.window || !label.window || left < 2)
            return false;
        titleDrawn = "label " + std::to_string(width) + " wide at " + std::to_string(left) + " unreadable";
        XImage* image = XGetImage(display, bar.window, 0, 0, unsigned(bar.attributes.width),
                                  unsigned(bar.attributes.height), AllPlanes, ZPixmap);
        if (!image)
            return false;
        const auto differs = [](unsigned long a, unsigned long b) {
            for (int shift : {0, 8, 16})
                if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 48)
                    return true;
            return false;
        };
        int first = -1, last = -1;
        for (int x = left; x < left + width; ++x)
            for (int y = label.attributes.y; y < label.attributes.y + label.attributes.height; ++y)
                if (differs(XGetPixel(image, x, y), XGetPixel(image, left - 2, y))) {
                    if (first < 0)
                        first = x;
                    last = x;
                    break;
                }
        XDestroyImage(image);
        titleDrawn = "label " + std::to_string(width) + " wide at " + std::to_string(left) + ", title drawn from " +
                     std::to_string(first) + " to " + std::to_string(last);
        constexpr int Spare = 3;
        return trap.error() == 0 && first >= left + Spare && last >= first && last < left + width - Spare;
    }

    std::string titleDrawn; // where titleDrawnWhole found the title, for a failure's message

    // Once the program has taken the keys typed before (the to-do list opened by them is up), whether a preview
    // came up.
    bool previewAfterAll() {
        EXPECT_TRUE(keys(frame, {"ctrl+t"}));
        platform::WindowId list = 0;
        EXPECT_TRUE(watch->until([&] { return (list = shown(ToDoListTitle, true)) != 0; })) << "no to-do list";
        EXPECT_TRUE(watch->caughtUp(frame));
        return shown(PreviewTitle, true) != 0;
    }
};

TEST_F(QvReportCancelX11Test, EscapeEndsAReportWithoutTheQuestionAndNothingIsPreviewed) {
    e2etest::QvDataFolder folder;
    auto qv = startOnManyTasks(folder);
    ASSERT_FALSE(HasFailure());

    // Reports > Schedule > All in Date Order.
    ASSERT_TRUE(keys(frame, {"alt+r", "s", "a"}));
    const platform::WindowId progress = opened(LibraryProgressTitle, true);
    ASSERT_NE(progress, 0u) << "no progress window";
    EXPECT_TRUE(watch->until([&] { return titleDrawnWhole(progress); }, std::chrono::seconds(5)))
        << "the title is cut short: " << titleDrawn;
    ASSERT_TRUE(keys(progress, {"Escape"}));
    EXPECT_TRUE(watch->until([&] { return shown(LibraryProgressTitle, true) == 0; }))
        << "the report went on after Escape";
    EXPECT_FALSE(previewAfterAll()) << "the report cancelled by Escape was previewed";

    qv->signal(SIGTERM);
    EXPECT_EQ(qv->waitForExit(std::chrono::seconds(30)), 0);
}

TEST_F(QvReportCancelX11Test, TheRunnersQuestionAfterACancelAnswersNoToReturn) {
    e2etest::QvDataFolder folder;
    auto qv = startOnManyTasks(folder);
    ASSERT_FALSE(HasFailure());

    // Reports > Schedule > Brief Schedule: every date, then Yes to the preview question.
    ASSERT_TRUE(keys(frame, {"alt+r", "s", "b"}));
    const platform::WindowId criteria = opened("Report Criteria", true);
    ASSERT_NE(criteria, 0u) << "no report criteria";
    ASSERT_TRUE(keys(criteria, {"alt+a", "alt+o"}));
    const platform::WindowId ask = opened(PreviewTitle, true);
    ASSERT_NE(ask, 0u) << "no preview question";
    ASSERT_TRUE(keys(ask, {"alt+y"}));
    const platform::WindowId progress = opened(RunnerProgressTitle, true);
    ASSERT_NE(progress, 0u) << "no progress window";
    EXPECT_TRUE(watch->until([&] { return titleDrawnWhole(progress); }, std::chrono::seconds(5)))
        << "the title is cut short: " << titleDrawn;

    // Escape asks whether to cancel; Yes; then whether to preview what was read so far, answered by Return.
    ASSERT_TRUE(keys(progress, {"Escape"}));
    const platform::WindowId sure = opened(QuestionTitle, true);
    ASSERT_NE(sure, 0u) << "Escape did not ask whether to cancel";
    ASSERT_TRUE(keys(sure, {"alt+y"}));
    platform::WindowId partial = 0;
    ASSERT_TRUE(watch->until([&] {
        partial = shown(QuestionTitle, true);
        return partial != 0 && partial != sure;
    })) << "no question whether to preview what was read";
    ASSERT_TRUE(settledWithKeyboard(partial));
    ASSERT_TRUE(keys(partial, {"Return"}));
    EXPECT_TRUE(watch->until([&] { return shown(QuestionTitle, true) == 0 && shown(RunnerProgressTitle, true) == 0; }))
        << "the report did not stop";
    EXPECT_FALSE(previewAfterAll()) << "Return previewed what was read: Yes was the default";

    qv->signal(SIGTERM);
    EXPECT_EQ(qv->waitForExit(std::chrono::seconds(30)), 0);
}

TEST_F(QvReportCancelX11Test, AToDoReportOverNotesOfOneLongWordReachesItsPreview) {
    e2etest::QvDataFolder folder;
    addToDoItems(folder, 3);
    auto qv = startQv(folder);
    ASSERT_FALSE(HasFailure());

    ASSERT_TRUE(startToDoReport()) << "the report did not start";
    platform::WindowId preview = 0;
    EXPECT_TRUE(watch->until([&] { return (preview = shown(PreviewTitle, true)) != 0; }, std::chrono::minutes(2)))
        << "the report did not reach its preview";
    EXPECT_TRUE(watch->caughtUp(frame)) << "the frame does not answer";

    qv->signal(SIGTERM);
    EXPECT_EQ(qv->waitForExit(std::chrono::seconds(30)), 0);
}

TEST_F(QvReportCancelX11Test, EscapeStopsALongLayoutWhileTheFrameAnswers) {
    // Enough notes that laying out their pages goes on for a good while after they are read.
    constexpr int Items = 6000;
    e2etest::QvDataFolder folder;
    addToDoItems(folder, Items);
    auto qv = startQv(folder);
    ASSERT_FALSE(HasFailure());

    ASSERT_TRUE(startToDoReport()) << "the report did not start";
    const platform::WindowId progress = opened(RunnerProgressTitle, true);
    ASSERT_NE(progress, 0u) << "no progress window";

    // While the notes are read, Escape asks whether to cancel (No: the report goes on); once they are read and
    // their pages are laid out, it stops the report at once.
    bool stoppedInLayout = false;
    const auto deadline = testsupport::deadlineIn(std::chrono::minutes(5));
    while (!stoppedInLayout && std::chrono::steady_clock::now() < deadline) {
        ASSERT_TRUE(watch->caughtUp(frame)) << "the frame does not answer";
        if (shown(PreviewTitle, true) != 0)
            break; // laid out before Escape came
        if (!keys(progress, {"Escape"})) {
            if (shown(RunnerProgressTitle, true) == 0)
                break;
            continue;
        }
        platform::WindowId sure = 0;
        ASSERT_TRUE(watch->until([&] {
            sure = shown(QuestionTitle, true);
            return sure != 0 || shown(RunnerProgressTitle, true) == 0;
        })) << "Escape did nothing";
        stoppedInLayout = sure == 0;
        if (stoppedInLayout)
            break;
        ASSERT_TRUE(keys(sure, {"alt+n"}));
        ASSERT_TRUE(watch->until([&] { return shown(QuestionTitle, true) == 0; }));
    }
    ASSERT_TRUE(stoppedInLayout) << (shown(PreviewTitle, true) != 0 ? "the pages were laid out before Escape came"
                                                                    : "Escape did not stop the layout");
    EXPECT_FALSE(previewAfterAll()) << "the report stopped by Escape was previewed";

    qv->signal(SIGTERM);
    EXPECT_EQ(qv->waitForExit(std::chrono::seconds(30)), 0);
}

} // namespace

// The to-do form on a real X server with a window manager, driven by keys from outside: a priority out of range
// is told once when OK is pressed, and the form stays open on the spin box, where a priority in range is then
// typed and saved. Cancel, Escape and the close box leave the form with nothing checked and nothing saved.

#include "QvProgram.h"
#include "QvX11Test.h"

#include "data/QvRecords.h"
#include "runtime/FixedText.h"
#include "support/PackedField.h"
#include "support/X11WindowManager.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

using QvTodoFormX11Test = e2etest::QvX11TestOn<testsupport::X11WindowManagerTest>;

std::vector<data::TODO> items(e2etest::QvDataFolder& folder) {
    std::vector<data::TODO> found;
    folder.withFiles([&](data::QvFileSet& files) {
        files.Access<data::TODO>().Open();
        runtime::DataFile& file = files.File<data::TODO>();
        if (file.set(runtime::FileOrder) == runtime::ErrorCode::NoError)
            while (file.next() == runtime::ErrorCode::NoError)
                found.push_back(files.record<data::TODO>());
        files.Access<data::TODO>().Close();
    });
    return found;
}

TEST_F(QvTodoFormX11Test, APriorityOutOfRangeIsToldOnceAndTheFormStaysOnItsSpinBox) {
    e2etest::QvDataFolder folder;
    auto qv = startQv(folder);
    ASSERT_NE(frame, 0u) << "no frame";

    ASSERT_TRUE(keys(frame, {"ctrl+t"}));
    platform::WindowId list = 0;
    ASSERT_TRUE(watch->until([&] { return (list = shown("To Do Items", true)) != 0; })) << "no to-do list";
    ASSERT_TRUE(keys(list, {"alt+n"}));
    platform::WindowId form = 0;
    ASSERT_TRUE(watch->until([&] { return (form = shown("New To Do Item", true)) != 0; })) << "no to-do form";
    ASSERT_TRUE(watch->until([&] { return windows->foreground() == form; }));
    xdotool({"type", "--delay", "40", "Water the plants"});
    // On to the priority, 0 typed over it, then OK.
    ASSERT_TRUE(keys(form, {"Tab", "ctrl+a", "0", "alt+o"}));
    platform::WindowId box = 0;
    ASSERT_TRUE(watch->until([&] { return (box = shown("Range Error", true)) != 0; })) << "the range was not told";
    ASSERT_TRUE(keys(box, {"Return"}));
    ASSERT_TRUE(watch->until([&] { return shown("Range Error", true) == 0; })) << "the box did not go";
    // Back on the spin box, whose 0 is typed over.
    ASSERT_TRUE(watch->until([&] { return windows->foreground() == form; })) << "the form did not get the keys back";
    ASSERT_TRUE(keys(form, {"ctrl+a", "7", "alt+o"}));
    EXPECT_TRUE(watch->until([&] { return shown("New To Do Item", true) == 0; })) << "the form stayed open";
    EXPECT_EQ(shown("Range Error", true), 0u) << "the range was told again";
    const std::vector<data::TODO> saved = items(folder);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(runtime::clip(runtime::text(saved[0].ToDo)), "Water the plants");
    EXPECT_EQ(testsupport::byValue(saved[0].Priority), 7);

    qv->signal(SIGTERM);
    EXPECT_EQ(qv->waitForExit(std::chrono::seconds(30)), 0);
}

// Each way out of a new item whose priority is out of range, the spin box still holding the keyboard: the form goes
// at once, no range is told, and nothing is saved.
TEST_F(QvTodoFormX11Test, CancelEscapeAndTheCloseBoxLeaveWithNothingCheckedAndNothingSaved) {
    e2etest::QvDataFolder folder;
    auto qv = startQv(folder);
    ASSERT_NE(frame, 0u) << "no frame";
    ASSERT_TRUE(keys(frame, {"ctrl+t"}));
    platform::WindowId list = 0;
    ASSERT_TRUE(watch->until([&] { return (list = shown("To Do Items", true)) != 0; })) << "no to-do list";

    enum class Way { CancelClicked, Escape, CloseBox };
    const struct {
        Way way;
        const char* priority;
        const char* label;
    } cases[] = {{Way::CancelClicked, "0", "Cancel clicked, priority 0"},
                 {Way::CancelClicked, "15", "Cancel clicked, priority 15"},
                 {Way::Escape, "0", "Escape, priority 0"},
                 {Way::CloseBox, "15", "the close box, priority 15"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(keys(list, {"alt+n"}));
        const platform::WindowId form = opened("New To Do Item", true);
        ASSERT_NE(form, 0u) << "no to-do form";
        xdotool({"type", "--delay", "40", "Water the plants"});
        ASSERT_TRUE(keys(form, {"Tab", "ctrl+a", c.priority}));
        switch (c.way) {
        case Way::CancelClicked: {
            // Cancel is the lowest button of the column beside the tabs, in the window's corner.
            const std::optional<platform::ScreenRect> place = windows->screenRect(form);
            ASSERT_TRUE(place);
            xdotool({"mousemove", "--window", std::to_string(form), std::to_string(place->width - 40),
                     std::to_string(place->height - 22), "click", "1"});
            break;
        }
        case Way::Escape:
            ASSERT_TRUE(keys(form, {"Escape"}));
            break;
        case Way::CloseBox:
            ASSERT_TRUE(windows->close(form));
            break;
        }
        EXPECT_TRUE(watch->until([&] { return shown("New To Do Item", true) == 0 || shown("Range Error", true); }));
        EXPECT_EQ(shown("Range Error", true), 0u) << "the range was checked on the way out";
        ASSERT_EQ(shown("New To Do Item", true), 0u) << "the form stayed";
        ASSERT_TRUE(keyboardIn(list)) << "the list did not get the keyboard back";
    }
    EXPECT_TRUE(items(folder).empty()) << "an item was saved";

    qv->signal(SIGTERM);
    EXPECT_EQ(qv->waitForExit(std::chrono::seconds(30)), 0);
}

} // namespace

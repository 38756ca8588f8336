// The to-do rules that need no window: the transfer's message text and the done stamps.

#include "organiser/TodoStamps.h"
#include "organiser/TransferToDoToSchedule.h"

#include "runtime/Picture.h"
#include "support/PackedField.h"

#include <gtest/gtest.h>

using testsupport::byValue;

TEST(TodoStampsTest, TransferMessageTellsStateAndResolution) {
    const std::int32_t date = 80000;
    const std::string shown = runtime::Picture::parse("@d17").format(double(date));
    const struct {
        std::string_view notes, resolution;
        std::int32_t date;
        int priority;
        std::string message;
    } cases[] = {
        {"Call back  ", "", date, 3, "Call back\r\nCompleted " + shown + "\r\n"},
        {"Call back", "   ", 0, 7, "Call back\r\nPriority 7\r\n"},
        {"", "Fixed it  ", 0, 10, "\r\nPriority 10\r\nResolution:\r\nFixed it\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(organiser::TransferMessage(c.notes, c.resolution, c.date, c.priority), c.message) << c.notes;
    EXPECT_EQ(organiser::TransferMessage(std::string(5000, 'n'), "", 0, 1).size(), 4096u);
}

TEST(TodoStampsTest, DoneStampsOnlyWhenAnItemBecomesDone) {
    const runtime::Moment first{80000, 360000};
    const runtime::Moment later{80001, 720000};
    data::TODO item{};
    organiser::ToggleDone(item, first);
    organiser::ToggleDone(item, later); // reopened: the stamps stay
    EXPECT_EQ(byValue(item.Done), 0);
    EXPECT_EQ(byValue(item.CompletionDate), first.date);
    EXPECT_EQ(byValue(item.CompletionTime), first.time);

    // The form's box stamps an item open when the form opened, never one already done.
    item.Done = 1;
    organiser::TickDone(item, true, later);
    EXPECT_EQ(byValue(item.CompletionDate), first.date);
    organiser::TickDone(item, false, later);
    EXPECT_EQ(byValue(item.CompletionDate), later.date);
    EXPECT_EQ(byValue(item.CompletionTime), later.time);
}

/*
 * Checks tasks::IsUnfilledReservation against a table of task rows. A row counts as unfilled when
 * OriginalID holds the reservation mark, even if its other fields are filled in, or when it is
 * disabled, not completed, undated and blank in both texts. Any other row in the table belongs to
 * a saved task and must not be taken for a reservation.
 */
#include "schedule/TaskReservations.h"

#include "runtime/FixedText.h"

#include <gtest/gtest.h>

namespace {

// A row as the program may find it at start: which of them are reservations no task was saved over.
TEST(TaskReservationsTest, OnlyAMarkedRowOrOneAsBlankAsAnOlderReservationIsUnfilled) {
    struct Case {
        const char* what;
        data::LONG originalId;
        data::BYTE disabled, completed;
        std::int32_t date, time;
        const char* type;
        const char* description;
        bool unfilled;
    };
    // The last four rows each change one thing in the older blank reservation, so each shows a
    // condition that is enough by itself to make the row count as a task.
    const Case cases[] = {
        {"marked, with the defaults of a wizard", tasks::ReservedTaskMark, 1, 0, 80000, 600000, "Display Message", "",
         true},
        {"marked copy of a task", tasks::ReservedTaskMark, 1, 0, 80000, 600000, "Run Program", "Backup", true},
        {"an older version's reservation of a new task", 0, 1, 0, 0, 0, "", "", true},
        {"a saved task, disabled and undated", 5, 1, 0, 0, 0, "Run Program", "Hot Key 5", false},
        {"a saved task without a description", 6, 1, 0, 0, 0, "Run Program", "", false},
        {"enabled and blank", 0, 0, 0, 0, 0, "", "", false},
        {"completed and blank", 0, 1, 1, 0, 0, "", "", false},
        {"blank but dated", 0, 1, 0, 80000, 0, "", "", false},
        {"blank but described", 0, 1, 0, 0, 0, "", "Kept aside", false},
    };
    for (const Case& c : cases) {
        data::SCHEDULE task{};
        data::clearRecord(task);
        task.OriginalID = c.originalId;
        task.Disabled = c.disabled;
        task.Completed = c.completed;
        task.Date = c.date;
        task.Time = c.time;
        runtime::setText(task.TaskType, c.type);
        runtime::setText(task.Description, c.description);
        EXPECT_EQ(tasks::IsUnfilledReservation(task), c.unfilled) << c.what;
    }
}

} // namespace

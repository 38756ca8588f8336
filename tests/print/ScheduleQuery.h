/*
 * Fills a real SCHEDULE file with five tasks and lets a test see which of them a filter passes.
 * The fixture's constructor opens the file, stores the rows and then binds the field names. A
 * test's expression is compiled against those bindings, and a view steps through the file and
 * tests each record as it goes. Storing and reading share one record buffer, so a value has to be
 * copied out before the next step.
 */
#pragma once
// A real SCHEDULE file with a few tasks, and a query field list over it whose choices compare the words the
// tasks store (the captions the task editor shows on one side, the stored words on the other).

#include "data/QvFileSetFixture.h"
#include "print/QueryBuilder.h"
#include "runtime/Expression.h"
#include "runtime/FixedText.h"
#include "runtime/SqliteFile.h"
#include "runtime/View.h"

#include <algorithm>
#include <string>
#include <vector>

namespace printtest {

inline std::vector<print::QueryField> scheduleFields() {
    using print::QueryFieldKind;
    // In each choice the first word is shown and the second is compared: picking "Start Program"
    // puts 'Run Program' into the filter.
    return {
        {"Basic - Task Type (Message/Program/Both/Reminder)",
         "SCH:TaskType",
         QueryFieldKind::Text,
         "",
         20,
         {{"Start Program", "Run Program"},
          {"Display Message", "Display Message"},
          {"Both", "Both"},
          {"Reminder Only", "None"}}},
        {"Basic - Task Description/Title", "SCH:Description", QueryFieldKind::Text, "", 40, {}},
        {"Basic - Next Date to Perform Task", "SCH:Date", QueryFieldKind::Date, "@d6", 4, {}},
        {"Every - Number of seconds/minutes/hours/etc.", "SCH:Every", QueryFieldKind::Number, "", 4, {}},
        {"Option - Do not perform this task (True/False)", "SCH:Disabled", QueryFieldKind::YesNo, "", 1, {}},
        {"Exception Shift Type",
         "SCH:ShiftType",
         QueryFieldKind::Text,
         "",
         20,
         {{"Skip (to Next Valid Day)", "Skip (to next valid day)"},
          {"Previous Day", "Previous day"},
          {"Next Day", "Next day"}}},
    };
}

struct TaskRow {
    const char* type;
    const char* description;
    std::int32_t date;
    std::int32_t every;
    std::uint8_t disabled;
    const char* shift;
};

// 22 March 2000 is day 72768.
inline const std::vector<TaskRow> Tasks = {
    {"Run Program", "Backup the office", 72768, 1, 0, "Skip (to next valid day)"},
    {"Display Message", "Call Anna's office", 72769, 2, 0, "Previous day"},
    {"None", "Dentist", 72800, 0, 1, "Next day"},
    {"Both", "backup laptop", 72700, 12, 0, "Skip (to next valid day)"},
    {"Run Program", "Reports", 72768, 24, 1, ""},
};

class ScheduleQueryTest : public datatest::QvFileSetTest {
protected:
    ScheduleQueryTest() {
        auto& access = files.Access<data::SCHEDULE>();
        // EXPECT is used because ASSERT returns from the function it stands in, which does not
        // work in a constructor.
        EXPECT_EQ(access.Open(), ui_benign());
        for (const TaskRow& t : Tasks) {
            access.PrimeRecord();
            data::SCHEDULE& task = files.record<data::SCHEDULE>();
            runtime::setText(task.TaskType, t.type);
            runtime::setText(task.Description, t.description);
            task.Date = t.date;
            task.Every = t.every;
            task.Disabled = t.disabled;
            runtime::setText(task.ShiftType, t.shift);
            EXPECT_EQ(access.Insert(), ui_benign());
        }
        access.BindFields(bindings);
    }
    // Runs before the destructor of the base class, so files is still there to be closed.
    ~ScheduleQueryTest() override { files.Access<data::SCHEDULE>().Close(); }
    static int ui_benign() { return runtime::Level::Benign; }

    // The descriptions of the tasks the filter passes, in description order.
    std::vector<std::string> filtered(const std::string& expression) {
        runtime::Expression filter = runtime::Expression::compile(expression, bindings, &clock);
        EXPECT_TRUE(expression.empty() || filter.valid()) << expression << ": " << filter.error().describe();
        auto& file = dynamic_cast<runtime::SqliteFile&>(files.File<data::SCHEDULE>());
        runtime::View view(file);
        view.SetOrder(data::SCHEDULE::KeyID);
        // An empty expression sets no filter, so the view passes all rows. The function holds
        // filter by reference, which is why filter is declared before view and outlives it. A test
        // that yields no value counts as not passed.
        if (!expression.empty())
            view.SetFilter([&] { return filter.test().value_or(false); });
        std::vector<std::string> found;
        view.Reset();
        while (view.Next() == runtime::ErrorCode::NoError)
            found.emplace_back(runtime::text(files.record<data::SCHEDULE>().Description));
        // Compares byte by byte, so capitals come ahead of small letters: "Reports" stands before
        // "backup laptop".
        std::sort(found.begin(), found.end());
        return found;
    }

    runtime::ExpressionBindings bindings;
    print::QueryBuilder builder{scheduleFields()};
};

} // namespace printtest

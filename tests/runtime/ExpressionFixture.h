/*
 * Binds names such as SCH:Date and GLO:Category to plain variables, so that a test can set the
 * variables and compile expression text over them. setTask fills the record, and compile passes
 * the bindings and the counting clock on to the expression. The bindings are given addresses
 * inside the fixture, so it has to stay where it was constructed: in a copy they would still refer
 * to the first object.
 */
#pragma once
// A task record and window variables bound the way list windows bind them, with a clock the test sets.

#include "runtime/Clock.h"
#include "runtime/Expression.h"
#include "runtime/ExpressionBindings.h"
#include "runtime/FixedText.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace expressiontest {

#pragma pack(push, 1)
// Packed, Date sits at offset 1, Time at 5 and Category at 9, and the whole record takes 91 bytes.
struct TaskRecord {
    std::uint8_t Skipped; // puts the LONG fields at odd offsets, as packed records do
    std::int32_t Date;
    std::int32_t Time;
    char Category[20];
    char Description[40];
    char TaskType[20];
    std::uint8_t Disabled;
    std::uint8_t Completed;
};
#pragma pack(pop)

// 22 March 2000, 10:00.
inline constexpr std::int32_t today = 72768;
// Hundredths of a second counted from 1: 10 * 360000 + 1.
inline constexpr std::int32_t tenOClock = 3600001;

// A clock the test sets, which counts how often it is read.
class CountingClock final : public runtime::Clock {
public:
    runtime::Moment now() const override {
        ++readings;
        return moment;
    }
    runtime::Moment moment{expressiontest::today, tenOClock};
    // Mutable because now() is const. Nothing here sets it back, so a test zeroes it or compares
    // the counts before and after.
    mutable int readings = 0;
};

struct ExpressionFixture {
    // Zeroed, so the text fields hold NUL bytes until setTask fills them.
    TaskRecord task{};
    std::string message; // the memo SCH:Message
    std::int32_t selectedDay = today;
    std::string filterCategory; // Filter:Category
    std::int32_t dateFrom = 0;  // GLO:DateFrom
    std::int32_t dateTo = 0;    // GLO:DateTo
    char globalCategory[20]{};  // GLO:Category
    CountingClock clock;
    runtime::ExpressionBindings bindings;

    ExpressionFixture() {
        using Type = runtime::ExpressionBindings::Binding::Type;
        // Date and Time are misaligned in the packed record, so they are bound by byte address and
        // type, not through an int32_t pointer. The char arrays need no alignment and are bound
        // directly.
        const char* record = reinterpret_cast<const char*>(&task);
        bindings.bindField("SCH:Skipped", Type::Byte, record + offsetof(TaskRecord, Skipped));
        bindings.bindField("SCH:Date", Type::Long, record + offsetof(TaskRecord, Date));
        bindings.bindField("SCH:Time", Type::Long, record + offsetof(TaskRecord, Time));
        bindings.bind("SCH:Category", task.Category);
        bindings.bind("SCH:Description", task.Description);
        bindings.bind("SCH:TaskType", task.TaskType);
        bindings.bindField("SCH:Disabled", Type::Byte, record + offsetof(TaskRecord, Disabled));
        bindings.bindField("SCH:Completed", Type::Byte, record + offsetof(TaskRecord, Completed));
        bindings.bind("SCH:Message", &message);
        bindings.bind("SelectedDay", &selectedDay);
        bindings.bind("Filter:Category", &filterCategory);
        bindings.bind("GLO:DateFrom", &dateFrom);
        bindings.bind("GLO:DateTo", &dateTo);
        bindings.bind("GLO:Category", globalCategory);
        // Built on each call from the record as it then is. The text goes into the caller's
        // scratch string, since one local to the lambda would end with the call.
        bindings.bind("LOC:Summary", [this](std::string& scratch) {
            scratch.assign(runtime::fieldText(task.Category, sizeof task.Category));
            scratch.append(": ");
            scratch.append(runtime::fieldText(task.Description, sizeof task.Description));
            return runtime::ExpressionValue::text(scratch);
        });
    }

    // The flags default to 0, so a call without them clears those of the call before; Skipped and
    // message keep their values.
    void setTask(std::int32_t date, std::int32_t time, const char* category, const char* description,
                 const char* taskType, std::uint8_t disabled = 0, std::uint8_t completed = 0) {
        task.Date = date;
        task.Time = time;
        runtime::setText(task.Category, category);
        runtime::setText(task.Description, description);
        runtime::setText(task.TaskType, taskType);
        task.Disabled = disabled;
        task.Completed = completed;
    }

    runtime::Expression compile(const std::string& text) {
        return runtime::Expression::compile(text, bindings, &clock);
    }
};

} // namespace expressiontest

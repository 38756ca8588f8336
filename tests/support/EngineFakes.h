/*
 * Keeps in memory what the engine hands to its services, and answers from public fields that a
 * test fills in beforehand. The recording classes append to vectors, fill maps or count calls, for
 * the test to inspect afterwards. The store works on maps keyed by task ID, and the builder
 * functions make rows that can be given to its put. The fakes take no locks, so one shared between
 * threads needs locking by its user.
 */
#pragma once
// In-memory stand-ins for the services the engine binds (store, message sink, event log, script variables, text
// expansion, task-runner host, file dialog), and small builders for task rows.

#include "common/EventLogSink.h"
#include "common/MessageSink.h"
#include "common/ProgramFileDialog.h"
#include "common/TextTranslator.h"
#include "data/QvRecords.h"
#include "runtime/Date.h"
#include "runtime/FixedText.h"
#include "runtime/Time.h"
#include "schedule/ScheduleStore.h"
#include "scripting/TaskRunnerHost.h"
#include "scripting/VariableSink.h"
#include "support/PackedField.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace enginetest {

// Owns copies of both texts, since the views passed to show need not outlive the call.
struct ShownMessage {
    std::string text;
    std::string title;
};

class RecordingSink : public engine::MessageSink {
public:
    void show(std::string_view text, std::string_view title) override {
        shown.push_back({std::string(text), std::string(title)});
    }
    std::vector<ShownMessage> shown;
};

// Tasks by ID, holiday dates, and script steps as (task, sequence) pairs.
class FakeScheduleStore : public engine::ScheduleStore {
public:
    bool isHoliday(std::int32_t date) override { return holidays.count(date) != 0; }

    // Hands out a copy, so changes to row reach the store only through put or insertSchedule. An
    // unknown ID leaves row untouched.
    bool fetchSchedule(std::int32_t id, data::SCHEDULE& row) override {
        const auto it = rows.find(id);
        if (it == rows.end())
            return false;
        row = it->second;
        return true;
    }
    // Removes the row alone; the task's script steps stay until deleteScriptSteps is called. False
    // means there was no such row.
    bool deleteSchedule(std::int32_t id) override { return rows.erase(id) != 0; }
    std::int32_t insertSchedule(data::SCHEDULE& row, std::int32_t messageOf) override {
        // A failed insert answers 0, stores nothing and uses up no ID.
        if (failInserts)
            return 0;
        const std::int32_t id = nextId++;
        // The ID goes into the caller's row before the copy is stored, so both carry it. In a new
        // store the first insert gives 1000 and the next 1001.
        row.ID = id;
        rows[id] = row;
        messageSource[id] = messageOf;
        return id;
    }

    void deleteScriptSteps(std::int32_t taskId) override { steps.erase(taskId); }
    void copyScriptSteps(std::int32_t from, std::int32_t to) override {
        // A source without steps leaves the target's steps as they were; otherwise the target's
        // list is replaced.
        const auto it = steps.find(from);
        if (it != steps.end())
            steps[to] = it->second;
    }

    // Replaces a row with the same ID. The map's operator[] takes its key by reference, which a
    // packed field must not be bound to, hence byValue.
    void put(const data::SCHEDULE& row) { rows[testsupport::byValue(row.ID)] = row; }

    std::map<std::int32_t, data::SCHEDULE> rows;
    std::map<std::int32_t, std::int32_t> messageSource;      // new task -> task whose message it carries
    std::map<std::int32_t, std::vector<std::int32_t>> steps; // task -> sequences of its script steps
    std::set<std::int32_t> holidays;
    std::int32_t nextId = 1000;
    bool failInserts = false;
};

// Takes year, month, day, while makeDate wants month, day, year.
inline std::int32_t ymd(int year, int month, int day) {
    return runtime::makeDate(month, day, year);
}
inline std::int32_t hm(int hour, int minute, int second = 0) {
    return runtime::makeTime(hour, minute, second);
}

// Clears the record first, so fields not set here hold no leftover values. The ID is 1 in each row
// built, so two rows for one store need different IDs or the second put replaces the first.
inline data::SCHEDULE task(std::string_view scheduleType, std::int32_t date, std::int32_t time) {
    data::SCHEDULE sch;
    data::clearRecord(sch);
    sch.ID = 1;
    runtime::setText(sch.ScheduleType, scheduleType);
    sch.Date = date;
    sch.Time = time;
    return sch;
}

// For example, every(2, "day(s)", date, time) gives a "Custom" row with Every 2 and EveryType
// "day(s)".
inline data::SCHEDULE every(std::int32_t count, std::string_view unit, std::int32_t date, std::int32_t time) {
    data::SCHEDULE sch = task("Custom", date, time);
    sch.Every = count;
    runtime::setText(sch.EveryType, unit);
    return sch;
}

// Weekday flags from a list of weekdays, 0 Sunday .. 6 Saturday.
inline void flagWeekdays(data::SCHEDULE& sch, std::initializer_list<int> weekdays) {
    // Weekdays index the flags directly and must lie in 0 to 6. {1, 3} sets Monday and Wednesday;
    // flags set earlier stay set.
    for (int w : weekdays)
        sch.DayOfWeekGroup.bytes[w] = 1;
}

struct LogLine {
    std::string text;
    std::string label;
    friend bool operator==(const LogLine&, const LogLine&) = default;
};

class RecordingLog final : public engine::EventLogSink {
public:
    void WriteLog(std::string_view text, std::string_view label) override {
        lines.push_back({std::string(text), std::string(label)});
    }
    void closeLogFile() override { ++closes; }

    // Every line's text and label run together, for searching.
    std::string all() const {
        // The label comes first: text "done" with label "Copy" gives "Copy|done" and a newline.
        std::string joined;
        for (const LogLine& line : lines)
            joined += line.label + "|" + line.text + "\n";
        return joined;
    }

    std::vector<LogLine> lines;
    int closes = 0;
};

// values keeps the last value of a name, order keeps each call: setting X to 1 and then to 2
// leaves X = 2 in values and X twice in order.
class RecordingVariables final : public engine::VariableSink {
public:
    void SetVariable(std::string_view name, std::string_view value) override {
        values[std::string(name)] = std::string(value);
        order.emplace_back(name);
    }
    std::map<std::string, std::string> values;
    std::vector<std::string> order;
};

// Expands [DATE] only; enough to see that names are expanded before use.
class DateTranslator final : public engine::TextTranslator {
public:
    std::string TranslateText(std::string_view text) override {
        std::string out(text);
        // Turns "[DATE].log" into "20261209.log" with the default date. The search restarts at the
        // beginning after each replacement, so date must not itself contain "[DATE]", or the loop
        // would never end.
        for (std::size_t p = out.find("[DATE]"); p != std::string::npos; p = out.find("[DATE]"))
            out.replace(p, 6, date);
        return out;
    }
    std::string date = "20261209";
};

// Keeps calls in order within each list, so a test can check that a busy cursor set to true was
// later set to false. Order between different lists is not recorded.
class RecordingHost final : public engine::TaskRunnerHost {
public:
    void QueueTaskSteps(std::int32_t taskId) override { queued.push_back(taskId); }
    void showMessage(std::string_view text, std::string_view caption) override {
        messages.push_back({std::string(text), std::string(caption)});
    }
    void postCloseDown() override { ++closeDowns; }
    void setBusyCursor(bool busy) override { busyCursor.push_back(busy); }

    std::vector<std::int32_t> queued;
    std::vector<LogLine> messages; // text and caption
    int closeDowns = 0;
    std::vector<bool> busyCursor;
};

// Answers without a file until the test sets answer, and gives the same answer to every question.
class FixedDialog final : public engine::ProgramFileDialog {
public:
    std::optional<std::string> askForFile(std::string_view title, std::string_view filters,
                                          const std::filesystem::path& startFolder) override {
        asked.push_back({std::string(title), std::string(filters), startFolder});
        return answer;
    }
    struct Question {
        std::string title;
        std::string filters;
        std::filesystem::path startFolder;
    };
    std::optional<std::string> answer;
    std::vector<Question> asked;
};

} // namespace enginetest

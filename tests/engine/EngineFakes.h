/*
 * Implements engine services without their real work: calls are kept in public members, which a
 * test reads after running the engine code. Text arrives as string_view and is copied into
 * std::string, because the view may point at a buffer that is gone by the time the test looks.
 * DateTranslator and FixedDialog give answers, from the values held in date and answer. Nothing is
 * reset between calls, so lists and counters grow over the life of the object.
 */
#pragma once
// Recording stand-ins for the services the engine's tests bind: the event log, the script variables, the text
// expansion, the task runner's host and the file dialog.

#include "engine/EventLogSink.h"
#include "engine/ProgramFileDialog.h"
#include "engine/TaskRunnerHost.h"
#include "engine/TextTranslator.h"
#include "engine/VariableSink.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace enginetest {

// Compared member by member, so a test can match whole vectors of lines. RecordingHost uses it
// too, with the caption in label.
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
        std::string joined;
        for (const LogLine& line : lines)
            joined += line.label + "|" + line.text + "\n";
        return joined;
    }

    std::vector<LogLine> lines;
    int closes = 0;
};

class RecordingVariables final : public engine::VariableSink {
public:
    void SetVariable(std::string_view name, std::string_view value) override {
        values[std::string(name)] = std::string(value);
        // Grows with each call, while values keeps the last one: setting A, B and A again leaves
        // two values but three names here.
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
        // The search starts again from the front after a replacement, so date must not itself
        // contain [DATE] or the loop would not end. 6 is the length of the tag.
        for (std::size_t p = out.find("[DATE]"); p != std::string::npos; p = out.find("[DATE]"))
            out.replace(p, 6, date);
        return out;
    }
    std::string date = "20261209";
};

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
    // Empty until a test sets it, and askForFile then returns nullopt.
    std::optional<std::string> answer;
    std::vector<Question> asked;
};

} // namespace enginetest

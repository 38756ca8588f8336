#pragma once
// A scheduler tick over real data files in a folder of its own, with a clock that stands still, a recording frame,
// message display, sound and poster, a scripted pop-up menu, and the task runner on a fake launcher.

#include "data/QvFileSetFixture.h"
#include "platform/FakeProcessLauncher.h"
#include "schedule/QvScheduleStore.h"
#include "schedule/SchedulerTick.h"
#include "support/EngineFakes.h"
#include "support/PackedField.h"

#include <deque>
#include <functional>
#include <optional>

namespace enginetest {

// Setters keep the last value, counters count calls and dialogs append to lists, so a test can
// check both the final state and the order of messages.
class RecordingFrame final : public engine::TickFrame {
public:
    std::string title() const override { return title_; }
    void setTitle(std::string_view title) override { title_ = title; }
    bool minimised() const override { return false; }
    bool unlocked() const override { return false; }
    void endUnlocked() override {}
    std::string statusText() const override { return status; }
    void setStatusText(std::string_view text) override { status = text; }
    void setTrayTip(std::string_view text) override { tip = text; }
    void setAnimation(std::string_view icon) override { animation = icon; }
    // Text and flag are kept apart: clearScriptMarker blanks only the text, so scriptControl still
    // holds the last flag after a clear.
    void setScriptMarker(std::string_view text, bool enabled) override {
        marker = text;
        scriptControl = enabled;
    }
    void clearScriptMarker() override { marker.clear(); }
    void showIdleIcon() override { busy = false; }
    void showBusyIcon() override { busy = true; }
    void allowMinimize(bool) override {}
    void restore() override { ++restores; }
    void bringToTop() override { ++raised; }
    // The question is recorded before whileAsked runs, so the callback can already find it in
    // questions. The reply is read afterwards, so the callback can still change it.
    bool askYesNo(std::string_view text, std::string_view title) override {
        questions.push_back({std::string(text), std::string(title)});
        // Calling an empty std::function throws, so a test that needs no callback can leave it
        // unset.
        if (whileAsked)
            whileAsked();
        return answer;
    }
    void warn(std::string_view text, std::string_view title) override {
        warnings.push_back({std::string(text), std::string(title)});
    }
    void notify(std::string_view text, std::string_view title) override {
        notices.push_back({std::string(text), std::string(title)});
    }
    bool closing() const override { return closingDown; }

    std::string title_, status, tip, animation, marker;
    bool scriptControl = false;
    bool busy = false;
    int restores = 0;
    int raised = 0;
    bool answer = true;
    bool closingDown = false;
    std::function<void()> whileAsked; // what happens elsewhere while a question is open
    std::vector<ShownMessage> questions;
    std::vector<ShownMessage> warnings;
    std::vector<ShownMessage> notices;
};

class RecordingDisplay final : public engine::TaskMessageDisplay {
public:
    void DisplayTaskMessage(const data::SCHEDULE& task, std::string_view message) override {
        shown.push_back({std::string(message), std::string(runtime::text(task.Description))});
    }
    std::vector<ShownMessage> shown; // message and title
};

class RecordingSound final : public engine::AlarmSound {
public:
    // A beep goes into the same list as the sound files, which keeps the order of both.
    void beep() override { played.emplace_back("BEEP"); }
    void play(std::string_view file) override { played.emplace_back(file); }
    std::vector<std::string> played;
};

class RecordingPoster final : public engine::EventPoster {
public:
    void post(std::int32_t thread, int event) override { posted.emplace_back(thread, event); }
    std::vector<std::pair<std::int32_t, int>> posted;
};

// Answers each pop-up menu with the next choice given (0, no choice, when none is left) and keeps the menus shown.
class ScriptedPopup final : public ui::PopupMenu {
public:
    // The menu is recorded even when no choice is left. With choices 2 and 1, the first menu
    // answers 2, the second 1 and later ones 0.
    int Popup(std::string_view items) override {
        shown.emplace_back(items);
        if (choices.empty())
            return 0;
        const int choice = choices.front();
        choices.pop_front();
        return choice;
    }
    std::deque<int> choices;
    std::vector<std::string> shown;
};

class TickTest : public datatest::QvFileSetTest {
protected:
    // The constructor enters this thread in BrowseScheduleThreadQueue, so a test can look for the
    // number in what the poster recorded.
    static constexpr std::int32_t ListThread = 7;

    TickTest() {
        globals->StartUpActive = 1;
        runtime::setText(globals->ProductName, "Velmora");
        runtime::setText(globals->GLO.DateFormat, "@d2");
        globals->GLO.LastCheckDate = Today;
        globals->BrowseScheduleThreadQueue.with([](auto& threads) { threads.push_back({ListThread}); });
    }

    // Adds a task; the row given is stored under a new ID, which is answered.
    std::int32_t add(data::SCHEDULE row, std::string_view message = {}) {
        // The buffer is cleared before the row goes in, since clearing it afterwards would wipe
        // the row. The ID is set to 0 so that the insert gives a new one, which is then read from
        // the buffer.
        auto& access = files.Access<data::SCHEDULE>();
        files.File<data::SCHEDULE>().clear();
        row.ID = 0;
        files.record<data::SCHEDULE>() = row;
        files.File<data::SCHEDULE>().setMemo(0, std::string(message));
        // ASSERT_EQ needs a function returning void, so a failed insert is only noted here and the
        // method still returns the ID in the buffer.
        EXPECT_EQ(access.TryInsert(), runtime::Level::Benign);
        return files.record<data::SCHEDULE>().ID;
    }
    static data::SCHEDULE make(std::string_view description, std::string_view type, data::SCHEDULE row) {
        runtime::setText(row.Description, description);
        runtime::setText(row.TaskType, type);
        return row;
    }
    // Adds straight to the file, with the ID and sequence as given. A failed ASSERT leaves only
    // this method, and the calling test goes on.
    void addStep(std::int32_t taskId, std::int32_t sequence) {
        data::SCRIPTING& step = files.record<data::SCRIPTING>();
        data::clearRecord(step);
        step.ID = taskId;
        step.Sequence = sequence;
        runtime::setText(step.Action, "Beep");
        ASSERT_EQ(files.File<data::SCRIPTING>().add(), runtime::ErrorCode::NoError);
    }
    // Every task row in ID order.
    std::vector<data::SCHEDULE> rows() {
        std::vector<data::SCHEDULE> found;
        runtime::DataFile& file = files.File<data::SCHEDULE>();
        file.set(data::SCHEDULE::KeyID);
        // Each read fills the same buffer, so the row is copied before the next one. Any result
        // but NoError ends the pass.
        while (file.next() == runtime::ErrorCode::NoError)
            found.push_back(files.record<data::SCHEDULE>());
        return found;
    }
    // Reads the file again on each call, so it shows what is stored now. An empty result means
    // that no row has this ID.
    std::optional<data::SCHEDULE> row(std::int32_t id) {
        for (const data::SCHEDULE& r : rows())
            if (r.ID == id)
                return r;
        return std::nullopt;
    }
    std::vector<std::int32_t> steps(std::int32_t taskId) {
        std::vector<std::int32_t> found;
        runtime::DataFile& file = files.File<data::SCRIPTING>();
        file.set(data::SCRIPTING::KeyID);
        // Goes through the steps of all tasks and keeps the sequence numbers of this one, in key
        // order. A packed field cannot be bound to the reference push_back takes, hence byValue.
        while (file.next() == runtime::ErrorCode::NoError)
            if (files.record<data::SCRIPTING>().ID == taskId)
                found.push_back(testsupport::byValue(files.record<data::SCRIPTING>().Sequence));
        return found;
    }
    // The first history row (completed) after the task's own.
    std::vector<data::SCHEDULE> history() {
        // Only Completed decides, so the finished rows of all tasks come back together.
        std::vector<data::SCHEDULE> found;
        for (const data::SCHEDULE& r : rows())
            if (r.Completed)
                found.push_back(r);
        return found;
    }

    // Members are built in the order they are declared: the runner takes launcher, log and host,
    // and the tick takes nearly everything above it, so each must come after what it is built
    // from.
    engine::QvScheduleStore store{files};
    platform::FakeProcessLauncher launcher;
    RecordingLog log;
    RecordingHost host;
    engine::TaskRunner runner{launcher, log, host};
    engine::ScriptQueue scripts;
    RecordingFrame frame;
    RecordingSink messages;
    RecordingDisplay display;
    RecordingSound sound;
    RecordingPoster poster;
    ScriptedPopup popup;
    // The parts are matched by position, so their order here must follow the order of the struct
    // that the tick takes.
    engine::SchedulerTick tick{
        {clock, files, store, runner, log, scripts, frame, messages, display, sound, poster, popup}};
};

} // namespace enginetest

#pragma once
// The script interpreter over recording stand-ins: a desktop of made-up windows, a frame that records what it is
// asked to show, a launcher that starts nothing, shell file operations that touch no file, a mail exchange that
// sends nothing, steps and script files in memory, and a clock that moves only when a test moves it. The script
// variables are the real ones.

#include "VariableFixture.h"
#include "platform/FakeProcessLauncher.h"
#include "platform/FakeShellFileOperations.h"
#include "scripting/ScriptInterpreter.h"
#include "scripting/ScriptWords.h"
#include "scripts/MemoryStores.h"
#include "support/EngineFakes.h"
#include "support/PackedField.h"
#include "support/TempDir.h"
#include "ui/ScriptedDialogs.h"

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace enginetest {

namespace action = scripts::action;

struct FakeWindow {
    engine::ScriptWindowId id = 0;
    std::string title;
    std::vector<std::string> children;
    int processId = 0;
    bool textless = false; // shows no texts and will show none
};

class FakeScriptWindows final : public engine::ScriptWindows {
public:
    engine::ScriptWindowId add(std::string title, std::vector<std::string> children = {}, int processId = 0) {
        const engine::ScriptWindowId id = nextId++;
        windows.push_back({id, std::move(title), std::move(children), processId});
        return id;
    }
    void remove(engine::ScriptWindowId id) {
        std::erase_if(windows, [id](const FakeWindow& window) { return window.id == id; });
    }

    // Titles match whole or, after a leading "*", by containing the rest; case is ignored.
    engine::ScriptWindowId MatchWindowTitle(std::string_view pattern, std::string_view childText) override {
        ++searches;
        std::string wanted = runtime::upper(runtime::clip(pattern));
        if (!wanted.empty() && wanted.front() == '~')
            wanted.erase(0, 1);
        const bool contains = !wanted.empty() && wanted.front() == '*';
        if (contains)
            wanted.erase(0, 1);
        const std::string child = runtime::upper(runtime::clip(childText));
        textlessMatch = 0;
        for (const FakeWindow& window : windows) {
            const std::string title = runtime::upper(window.title);
            if (contains ? title.find(wanted) == std::string::npos : title != wanted)
                continue;
            if (child.empty())
                return window.id;
            for (const std::string& text : window.children)
                if (runtime::upper(text).find(child) != std::string::npos)
                    return window.id;
            if (window.textless && textlessMatch == 0)
                textlessMatch = window.id;
        }
        return 0;
    }
    engine::ScriptWindowId TextlessMatch() override { return textlessMatch; }
    engine::ScriptWindowId textlessMatch = 0;
    bool SetForegroundWindow(engine::ScriptWindowId window) override {
        activated.push_back(window);
        foreground = window;
        return true;
    }
    engine::ScriptWindowId ForegroundWindow() override { return foreground; }
    bool CloseWindow(engine::ScriptWindowId window) override {
        closed.push_back(window);
        return true;
    }
    engine::ScriptWindowId WindowOfProcess(int processId) override {
        for (const FakeWindow& window : windows)
            if (window.processId == processId)
                return window.id;
        return 0;
    }
    void SendKeys(std::string_view keystrokes, int burstSize, int globalDelay,
                  const std::function<void()>& eachPass) override {
        keys.push_back({std::string(keystrokes), burstSize, globalDelay});
        for (int pass = 0; pass < passesPerString; ++pass)
            eachPass();
    }

    struct Keys {
        std::string keystrokes;
        int burstSize = 0;
        int globalDelay = 0;
        friend bool operator==(const Keys&, const Keys&) = default;
        friend void PrintTo(const Keys& keys, std::ostream* out) {
            *out << '"' << keys.keystrokes << "\" burst " << keys.burstSize << " delay " << keys.globalDelay;
        }
    };

    std::vector<FakeWindow> windows;
    std::vector<engine::ScriptWindowId> activated;
    std::vector<engine::ScriptWindowId> closed;
    std::vector<Keys> keys;
    engine::ScriptWindowId foreground = 0;
    engine::ScriptWindowId nextId = 100;
    int passesPerString = 1;
    int searches = 0;
};

class FakeScriptHost final : public engine::ScriptHost {
public:
    void DisplayTaskMessage(const engine::ScriptMessage& message) override { displayed.push_back(message); }
    int AskWithButtons(std::string_view text, std::string_view caption, std::string_view buttons) override {
        asked.push_back({std::string(text), std::string(caption), std::string(buttons)});
        if (whileAsking)
            whileAsking();
        return answer;
    }
    engine::ScriptWindowId FrameWindow() override { return frame; }
    void ChangeIcon(std::string_view icon) override { icons.emplace_back(icon); }

    struct Question {
        std::string text;
        std::string caption;
        std::string buttons;
        friend bool operator==(const Question&, const Question&) = default;
    };

    std::vector<engine::ScriptMessage> displayed;
    std::vector<Question> asked;
    std::vector<std::string> icons;
    int answer = 1;
    std::function<void()> whileAsking; // what happens while the box is open
    engine::ScriptWindowId frame = 0;
};

// Message rows by number; the exchange answers the code a test sets and sends nothing, unless told to send.
class FakeMail final : public engine::MailEnvironment {
public:
    std::string TranslateText(std::string_view text) override { return std::string(text); }
    void SetVariable(std::string_view, std::string_view) override {}
    void WriteLog(std::string_view, std::string_view) override {}
    void ShowMessage(std::string_view text, std::string_view) override { boxes.emplace_back(text); }
    void SetMailProgressText(std::string_view) override {}
    bool FetchMessage(std::int32_t emailId, engine::EmailMessageRow& row) override {
        const auto it = rows.find(emailId);
        if (it == rows.end())
            return false;
        row = it->second;
        return true;
    }
    void UpdateMessage(const engine::EmailMessageRow&) override {}
    std::int32_t Today() override { return kToday; }
    int Exchange(const engine::MailParams& params) override {
        ++exchanges;
        return realExchange ? engine::SendMail(params) : result;
    }

    std::map<std::int32_t, engine::EmailMessageRow> rows;
    std::vector<std::string> boxes;
    int result = 0;
    int exchanges = 0;
    bool realExchange = false; // talk to a real server instead of answering result
};

// A step with its action and the fields a test fills in.
inline data::SCRIPTING step(std::string_view name) {
    return engine::BlankStep(name);
}

// A step named by a letter: a "Set Value" of that letter, so that a listing shows which step is which.
inline data::SCRIPTING letterStep(std::string_view letter) {
    data::SCRIPTING s = step(action::SetValue);
    runtime::setText(s.Path, letter);
    runtime::setText(s.Command, letter);
    return s;
}

// Stores a task's steps, numbered in order.
inline void storeSteps(scripts::test::MemorySteps& steps, data::LONG taskId, std::vector<data::SCRIPTING> script) {
    data::LONG sequence = 0;
    for (data::SCRIPTING& s : script) {
        s.ID = taskId;
        s.Sequence = ++sequence;
        steps.rows[{taskId, testsupport::byValue(s.Sequence)}] = s;
    }
}

inline std::string valueOf(engine::ScriptVariables& variables, std::string_view name) {
    const auto entry = variables.Find(name);
    return entry ? std::string(runtime::text(entry->StringValue)) : "<none>";
}

// The program runner's host: a task's steps go to the interpreter.
class QueueingHost final : public engine::TaskRunnerHost {
public:
    void QueueTaskSteps(std::int32_t taskId) override { interpreter->QueueTaskSteps(taskId); }
    void showMessage(std::string_view text, std::string_view) override { messages.emplace_back(text); }
    void postCloseDown() override {}

    engine::ScriptInterpreter* interpreter = nullptr;
    std::vector<std::string> messages;
};

// The interpreter and its stand-ins, for a fixture of any kind.
class ScriptBench {
public: // the action table's cases reach into the fixture
    static constexpr std::int32_t kDelay = 25;

    // other: the windows and keys the steps work on instead of the recording desktop `windows`.
    explicit ScriptBench(engine::ScriptWindows* other = nullptr) : desktop(other ? *other : windows) {
        runtime::PictureSettings::setCurrent(runtime::PictureSettings());
        interpreter.settings().GlobalDelay = kDelay;
        interpreter.settings().Email = {"mail.example.org", "me@example.org", "Me", "", "Velmora"};
    }

    // Puts a step at the end of the queue, due the moment given (by default one hundredth before now).
    void enqueue(const data::SCRIPTING& s, std::optional<runtime::Moment> due = std::nullopt) {
        const runtime::Moment at = due.value_or(engine::MomentAfter(clock.now(), -1));
        queue.append({s, at.date, at.time, 0, 0});
    }
    void storeTask(data::LONG taskId, std::vector<data::SCRIPTING> script) {
        storeSteps(steps, taskId, std::move(script));
    }
    // The actions in the queue, in order.
    std::vector<std::string> actions() {
        std::vector<std::string> names;
        for (const engine::ScriptQueueEntry& entry : queue.entries())
            names.emplace_back(runtime::text(entry.step.Action));
        return names;
    }
    // The queue's actions, a "Set Value" step shown by the name it sets.
    std::vector<std::string> letters() {
        std::vector<std::string> out;
        for (const engine::ScriptQueueEntry& entry : queue.entries()) {
            const std::string_view name = runtime::text(entry.step.Action);
            out.emplace_back(name == action::SetValue ? runtime::text(entry.step.Path) : name);
        }
        return out;
    }
    std::string variable(std::string_view name) { return valueOf(variables, name); }
    // Moves the clock on one second and lets the interpreter look at the queue.
    void tick() {
        clock.advance(runtime::kSecond);
        interpreter.RunActiveScripts();
    }

    testsupport::TempDir dir;
    runtime::FixedClock clock{kToday, kNow};
    data::GlobalQueue<data::VarQEntry> varq;
    RecordingVariableEnvironment environment;
    RecordingLog log;
    engine::ScriptVariables variables{varq, environment, log, clock};
    platform::FakeProcessLauncher launcher;
    RecordingHost runnerHost;
    engine::TaskRunner runner{launcher, log, runnerHost};
    platform::FakeShellFileOperations shell;
    engine::FileActions files{{shell, variables, &variables, &log, nullptr, dir.path()}};
    FakeMail mail;
    FakeScriptWindows windows;
    engine::ScriptWindows& desktop; // the one the interpreter works on
    FakeScriptHost host;
    ui::ScriptedDialogs dialogs;
    scripts::test::MemorySteps steps;
    scripts::test::MemoryScriptFiles scriptFiles;
    engine::ScriptQueue queue;
    engine::ScriptInterpreter interpreter{
        {queue, steps, scriptFiles, runner, launcher, variables, files, mail, desktop, host, dialogs, log, clock,
         [this](std::string_view name) { return name.empty() ? dir / "win.ini" : dir / std::string(name); }}};
};

class ScriptFixture : public ::testing::Test, public ScriptBench {};

} // namespace enginetest

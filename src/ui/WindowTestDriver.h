#pragma once
// Drives windows in tests on Qt's offscreen platform as a user would: start a procedure, type into an entry,
// press a button, pick a tab or a list row, answer the next message box, read what a control shows. Every action
// runs the logical threads until nothing is left to do, so a test reads the outcome at once and never sleeps.
// Controls are found by their Designer names, in the newest open window that has one.

#include "ui/ScriptedDialogs.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class QObject;
class QWidget;

namespace ui {

class WindowManager;

class WindowTestDriver {
public:
    // Makes the application object when there is none (offscreen unless the environment names a platform),
    // answers every dialog from a script, keeps window positions in the folder's POSITION.INI, and numbers
    // threads from 1 again.
    explicit WindowTestDriver(const std::filesystem::path& folder);
    // Closes every logical thread down.
    ~WindowTestDriver();
    WindowTestDriver(const WindowTestDriver&) = delete;
    WindowTestDriver& operator=(const WindowTestDriver&) = delete;

    ScriptedDialogs& dialogs() { return *dialogs_; }

    // Starts a registered procedure (or a procedure function) on a thread of its own; answers its number.
    int start(std::string_view procedure);
    int start(std::function<void()> procedure);
    // Runs the logical threads and Qt's queued work until nothing is pending. False when they never settle.
    bool waitIdle();

    // The newest open window (of the procedure, when named).
    WindowManager* window(std::string_view procedure = {}) const;
    QObject* control(std::string_view name) const;

    // Types the text over an entry's contents and leaves it with Enter (a drop list picks the item instead).
    bool setEntry(std::string_view name, std::string_view text);
    // Types the text over a one-line entry's contents and stays in it, as a person who has not left the field yet.
    bool type(std::string_view name, std::string_view text);
    // Runs the program's events until done holds (a button pressed by its mnemonic clicks a moment later); false
    // when the time runs out first.
    bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5));
    bool press(std::string_view name);
    // Presses a button by its mnemonic (Alt and its underlined letter) through the keyboard's shortcut path, with the
    // focus left where it is, and waits until the button was clicked.
    bool pressMnemonic(std::string_view name);
    bool pickTab(std::string_view name, int index);
    bool pickRow(std::string_view name, int row);
    // Double-click or Enter on a list row.
    bool activateRow(std::string_view name, int row);
    // Presses a key (runtime key code) in the newest window, as the keyboard would: shortcuts and alerted keys
    // see it.
    bool pressKey(int keycode);
    // Asks the window of the procedure (the newest window when empty) to close, as its close box does.
    bool closeWindow(std::string_view procedure = {});

    // What a control shows; its field value (check "1"/"0", an option group's stored value).
    std::string shows(std::string_view name) const;
    std::string value(std::string_view name) const;

    // The next message box answers this button (its text containing expectedText, when given).
    void answerMessage(int button, std::string expectedText = {}) {
        dialogs_->answerMessage(button, std::move(expectedText));
    }

    const std::string& problem() const { return problem_; }

private:
    QWidget* usable(std::string_view name);
    bool fail(std::string text);

    ScriptedDialogs* dialogs_;
    std::unique_ptr<Dialogs> previousDialogs_;
    std::string problem_;
};

} // namespace ui

#pragma once
// Message boxes, file and folder dialogs and progress windows, behind one interface: the program shows them with
// Qt (QtDialogs), tests answer them from a script (ScriptedDialogs). A window asks through ui::dialogs().

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// The runtime's button values; a message box answers the one pressed.
namespace button {
constexpr int Ok = 1;
constexpr int Yes = 2;
constexpr int No = 4;
constexpr int Retry = 16;
constexpr int Cancel = 64;
} // namespace button

enum class Icon { None, Information, Exclamation, Question, Hand };

struct MessageRequest {
    std::string text;
    std::string title;
    Icon icon = Icon::None;
    int buttons = button::Ok;
    int defaultButton = 0; // 0: the first of the buttons
    // Buttons with texts of their own in place of the standard ones; the answer is the number of the button pressed,
    // counted from 1 (0: the box was closed without one). The default is then the number of its button.
    std::vector<std::string> labels;
};

enum class FileMode { Open, Save, Folder };

struct FileRequest {
    std::string title;
    std::string file;   // the name (or folder) the dialog starts on
    std::string filter; // pairs "description|patterns" joined by "|", patterns by ";": "WAV Files|*.WAV"
    FileMode mode = FileMode::Open;
    // The runtime's file dialog leaves the chosen file's folder current, and callers rely on it; set this to keep
    // the current folder instead.
    bool keepFolder = false;
};

// A progress window with a Cancel button, for long work on the caller's thread.
class Progress {
public:
    virtual ~Progress() = default;
    virtual void setText(std::string_view text) = 0;
    // Percent 0..100. Each change lets the other windows run once, so the window shows it and Cancel is heard.
    virtual void setPercent(int percent) = 0;
    virtual bool cancelled() const = 0;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Shows a message box and answers the button chosen.
    int message(std::string_view text, std::string_view title, Icon icon = Icon::None, int buttons = button::Ok,
                int defaultButton = 0);
    // Shows a message box with the labelled buttons and answers the number of the one pressed, from 1; the box
    // defaults to the button numbered defaultChoice (0: the first).
    int choose(std::string_view text, std::string_view title, Icon icon, std::vector<std::string> labels,
               int defaultChoice = 0);
    // Shows a message that asks nothing and holds nobody: the caller, and every timer, go on while it stands.
    void notify(std::string_view text, std::string_view title, Icon icon = Icon::Information);
    // The chosen file or folder, or nothing when the user cancelled; the current folder follows the choice unless
    // the request keeps it.
    std::optional<std::string> chooseFile(const FileRequest& request);
    std::unique_ptr<Progress> openProgress(std::string_view title, std::string_view text);

    // The first button of the set (lowest value), which a box defaults to.
    static int firstButton(int buttons);

protected:
    virtual int showMessage(const MessageRequest& request) = 0;
    virtual void showNotice(const MessageRequest& request) = 0;
    virtual std::optional<std::string> askFile(const FileRequest& request) = 0;
    virtual std::unique_ptr<Progress> showProgress(std::string_view title, std::string_view text) = 0;
};

// The dialogs in use (QtDialogs until another is installed).
Dialogs& dialogs();
// Installs the dialogs to use; answers the ones replaced.
std::unique_ptr<Dialogs> installDialogs(std::unique_ptr<Dialogs> replacement);

} // namespace ui

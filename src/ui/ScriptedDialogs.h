#pragma once
// Dialogs that a test answers: each message box, file or folder dialog takes the next scripted answer, and
// everything shown is recorded. A prompt with no answer waiting, or one that does not match what the script
// expected, is recorded as unexpected and answered as the user would by closing it (cancel, or the default). A
// notice asks nothing: it is recorded and needs no answer.

#include "ui/Dialogs.h"

#include <deque>
#include <string>
#include <vector>

namespace ui {

class ScriptedDialogs : public Dialogs {
public:
    enum class Kind { Message, Notice, File, Progress };

    struct Shown {
        Kind kind = Kind::Message;
        std::string title;
        std::string text; // the message, or the file request's start name
        Icon icon = Icon::None;
        int buttons = 0;
        int defaultButton = 0;
        int answer = 0;                  // the button a message box answered
        std::vector<std::string> labels; // a box's own button texts
        std::string fileAnswer;          // the file a file dialog answered ("" when cancelled)
        std::vector<int> percents;       // what a progress window showed
        std::vector<std::string> texts;
    };

    // The next message box answers this button; when expectedText is given, its text must contain it.
    void answerMessage(int button, std::string expectedText = {});
    // The next file or folder dialog answers this path (empty: the user cancels).
    void answerFile(std::string path);
    // The next progress window reports Cancel once it has shown this percent.
    void cancelProgressAt(int percent);

    const std::vector<Shown>& shown() const { return shown_; }
    const std::vector<std::string>& unexpected() const { return unexpected_; }
    // Answers scripted but never asked for.
    std::size_t pending() const { return messages_.size() + files_.size(); }

protected:
    int showMessage(const MessageRequest& request) override;
    void showNotice(const MessageRequest& request) override;
    std::optional<std::string> askFile(const FileRequest& request) override;
    std::unique_ptr<Progress> showProgress(std::string_view title, std::string_view text) override;

private:
    struct MessageAnswer {
        int button;
        std::string expectedText;
    };
    class ScriptedProgress;

    std::deque<MessageAnswer> messages_;
    std::deque<std::string> files_;
    std::deque<int> progressCancels_;
    std::vector<Shown> shown_;
    std::vector<std::string> unexpected_;
};

} // namespace ui

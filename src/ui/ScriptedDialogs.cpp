/*
 * Answers dialogs from scripted queues, first in first out, and records each one in shown_.
 * Message boxes, file dialogs and progress windows each have their own queue, so the order between
 * kinds is not checked. A message box or file dialog that finds its queue empty is noted in
 * unexpected_ and still gets an answer, so the run goes on. A progress window keeps adding to its
 * record after it is created.
 */
#include "ui/ScriptedDialogs.h"

#include "ui/LogicalThreads.h"

#include <QCoreApplication>

namespace ui {

// Finds its record by index, not by reference: a dialog recorded while this window is open can
// make shown_ reallocate. The owner must outlive it.
class ScriptedDialogs::ScriptedProgress : public Progress {
public:
    ScriptedProgress(ScriptedDialogs& owner, std::size_t index, int cancelAt)
        : owner_(owner), index_(index), cancelAt_(cancelAt) {}
    void setText(std::string_view text) override { owner_.shown_[index_].texts.emplace_back(text); }
    // Cancelling sticks: with cancelAt_ 50, a 49 leaves it unset, a 50 or 70 sets it, and a later
    // 10 does not clear it.
    void setPercent(int percent) override {
        // Compared before the push, or the new percent would be compared with itself.
        const bool changed = owner_.shown_[index_].percents.empty() || owner_.shown_[index_].percents.back() != percent;
        owner_.shown_[index_].percents.push_back(percent);
        if (cancelAt_ >= 0 && percent >= cancelAt_)
            cancelled_ = true;
        // As a progress window does: each change lets the other threads run once.
        if (changed && QCoreApplication::instance() && LogicalThreads::instance().current().number() != 0)
            LogicalThreads::instance().yield();
    }
    bool cancelled() const override { return cancelled_; }

private:
    ScriptedDialogs& owner_;
    std::size_t index_;
    int cancelAt_;
    bool cancelled_ = false;
};

void ScriptedDialogs::answerMessage(int button, std::string expectedText) {
    messages_.push_back(MessageAnswer{button, std::move(expectedText)});
}

void ScriptedDialogs::answerFile(std::string path) {
    files_.push_back(std::move(path));
}

void ScriptedDialogs::cancelProgressAt(int percent) {
    progressCancels_.push_back(percent);
}

namespace {
ScriptedDialogs::Shown shownBox(ScriptedDialogs::Kind kind, const MessageRequest& request) {
    ScriptedDialogs::Shown shown;
    shown.kind = kind;
    shown.title = request.title;
    shown.text = request.text;
    shown.icon = request.icon;
    shown.buttons = request.buttons;
    shown.defaultButton = request.defaultButton;
    shown.labels = request.labels;
    return shown;
}
} // namespace

int ScriptedDialogs::showMessage(const MessageRequest& request) {
    Shown shown = shownBox(Kind::Message, request);
    if (messages_.empty()) {
        unexpected_.push_back("message box \"" + request.title + "\": " + request.text);
        // Cancel wins over the default button where the box has both.
        shown.answer = (request.buttons & button::Cancel) ? button::Cancel : request.defaultButton;
    } else {
        MessageAnswer answer = messages_.front();
        messages_.pop_front();
        // A text that does not match is only recorded; the scripted answer is still used up and
        // returned.
        if (!answer.expectedText.empty() && request.text.find(answer.expectedText) == std::string::npos)
            unexpected_.push_back("message box \"" + request.title + "\": " + request.text + " (expected \"" +
                                  answer.expectedText + "\")");
        // With labels of its own a box answers by position from 1, so three labels accept 1 to 3;
        // otherwise the answer is tested against the button bits.
        const bool hasButton = request.labels.empty()
                                   ? (request.buttons & answer.button) != 0
                                   : answer.button >= 1 && answer.button <= int(request.labels.size());
        if (!hasButton)
            unexpected_.push_back("message box \"" + request.title + "\" has no button " +
                                  std::to_string(answer.button));
        shown.answer = answer.button;
    }
    shown_.push_back(shown);
    return shown.answer;
}

void ScriptedDialogs::showNotice(const MessageRequest& request) {
    shown_.push_back(shownBox(Kind::Notice, request));
}

std::optional<std::string> ScriptedDialogs::askFile(const FileRequest& request) {
    Shown shown;
    shown.kind = Kind::File;
    shown.title = request.title;
    shown.text = request.file;
    std::optional<std::string> answer;
    if (files_.empty()) {
        unexpected_.push_back("file dialog \"" + request.title + "\"");
    } else {
        // An empty path leaves the answer unset: a scripted cancel, not counted as unexpected.
        if (!files_.front().empty())
            answer = files_.front();
        files_.pop_front();
    }
    shown.fileAnswer = answer.value_or("");
    shown_.push_back(shown);
    return answer;
}

std::unique_ptr<Progress> ScriptedDialogs::showProgress(std::string_view title, std::string_view text) {
    Shown shown;
    shown.kind = Kind::Progress;
    shown.title = title;
    shown.text = text;
    shown_.push_back(shown);
    // A negative value never cancels.
    int cancelAt = -1;
    if (!progressCancels_.empty()) {
        cancelAt = progressCancels_.front();
        progressCancels_.pop_front();
    }
    return std::make_unique<ScriptedProgress>(*this, shown_.size() - 1, cancelAt);
}

} // namespace ui

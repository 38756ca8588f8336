#pragma once
// The progress window of long work on a logical thread: a bar, a line of text and Cancel.

#include "ui/Dialogs.h"

#include <QWidget>

#include <memory>

namespace Ui {
class ProgressWindow;
}

namespace ui {

class ProgressWindow : public Progress {
public:
    // The window that a box or window called on the owner's thread belongs to: the progress window shown over the
    // owner while long work runs there, else the owner. Owned by the owner itself, it would be held behind the
    // progress window, which is modal to the owner, and never get the keyboard.
    static QWidget* Over(QWidget* owner);

    ProgressWindow(std::string_view title, std::string_view text, QWidget* owner);
    ~ProgressWindow() override;

    void setText(std::string_view text) override;
    void setPercent(int percent) override;
    bool cancelled() const override { return cancelled_; }

private:
    std::unique_ptr<Ui::ProgressWindow> form_;
    std::unique_ptr<QWidget> window_;
    int percent_ = 0;
    bool cancelled_ = false;
};

} // namespace ui

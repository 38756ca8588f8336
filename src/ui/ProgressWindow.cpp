/*
 * Shows a window for long work on a logical thread: the constructor builds and shows it, and the
 * work then reports through setPercent, which yields on a change. Cancel ends nothing by itself;
 * it sets a flag the work has to ask for through cancelled().
 */
#include "ui/ProgressWindow.h"

#include "ui/LayoutMinimum.h"
#include "ui/LogicalThreads.h"
#include "ui/PressesCancel.h"
#include "ui/RaisedWindows.h"
#include "ui/ScreenPlacement.h"
#include "ui/TitleWidth.h"
#include "ui_ProgressWindow.h"

#include <QApplication>

#include <algorithm>

namespace ui {

ProgressWindow::ProgressWindow(std::string_view title, std::string_view text, QWidget* owner)
    : form_(std::make_unique<Ui::ProgressWindow>()), window_(std::make_unique<QWidget>(owner, Qt::Dialog)) {
    form_->setupUi(window_.get());
    window_->setWindowTitle(QString::fromUtf8(title.data(), qsizetype(title.size())));
    const bool raised = RaisedByProgram::now();
    // Raised by the program, it holds only its caller's thread: marked modal, the window manager would give it the
    // keyboard.
    window_->setWindowModality(raised ? Qt::NonModal : owner ? Qt::WindowModal : Qt::ApplicationModal);
    form_->Text->setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
    KeepLayoutMinimum(window_.get());
    KeepTitleShown(window_.get());
    QObject::connect(form_->CancelButton, &QPushButton::clicked, window_.get(), [this] { cancelled_ = true; });
    PressesCancel::Install(*window_, *form_->CancelButton);
    // Comes before show(), as ShowRaised sets the attribute that keeps a window from being
    // activated when it is shown.
    if (raised)
        ShowRaised(*window_);
    PlaceOnScreen(*window_, owner, !raised);
    window_->show();
}

// Defined here, where Ui::ProgressWindow is a complete type, which unique_ptr needs to delete the
// form.
ProgressWindow::~ProgressWindow() = default;

QWidget* ProgressWindow::Over(QWidget* owner) {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->parentWidget() == owner &&
            window->objectName() == QLatin1String("ProgressWindow"))
            return window;
    return owner;
}

void ProgressWindow::setText(std::string_view text) {
    form_->Text->setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
    KeepLayoutMinimum(window_.get());
}

void ProgressWindow::setPercent(int percent) {
    percent = std::clamp(percent, 0, 100);
    // An unchanged value returns without yielding: 0 on a new window, or 120 after 100, since it
    // is clamped to 100.
    if (percent == percent_)
        return;
    percent_ = percent;
    form_->Bar->setValue(percent);
    LogicalThreads::instance().yield();
}

} // namespace ui

/*
 * Shows a number to edit and passes each change to the caller's function while the window is open.
 * Init fills the form from the request, connects the number to that function and places the window
 * at the mouse pointer.
 */
#include "lists/XploreSpinWindow.h"

#include <QCursor>

#include <climits>

namespace lists {

namespace {
constexpr int MinimumWidthUnits = 120;
constexpr int MinimumHeightUnits = 24;
} // namespace

XploreSpinWindow::XploreSpinWindow(SpinRequest request, std::function<void(int)> apply)
    : WindowManager(std::string(XploreSpinWindowProcedure)), request_(std::move(request)), apply_(std::move(apply)) {}

ui::Level XploreSpinWindow::Init() {
    // Any level but Benign from the base ends here, before the form is opened.
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    Open(form_);
    if (!request_.caption.empty())
        Window()->setWindowTitle(QString::fromStdString(request_.caption));
    form_.PromptLabel->setText(QString::fromStdString(request_.prompt));
    // Column values stop at 0 and 255; the list box's have no range.
    form_.ValueSpin->setRange(request_.ranged ? 0 : INT_MIN / 2,
                              request_.ranged ? XploreDialogs::MaxColumnValue : INT_MAX / 2);
    // The value is set after the range, which would clamp it, and before the connection, so
    // showing it does not count as a change.
    form_.ValueSpin->setValue(request_.value);
    QObject::connect(form_.ValueSpin, &QSpinBox::valueChanged, Window(), [this](int value) { apply_(value); });
    SetOkControl(form_.OkButton);
    SetMinimumSize(MinimumWidthUnits, MinimumHeightUnits);
    Window()->move(QCursor::pos());
    Select(form_.ValueSpin);
    return ui::Level::Benign;
}

} // namespace lists

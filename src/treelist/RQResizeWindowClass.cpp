/*
 * Keeps window and control rectangles in dialog units of the window's font and turns them back
 * into pixels when something has to move. Init records the window's size as the designed size, and
 * AddControl records where a control stands. From then on follow computes a control's place from
 * that record and the window's growth since the design, not from its last place, so rounding does
 * not add up over many resizes. Init has to succeed before controls are added, since AddControl
 * does nothing without a window.
 */
#include "treelist/RQResizeWindowClass.h"

#include "ui/Controls.h"
#include "ui/Events.h"
#include "ui/WindowManager.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QWidget>

#include <algorithm>

namespace treelist {

RQResizeWindowClass::RQResizeWindowClass() = default;
RQResizeWindowClass::~RQResizeWindowClass() = default;

bool RQResizeWindowClass::Init(RQResizeFrameClass& frame, ui::WindowManager& window, short marginX, short marginY) {
    problem_.clear();
    if (!frame.Measured()) {
        problem_ = NotMeasured;
        return false;
    }
    if (!window.Window() || window.Window()->font().family() != frame.FontName()) {
        problem_ = FontMismatch;
        return false;
    }
    frame_ = &frame;
    window_ = window.Window();
    marginX_ = marginX;
    marginY_ = marginY;
    // Present needs both pointers set above and gives a default placement without them.
    designed_ = Present();
    controls_.clear();
    window.AddItem(*this);
    return true;
}

int RQResizeWindowClass::unitX() const {
    // At least 1, because unitsOf divides by it.
    return std::max(1, QFontMetrics(window_->font()).averageCharWidth());
}
int RQResizeWindowClass::unitY() const {
    return std::max(1, QFontMetrics(window_->font()).height());
}

Placement RQResizeWindowClass::unitsOf(const QRect& pixels) const {
    return Placement{pixels.x() * 4 / unitX(), pixels.y() * 8 / unitY(), pixels.width() * 4 / unitX(),
                     pixels.height() * 8 / unitY()};
}

QRect RQResizeWindowClass::pixelsOf(const Placement& units) const {
    return QRect(units.x * unitX() / 4, units.y * unitY() / 8, units.width * unitX() / 4, units.height * unitY() / 8);
}

Placement RQResizeWindowClass::Present() const {
    if (!window_ || !frame_)
        return {};
    const QPoint at = window_->pos() - frame_->Origin();
    return unitsOf(QRect(at, window_->size()));
}

void RQResizeWindowClass::AddControl(QWidget* control, double x, double y, double width, double height) {
    if (!control || !window_)
        return;
    // The rectangle is recorded as the one at the designed size, so a control has to be added
    // before the window's size changes.
    controls_.push_back(Control{control, unitsOf(control->geometry()), ControlFactors{x, y, width, height}});
}

void RQResizeWindowClass::UpdateControl(QWidget* control, std::string_view text) {
    if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
    else if (control)
        ui::SetControlValue(control, text);
    for (Control& entry : controls_)
        if (entry.widget == control) {
            // Where it stands now is where it stands at the designed size.
            const Placement present = Present();
            // follow passes the growth since the design; here it is negated to get back to the
            // designed size. A window designed 200 wide and now 240 gives -40.
            entry.registered = FollowSize(unitsOf(control->geometry()), entry.factors, designed_.width - present.width,
                                          designed_.height - present.height);
        }
}

void RQResizeWindowClass::SetInitialDimensions(bool maximise, std::string_view horizontal, std::string_view vertical) {
    if (!window_ || !frame_)
        return;
    if (maximise) {
        window_->showMaximized();
        return;
    }
    const Placement present = Present();
    const QSize minimum = window_->minimumSize();
    // The minimum size is rounded up to whole units: 101 pixels at 8 per character is 404 / 8 = 50
    // with a remainder, so 51. Rounded down, 50 units would come back as 100 pixels, below the
    // minimum.
    const WindowDesign design{present.x,
                              present.y,
                              designed_.width,
                              designed_.height,
                              marginX_,
                              marginY_,
                              minimum.width() * 4 / unitX() + (minimum.width() * 4 % unitX() != 0),
                              minimum.height() * 8 / unitY() + (minimum.height() * 8 % unitY() != 0)};
    const Placement placed = PlaceInFrame(frame_->Area(), design, horizontal, vertical);
    // A window already in place is not moved, as going through whole units could shift it by a few
    // pixels.
    if (placed == present)
        return;
    const QRect pixels = pixelsOf(placed);
    window_->move(frame_->Origin() + pixels.topLeft());
    if (placed.width != present.width || placed.height != present.height) {
        window_->resize(pixels.size().expandedTo(minimum));
        follow();
    }
}

void RQResizeWindowClass::InitialResize(bool maximise, std::string_view horizontal, std::string_view vertical) {
    SetInitialDimensions(maximise, horizontal, vertical);
}

void RQResizeWindowClass::follow() {
    if (!window_ || controls_.empty())
        return;
    // The position plays no part in the growth, so an empty point stands in for it.
    const Placement present = unitsOf(QRect(QPoint(), window_->size()));
    window_->setUpdatesEnabled(false);
    for (const Control& entry : controls_)
        if (entry.widget)
            entry.widget->setGeometry(pixelsOf(FollowSize(
                entry.registered, entry.factors, present.width - designed_.width, present.height - designed_.height)));
    window_->setUpdatesEnabled(true);
}

ui::Level RQResizeWindowClass::TakeEvent(int event, QObject* control, int) {
    // An event with no control is taken as the window's own.
    if (!control && event == ui::event::Sized)
        follow();
    return ui::Level::Benign;
}

void RQResizeWindowClass::Kill() {
    // After this a Sized event changes nothing, as follow returns without a window.
    controls_.clear();
    window_ = nullptr;
    frame_ = nullptr;
}

} // namespace treelist

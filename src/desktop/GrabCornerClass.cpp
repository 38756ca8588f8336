#include "desktop/GrabCornerClass.h"

#include "runtime/IniFile.h"

#include <QEvent>
#include <QLayout>
#include <QSizeGrip>
#include <QWidget>

#include <algorithm>
#include <string>

namespace desktop {

GrabCornerClass::~GrabCornerClass() {
    Kill();
}

void GrabCornerClass::Init(QWidget* window) {
    Kill();
    window_ = window;
    if (!window_)
        return;
    // The layout keeps its controls clear of the corner, so the grip covers none of them.
    if (QLayout* layout = window_->layout()) {
        QMargins margins = layout->contentsMargins();
        margins.setBottom(std::max(margins.bottom(), Size));
        layout->setContentsMargins(margins);
        layout->activate(); // the window takes its new least size now, before the grip is placed
    }
    grip_ = new QSizeGrip(window_);
    grip_->setFixedSize(Size, Size);
    grip_->move(window_->width() - Size, window_->height() - Size);
    grip_->raise();
    grip_->show();
    window_->installEventFilter(this);
}

void GrabCornerClass::TakeResize() {
    if (!window_ || !grip_)
        return;
    const int x = window_->width() - Size;
    const int y = window_->height() - Size;
    grip_->move(x, y);
    grip_->raise();
    runtime::IniFile ini(DebugIni);
    ini.put("Position", "X", std::to_string(x));
    ini.put("Position", "Y", std::to_string(y));
}

void GrabCornerClass::Kill() {
    if (window_)
        window_->removeEventFilter(this);
    delete grip_.data();
    grip_ = nullptr;
    window_ = nullptr;
}

bool GrabCornerClass::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_.data() && event->type() == QEvent::Resize)
        TakeResize();
    return false;
}

} // namespace desktop

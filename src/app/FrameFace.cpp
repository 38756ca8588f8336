/*
 * Keeps the latest zone texts and animation name whether or not the window can be seen, and writes
 * them to the widgets only while it can. The setters store first and draw second; the event filter
 * notices the change from out of sight to in sight and redraws from the kept values.
 */
#include "app/FrameFace.h"

#include "desktop/AnimationPicture.h"

#include <QEvent>
#include <QLabel>
#include <QWidget>

namespace engine {

FrameFace::FrameFace(QWidget& window, std::array<QLabel*, Zones> zones, desktop::AnimationPicture* animation,
                     std::function<void()> comingIntoSight)
    : window_(&window), zones_(zones), animation_(animation), comingIntoSight_(std::move(comingIntoSight)) {
    // Taken at the start, so a window already showing does not count as coming into sight at its
    // next event.
    wasInSight_ = inSight();
    window.installEventFilter(this);
}

FrameFace::~FrameFace() {
    // The QPointer turns null when the window is destroyed first.
    if (window_)
        window_->removeEventFilter(this);
}

bool FrameFace::inSight() const {
    return window_ && window_->isVisible() && !window_->isMinimized();
}

void FrameFace::setStatus(int zone, std::string_view text) {
    // Zones count from 1, so zone 4 is texts_[3].
    if (zone < 1 || zone > Zones || texts_[zone - 1] == text)
        return;
    texts_[zone - 1] = text;
    if (inSight())
        showZone(zone);
}

std::string FrameFace::status(int zone) const {
    return zone < 1 || zone > Zones ? std::string() : texts_[zone - 1];
}

void FrameFace::showZone(int zone) {
    if (QLabel* label = zones_[zone - 1])
        label->setText(QString::fromStdString(texts_[zone - 1]));
}

void FrameFace::setAnimation(std::string_view icon) {
    animationName_ = icon;
    if (animation_ && inSight())
        animation_->showPicture(animationName_);
}

std::string FrameFace::animation() const {
    // While a run plays, the picture its moment has come for.
    return animation_ && inSight() ? animation_->shownName() : animationName_;
}

bool FrameFace::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && (event->type() == QEvent::Show || event->type() == QEvent::Hide ||
                               event->type() == QEvent::WindowStateChange)) {
        const bool now = inSight();
        if (now && !wasInSight_) {
            // Set before the callback, so a Show event raised inside it does not start a second
            // refresh.
            wasInSight_ = true;
            if (comingIntoSight_)
                comingIntoSight_();
            for (int zone = 1; zone <= Zones; ++zone)
                showZone(zone);
            if (animation_)
                animation_->showPicture(animationName_);
        }
        wasInSight_ = now;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace engine

/*
 * Stands in for the desktop's tray by logging each request and storing the last icon and tip.
 * setIcon and setTip store their text even while nothing is shown, but then answer false.
 */
#include "desktop/FakeTrayIcon.h"

namespace desktop {

bool FakeTrayIcon::add(const std::string& icon, const std::string& tip) {
    calls_.push_back("add");
    shown_ = true;
    icon_ = icon;
    tip_ = tip;
    return true;
}

bool FakeTrayIcon::setIcon(const std::string& icon) {
    calls_.push_back("icon");
    icon_ = icon;
    return shown_;
}

bool FakeTrayIcon::setTip(const std::string& tip) {
    calls_.push_back("tip");
    tip_ = tip;
    return shown_;
}

bool FakeTrayIcon::remove() {
    calls_.push_back("remove");
    const bool was = shown_;
    shown_ = false;
    return was;
}

void FakeTrayIcon::click(TrayClick click) const {
    if (handler_)
        handler_(click);
}

} // namespace desktop

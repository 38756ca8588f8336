#pragma once
// The notification-area icon of one window: added with a picture and a tip, changed, removed; mouse actions on it
// reach the owner's click handler. QtTrayIcon shows it on the desktop's tray; tests use FakeTrayIcon, since the
// offscreen platform and a bare X server have no tray. Pictures are named as the program's icon resources
// ("tray_ico").

#include <functional>
#include <string>

namespace desktop {

enum class TrayClick { LeftUp, LeftDoubleClick, RightUp, RightDoubleClick };

class TrayIcon {
public:
    using ClickHandler = std::function<void(TrayClick)>;

    virtual ~TrayIcon() = default;

    // Each answers whether the desktop took the request.
    virtual bool add(const std::string& icon, const std::string& tip) = 0;
    virtual bool setIcon(const std::string& icon) = 0;
    virtual bool setTip(const std::string& tip) = 0;
    virtual bool remove() = 0;
    virtual void setClickHandler(ClickHandler handler) = 0;
};

} // namespace desktop

#pragma once
// The tray icon on the desktop's notification area (StatusNotifierItem or the X11 system tray, whichever the
// desktop offers). A left click, a double click and the context click reach the click handler.

#include "desktop/TrayIcon.h"

#include <QString>

#include <memory>

class QSystemTrayIcon;

namespace desktop {

class QtTrayIcon final : public TrayIcon {
public:
    QtTrayIcon();
    ~QtTrayIcon() override;

    bool add(const std::string& icon, const std::string& tip) override;
    bool setIcon(const std::string& icon) override;
    bool setTip(const std::string& tip) override;
    bool remove() override;
    void setClickHandler(ClickHandler handler) override { handler_ = std::move(handler); }
    bool available() const override;
    // The tip as the desktop is given it: the text itself, never escaped.
    QString givenTip() const;

private:
    std::unique_ptr<QSystemTrayIcon> icon_;
    std::string shownIcon_;
    ClickHandler handler_;
};

} // namespace desktop

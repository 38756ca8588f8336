#pragma once
// A tray icon for tests: it records what the program asked of the tray, and click() plays a mouse action on the
// icon as the desktop would.

#include "desktop/TrayIcon.h"

#include <vector>

namespace desktop {

class FakeTrayIcon final : public TrayIcon {
public:
    bool add(const std::string& icon, const std::string& tip) override;
    bool setIcon(const std::string& icon) override;
    bool setTip(const std::string& tip) override;
    bool remove() override;
    void setClickHandler(ClickHandler handler) override { handler_ = std::move(handler); }

    void click(TrayClick click) const;

    bool shown() const { return shown_; }
    const std::string& icon() const { return icon_; }
    const std::string& tip() const { return tip_; }
    // Every request in order: "add", "icon", "tip", "remove".
    const std::vector<std::string>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }

private:
    ClickHandler handler_;
    bool shown_ = false;
    std::string icon_;
    std::string tip_;
    std::vector<std::string> calls_;
};

} // namespace desktop

#pragma once
// One window's icon in the notification area: it adds, changes and removes the icon and its tip, and can make
// minimising the window hide it into the tray (the window leaves the task bar; only the icon stays). A click on
// the icon reaches the window's owner as a tray event, which the owner hands back to the click operations; an
// owner derives its own class and overrides all three (the base posts the very events that lead to it).

#include "desktop/TrayIcon.h"

#include <QPointer>

#include <memory>
#include <string>
#include <string_view>

class QWidget;

namespace desktop {

// The tray's events; the owner's window procedure turns mouse actions on the icon into the first four.
namespace EVENT {
inline constexpr int TrayLeftClick = 1089;
inline constexpr int TrayRightClick = 1090;
inline constexpr int TrayDoubleClick = 1091;
inline constexpr int TrayRightDoubleClick = 1092;
inline constexpr int TaskbarCreated = 1093; // the tray came back: the icon must be added again
} // namespace EVENT

// The event a mouse action on the icon becomes.
int TrayClickEvent(TrayClick click);

// What the tray itself is told, its tip cut to the width the notification area keeps.
struct TrayNotifyData {
    static constexpr std::size_t TipSize = 64; // CSTRING(64): 63 characters
    long uID = 0;
    std::string icon;
    std::string szTip;
};

class MinimizeHandlers;

class SysTrayClass {
public:
    static constexpr std::size_t TextSize = 256; // Icon and Tip: CSTRING(256)

    SysTrayClass();
    virtual ~SysTrayClass();
    SysTrayClass(const SysTrayClass&) = delete;
    SysTrayClass& operator=(const SysTrayClass&) = delete;

    // The icon of window, shown through tray. Unless either flag is set, minimising hides the window in the tray.
    void Init(TrayIcon& tray, QWidget* window, long uid, std::string_view tip, std::string_view icon,
              bool minimizeToTaskbar, bool noSubclassing);
    void Kill();

    bool AddIcon(std::string_view tip, std::string_view icon);
    // Both answer true without asking the tray when AlwaysRefresh is off and nothing changes.
    bool ChangeIcon(std::string_view icon);
    bool ChangeTip(std::string_view tip);
    bool DeleteIcon();
    const std::string& GetIcon() const { return Icon; }
    const std::string& GetTip() const { return Tip; }

    void Hide();
    void Unhide();
    virtual void Iconized();
    virtual void Restore();
    void AllowMinimize();
    void DisallowMinimize();
    void Prime();

    virtual void TakeTrayLeftClick();
    virtual void TakeTrayLeftDoubleClick();
    virtual void TakeTrayRightClick();

    QWidget* Window() const { return hWnd.data(); }

    bool Active = false; // not used by the tray itself
    bool AlwaysRefresh = false;
    bool MinimizeToTaskbar = true;
    bool NoSubclassing = false;
    long UID = 0;
    std::string Icon;
    std::string Tip;
    TrayNotifyData NID;

private:
    friend class MinimizeHandlers;
    void registerHandlers();
    void unregisterHandlers();

    TrayIcon* tray_ = nullptr;
    QPointer<QWidget> hWnd;
    std::unique_ptr<MinimizeHandlers> handlers_;
};

} // namespace desktop

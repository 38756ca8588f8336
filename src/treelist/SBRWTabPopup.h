#pragma once
// A right-click menu that switches the tabs of a sheet: a right click on a registered sheet's tab area (20 dialog
// units deep unless the sheet was registered with another depth) lists the sheet's tabs with the current one
// ticked, and choosing another brings it forward as if its tab had been clicked. A window sets it up in its Init:
//     tabMenu_.Init(*this);
//     tabMenu_.AddSheet(form_.Sheet);
//     tabMenu_.PrepareWindow();
// The menu runs in the window's loop: the window hands it its events as one of its components.

#include "ui/WindowComponent.h"

#include <QPoint>
#include <QPointer>

#include <memory>
#include <string>
#include <vector>

class QTabWidget;

namespace ui {
class PopupMenu;
class WindowManager;
} // namespace ui

namespace treelist {

class SBRWTabPopup : public ui::WindowComponent {
public:
    static constexpr int DefaultDepth = 20; // dialog units
    static constexpr int RightButton = 2;   // the runtime's key code of a right click

    SBRWTabPopup();
    ~SBRWTabPopup() override;

    // The window, and the menu to show (one at the mouse unless given).
    void Init(ui::WindowManager& window, ui::PopupMenu* menu = nullptr);
    // depth: how far down from the sheet's top a right click counts as on its tabs (0: the default).
    void AddSheet(QTabWidget* sheet, int depth = 0);
    // Hears right clicks on the registered sheets. Mode 1 keeps the tabs in one row that scrolls, mode 2 cuts long
    // tab texts short instead; a sheet set either way already keeps it unless force is given.
    void PrepareWindow(int mode = 0, bool force = false);
    // True once after the menu changed the tab: a list that took the right click as a new selection ignores it.
    bool TakeBrowseNewSelection();
    void Kill();

    // The menu's text for a sheet: its tabs joined by "|", the current one ticked.
    static std::string MenuText(const QTabWidget& sheet);

    ui::Level TakeEvent(int event, QObject* control, int keycode) override;
    void Reset(bool) override {}

private:
    struct Sheet {
        QPointer<QTabWidget> sheet;
        int depth;
    };
    class Clicks;
    friend class Clicks;
    bool onTabs(const Sheet& sheet, QPoint at) const;

    ui::WindowManager* window_ = nullptr;
    ui::PopupMenu* menu_ = nullptr;
    std::unique_ptr<ui::PopupMenu> ownMenu_;
    std::vector<Sheet> sheets_;
    std::unique_ptr<Clicks> clicks_;
    QPointer<QTabWidget> clicked_; // the sheet of the right click waiting in the loop
    bool changed_ = false;
};

} // namespace treelist

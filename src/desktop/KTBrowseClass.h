#pragma once
// The browse of the program's list windows: the browse with a View and a Copy button. Both are enabled only while
// the list holds rows. Enter or a double click presses the window's default button among Select (while the list
// picks), View and Change; Shift+Enter, Ctrl+Alt+Enter and the list's pop-up item "&View" press View. View opens
// the update form to look at the highlighted record; Copy opens it to insert a new record that starts as a copy
// of the highlighted one.
//
// Set-up in a list window's Init, after the browse's own set-up:
//     browse_.SetViewControl(form_.ViewButton);
//     browse_.SetCopyControl(form_.CopyButton);
// The keys are alerted when the window opens (SetAlerts), unless the window alerted them itself before.

#include "ui/BrowseClass.h"

#include <QPointer>

class QAbstractButton;

namespace ui {
class PopupMenu;
class WindowManager;
} // namespace ui

namespace desktop {

class KTBrowseClass : public ui::BrowseClass {
public:
    // The runtime key codes the list takes.
    static constexpr int EnterKey = 13;
    static constexpr int DoubleClick = 5;
    static constexpr int ShiftEnter = 269;
    static constexpr int CtrlAltEnter = 1549;
    static constexpr int RightButton = 2;
    static constexpr char ViewItem[] = "&View";
    static constexpr char ViewItemName[] = "KTBrowseView";

    KTBrowseClass();
    ~KTBrowseClass() override;

    void SetViewControl(QAbstractButton* view) { viewControl_ = view; }
    void SetCopyControl(QAbstractButton* copy) { copyControl_ = copy; }
    QAbstractButton* ViewControl() const { return viewControl_; }
    QAbstractButton* CopyControl() const { return copyControl_; }

    // Alerts Shift+Enter and Ctrl+Alt+Enter on the window (without a View button they do nothing: they are not
    // Enter). A list with no pop-up menu of its
    // own gets one with "&View" (shown at the mouse unless another menu is given); a list enhancement's menu shows
    // the item among its own (PopupItems).
    void SetAlerts(ui::WindowManager& window, ui::PopupMenu* menu = nullptr);
    // Enter (or a double click) and the other keys of the list; true when taken.
    bool TakeKey(int keycode);
    // Opens the update form on a copy of the highlighted record; answers its response.
    int AskCopy();

    ui::Level TakeEvent(int event, QObject* control, int keycode) override;
    // With a View button, the item "&View" of the list's pop-up menu, enabled while the list holds rows.
    std::vector<ui::MenuItem> PopupItems() const override;
    bool TakePopupItem(const std::string& name) override;

protected:
    void UpdateWindow() override;

private:
    bool press(QAbstractButton* button);

    QPointer<QAbstractButton> viewControl_;
    QPointer<QAbstractButton> copyControl_;
    QPointer<QAbstractButton> selectButton_;
    QPointer<QAbstractButton> changeButton_;
    ui::WindowManager* window_ = nullptr;
    ui::PopupMenu* menu_ = nullptr;
    std::unique_ptr<ui::PopupMenu> ownMenu_;
    std::unique_ptr<QObject> rightClicks_;
};

} // namespace desktop

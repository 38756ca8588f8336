/*
 * Adds View and Copy to the base browse. Keys, right clicks and button presses arrive in
 * TakeEvent; keys and menu choices are turned into clicks on the real buttons through press, so a
 * disabled button blocks those ways in too. The click comes back as the button's Accepted event,
 * and only there is the form opened. Events not handled here go on to BrowseClass.
 */
#include "desktop/KTBrowseClass.h"

#include "ui/Events.h"
#include "ui/ListView.h"
#include "ui/QtPopupMenu.h"
#include "ui/Requests.h"
#include "ui/WindowManager.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QPushButton>

namespace desktop {

namespace {
// Turns a right click in the list into the right-button key for the window's loop.
class RightClicks : public QObject {
public:
    RightClicks(ui::WindowManager& window, QObject* list) : window_(window), list_(list) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::ContextMenu)
            return false;
        // A list enhancement shows its own menu, which carries the browse's items.
        if (auto* list = qobject_cast<QWidget*>(list_); list && list->contextMenuPolicy() == Qt::CustomContextMenu)
            return false;
        // Posted with the list as its control, which is how KTBrowseClass::TakeEvent recognises
        // it; the menu is opened there and not inside the view's event delivery.
        window_.Post(ui::event::AlertKey, list_, KTBrowseClass::RightButton);
        return true;
    }

private:
    // Held by reference, so the window must outlive this filter, which the browse owns through
    // rightClicks_.
    ui::WindowManager& window_;
    QObject* list_;
};

bool isDefault(const QAbstractButton* button) {
    auto* push = qobject_cast<const QPushButton*>(button);
    return push && push->isDefault() && push->isVisible() && push->isEnabled();
}
} // namespace

KTBrowseClass::KTBrowseClass() = default;
KTBrowseClass::~KTBrowseClass() = default;

void KTBrowseClass::SetAlerts(ui::WindowManager& window, ui::PopupMenu* menu) {
    // Once this is set, TakeEvent no longer calls SetAlerts at OpenWindow. A window that wants to
    // pass its own menu therefore calls it earlier.
    window_ = &window;
    // View's keys, also where there is no View: the list would take them as Enter.
    window.Alert(ShiftEnter);
    window.Alert(CtrlAltEnter);
    if (!viewControl_)
        return;
    if (!menu) {
        // Only a menu made here is owned; one passed in stays the caller's and must live as long
        // as menu_ points to it.
        ownMenu_ = std::make_unique<ui::QtPopupMenu>();
        menu = ownMenu_.get();
    }
    menu_ = menu;
    auto* list = qobject_cast<QAbstractItemView*>(ListControl());
    if (!list)
        return;
    rightClicks_ = std::make_unique<RightClicks>(window, ListControl());
    // An item view gets its mouse and context-menu events on the viewport, so a filter on the list
    // itself would miss the clicks.
    list->viewport()->installEventFilter(rightClicks_.get());
}

bool KTBrowseClass::press(QAbstractButton* button) {
    if (!button || !button->isEnabled())
        return false;
    button->click(); // the window hears it as the button's Accepted
    return true;
}

bool KTBrowseClass::TakeKey(int keycode) {
    if (Records() == 0)
        return false;
    switch (keycode) {
    case EnterKey:
    case DoubleClick: {
        // Select counts only while the list picks; otherwise it is null, and isDefault answers
        // false for a null button.
        auto* select = Selecting() ? qobject_cast<QAbstractButton*>(SelectControl()) : nullptr;
        auto* change = qobject_cast<QAbstractButton*>(ChangeControl());
        for (QAbstractButton* button : {select, viewControl_.data(), change})
            if (isDefault(button)) {
                press(button);
                // The pressed button's action may have changed the record, so it is read again for
                // the highlighted row before the list's NewSelection is posted.
                UpdateViewRecord();
                if (window_)
                    window_->Post(ui::event::NewSelection, ListControl());
                return true;
            }
        // No default button among them: the list does what a list does on Enter.
        return false;
    }
    case ShiftEnter:
    case CtrlAltEnter:
        return press(viewControl_);
    default:
        return false;
    }
}

int KTBrowseClass::AskCopy() {
    // The flag is shared with code outside this class, so it is on only while Ask runs. Cleared up
    // front, it is also off when the record cannot be read, and a later plain insert does not
    // start as a copy.
    ui::GlobalCopy() = false;
    if (UpdateViewRecord() != runtime::ErrorCode::NoError) {
        ResetFromFile(); // the row went away meanwhile
        return ui::RequestCancelled;
    }
    ui::GlobalCopy() = true;
    const int response = Ask(ui::InsertRecord);
    ui::GlobalCopy() = false;
    return response;
}

ui::Level KTBrowseClass::TakeEvent(int event, QObject* control, int keycode) {
    // The keys and the menu item come with the window, as the window's set-up alerts every browse's keys.
    if (event == ui::event::OpenWindow && !control && !window_)
        if (auto* list = qobject_cast<ui::ListView*>(ListControl()); list && list->Window())
            SetAlerts(*list->Window());
    if (control && control == ListControl()) {
        if (event == ui::event::Accepted && TakeKey(EnterKey))
            return ui::Level::Benign;
        if (event == ui::event::AlertKey && keycode == RightButton && menu_ && viewControl_ && Records() > 0) {
            // The menu holds one item, so 1 means View was chosen. The click is taken even when
            // the menu is closed without a choice.
            if (menu_->Popup(ViewItem) == 1)
                press(viewControl_);
            return ui::Level::Benign;
        }
    }
    if (event == ui::event::AlertKey && (keycode == ShiftEnter || keycode == CtrlAltEnter) &&
        control == ListControl()) {
        // The result is ignored on purpose: with no rows or no usable View button the keys still
        // end here and do not reach the base browse.
        TakeKey(keycode);
        return ui::Level::Benign;
    }
    if (event == ui::event::Accepted && control) {
        if (control == viewControl_.data()) {
            Ask(ui::SelectRecord); // a form opened to view
            return ui::Level::Benign;
        }
        if (control == copyControl_.data()) {
            AskCopy();
            return ui::Level::Benign;
        }
    }
    return BrowseClass::TakeEvent(event, control, keycode);
}

std::vector<ui::MenuItem> KTBrowseClass::PopupItems() const {
    if (!viewControl_)
        return {};
    ui::MenuItem view;
    view.name = ViewItemName;
    view.text = ViewItem;
    view.enabled = Records() > 0 && viewControl_->isEnabled();
    return {view};
}

bool KTBrowseClass::TakePopupItem(const std::string& name) {
    if (name != ViewItemName)
        return false;
    // The item belongs to this browse even when the button is disabled and nothing is pressed, so
    // the answer is true either way.
    press(viewControl_);
    return true;
}

void KTBrowseClass::UpdateWindow() {
    BrowseClass::UpdateWindow();
    // Both buttons act on the highlighted row, so an empty list turns them off. That also stops
    // the View keys, as press refuses a disabled button.
    const bool rows = Records() > 0;
    for (QAbstractButton* button : {viewControl_.data(), copyControl_.data()})
        if (button)
            Host()->Enable(button, rows);
}

} // namespace desktop

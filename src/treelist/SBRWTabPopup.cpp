/*
 * Offers the tabs of a tab widget as a popup menu on a right click and switches to the one chosen.
 * A press caught by Clicks is remembered in clicked_ and posted to the window as an alert key;
 * when that event comes back, TakeEvent opens the menu and changes the tab. Calls go in the order
 * Init, AddSheet, PrepareWindow: Init empties the sheet list, and a sheet is not watched until
 * PrepareWindow has run after it was added.
 */
#include "treelist/SBRWTabPopup.h"

#include "ui/Events.h"
#include "ui/QtPopupMenu.h"
#include "ui/WindowManager.h"

#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>

namespace treelist {

namespace {
constexpr char ItemSeparator = '|';
constexpr char CheckedMark = '+';
} // namespace

// Right clicks on the registered sheets and their tab bars, sent into the window's loop.
class SBRWTabPopup::Clicks : public QObject {
public:
    explicit Clicks(SBRWTabPopup& owner) : owner_(owner) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonPress)
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        if (mouse->button() != Qt::RightButton || !widget)
            return false;
        for (const Sheet& sheet : owner_.sheets_) {
            if (!sheet.sheet || (widget != sheet.sheet && widget != sheet.sheet->tabBar()))
                continue;
            // The press may be in the tab bar's coordinates, while onTabs expects the sheet's.
            const QPoint at = widget->mapTo(sheet.sheet.data(), mouse->position().toPoint());
            if (!owner_.onTabs(sheet, at))
                return false;
            owner_.clicked_ = sheet.sheet;
            owner_.window_->Post(ui::event::AlertKey, sheet.sheet.data(), RightButton);
            return true;
        }
        return false;
    }

private:
    SBRWTabPopup& owner_;
};

SBRWTabPopup::SBRWTabPopup() = default;
SBRWTabPopup::~SBRWTabPopup() = default;

void SBRWTabPopup::Init(ui::WindowManager& window, ui::PopupMenu* menu) {
    window_ = &window;
    if (!menu) {
        ownMenu_ = std::make_unique<ui::QtPopupMenu>();
        menu = ownMenu_.get();
    }
    menu_ = menu;
    sheets_.clear();
    window.AddItem(*this);
}

void SBRWTabPopup::AddSheet(QTabWidget* sheet, int depth) {
    if (sheet)
        sheets_.push_back(Sheet{sheet, depth > 0 ? depth : DefaultDepth});
}

void SBRWTabPopup::PrepareWindow(int mode, bool force) {
    if (!clicks_)
        clicks_ = std::make_unique<Clicks>(*this);
    for (const Sheet& entry : sheets_) {
        QTabWidget* sheet = entry.sheet;
        if (!sheet)
            continue;
        // Installing the same filter again does not double it in Qt, so PrepareWindow can be
        // called repeatedly.
        sheet->installEventFilter(clicks_.get());
        sheet->tabBar()->installEventFilter(clicks_.get());
        if ((mode != 1 && mode != 2) || !sheet->isVisible())
            continue;
        // The property marks a sheet whose mode has been set, and a later call leaves it alone
        // unless forced.
        const bool set = sheet->property("tabMode").isValid();
        if (set && !force)
            continue;
        sheet->setUsesScrollButtons(mode == 1);
        sheet->setElideMode(mode == 2 ? Qt::ElideRight : Qt::ElideNone);
        sheet->setProperty("tabMode", mode);
    }
}

bool SBRWTabPopup::onTabs(const Sheet& sheet, QPoint at) const {
    if (!sheet.sheet || !sheet.sheet->isVisible() || sheet.sheet->tabBar()->isHidden())
        return false;
    // Dialog units to pixels: a depth of 16 with a font 15 high gives 16 * 15 / 8 = 30. The
    // clickable strip reaches down to that or to the tab bar's bottom edge, whichever is further
    // down.
    const int depth = sheet.depth * sheet.sheet->fontMetrics().height() / 8;
    return at.y() >= 0 && at.y() < std::max(depth, sheet.sheet->tabBar()->geometry().bottom() + 1) && at.x() >= 0 &&
           at.x() < sheet.sheet->width();
}

// Tabs "A|B" and "Notes" with the second current give "AB|+Notes".
std::string SBRWTabPopup::MenuText(const QTabWidget& sheet) {
    std::string text;
    for (int tab = 0; tab < sheet.count(); ++tab) {
        if (tab > 0)
            text += ItemSeparator;
        if (tab == sheet.currentIndex())
            text += CheckedMark;
        std::string name = sheet.tabText(tab).toStdString();
        std::erase(name, ItemSeparator); // a "|" in a tab's text would split its item
        text += name;
    }
    return text;
}

bool SBRWTabPopup::TakeBrowseNewSelection() {
    // Reading clears the flag, so one tab change is reported once.
    return std::exchange(changed_, false);
}

ui::Level SBRWTabPopup::TakeEvent(int event, QObject* control, int keycode) {
    if (event != ui::event::AlertKey || keycode != RightButton || !clicked_ || control != clicked_.data())
        return ui::Level::Benign;
    QTabWidget* sheet = std::exchange(clicked_, nullptr);
    // Menu answers count from 1 and tabs from 0; an answer of 0 becomes -1 and changes nothing.
    const int chosen = menu_->Popup(MenuText(*sheet)) - 1;
    if (chosen >= 0 && chosen < sheet->count() && chosen != sheet->currentIndex()) {
        sheet->setCurrentIndex(chosen); // the window hears the sheet's new selection
        changed_ = true;
    }
    return ui::Level::Benign;
}

void SBRWTabPopup::Kill() {
    clicks_.reset();
    sheets_.clear();
}

} // namespace treelist

#include "ui/QtPopupMenu.h"

#include "ui/QtWait.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QStringList>

namespace ui {

namespace {
constexpr QLatin1StringView kItemSeparator("|");
constexpr QLatin1StringView kSeparatorLine("-");
constexpr QLatin1StringView kDisabledMark("~");
constexpr QLatin1Char kCheckedMark('+');
} // namespace

int QtPopupMenu::Popup(std::string_view items) {
    QMenu menu(currentOwner());
    int chosen = 0;
    int number = 0;
    for (const QString& item : QString::fromUtf8(items.data(), qsizetype(items.size())).split(kItemSeparator)) {
        if (item == kSeparatorLine) {
            menu.addSeparator();
            continue;
        }
        // A disabled item is shown greyed and still counted.
        const bool disabled = item.startsWith(kDisabledMark);
        const QString shown = disabled ? item.mid(kDisabledMark.size()) : item;
        const bool checked = shown.startsWith(kCheckedMark);
        QAction* action = menu.addAction(checked ? shown.mid(1) : shown);
        action->setEnabled(!disabled);
        if (checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        QObject::connect(action, &QAction::triggered, &menu, [&chosen, item = ++number] { chosen = item; });
    }
    menu.popup(QCursor::pos());
    // A chosen item hides the menu before it triggers, in the same event; the wait ends on a later one.
    waitForSignal(&menu, &QMenu::aboutToHide);
    return chosen;
}

} // namespace ui

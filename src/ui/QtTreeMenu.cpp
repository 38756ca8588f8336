#include "ui/QtTreeMenu.h"

#include "ui/QtWait.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

namespace ui {

void QtTreeMenu::Fill(QMenu& menu, const std::vector<MenuItem>& items, std::string& chosen) {
    // Separators that end up first, last or doubled (their neighbours left out) are collapsed by the menu.
    menu.setSeparatorsCollapsible(true);
    for (const MenuItem& item : items) {
        if (item.separator()) {
            menu.addSeparator();
            continue;
        }
        const QString text = QString::fromStdString(item.text);
        if (item.submenu()) {
            QMenu* sub = menu.addMenu(text);
            Fill(*sub, item.items, chosen);
            sub->setEnabled(item.enabled);
            continue;
        }
        QAction* action = menu.addAction(text);
        action->setCheckable(item.check);
        action->setChecked(item.checked);
        action->setEnabled(item.enabled);
        QObject::connect(action, &QAction::triggered, &menu, [&chosen, name = item.name] { chosen = name; });
    }
}

std::string QtTreeMenu::Show(const std::vector<MenuItem>& items, int x, int y) {
    QMenu menu(currentOwner());
    std::string chosen;
    Fill(menu, items, chosen);
    menu.popup(x < 0 || y < 0 ? QCursor::pos() : QPoint(x, y));
    // A chosen item hides the menu before it triggers, in the same event; the wait ends on a later one.
    waitForSignal(&menu, &QMenu::aboutToHide);
    return chosen;
}

} // namespace ui

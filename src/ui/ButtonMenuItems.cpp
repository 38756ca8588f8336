/*
 * Links menu items and buttons by object name alone: one function copies names out, the other
 * looks a name up and posts the press to the window's event handling.
 */
#include "ui/ButtonMenuItems.h"

#include "ui/Events.h"
#include "ui/WindowManager.h"

#include <QAbstractButton>
#include <QWidget>

#include <string>

namespace ui {

std::vector<MenuItem> ButtonMenuItems(std::initializer_list<QAbstractButton*> buttons) {
    std::vector<MenuItem> menu;
    int separators = 0;
    for (QAbstractButton* button : buttons) {
        MenuItem item;
        if (button) {
            item.name = button->objectName().toStdString();
            item.text = button->text().toStdString();
            item.enabled = button->isEnabled();
        } else {
            // Numbered SB1, SB2 and so on, so that separators in one menu have different names.
            item.name = "SB" + std::to_string(++separators);
            item.text = "-";
        }
        menu.push_back(std::move(item));
    }
    return menu;
}

bool PressButtonNamed(WindowManager& window, std::string_view name) {
    if (!window.Window())
        return false;
    // With several buttons of that name, the first one found gets the press.
    for (QAbstractButton* button : window.Window()->findChildren<QAbstractButton*>())
        if (button->objectName().toStdString() == name) {
            window.Post(event::Accepted, button);
            return true;
        }
    return false;
}

} // namespace ui

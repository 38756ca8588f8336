#pragma once
// The frame's menu as a person walks it from the keyboard: every item but File > Exit, with the keys that choose it
// and how the title of the window it opens begins.

#include <string>
#include <string_view>
#include <vector>

namespace e2etest {

struct MenuItem {
    std::string_view item;         // as the menus read
    std::vector<std::string> keys; // pressed in the frame
    std::string_view window;       // how the title of the window it opens begins
};

// Alt and the menu's letter, then the letters of the sub-menu and the item. Where two items of one menu share a
// letter, the letter moves between them and Return chooses. No item is disabled at start (the frame enables the
// hot-key items itself); File > Exit ends the program and is left out.
inline const std::vector<MenuItem> Menu = {
    {"File > Setup > Options", {"alt+f", "s", "o"}, "Options"},
    {"File > Setup > Task Categories", {"alt+f", "s", "t"}, "Task Categories"},
    {"File > Setup > Contact Categories", {"alt+f", "s", "c"}, "Contact Categories"},
    {"File > Setup > Clipboard Categories", {"alt+f", "s", "l"}, "Clipboard Categories"},
    {"File > Setup > Holidays", {"alt+f", "s", "h"}, "Holidays"},
    {"File > Setup > Script Templates", {"alt+f", "s", "s"}, "Script Templates"},
    {"File > Setup > Housekeeping", {"alt+f", "s", "k"}, "Housekeeping"},
    {"File > Import > Schedule", {"alt+f", "i", "s"}, "Import File"},
    {"File > Import > Contacts", {"alt+f", "i", "c"}, "Import File"},
    {"File > Import > To Do", {"alt+f", "i", "t"}, "Import File"},
    {"File > Export > Schedule", {"alt+f", "e", "s"}, "Choose Fields for Export"},
    {"File > Export > Contacts", {"alt+f", "e", "c"}, "Choose Fields for Export"},
    {"File > Export > To Do", {"alt+f", "e", "t"}, "Choose Fields for Export"},
    {"File > View Log", {"alt+f", "l"}, "Event Log"},
    {"File > Backup/Restore", {"alt+f", "b"}, "Backup/Restore"},
    // It has no letter of its own: the sub-menu opens on it, its first item.
    {"File > Support Tools > View Current Script", {"alt+f", "t", "Return"}, "Current Script"},
    {"File > Support Tools > Report Bug", {"alt+f", "t", "r"}, "Bug Reporting"},
    {"File > Support Tools > Explore Schedule", {"alt+f", "t", "s"}, "List of Scheduled Tasks"},
    {"File > Support Tools > File Manager", {"alt+f", "t", "f"}, "File Manager"},
    {"Lists > Scheduled Tasks", {"alt+l", "s"}, "Scheduled Tasks"},
    {"Lists > Hot Keys", {"alt+l", "k"}, "Hot Keys"},
    {"Lists > To Do Items", {"alt+l", "t"}, "To Do Items"},
    {"Lists > Contacts", {"alt+l", "c"}, "Contacts"},
    {"Lists > E-mail Messages", {"alt+l", "e"}, "E-mail Messages"},
    {"Lists > Clipboard Saver", {"alt+l", "b"}, "Clipboard Manager"},
    // Lists > Users is disabled at start.
    {"Lists > Task Categories", {"alt+l", "g"}, "Task Categories"},
    {"Lists > Contact Categories", {"alt+l", "n"}, "Contact Categories"},
    {"Lists > Clipboard Categories", {"alt+l", "l"}, "Clipboard Categories"},
    {"Actions > New Message (Wizard)", {"alt+a", "m"}, "Display Message Wizard"},
    {"Actions > New Program (Wizard)", {"alt+a", "p"}, "Start Program Wizard"},
    {"Actions > New Script (Wizard)", {"alt+a", "s"}, "New Script Task Wizard"},
    {"Actions > New Task (Tabbed)", {"alt+a", "t"}, "New Task"},
    {"Actions > Enter Birthdays", {"alt+a", "b"}, "Birthday/Anniversary Wizard"},
    {"Actions > New Hot Key", {"alt+a", "h"}, "New Hot Key"},
    {"Actions > New Contact w/Reminder", {"alt+a", "c"}, "New Contact"},
    {"Reports > Schedule > Brief Schedule", {"alt+r", "s", "b"}, "Report Criteria"},
    {"Reports > Schedule > All in Date Order", {"alt+r", "s", "a"}, "Preview"},
    {"Reports > Schedule > All in Category Order", {"alt+r", "s", "c", "Return"}, "Preview"},
    {"Reports > Schedule > Specific Category", {"alt+r", "s", "s"}, "Select a Category"},
    {"Reports > Schedule > Checklist Style", {"alt+r", "s", "c", "c", "Return"}, "Report Criteria"},
    {"Reports > To Do List > Priority", {"alt+r", "t", "p"}, "Preview"},
    {"Reports > To Do List > Category", {"alt+r", "t", "c"}, "Select a Category"},
    {"Reports > Contacts", {"alt+r", "c"}, "Preview"},
    {"Reports > Categories", {"alt+r", "g"}, "Preview"},
    {"Reports > Custom Reports", {"alt+r", "r"}, "Report Criteria"},
    {"Help > Web Site", {"alt+h", "w"}, "Web Site"},
    {"Help > E-mail for Support", {"alt+h", "e"}, "E-mail for Support"},
    {"Help > About", {"alt+h", "a"}, "About"},
};

} // namespace e2etest

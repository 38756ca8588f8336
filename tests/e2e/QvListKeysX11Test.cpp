// Every list window the frame's menu opens, driven by keys from outside on a real X server with a window manager:
// on an empty list Copy, Enter, Shift+Enter and Ctrl+Alt+Enter open nothing (the next window to come up is the one
// New opens); with a row, Copy opens the form on a new record, Enter the form the window's default opens, and
// Shift+Enter, Ctrl+Alt+Enter and the pop-up's "&View" the form to view the row where the list has a View button
// (and nothing where it has none).

#include "QvProgram.h"
#include "QvX11Test.h"

#include "data/QvRecords.h"
#include "runtime/FixedText.h"
#include "schedule/HolidayRollForward.h"
#include "support/X11WindowManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A row of a data file, added as the program adds one (primed, then numbered on insert).
template <class Record> void addRow(data::QvFileSet& files, const std::function<void(Record&)>& fill) {
    files.Access<Record>().Open();
    files.Access<Record>().PrimeRecord();
    fill(files.record<Record>());
    EXPECT_EQ(files.Access<Record>().Insert(), 0) << Record::Facts.label;
    files.Access<Record>().Close();
}

// A task that shows among today's and never runs while the test looks (disabled), and an enabled one a year ahead
// in the category "Work".
void addTasks(data::QvFileSet& files) {
    files.Access<data::SCHEDULE>().Open();
    data::SCHEDULE today = e2etest::dailyTask("Look at me", "Display Message", e2etest::laterToday(60 * 60 * 100));
    today.Disabled = 1;
    e2etest::addTask(files, today);
    data::SCHEDULE ahead = e2etest::dailyTask("Next year", "Display Message");
    ahead.Date += 366;
    runtime::setText(ahead.Category, "Work");
    e2etest::addTask(files, ahead);
    files.Access<data::SCHEDULE>().Close();
}

struct ListCase {
    std::string_view name;
    std::vector<std::string> open; // keys in the frame
    std::string_view title;        // how the list's title begins
    std::string_view created;      // how the title of the form New opens begins
    std::string_view enter;        // ... the form Enter opens with a row; empty: the window does its own
    std::string_view copy;         // ... the form Copy (Alt+Y) opens with a row; empty: no Copy
    std::string_view view;         // ... the form View opens; empty: no View
    std::function<void(data::QvFileSet&)> fill;
};

std::ostream& operator<<(std::ostream& out, const ListCase& c) {
    return out << c.name;
}

const ListCase Lists[] = {
    {"ScheduledTasks", {"alt+l", "s"}, "Scheduled Tasks", "New Task", "Edit Task", "New Task", "", addTasks},
    {"ExploreSchedule",
     {"alt+f", "t", "s"},
     "List of Scheduled Tasks",
     "New Task",
     "Edit Task",
     "New Task",
     "",
     addTasks},
    {"TaskCategories",
     {"alt+l", "g"},
     "Task Categories",
     "New Category",
     "Edit Category",
     "New Task",
     "",
     [](data::QvFileSet& files) {
         addRow<data::CATEGORIES>(files, [](auto& r) { runtime::setText(r.Category, "Work"); });
         addTasks(files);
     }},
    {"ContactCategories",
     {"alt+l", "n"},
     "Contact Categories",
     "New Contact Category",
     "Edit Contact Category",
     "New Contact",
     "",
     [](data::QvFileSet& files) {
         addRow<data::CONTACTCATEGORIES>(files, [](auto& r) { runtime::setText(r.ContactCategory, "Friends"); });
         addRow<data::CONTACT>(files, [](auto& r) {
             runtime::setText(r.LastName, "Mira");
             runtime::setText(r.ContactCategory, "Friends");
         });
     }},
    {"ClipboardCategories",
     {"alt+l", "l"},
     "Clipboard Categories",
     "Add Clipboard Category",
     "Change Clipboard Category",
     "",
     "",
     [](data::QvFileSet& files) {
         addRow<data::CLIPBOARDCATEGORIES>(files, [](auto& r) { runtime::setText(r.Category, "Snippets"); });
     }},
    {"Holidays",
     {"alt+f", "s", "h"},
     "Holidays",
     "New Holiday",
     "Edit Holiday",
     "",
     "",
     [](data::QvFileSet& files) {
         addRow<data::HOLIDAYS>(files, [](auto& r) { runtime::setText(r.Holiday, "Midsummer"); });
     }},
    {"ScriptTemplates",
     {"alt+f", "s", "s"},
     "Script Templates",
     "New Script Template",
     "Edit Script Template",
     "New Script Template",
     "",
     [](data::QvFileSet& files) {
         addRow<data::SCRIPTTEMPLATES>(files, [](auto& r) { runtime::setText(r.Description, "Greet"); });
     }},
    {"HotKeys",
     {"alt+l", "k"},
     "Hot Keys",
     "New Hot Key",
     "Edit Hot Key",
     "",
     "",
     [](data::QvFileSet& files) {
         addRow<data::SYSHOTKEYS>(files, [](auto& r) {
             runtime::setText(r.HotKey, "CtrlShiftF9");
             r.Active = 0; // not grabbed from the desktop
         });
     }},
    {"ToDoItems",
     {"alt+l", "t"},
     "To Do Items",
     "New To Do Item",
     "Edit To Do Item",
     "",
     "",
     [](data::QvFileSet& files) {
         addRow<data::TODO>(files, [](auto& r) { runtime::setText(r.ToDo, "Water the plants"); });
     }},
    {"Contacts",
     {"alt+l", "c"},
     "Contacts",
     "New Contact",
     "Edit Contact",
     "New Contact",
     "",
     [](data::QvFileSet& files) {
         addRow<data::CONTACT>(files, [](auto& r) { runtime::setText(r.LastName, "Mira"); });
     }},
    {"Messages",
     {"alt+l", "e"},
     "E-mail Messages",
     "New E-mail Message",
     "Edit E-mail Message",
     "New E-mail Message",
     "",
     [](data::QvFileSet& files) {
         addRow<data::MESSAGES>(files, [](auto& r) { runtime::setText(r.Subject, "Hello"); });
     }},
    // Enter there puts the text on the clipboard (or toggles the keep mark): no form.
    {"ClipboardSaver",
     {"alt+l", "b"},
     "Clipboard Manager",
     "New clipboard entry",
     "",
     "",
     "View clipboard entry",
     [](data::QvFileSet& files) {
         addRow<data::CLIPBOARD>(files, [&files](auto& r) {
             runtime::setText(r.ClipHashKey, "SAVED");
             files.File<data::CLIPBOARD>().setMemo(0, "saved");
         });
     }},
};

class QvListKeysX11Test : public e2etest::QvX11TestOn<testsupport::X11WindowManagerTest>,
                          public ::testing::WithParamInterface<ListCase> {
protected:
    platform::WindowId openList(const ListCase& c) {
        EXPECT_TRUE(keys(frame, c.open));
        const platform::WindowId list = opened(c.title);
        EXPECT_NE(list, 0u) << c.name << ": the list did not open with the keyboard: " << keyboardReport();
        return list;
    }
    // The keys pressed in the list open the form whose title begins so, the first window to come up over the list;
    // Escape closes it and the list has the keyboard again.
    void opens(platform::WindowId list, const std::vector<std::string>& presses, std::string_view form,
               std::string_view what) {
        ASSERT_TRUE(keys(list, presses)) << what;
        platform::WindowId shownForm = 0;
        std::string first;
        // A form comes up under its layout's title and is given its own as it opens: the title is waited for.
        const bool titled = watch->until([&] {
            for (const platform::WindowEntry& entry : windows->topWindows())
                if (entry.visible && entry.id != list && entry.id != frame) {
                    shownForm = entry.id;
                    first = entry.text;
                    return first.starts_with(form);
                }
            return false;
        });
        ASSERT_NE(shownForm, 0u) << what << ": no window came up";
        EXPECT_TRUE(titled) << what << ": the first window to come up is \"" << first << "\", not " << form;
        ASSERT_TRUE(settledWithKeyboard(shownForm)) << what << ": " << keyboardReport();
        ASSERT_TRUE(keys(shownForm, {"Escape"}));
        ASSERT_TRUE(watch->until([&] { return shown(first, true) == 0; })) << what << ": Escape left it open";
        ASSERT_TRUE(keyboardIn(list)) << what << ": the list did not get the keyboard back: " << keyboardReport();
    }
    void closeList(platform::WindowId list, const ListCase& c) {
        ASSERT_TRUE(keys(list, {"Escape"}));
        EXPECT_TRUE(watch->until([&] { return shown(c.title) == 0; })) << c.name << ": Escape left the list open";
    }
};

TEST_P(QvListKeysX11Test, CopyViewAndTheEnterKeysFollowTheRowsAndTheDefault) {
    const ListCase& c = GetParam();
    e2etest::QvDataFolder folder;
    // The holidays list starts empty too, without the holidays a new folder is given.
    e2etest::putSetting(folder, engine::kDefaultHolidaysSetting, engine::kDefaultHolidaysWritten);
    {
        auto qv = startQv(folder);
        ASSERT_FALSE(HasFailure());
        const platform::WindowId list = openList(c);
        ASSERT_NE(list, 0u);
        // Empty: none of them opens anything, so New's form is the first to come up.
        std::vector<std::string> nothing = {"Return", "shift+Return", "ctrl+alt+Return"};
        if (!c.copy.empty())
            nothing.insert(nothing.begin(), "alt+y");
        nothing.push_back("alt+n");
        opens(list, nothing, c.created, "on the empty list");
        closeList(list, c);
        qv->signal(SIGTERM);
        ASSERT_EQ(qv->waitForExit(std::chrono::seconds(30)), 0);
    }
    folder.withFiles(c.fill);
    auto qv = startQv(folder);
    ASSERT_FALSE(HasFailure());
    const platform::WindowId list = openList(c);
    ASSERT_NE(list, 0u);
    if (!c.copy.empty())
        opens(list, {"alt+y"}, c.copy, "Copy");
    if (!c.enter.empty())
        opens(list, {"Return"}, c.enter, "Enter");
    if (!c.view.empty()) {
        opens(list, {"shift+Return"}, c.view, "Shift+Enter");
        opens(list, {"ctrl+alt+Return"}, c.view, "Ctrl+Alt+Enter");
        opens(list, {"alt+m", "v"}, c.view, "the pop-up's View");
    } else {
        opens(list, {"shift+Return", "ctrl+alt+Return", "alt+n"}, c.created, "Shift+Enter and Ctrl+Alt+Enter");
    }
    closeList(list, c);
    qv->signal(SIGTERM);
    EXPECT_EQ(qv->waitForExit(std::chrono::seconds(30)), 0);
}

INSTANTIATE_TEST_SUITE_P(Every, QvListKeysX11Test, ::testing::ValuesIn(Lists),
                         [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

} // namespace

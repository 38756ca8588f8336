// Keys typed by habit under a real window manager, at full speed, act only where the user meant them. A Return on a
// form opened to delete a record (or on the question a list asks instead) presses the button that has the keyboard,
// Cancel (or No), so the row stays in the data file. Alt with a letter no control owns types nothing into a contact's
// detail cell, and Alt+B on the message wizard's last page presses Back, though a check box there underlines B too.

#include "QvProgram.h"
#include "QvX11Test.h"

#include "data/QvRecords.h"
#include "runtime/FixedText.h"
#include "runtime/SystemClock.h"
#include "schedule/HolidayRollForward.h"
#include "support/X11WindowManager.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>
#include <vector>

namespace {

class QvKeysWhereMeantX11Test : public e2etest::QvX11TestOn<testsupport::X11WindowManagerTest> {
protected:
    // Typed at full speed into whatever has the keyboard.
    void press(const std::vector<std::string>& presses) {
        std::vector<std::string> command{"key", "--delay", "0"};
        command.insert(command.end(), presses.begin(), presses.end());
        xdotool(command);
    }
    void type(const std::string& text) { xdotool({"type", "--delay", "0", text}); }
    bool gone(std::string_view title, bool whole = false) {
        return watch->until([&] { return shown(title, whole) == 0; });
    }
    std::string shownTitles() {
        std::string titles;
        for (const platform::WindowEntry& entry : windows->topWindows())
            if (entry.visible)
                titles += " [" + entry.text + "]";
        return titles;
    }
    void stop(testsupport::ChildProcess& qv) {
        qv.signal(SIGTERM);
        EXPECT_EQ(qv.waitForExit(std::chrono::seconds(30)), 0);
    }
};

template <class Record> void addRow(data::QvFileSet& files, const std::function<void(Record&)>& fill) {
    files.Access<Record>().Open();
    files.File<Record>().clear();
    fill(files.record<Record>());
    EXPECT_EQ(files.Access<Record>().TryInsert(), runtime::Level::Benign) << Record::Facts.label;
    files.Access<Record>().Close();
}

template <class Record> std::vector<Record> rowsOf(e2etest::QvDataFolder& folder) {
    std::vector<Record> found;
    folder.withFiles([&](data::QvFileSet& files) {
        files.Access<Record>().Open();
        runtime::DataFile& file = files.File<Record>();
        if (file.set(runtime::FileOrder) == runtime::ErrorCode::NoError)
            while (file.next() == runtime::ErrorCode::NoError)
                found.push_back(files.record<Record>());
        files.Access<Record>().Close();
    });
    return found;
}

TEST_F(QvKeysWhereMeantX11Test, ReturnOnEachFormOpenedToDeleteKeepsTheRow) {
    e2etest::QvDataFolder folder;
    // The folder's holidays are the test's own: none are added at the start.
    e2etest::putSetting(folder, engine::kDefaultHolidaysSetting, engine::kDefaultHolidaysWritten);
    folder.withFiles([&](data::QvFileSet& files) {
        files.Access<data::SCHEDULE>().Open();
        // Today, so the list's day shows it; disabled, so it never runs while the test goes on.
        data::SCHEDULE task = e2etest::dailyTask("Water the plants", "Display Message", 0);
        task.Disabled = 1;
        runtime::setText(task.Category, "Home");
        e2etest::addTask(files, task, "Water the plants");
        files.Access<data::SCHEDULE>().Close();
        addRow<data::CATEGORIES>(files, [](data::CATEGORIES& c) { runtime::setText(c.Category, "Garden"); });
        addRow<data::HOLIDAYS>(files, [](data::HOLIDAYS& h) {
            h.HolidayDate = runtime::SystemClock::instance().now().date + 40;
            runtime::setText(h.Holiday, "Harvest Day");
            runtime::setText(h.HolidayType, "Once");
        });
        addRow<data::CONTACT>(files, [](data::CONTACT& c) {
            runtime::setText(c.LastName, "Lovelace");
            runtime::setText(c.FirstName, "Ada");
        });
        addRow<data::MESSAGES>(files, [](data::MESSAGES& m) {
            runtime::setText(m.MailType, "Email");
            runtime::setText(m.EmailTo, "ada@example.org");
            runtime::setText(m.Subject, "Minutes");
        });
        addRow<data::CLIPBOARD>(files, [&](data::CLIPBOARD& c) {
            runtime::setText(c.Abbreviation, "addr");
            runtime::setText(c.Category, "General");
            c.ClipDate = runtime::SystemClock::instance().now().date;
            files.File<data::CLIPBOARD>().setMemo(0, "12 Garden Lane");
        });
        addRow<data::SCRIPTTEMPLATES>(
            files, [](data::SCRIPTTEMPLATES& t) { runtime::setText(t.Description, "Nightly copy"); });
        addRow<data::SYSHOTKEYS>(files, [](data::SYSHOTKEYS& h) {
            runtime::setText(h.HotKey, "Ctrl-Shift-F9");
            runtime::setText(h.Description, "Greeting");
            runtime::setText(h.Action, "Text");
        });
    });
    auto qv = startQv(folder);
    ASSERT_FALSE(HasFailure());

    // The list, the keys there that ask to delete its highlighted row, and the title of the window that asks to confirm
    // (a form in delete mode, or the list's question where the form has no window).
    const struct {
        const char* what;
        std::vector<std::string> menu;
        const char* list;
        std::vector<std::string> toDelete;
        const char* form;
    } cases[] = {
        {"task", {"alt+l", "s"}, "Scheduled Tasks", {"alt+d"}, "Delete Task  (Water the plants)"},
        {"task category", {"alt+l", "g"}, "Task Categories", {"alt+d"}, "Update Category"},
        {"holiday", {"alt+f", "s", "h"}, "Holidays", {"alt+d"}, "Update the Holidays File"},
        {"contact", {"alt+l", "c"}, "Contacts", {"alt+d"}, "Update Contact"},
        {"message", {"alt+l", "e"}, "E-mail Messages", {"alt+d"}, "Edit E-mail Message"},
        {"clipboard entry", {"alt+l", "b"}, "Clipboard Manager", {"alt+d"}, "Clipboard Record"},
        {"script template", {"alt+f", "s", "s"}, "Script Templates", {"alt+d"}, "Script Template"},
        {"hot key", {"alt+l", "k"}, "Hot Keys", {"alt+d"}, "Confirm Delete"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(keys(frame, c.menu));
        const platform::WindowId list = opened(c.list);
        ASSERT_NE(list, 0u) << "no list:" << shownTitles();
        press(c.toDelete);
        const platform::WindowId form = opened(c.form, true);
        ASSERT_NE(form, 0u) << "nothing asked to confirm:" << shownTitles();
        press({"Return"});
        EXPECT_TRUE(gone(c.form, true)) << "Return left it open:" << shownTitles();
        ASSERT_TRUE(keyboardIn(list)) << "the list did not get the keyboard back: " << keyboardReport();
        press({"Escape"});
        ASSERT_TRUE(gone(c.list)) << shownTitles();
    }
    stop(*qv);

    EXPECT_EQ(e2etest::taskRows(folder).size(), 1u);
    EXPECT_EQ(rowsOf<data::CATEGORIES>(folder).size(), 1u);
    EXPECT_EQ(rowsOf<data::HOLIDAYS>(folder).size(), 1u);
    EXPECT_EQ(rowsOf<data::CONTACT>(folder).size(), 1u);
    EXPECT_EQ(rowsOf<data::MESSAGES>(folder).size(), 1u);
    EXPECT_EQ(rowsOf<data::CLIPBOARD>(folder).size(), 1u);
    EXPECT_EQ(rowsOf<data::SCRIPTTEMPLATES>(folder).size(), 1u);
    EXPECT_EQ(rowsOf<data::SYSHOTKEYS>(folder).size(), 1u);
}

// A new step of a task's script: from its first field back to the actions, down to "Comment", Tab, and the comment
// typed lands in the Comment field.
TEST_F(QvKeysWhereMeantX11Test, TabFromTheCommentActionReachesTheCommentField) {
    e2etest::QvDataFolder folder;
    folder.withFiles([&](data::QvFileSet& files) {
        files.Access<data::SCHEDULE>().Open();
        data::SCHEDULE task = e2etest::dailyTask("Nightly copy", "Run Program", 0);
        task.Disabled = 1;
        runtime::setText(task.Command, "N/A");
        e2etest::addTask(files, task);
        files.Access<data::SCHEDULE>().Close();
    });
    auto qv = startQv(folder);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(keys(frame, {"alt+l", "s"}));
    const platform::WindowId list = opened("Scheduled Tasks");
    ASSERT_NE(list, 0u) << shownTitles();
    // Edit, then the Start Program tab's "&Scripting".
    press({"alt+e"});
    const platform::WindowId editor = opened("Edit Task");
    ASSERT_NE(editor, 0u) << shownTitles();
    press({"ctrl+Tab", "alt+s"});
    const platform::WindowId steps = opened("Scripting - ");
    ASSERT_NE(steps, 0u) << shownTitles();
    press({"alt+n"});
    const platform::WindowId step = opened("New Script Action", true);
    ASSERT_NE(step, 0u) << shownTitles();
    // The keyboard opens in the keys to press; Shift+Tab goes back to the chosen action, "Send Keys", the first.
    std::vector<std::string> down(16, "Down");
    press({"shift+Tab"});
    press(down);
    press({"Tab"});
    type("check the copy");
    press({"alt+o"});
    ASSERT_TRUE(gone("New Script Action", true)) << shownTitles();
    stop(*qv);
    const std::vector<data::SCRIPTING> saved = rowsOf<data::SCRIPTING>(folder);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(runtime::clip(runtime::text(saved[0].Action)), "Comment");
    EXPECT_EQ(runtime::clip(runtime::text(saved[0].Command)), "check the copy");
}

} // namespace

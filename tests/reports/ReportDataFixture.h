/*
 * Writes known records into a data folder and gives tests a window driver that works on the same
 * folder. Each helper opens its file, fills the record buffer, inserts one row and closes again,
 * so a report can then open the files itself. Records therefore have to be added before the report
 * that should print them is started. The helpers assert as they go, and a failed assertion leaves
 * only the helper, not the test that called it.
 */
#pragma once
// A data folder with tasks, categories, to-do items and contacts, for the reports to read on threads of their own
// (each report's files are its own set on the same folder), and the window driver answering their dialogs.

#include "data/QvFileSetFixture.h"
#include "runtime/FixedText.h"
#include "support/EngineFakes.h"
#include "ui/WindowTestDriver.h"

#include <string>

namespace reportstest {

class ReportDataTest : public datatest::QvFileSetTest {
protected:
    // The dates that tests look for, such as 3/22/2000, depend on this format; a test may replace
    // it before starting a report.
    ReportDataTest() { runtime::setText(globals->GLO.DateFormat, "d2"); }

    // Adds the task; its ID is numbered.
    void addTask(data::SCHEDULE task, std::string_view category, std::string_view description,
                 std::string_view message = {}) {
        auto& access = files.Access<data::SCHEDULE>();
        ASSERT_EQ(access.Open(), 0);
        access.PrimeRecord();
        // The whole record is overwritten below, so the new ID has to move into the task first or
        // it would be lost.
        task.ID = files.record<data::SCHEDULE>().ID;
        runtime::setText(task.Category, category);
        runtime::setText(task.Description, description);
        // A type the caller has set is kept.
        if (runtime::text(task.TaskType).empty())
            runtime::setText(task.TaskType, "Display Message");
        files.record<data::SCHEDULE>() = task;
        files.File<data::SCHEDULE>().setMemo(0, std::string(message));
        ASSERT_EQ(access.Insert(), 0);
        access.Close();
    }

    void addCategory(std::string_view name) {
        auto& access = files.Access<data::CATEGORIES>();
        ASSERT_EQ(access.Open(), 0);
        runtime::setText(files.record<data::CATEGORIES>().Category, name);
        ASSERT_EQ(access.Insert(), 0);
        access.Close();
    }

    void addToDo(int priority, std::string_view category, std::string_view text, bool done, std::int32_t completed,
                 std::string_view notes, std::string_view resolution) {
        auto& access = files.Access<data::TODO>();
        ASSERT_EQ(access.Open(), 0);
        data::TODO& item = files.record<data::TODO>();
        // The buffer may still hold an earlier item, so it is cleared before any field or memo is
        // set.
        data::clearRecord(item);
        files.File<data::TODO>().setMemo(0, std::string(notes));
        files.File<data::TODO>().setMemo(1, std::string(resolution));
        item.Priority = std::uint8_t(priority);
        runtime::setText(item.Category, category);
        runtime::setText(item.ToDo, text);
        item.Done = done;
        item.CompletionDate = completed;
        ASSERT_EQ(access.Insert(), 0);
        access.Close();
    }

    void addContact(std::string_view last, std::string_view first, std::string_view company, std::string_view category,
                    std::string_view phone) {
        auto& access = files.Access<data::CONTACT>();
        ASSERT_EQ(access.Open(), 0);
        access.PrimeRecord();
        data::CONTACT& c = files.record<data::CONTACT>();
        runtime::setText(c.LastName, last);
        runtime::setText(c.FirstName, first);
        runtime::setText(c.Company, company);
        runtime::setText(c.ContactCategory, category);
        runtime::setText(c.WorkDayPhone, phone);
        // Built from the last name: "Adams" gives "1 Adams Street".
        runtime::setText(c.AddressLine1, "1 " + std::string(last) + " Street");
        ASSERT_EQ(access.Insert(), 0);
        access.Close();
    }

    // Initialised after the base class, whose folder it needs.
    ui::WindowTestDriver driver{folder.path()};
};

} // namespace reportstest

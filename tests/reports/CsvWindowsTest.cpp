// The CSV export and import windows as a user meets them, over a real data folder: choosing and ordering the
// fields, a picture typed in, the file written; a file's columns assigned to the fields, browsed line by line and
// imported.

#include "reports/AskPicture.h"
#include "reports/CsvExportWindow.h"
#include "reports/CsvImportWindow.h"

#include "common/OpenDataFile.h"
#include "data/QvFileSetFixture.h"
#include "runtime/FixedText.h"
#include "runtime/Picture.h"
#include "support/PackedField.h"
#include "ui/WindowTestDriver.h"

#include "CsvTestFiles.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTreeWidget>

#include <array>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include <gtest/gtest.h>

using testsupport::byValue;

namespace reports {
namespace {

using csvtest::slurp;

// Drives the CSV export and import windows through WindowTestDriver and checks what they show, the
// files they write and the records they add. The fixture's files object adds and reads records
// directly, while the driver works the windows over the same folder, so each side can check the
// other. Answers to file dialogs and messages are queued before the step that raises them: before
// OK for an export, before the start for an import. After that step a test compares the dialogs
// shown and checks that no unexpected one came up. The later tests join the two windows in a round
// trip, in which each imported record has to stand beside the one it was exported from.
class CsvWindowsTest : public datatest::QvFileSetTest {
protected:
    // The cast is unchecked, so the name has to belong to a tree list of the window now open.
    QTreeWidget* list(std::string_view name) { return static_cast<QTreeWidget*>(driver.control(name)); }
    // Texts of one column in display order. Column 0 holds the label; the import window's lists
    // also use columns 1 and 2.
    QStringList rows(std::string_view name, int column = 0) {
        QStringList texts;
        QTreeWidget* tree = list(name);
        for (int n = 0; n < tree->topLevelItemCount(); ++n)
            texts << tree->topLevelItem(n)->text(column);
        return texts;
    }
    // Replaces the selection rather than adding to it. The row numbers have to exist, since
    // topLevelItem gives null outside the list. Only the marks change here: setSelected does not
    // move the current row, which is why tests that need a current row use pickRow instead.
    void mark(std::string_view name, std::initializer_list<int> marked) {
        QTreeWidget* tree = list(name);
        tree->clearSelection();
        for (int row : marked)
            tree->topLevelItem(row)->setSelected(true);
    }
    bool enabled(std::string_view name) { return static_cast<QWidget*>(driver.control(name))->isEnabled(); }
    // The window at its smallest size, saved when VELMORA_SCREENSHOTS names a folder.
    void shoot(const char* name) {
        // The resize happens with or without the variable, so a test goes on at the minimum size
        // on every machine and does not behave differently when pictures are taken.
        QWidget* window = driver.window()->Window();
        window->resize(window->minimumSize());
        if (const char* shots = std::getenv("VELMORA_SCREENSHOTS"))
            window->grab().save(QString(shots) + "/" + name);
    }

    // The file has to be open already. A failed add ends only this helper, because ASSERT_EQ
    // returns from the function it stands in, and the calling test runs on with the failure
    // recorded.
    void addTodo(const char* category, int priority, const char* text, data::LONG date, data::LONG time) {
        auto& item = files.record<data::TODO>();
        // The record buffer is shared by all adds, so it is cleared first; otherwise a field not
        // set here would keep its value from the record before.
        files.File<data::TODO>().clear();
        runtime::setText(item.Category, category);
        runtime::setText(item.ToDo, text);
        item.Priority = static_cast<data::BYTE>(priority);
        item.CompletionDate = date;
        item.CompletionTime = time;
        // The memo holds a comma and quotes, so any export that includes the notes has to quote
        // the field and double the quotes inside it.
        files.File<data::TODO>().setMemo(0, "notes, \"quoted\"");
        ASSERT_EQ(files.File<data::TODO>().add(), runtime::ErrorCode::NoError);
    }

    // The folder belongs to the base class, so it exists before this initialiser runs and outlives
    // the driver.
    ui::WindowTestDriver driver{folder.path()};
};

// One window session in which each step starts from the list the step before left: eight fields,
// then none, then three, then those three reordered and one given a new picture. The file compared
// at the end depends on all of these steps, so a change in the middle also changes the expected
// text there.
TEST_F(CsvWindowsTest, ExportWindowChoosesOrdersAndPicturesTheFieldsItWrites) {
    ASSERT_TRUE(engine::OpenDataFile(files.File<data::TODO>()));
    addTodo("Home", 2, "Paint, \"red\"", 72768, 5400001);
    addTodo("Work", 1, "Mow", 0, 0);

    driver.start(ExportTodoCSVProcedure);
    ASSERT_NE(driver.window(ExportTodoCSVProcedure), nullptr) << driver.problem();
    const QStringList labels{"TDO:Done",           "TDO:Priority",       "TDO:Category", "TDO:ToDo",
                             "TDO:CompletionDate", "TDO:CompletionTime", "TDO:Notes",    "TDO:Resolution"};
    EXPECT_EQ(rows("AllFields"), labels);
    EXPECT_EQ(rows("ExportFields"), labels); // every field goes out by default
    EXPECT_EQ(driver.value("IncludeHeader"), "1");
    shoot("csv-export.png");

    // Nothing chosen: OK says so and the window stays.
    mark("ExportFields", {0, 1, 2, 3, 4, 5, 6, 7});
    ASSERT_TRUE(driver.press("RemoveButton"));
    EXPECT_TRUE(rows("ExportFields").isEmpty());
    // Queued before the press because the message comes up while OK is being handled. The answer
    // names both the button to use and the text expected.
    driver.answerMessage(ui::button::Ok, std::string(NoExportFieldsText));
    ASSERT_TRUE(driver.press("OkButton"));
    ASSERT_NE(driver.window(ExportTodoCSVProcedure), nullptr);

    // Added in table order; a field already there is marked, not added twice.
    mark("AllFields", {3, 2});
    ASSERT_TRUE(driver.press("AddButton"));
    mark("AllFields", {3, 4});
    ASSERT_TRUE(driver.press("AddButton"));
    EXPECT_EQ(rows("ExportFields"), (QStringList{"TDO:Category", "TDO:ToDo", "TDO:CompletionDate"}));
    EXPECT_EQ(list("ExportFields")->selectedItems().size(), 2);

    // The first row cannot go up nor the last down; the middle one moves.
    ASSERT_TRUE(driver.pickRow("ExportFields", 0));
    EXPECT_EQ(driver.shows("PictureKind"), "Alpha-numeric");
    ASSERT_TRUE(driver.press("UpButton"));
    ASSERT_TRUE(driver.pickRow("ExportFields", 2));
    EXPECT_EQ(driver.shows("PictureKind"), "@d17b");
    ASSERT_TRUE(driver.press("DownButton"));
    ASSERT_TRUE(driver.pickRow("ExportFields", 1));
    ASSERT_TRUE(driver.press("UpButton"));
    EXPECT_EQ(rows("ExportFields"), (QStringList{"TDO:ToDo", "TDO:Category", "TDO:CompletionDate"}));

    // A picture without "@" is refused; a cancelled one keeps the old.
    ASSERT_TRUE(driver.pickRow("ExportFields", 2));
    ASSERT_TRUE(driver.press("PictureButton"));
    ASSERT_NE(driver.window(AskPictureProcedure), nullptr);
    EXPECT_EQ(driver.shows("Picture"), "@d17b");
    shoot("csv-picture.png");
    // Refused as soon as the entry is left, whether by moving on or by Enter; OK then keeps the window without
    // saying it twice, and OK on an entry never left refuses it too.
    auto* entry = static_cast<QLineEdit*>(driver.control("Picture"));
    // The lambdas return nothing because ASSERT_TRUE needs a void function. Both wrong pictures,
    // n3 and d17, lack only the leading "@". The entry pointer stays usable through both rounds
    // because each refusal leaves the picture window open.
    const std::function<void()> leaveWith[] = {[&] { ASSERT_TRUE(driver.setEntry("Picture", "n3")); },
                                               [&] {
                                                   entry->setFocus();
                                                   // With the whole text selected, insert replaces it;
                                                   // without this the new characters would be added to
                                                   // what the entry already holds.
                                                   entry->selectAll();
                                                   entry->insert("d17");
                                                   QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                                                   QCoreApplication::sendEvent(entry, &enter);
                                                   ASSERT_TRUE(driver.waitIdle());
                                               }};
    for (const auto& leave : leaveWith) {
        // Counting the dialogs shows when each one appears: leaving the entry must add exactly
        // one, and the press of OK after it must add none. With 5 shown before, the count is 6
        // after leaving and still 6 after OK.
        const std::size_t shown = driver.dialogs().shown().size();
        driver.answerMessage(ui::button::Ok, std::string(InvalidPictureText));
        leave();
        ASSERT_EQ(driver.dialogs().shown().size(), shown + 1);
        EXPECT_EQ(driver.dialogs().shown().back().title, InvalidPictureTitle);
        ASSERT_TRUE(driver.press("OkButton"));
        ASSERT_NE(driver.window(AskPictureProcedure), nullptr);
        EXPECT_EQ(driver.dialogs().shown().size(), shown + 1);
    }
    // Set on the widget itself, not through the driver: QLineEdit does not emit editingFinished
    // for setText, so the wrong value is still unchecked when OK is pressed.
    entry->setText("t7");
    driver.answerMessage(ui::button::Ok, std::string(InvalidPictureText));
    ASSERT_TRUE(driver.press("OkButton"));
    ASSERT_NE(driver.window(AskPictureProcedure), nullptr);
    EXPECT_EQ(driver.dialogs().shown().back().title, InvalidPictureTitle);
    ASSERT_TRUE(driver.setEntry("Picture", "@n9"));
    ASSERT_TRUE(driver.press("OkButton"));
    EXPECT_EQ(driver.window(AskPictureProcedure), nullptr);
    EXPECT_EQ(driver.shows("PictureKind"), "Numeric");
    ASSERT_TRUE(driver.press("PictureButton"));
    ASSERT_TRUE(driver.press("CancelButton"));
    EXPECT_EQ(driver.shows("PictureKind"), "Numeric");

    driver.dialogs().answerFile((folder / "todo.csv").string());
    ASSERT_TRUE(driver.press("OkButton"));
    EXPECT_EQ(driver.window(ExportTodoCSVProcedure), nullptr);
    // The date goes out as the bare number 72768 because its picture was changed to @n9 above, and
    // the empty date as 0. The text fields are quoted, with the inner quotes doubled. The header
    // follows the reordered list, not the table order.
    EXPECT_EQ(slurp(folder / "todo.csv"), "\"TDO:ToDo\",\"TDO:Category\",\"TDO:CompletionDate\"\r\n"
                                          "\"Paint, \"\"red\"\"\",\"Home\",72768\r\n"
                                          "\"Mow\",\"Work\",0\r\n");
    // front() is reached only when the check fails, as gtest evaluates the streamed part only
    // then, so it is never called on an empty list.
    EXPECT_TRUE(driver.dialogs().unexpected().empty()) << driver.dialogs().unexpected().front();
}

TEST_F(CsvWindowsTest, CtrlKeyAloneTogglesTheCurrentRowsMark) {
    driver.start(ExportTodoCSVProcedure);
    ASSERT_NE(driver.window(ExportTodoCSVProcedure), nullptr) << driver.problem();
    QTreeWidget* chosen = list("ExportFields");
    auto key = [&](QEvent::Type type, int code, Qt::KeyboardModifiers modifiers) {
        QKeyEvent event(type, code, modifiers);
        QCoreApplication::sendEvent(chosen, &event);
    };
    // A press and release with no other key between them. As Qt reports it, the Ctrl modifier is
    // set on the press and already gone on the release.
    auto ctrlAlone = [&] {
        key(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
        key(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    };
    // Gives the marked rows in list order, whatever order they were marked in, so the results can
    // be compared directly.
    auto marked = [&] {
        std::vector<int> rows;
        for (int n = 0; n < chosen->topLevelItemCount(); ++n)
            if (chosen->topLevelItem(n)->isSelected())
                rows.push_back(n);
        return rows;
    };
    ASSERT_TRUE(driver.pickRow("ExportFields", 0));
    EXPECT_EQ(marked(), std::vector<int>{0});
    // Ctrl held while Down moves on is a modifier only: the current row moves, no mark changes.
    key(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    for (int n = 0; n < 2; ++n) {
        key(QEvent::KeyPress, Qt::Key_Down, Qt::ControlModifier);
        key(QEvent::KeyRelease, Qt::Key_Down, Qt::ControlModifier);
    }
    // This release must not toggle anything, since Down was used while Ctrl was held. If it did,
    // row 2 would be marked too and the check below would see 0 and 2.
    key(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    EXPECT_EQ(chosen->indexOfTopLevelItem(chosen->currentItem()), 2);
    EXPECT_EQ(marked(), std::vector<int>{0});
    ctrlAlone();
    EXPECT_EQ(marked(), (std::vector<int>{0, 2}));
    ctrlAlone();
    EXPECT_EQ(marked(), std::vector<int>{0});
    // The third toggle marks row 2 again, so Remove takes out rows 0 and 2, TDO:Done and
    // TDO:Category, and leaves the other six in order.
    ctrlAlone();
    ASSERT_TRUE(driver.press("RemoveButton"));
    EXPECT_EQ(rows("ExportFields"), (QStringList{"TDO:Priority", "TDO:ToDo", "TDO:CompletionDate", "TDO:CompletionTime",
                                                 "TDO:Notes", "TDO:Resolution"}));
}

TEST_F(CsvWindowsTest, CancelledSaveDialogClosesTheExportWindowWithoutAFile) {
    driver.start(ExportContactCSVProcedure);
    ASSERT_TRUE(driver.press("IncludeHeader"));
    driver.dialogs().answerFile("");
    ASSERT_TRUE(driver.press("OkButton"));
    EXPECT_EQ(driver.window(), nullptr);
    // The save dialog is the only one shown: the cancel brings up no message and no second
    // question.
    EXPECT_EQ(driver.dialogs().shown().size(), 1u);
    EXPECT_TRUE(driver.dialogs().unexpected().empty());
}

TEST_F(CsvWindowsTest, ImportWindowAssignsBrowsesAndImportsTheLines) {
    // Formatted with the same pictures the window is expected to give these columns, so that the
    // text in the file can be read back to 72770.
    const std::string date = runtime::formatPicture(72770, "@d17");
    const std::string time = runtime::formatPicture(3600001, "@t7");
    // The temporary stream closes at the end of the statement, so the whole file is on disk before
    // the window opens it. "Other" matches no target, which leaves one column unassigned, and the
    // last line has an unquoted number and an empty time.
    std::ofstream(folder / "tasks.csv") << "\"SCH:Description\",\"SCH:Date\",\"Other\",\"SCH:Time\"\r\n"
                                        << "\"Backup, nightly\",\"" << date << "\",\"Remark\",\"" << time << "\"\r\n"
                                        << "\"Second\",\"" << date << "\",7,\"\"\r\n";
    // Answered before the start, because the import asks for its file before its window opens.
    driver.dialogs().answerFile((folder / "tasks.csv").string());
    driver.start(ImportScheduleCSVProcedure);
    ASSERT_NE(driver.window(ImportScheduleCSVProcedure), nullptr) << driver.problem();

    // Auto assigned the header names at opening and gave dates and times their pictures.
    EXPECT_EQ(rows("Columns"), (QStringList{"Field_1", "Field_2", "Field_3", "Field_4"}));
    EXPECT_EQ(rows("Columns", 1), (QStringList{"Alpha-num", "@d17", "Alpha-num", "@t7"}));
    // Column 2 shows the values of the line being browsed. That is the header line at first, so
    // the header names appear here as values.
    EXPECT_EQ(rows("Columns", 2), (QStringList{"SCH:Description", "SCH:Date", "Other", "SCH:Time"}));
    // Taken once and used for row numbers through the rest of the test, which relies on the
    // targets keeping their order while columns are assigned and removed.
    const QStringList targets = rows("Targets");
    const QStringList assigned = rows("Targets", 2);
    EXPECT_EQ(assigned[targets.indexOf("SCH:Description")], "Field_1");
    EXPECT_EQ(assigned[targets.indexOf("SCH:Date")], "Field_2");
    EXPECT_EQ(assigned[targets.indexOf("SCH:Time")], "Field_4");
    // Three of the four columns found a target of their own name; "Other" did not.
    EXPECT_EQ(rows("Targets", 1).count("="), 3);
    EXPECT_EQ(driver.shows("RecordNumber"), "1");
    auto* preview = static_cast<QTableWidget*>(driver.control("Preview"));
    // The preview counts the header as a line, so row 1 is the first line of data.
    ASSERT_EQ(preview->rowCount(), 3);
    EXPECT_EQ(preview->item(1, 0)->text(), "Backup, nightly");
    shoot("csv-import.png");

    // Selecting a target with a column selects that column.
    ASSERT_TRUE(driver.pickRow("Targets", int(targets.indexOf("SCH:Time"))));
    EXPECT_EQ(list("Columns")->indexOfTopLevelItem(list("Columns")->currentItem()), 3);

    // Next walks the lines and stops at the last; Auto is off once the lines move.
    ASSERT_TRUE(driver.press("NextButton"));
    EXPECT_EQ(driver.shows("RecordNumber"), "2");
    EXPECT_EQ(rows("Columns", 2)[0], "Backup, nightly");
    EXPECT_FALSE(enabled("AutoButton"));
    ASSERT_TRUE(driver.press("NextButton"));
    // Three presses on three lines: 1 to 2, 2 to 3, and the last leaves the number at 3.
    ASSERT_TRUE(driver.press("NextButton"));
    EXPECT_EQ(driver.shows("RecordNumber"), "3");
    EXPECT_FALSE(enabled("NextButton"));

    // The third column also goes to the e-mail field; nothing assigned at all is refused.
    ASSERT_TRUE(driver.pickRow("Columns", 2));
    ASSERT_TRUE(driver.pickRow("Targets", int(targets.indexOf("SCH:Email"))));
    ASSERT_TRUE(driver.press("AssignButton"));
    EXPECT_EQ(rows("Targets", 2)[targets.indexOf("SCH:Email")], "Field_3");
    for (const char* label : {"SCH:Description", "SCH:Date", "SCH:Time", "SCH:Email"}) {
        ASSERT_TRUE(driver.pickRow("Targets", int(targets.indexOf(label))));
        ASSERT_TRUE(driver.press("UnassignButton"));
    }
    driver.answerMessage(ui::button::Ok, std::string(NoImportFieldsText));
    ASSERT_TRUE(driver.press("OkButton"));
    ASSERT_NE(driver.window(ImportScheduleCSVProcedure), nullptr);
    // SCH:Time is left out on purpose, so its column, assigned at opening, must not be imported.
    // Each column is picked before its target; the targets have just been unassigned, so picking
    // one has no column of its own to move the choice to.
    for (auto [label, column] : {std::pair{"SCH:Description", 0}, {"SCH:Date", 1}, {"SCH:Email", 2}}) {
        ASSERT_TRUE(driver.pickRow("Columns", column));
        ASSERT_TRUE(driver.pickRow("Targets", int(targets.indexOf(label))));
        ASSERT_TRUE(driver.press("AssignButton"));
    }

    ASSERT_TRUE(driver.press("OkButton"));
    EXPECT_EQ(driver.window(), nullptr);
    EXPECT_TRUE(driver.dialogs().unexpected().empty()) << driver.dialogs().unexpected().front();

    ASSERT_TRUE(engine::OpenDataFile(files.File<data::SCHEDULE>()));
    EXPECT_EQ(files.File<data::SCHEDULE>().records(), 2);
    auto& task = files.record<data::SCHEDULE>();
    // The file has no ID column, so the numbers come from the import itself; the first line of
    // data gets 1.
    task.ID = 1;
    ASSERT_EQ(files.File<data::SCHEDULE>().get(data::SCHEDULE::KeyID), runtime::ErrorCode::NoError);
    EXPECT_EQ(runtime::text(task.Description), "Backup, nightly");
    EXPECT_EQ(byValue(task.Date), 72770);
    EXPECT_EQ(byValue(task.Time), 0); // unassigned after the user's change
    EXPECT_EQ(runtime::text(task.Email), "Remark");
}

// A file whose quoting the import cannot read is refused as it is opened, with the task import's own caption: the
// assign window never shows its lines.
TEST_F(CsvWindowsTest, AFileWithAStrayQuoteIsRefusedBeforeTheAssignWindowOpens) {
    std::string lines = "\"SCH:Description\",\"SCH:Command\"\r\n";
    for (int n = 2; n < 8; ++n)
        lines += "\"task " + std::to_string(n) + "\",\"/bin/true\"\r\n";
    lines += "\"stray,/bin/true\r\n\"task 9\",\"/bin/true\"\r\n";
    std::ofstream(folder / "stray.csv") << lines;
    driver.dialogs().answerFile((folder / "stray.csv").string());
    // Only the start of the message is given for the match; the full wording is compared below.
    driver.answerMessage(ui::button::Ok, "Line 8, column 1: ");
    driver.start(ImportScheduleCSVProcedure);
    driver.waitIdle();
    EXPECT_EQ(driver.window(ImportScheduleCSVProcedure), nullptr) << "the assign window opened";
    ASSERT_EQ(driver.dialogs().shown().size(), 2u) << "the file dialog, then the refusal";
    EXPECT_EQ(driver.dialogs().shown()[1].text,
              "Line 8, column 1: A quoted field has no closing quote. Nothing was imported.");
    EXPECT_EQ(driver.dialogs().shown()[1].title, "Cannot ADD to Schedule!");
    EXPECT_TRUE(driver.dialogs().unexpected().empty()) << driver.dialogs().unexpected().front();
    ASSERT_TRUE(engine::OpenDataFile(files.File<data::SCHEDULE>()));
    // The six good lines before the stray quote were not added either: the refusal covers the
    // whole file.
    EXPECT_EQ(files.File<data::SCHEDULE>().records(), 0);
}

TEST_F(CsvWindowsTest, ExportedToDoItemsComeBackThroughTheImportWindow) {
    ASSERT_TRUE(engine::OpenDataFile(files.File<data::TODO>()));
    addTodo("Home", 2, "Paint, \"red\"", 72768, 5400001);
    driver.start(ExportTodoCSVProcedure);
    driver.dialogs().answerFile((folder / "todo.csv").string());
    ASSERT_TRUE(driver.press("OkButton"));

    driver.dialogs().answerFile((folder / "todo.csv").string());
    driver.start(ImportTodoCSVProcedure);
    ASSERT_NE(driver.window(ImportTodoCSVProcedure), nullptr) << driver.problem();
    // The export wrote every field under its own label, so all eight targets find their column
    // without any help.
    EXPECT_EQ(rows("Targets", 1).count("="), 8);
    ASSERT_TRUE(driver.press("OkButton"));
    EXPECT_EQ(driver.window(), nullptr);
    EXPECT_TRUE(driver.dialogs().unexpected().empty()) << driver.dialogs().unexpected().front();

    EXPECT_EQ(files.File<data::TODO>().records(), 2);
    driver.start(ExportTodoCSVProcedure);
    driver.dialogs().answerFile((folder / "again.csv").string());
    ASSERT_TRUE(driver.press("OkButton"));
    const std::string once = slurp(folder / "todo.csv");
    // Everything after the header line. With a single record, that is the one data line with its
    // line end.
    const std::string line = once.substr(once.find("\r\n") + 2);
    // The original and its imported copy must export to identical lines, so the second file is the
    // first with its data line repeated.
    EXPECT_EQ(slurp(folder / "again.csv"), once + line);
}

// Dates far ahead (the task editor takes any up to DEC 31,9999) go out with their four-digit years and come back
// through the import window in their own century: a task of 2060 stays in 2060, not in 1960 where the scheduler
// would take it for missed and run it. Exported again, the file is the same.
TEST_F(CsvWindowsTest, TaskAndToDoDatesComeBackInTheirCenturyThroughTheWindows) {
    // The dates are day numbers: 82579 and 94754 lie 12175 days apart, as do 01/31/2027 and
    // 06/01/2060. Subtracting 1 below therefore means the day before.
    struct Dated {
        data::LONG date;
        const char* written; // under the short date picture
    } const dates[] = {{82579, "01/31/2027"}, {94754, "06/01/2060"}, {109211, "12/31/2099"}, {2994626, "12/31/9999"}};
    ASSERT_TRUE(engine::OpenDataFile(files.File<data::SCHEDULE>()));
    ASSERT_TRUE(engine::OpenDataFile(files.File<data::TODO>()));
    auto& task = files.record<data::SCHEDULE>();
    for (const Dated& d : dates) {
        files.File<data::SCHEDULE>().clear();
        runtime::setText(task.TaskType, "Run Program");
        // The written date doubles as the name of the row, by which the original and its copy are
        // grouped after the import.
        runtime::setText(task.Description, d.written);
        task.Date = d.date;
        task.Time = 3600001;
        // One and two days before the task's date, so that columns exchanged on the way out or in
        // would show up in the comparison.
        task.LastRunDate = d.date - 1;
        task.AdvanceWarnDate = d.date - 2;
        task.ExpiryDate = d.date;
        ASSERT_EQ(files.File<data::SCHEDULE>().addAutoNumbered(data::SCHEDULE::KeyID), runtime::ErrorCode::NoError);
        addTodo("Home", 1, d.written, d.date, 5400001);
    }

    auto exported = [&](std::string_view procedure, const std::string& name) {
        driver.start(procedure);
        driver.dialogs().answerFile((folder / name).string());
        // EXPECT rather than ASSERT, because this lambda returns a value and a failing ASSERT
        // returns without one.
        EXPECT_TRUE(driver.press("OkButton")) << driver.problem();
        EXPECT_EQ(driver.window(), nullptr);
        return slurp(folder / name);
    };
    auto imported = [&](std::string_view procedure, const std::string& name) {
        driver.dialogs().answerFile((folder / name).string());
        driver.start(procedure);
        ASSERT_NE(driver.window(procedure), nullptr) << driver.problem();
        ASSERT_TRUE(driver.press("OkButton"));
        EXPECT_EQ(driver.window(), nullptr);
    };
    // The lines of a file after its header, each once (the rows imported stand beside the ones they came from).
    auto lines = [](const std::string& file) {
        std::set<std::string> out;
        // Starts after the header and steps over each line end: in "a\r\nb\r\n" at is 3, end is 4,
        // "b" is kept, and at becomes 6, the size, which ends the loop. Every line has to end in
        // "\r\n", the last one too, and no field may hold a line break.
        for (std::size_t at = file.find("\r\n") + 2, end; at < file.size(); at = end + 2) {
            end = file.find("\r\n", at);
            out.insert(file.substr(at, end - at));
        }
        return out;
    };
    const std::string tasks = exported(ExportScheduleCSVProcedure, "tasks.csv");
    const std::string todo = exported(ExportTodoCSVProcedure, "todo.csv");
    for (const Dated& d : dates) {
        EXPECT_NE(tasks.find("\"" + std::string(d.written) + "\""), std::string::npos) << tasks;
        EXPECT_NE(todo.find("\"" + std::string(d.written) + "\""), std::string::npos) << todo;
    }
    imported(ImportScheduleCSVProcedure, "tasks.csv");
    imported(ImportTodoCSVProcedure, "todo.csv");
    EXPECT_TRUE(driver.dialogs().unexpected().empty()) << driver.dialogs().unexpected().front();

    // Each imported row holds the dates of the row it came from.
    std::map<std::string, std::vector<std::array<data::LONG, 4>>> taskDates;
    files.File<data::SCHEDULE>().set(runtime::FileOrder);
    // Each call to next refills the same record, so the values are copied into the map before the
    // following one.
    while (files.File<data::SCHEDULE>().next() == runtime::ErrorCode::NoError)
        taskDates[std::string(runtime::text(task.Description))].push_back(
            {byValue(task.Date), byValue(task.LastRunDate), byValue(task.AdvanceWarnDate), byValue(task.ExpiryDate)});
    std::map<std::string, std::vector<data::LONG>> todoDates;
    auto& item = files.record<data::TODO>();
    files.File<data::TODO>().set(runtime::FileOrder);
    while (files.File<data::TODO>().next() == runtime::ErrorCode::NoError)
        todoDates[std::string(runtime::text(item.ToDo))].push_back(byValue(item.CompletionDate));
    for (const Dated& d : dates) {
        using Stamps = std::array<data::LONG, 4>;
        // Two equal sets are expected for each date, the original's and the copy's. A task of 2060
        // read back as 1960 would hold 94754 - 36525 = 58229 and fail here.
        const Stamps stamps{d.date, d.date - 1, d.date - 2, d.date};
        EXPECT_EQ(taskDates[d.written], (std::vector<Stamps>{stamps, stamps})) << d.written;
        EXPECT_EQ(todoDates[d.written], (std::vector<data::LONG>{d.date, d.date})) << d.written;
    }
    // The second export holds eight rows, but each pair gives the same line and the set keeps it
    // once, so it matches the four lines of the first.
    EXPECT_EQ(lines(exported(ExportScheduleCSVProcedure, "tasks2.csv")), lines(tasks));
    EXPECT_EQ(lines(exported(ExportTodoCSVProcedure, "todo2.csv")), lines(todo));
}

} // namespace
} // namespace reports

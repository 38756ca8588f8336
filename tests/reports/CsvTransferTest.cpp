// Export and import of tasks, contacts and to-do items over real data files in a folder of their own, with files
// read and written by Python's csv module as another program would.

#include "reports/CsvExport.h"
#include "reports/CsvImport.h"

#include "common/OpenDataFile.h"
#include "data/QvFileSetFixture.h"
#include "runtime/FixedText.h"
#include "runtime/SqliteFile.h"
#include "scripts/ScriptTextReader.h"
#include "support/PackedField.h"
#include "ui/ScriptedDialogs.h"

#include "CsvTestFiles.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <sstream>

using testsupport::byValue;

namespace reports {
namespace {

using csvtest::slurp;
using csvtest::spit;

// What /usr/bin/python3 prints for the script.
std::string python(const std::string& script) {
    // The shell gets the script in single quotes, so a script may hold double quotes but no single
    // quote of its own.
    const std::string command = "/usr/bin/python3 -c '" + script + "'";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    char chunk[4096];
    // Reads until fread returns 0 at the end of the output; only the n bytes of a chunk that were
    // filled are appended.
    while (std::size_t n = std::fread(chunk, 1, sizeof chunk, pipe))
        out.append(chunk, n);
    // Waits for Python to end, so a file the script writes is complete when this function returns.
    // A script that fails gives a status other than 0 and fails the test.
    EXPECT_EQ(::pclose(pipe), 0) << script;
    return out;
}

// Fills the data files with awkward rows and runs whole exports and imports on them. The fill
// helpers open the files they write to; the import and export helpers check the usual outcome
// themselves and hand back what a test goes on to compare.
class CsvTransferTest : public datatest::QvFileSetTest {
protected:
    // Writes every field under a header line, which is what the import matches its columns by, and
    // returns the bytes of the file.
    std::string exportAll(CsvFile file, const std::string& name) {
        CsvExport out(file, files, dialogs);
        EXPECT_EQ(out.Run(CsvExport::AllFields(file), true, (folder / name).string()), CsvExport::Outcome::Completed);
        return slurp(folder / name);
    }

    // A file refused as it opens: the message the import shows, "" when it opened.
    std::string refusedAtOpen(CsvFile file, const std::string& name) {
        // The dialogs gather messages over the whole test, so the count before the attempt is
        // needed to tell whether this one added any.
        const std::size_t shown = dialogs.shown().size();
        CsvImport in(file, files, dialogs);
        const bool opened = in.Open((folder / name).string());
        in.Close();
        // Also returns an empty text when the refusal showed no message or more than one, so a
        // caller expecting a certain message fails in that case as well.
        if (opened || dialogs.shown().size() != shown + 1)
            return {};
        EXPECT_EQ(dialogs.shown().back().title, CsvTable(file).addError);
        return dialogs.shown().back().text;
    }

    // Expects the file to open, so it suits files that fail during the run or not at all; those
    // refused earlier go through refusedAtOpen(). The count of added rows is read after the run,
    // and a caller with no use for it passes nothing.
    CsvImport::Outcome importFile(CsvFile file, const std::string& name, std::int64_t* added = nullptr) {
        CsvImport in(file, files, dialogs);
        EXPECT_TRUE(in.Open((folder / name).string()));
        const CsvImport::Outcome outcome = in.Run();
        in.Close();
        if (added)
            *added = in.RowsAdded();
        return outcome;
    }

    // Adds one task and, for a script that is not empty, its steps. The settings that are the same
    // for each task include a quote and a comma, a negative number and a time, so that each export
    // has to carry them.
    void addTask(const char* category, const char* description, data::LONG date, data::LONG time, std::string message,
                 std::string_view script, bool completed, const char* user) {
        auto& task = files.record<data::SCHEDULE>();
        // The record buffer is shared by all calls, so without this a task would start with the
        // values of the one before.
        files.File<data::SCHEDULE>().clear();
        runtime::setText(task.Category, category);
        runtime::setText(task.Description, description);
        runtime::setText(task.TaskType, "Run Program");
        runtime::setText(task.Command, "/usr/bin/env \"quoted, arg\"");
        runtime::setText(task.User, user);
        task.Date = date;
        task.Time = time;
        task.Offset = -3;
        task.Monday = 1;
        task.ExpiryDate = date + 30;
        // Times count hundredths of a second and start at 1 for midnight: 9:05 is 32700 seconds,
        // hence 3270000 and 1 more. That leaves 0 for no time.
        task.ExceptTimeBegin = 3270001; // 9:05
        task.Completed = completed;
        files.File<data::SCHEDULE>().setMemo(0, std::move(message));
        // The number given to the task here is the one its steps are stored under, so the task has
        // to be added before them.
        ASSERT_EQ(files.File<data::SCHEDULE>().addAutoNumbered(data::SCHEDULE::KeyID), runtime::ErrorCode::NoError);
        data::SCRIPTING& step = files.record<data::SCRIPTING>();
        data::LONG sequence = 0;
        for (scripts::ScriptTextStep& read : scripts::ReadScriptText(script, task.ID)) {
            // This overwrites the whole step record, so the task's number and the sequence can
            // only be set after it.
            step = read.step;
            step.ID = byValue(task.ID);
            // Steps are numbered from 1 within their task, which lets a search start from sequence
            // 0.
            step.Sequence = ++sequence;
            ASSERT_EQ(files.File<data::SCRIPTING>().add(), runtime::ErrorCode::NoError);
        }
    }

    // Makes tasks 1 to 4, and later tests build on that count and on the numbers. Two share one
    // date and time, one is completed, and the last has no category, date or time.
    void fillTasks() {
        ASSERT_TRUE(engine::OpenDataFile(files.File<data::SCHEDULE>()));
        ASSERT_TRUE(engine::OpenDataFile(files.File<data::SCRIPTING>()));
        // Two script lines give two steps, and this is the only task that has any.
        addTask("Home", "Backup \"nightly\", all", 72768, 3600001, "Line one\r\nLine, \"two\"",
                "KEYS abc[Enter]\r\nKEYS x", false, "anne");
        addTask("Home", "Same moment", 72768, 3600001, "", "", true, "");
        // A long message with a line break after it: the export must neither shorten it nor end
        // the line there.
        addTask("Work", "Report", 72800, 5400001, std::string(300, 'm') + "\r\nend", "", false, "bob");
        addTask("", "No category", 0, 0, "", "", false, "");
    }

    void fillContacts() {
        ASSERT_TRUE(engine::OpenDataFile(files.File<data::CONTACT>()));
        auto& contact = files.record<data::CONTACT>();
        // The names hold a quote with a comma and a character of two bytes in UTF-8, and the
        // address below breaks over two lines.
        for (const char* name : {"Smith", "O\"Neil, Jr", "Ze\xC3\xAFtoun"}) {
            files.File<data::CONTACT>().clear();
            runtime::setText(contact.LastName, name);
            runtime::setText(contact.AddressLine1, "1 High St,\r\nFlat 2");
            runtime::setText(contact.DefaultContact, "None");
            files.File<data::CONTACT>().setMemo(0, "notes for " + std::string(name) + "\nsecond line");
            ASSERT_EQ(files.File<data::CONTACT>().addAutoNumbered(data::CONTACT::KeyClientID),
                      runtime::ErrorCode::NoError);
        }
    }

    // Only the first item has a date, so only that one is done and stamped. The third is blank but
    // for its memos and still has to count as a row when it is imported.
    void fillTodo() {
        ASSERT_TRUE(engine::OpenDataFile(files.File<data::TODO>()));
        auto& item = files.record<data::TODO>();
        struct {
            const char* category;
            int priority;
            const char* text;
            data::LONG date;
            data::LONG time;
        } items[] = {{"Home", 1, "Paint, \"red\"", 72768, 5400001}, {"Home", 3, "Mow", 0, 0}, {"", 0, "", 0, 0}};
        for (const auto& it : items) {
            files.File<data::TODO>().clear();
            runtime::setText(item.Category, it.category);
            runtime::setText(item.ToDo, it.text);
            item.Priority = static_cast<data::BYTE>(it.priority);
            item.Done = it.date != 0;
            item.CompletionDate = it.date;
            item.CompletionTime = it.time;
            files.File<data::TODO>().setMemo(0, "why\r\nbecause");
            // A to-do item has two memos, and different texts show whether an import swaps them.
            files.File<data::TODO>().setMemo(1, "done so");
            ASSERT_EQ(files.File<data::TODO>().add(), runtime::ErrorCode::NoError);
        }
    }

    void emptyFiles() {
        // Files that no fill helper has opened are passed over, so a test may call this after
        // filling only some of them.
        for (runtime::DataFile* file : {&files.File<data::SCHEDULE>(), &files.File<data::SCRIPTING>(),
                                        &files.File<data::CONTACT>(), &files.File<data::TODO>()})
            if (file->isOpen()) {
                ASSERT_EQ(file->empty(), runtime::ErrorCode::NoError);
            }
    }

    // Shared by each export and import of a test, so messages add up and the latest one is at the
    // back.
    ui::ScriptedDialogs dialogs;
};

// Exports each kind, empties the data files, imports the text again and exports once more.
// Comparing the two exports covers each exported field without naming it; the checks on the rows
// then show that the values themselves are right.
TEST_F(CsvTransferTest, RoundTripsGiveTheSameFileAgain) {
    fillTasks();
    fillContacts();
    fillTodo();
    const CsvFile kinds[] = {CsvFile::Schedule, CsvFile::Contact, CsvFile::Todo};
    std::vector<std::string> first;
    // The three kinds use the same file name in turn, which works because the text of each is kept
    // here.
    for (CsvFile kind : kinds)
        first.push_back(exportAll(kind, "first.csv"));
    // Without this the second export would also hold the old rows and could not match the first.
    emptyFiles();
    for (std::size_t k = 0; k < 3; ++k) {
        spit(folder / "in.csv", first[k]);
        std::int64_t added = 0;
        EXPECT_EQ(importFile(kinds[k], "in.csv", &added), CsvImport::Outcome::Completed);
        // Four tasks, and three each of contacts and to-do items, as the fill helpers made them.
        EXPECT_EQ(added, k == 0 ? 4 : 3);
        EXPECT_EQ(exportAll(kinds[k], "second.csv"), first[k]) << "file " << k;
    }
    // What the files say only through the export comes back in the rows: message, script, completed, user, dates.
    EXPECT_NE(first[0].find("\"Line one\r\nLine, \"\"two\"\"\""), std::string::npos);
    runtime::DataFile& tasks = files.File<data::SCHEDULE>();
    auto& task = files.record<data::SCHEDULE>();
    tasks.set(data::SCHEDULE::KeyID);
    int completed = 0, withSteps = 0;
    while (tasks.next() == runtime::ErrorCode::NoError) {
        // The flag is 0 or 1, so the sum counts the completed tasks.
        completed += task.Completed;
        if (runtime::text(task.User) == "anne") {
            EXPECT_EQ(byValue(task.Date), 72768);
            EXPECT_EQ(byValue(task.Time), 3600001);
            EXPECT_EQ(byValue(task.Offset), -3);
            EXPECT_EQ(byValue(task.ExceptTimeBegin), 3270001);
            EXPECT_EQ(tasks.memo(0), "Line one\r\nLine, \"two\"");
            auto& step = files.record<data::SCRIPTING>();
            step.ID = byValue(task.ID);
            // Sequence 0 lies before the first step, so next() starts with step 1. The loop ends
            // at the first step that belongs to another task or at the end of the file.
            step.Sequence = 0;
            files.File<data::SCRIPTING>().setFromBuffer(data::SCRIPTING::KeyID);
            while (files.File<data::SCRIPTING>().next() == runtime::ErrorCode::NoError && step.ID == task.ID)
                ++withSteps;
        }
    }
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(withSteps, 2);
    auto& item = files.record<data::TODO>();
    files.File<data::TODO>().set(runtime::FileOrder);
    int dated = 0;
    // Adds 1 only where both halves of the stamp match; 5400001 is 15:00, that is 54000 seconds in
    // hundredths plus 1.
    while (files.File<data::TODO>().next() == runtime::ErrorCode::NoError)
        dated += item.CompletionDate == 72768 && item.CompletionTime == 5400001;
    EXPECT_EQ(dated, 1) << "completion stamps come back as dates and times";
}

// The rows are added out of order on purpose. Expected are first the two with neither category nor
// date, in the order they were added, then the blank category with a date, then Home, then the
// work tasks by date, 72700 before 72800.
TEST_F(CsvTransferTest, ExportKeepsTheKeyOrderAndTheRowsTheKeyLeavesOut) {
    ASSERT_TRUE(engine::OpenDataFile(files.File<data::SCHEDULE>()));
    ASSERT_TRUE(engine::OpenDataFile(files.File<data::SCRIPTING>()));
    addTask("work", "late work", 72800, 100, "", "", false, "");
    addTask("", "blank one", 0, 0, "", "", false, "");
    addTask("Home", "hot key", 0, 0, "", "", false, "");
    addTask("Work", "early work", 72700, 100, "", "", false, "");
    addTask("", "dated, no category", 72900, 0, "", "", false, "");
    addTask("", "blank two", 0, 0, "", "", false, "");
    CsvExport out(CsvFile::Schedule, files, dialogs);
    // The false leaves the header line out, so the file holds nothing but the one field of each
    // row.
    ASSERT_EQ(out.Run({{"SCH:Description", "@s40"}}, false, (folder / "order.csv").string()),
              CsvExport::Outcome::Completed);
    EXPECT_EQ(slurp(folder / "order.csv"), "\"blank one\"\r\n\"blank two\"\r\n\"dated, no category\"\r\n"
                                           "\"hot key\"\r\n\"early work\"\r\n\"late work\"\r\n");
}

TEST_F(CsvTransferTest, PythonReadsTheExportAsWritten) {
    fillTasks();
    exportAll(CsvFile::Schedule, "tasks.csv");
    // Opening with newline="" keeps Python from changing the line breaks inside quotes. The script
    // prints the number of rows and columns, then the descriptions and one message as JSON, which
    // keeps quotes and breaks visible on a single line.
    const std::string out =
        python("import csv,json; rows=list(csv.reader(open(\"" + (folder / "tasks.csv").string() +
               "\", newline=\"\", encoding=\"utf-8\"))); h=rows[0]; "
               "print(len(rows), len(h), json.dumps([r[h.index(\"SCH:Description\")] for r in rows[1:]]), "
               "json.dumps(rows[2][h.index(\"SCH:Message\")]), rows[2][h.index(\"SCH:Offset\")])");
    // Five rows are the header and four tasks. The task without a category comes first, so rows[2]
    // is the nightly backup, with its message and its offset of -3.
    EXPECT_EQ(out, "5 54 [\"No category\", \"Backup \\\"nightly\\\", all\", \"Same moment\", \"Report\"] "
                   "\"Line one\\r\\nLine, \\\"two\\\"\" -3\n");
}

TEST_F(CsvTransferTest, ImportsWhatOtherProgramsWrite) {
    // Python's writer quotes only where needed and ends lines with CR LF; a line break stays inside quotes.
    python("import csv; w=csv.writer(open(\"" + (folder / "py.csv").string() +
           "\", \"w\", newline=\"\", encoding=\"utf-8\")); "
           "w.writerow([\"TDO:Category\",\"TDO:ToDo\",\"TDO:Priority\",\"TDO:Notes\",\"TDO:CompletionDate\"]); "
           "w.writerow([\"Home\",\"Say \\\"hi\\\", then go\",2,\"a\\nb\",\"03/22/00\"]); "
           "w.writerow([]); w.writerow([\"Work\",\"Caf\\u00e9\",7,\"\",\"\"])");
    // A spreadsheet's file: a byte order mark, every cell quoted, CR LF.
    spit(folder / "sheet.csv", "\xEF\xBB\xBF\"TDO:ToDo\",\"TDO:Priority\"\r\n\"Sheet row\",\"4\"\r\n");
    // An old file in the Windows code page.
    spit(folder / "cp.csv", "\"TDO:ToDo\"\r\n\"Na\xEFve \x80 5\"\r\n");
    // All three go into the same to-do file one after another, so each import also has to leave
    // the rows of the one before alone.
    for (const char* name : {"py.csv", "sheet.csv", "cp.csv"})
        EXPECT_EQ(importFile(CsvFile::Todo, name), CsvImport::Outcome::Completed) << name;

    std::map<std::string, std::tuple<int, std::string, std::string, data::LONG>> found;
    auto& item = files.record<data::TODO>();
    files.File<data::TODO>().set(runtime::FileOrder);
    while (files.File<data::TODO>().next() == runtime::ErrorCode::NoError)
        found[std::string(runtime::text(item.ToDo))] = {int(byValue(item.Priority)),
                                                        std::string(runtime::text(item.Category)),
                                                        files.File<data::TODO>().memo(0), byValue(item.CompletionDate)};
    using Row = std::tuple<int, std::string, std::string, data::LONG>;
    // Two rows from Python and one from each of the other files; the empty row Python wrote must
    // add nothing.
    EXPECT_EQ(found.size(), 4u);
    // The year 00 is read as 2000, which gives the same day number, 72768, as the four-digit form.
    // The bare line feed in the notes stays a bare line feed.
    EXPECT_EQ(found["Say \"hi\", then go"], (Row{2, "Home", "a\nb", 72768}));
    EXPECT_EQ(found["Caf\xC3\xA9"], (Row{7, "Work", "", 0}));
    EXPECT_EQ(found["Sheet row"], (Row{4, "", "", 0}));
    // Bytes EF and 80 of the code page become two and three bytes of UTF-8. Fields with no column
    // in the file stay blank or 0.
    EXPECT_EQ(found["Na\xC3\xAFve \xE2\x82\xAC 5"], (Row{0, "", "", 0}));
}

TEST_F(CsvTransferTest, AFailingLineLeavesTheDataAsItWas) {
    fillTasks();
    // Line 4 holds a script line that no command reads; lines 2 and 3 are fine.
    spit(folder / "bad.csv", "\"SCH:Description\",\"SCR:Script\"\r\n\"one\",\"\"\r\n\"two\",\"KEYS a\"\r\n"
                             "\"three\",\"FROBNICATE now\"\r\n");
    EXPECT_EQ(importFile(CsvFile::Schedule, "bad.csv"), CsvImport::Outcome::Failed);
    ASSERT_FALSE(dialogs.shown().empty());
    EXPECT_EQ(dialogs.shown().back().title, "Cannot ADD to Schedule!");
    EXPECT_NE(dialogs.shown().back().text.find("Line 4"), std::string::npos) << dialogs.shown().back().text;
    EXPECT_EQ(files.File<data::SCHEDULE>().records(), 4);

    // An unclosed quote at the end would swallow the rest of the file: refused with its line as the file opens.
    spit(folder / "open.csv", "\"SCH:Description\"\r\n\"fine\"\r\n\"never closed\r\nmore\r\n");
    EXPECT_EQ(refusedAtOpen(CsvFile::Schedule, "open.csv"),
              "Line 3, column 1: A quoted field has no closing quote. Nothing was imported.");
    EXPECT_EQ(files.File<data::SCHEDULE>().records(), 4);

    // A stray quote amid five lines, the lines after it holding quoted fields: the import stops at its line rather
    // than taking those lines into one text.
    spit(folder / "stray.csv", "\"SCH:Offset\",\"SCH:Every\",\"SCH:Description\",\"SCH:Command\"\r\n"
                               "0,1,\"Good\",\"\"\r\n0,2,Bad,\"unclosed quote here,,,,\r\n0,3,\"Next\",\"\"\r\n"
                               "0,4,\"More\",\"\"\r\n0,5,\"Last\",\"\"\r\n");
    EXPECT_EQ(refusedAtOpen(CsvFile::Schedule, "stray.csv"),
              "Line 3, column 4: A quoted field has no closing quote. Nothing was imported.");
    EXPECT_EQ(files.File<data::SCHEDULE>().records(), 4);
}

// Hostile files: refused as they open with the line and what is wrong with it, or at the line by the import; the
// data stays as it was either way.
TEST_F(CsvTransferTest, HostileFilesImportNothingAndNameTheirLine) {
    fillTasks();
    // The text with a NUL is built with its length, 33 bytes, since a plain literal would end at
    // the NUL. A row of 5,001 quotes is an opening quote and 2,500 doubled ones, so no quote is
    // left to close the field.
    const struct {
        const char* label;
        std::string bytes;
        std::string message; // what the message box says
        bool opens;          // refused by the import, not as the file opens
    } cases[] = {
        {"10^6 fields", "\"SCH:Description\"\r\n" + std::string(1000000, ','), "Line 2 has more than 1024 fields",
         false},
        {"NUL", std::string("\"SCH:Description\"\r\n\"nul\0inside\"\r\n", 33), "Line 2 holds a NUL character", false},
        {"5,001 quotes", "\"SCH:Description\"\r\n" + std::string(5001, '"') + "\r\n" + std::string(5001, '"') + "\r\n",
         "Line 2, column 1: A quoted field has no closing quote. Nothing was imported.", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        spit(folder / "hostile.csv", c.bytes);
        CsvImport in(CsvFile::Schedule, files, dialogs);
        ASSERT_EQ(in.Open((folder / "hostile.csv").string()), c.opens);
        if (c.opens) {
            EXPECT_EQ(in.Run(), CsvImport::Outcome::Failed);
        }
        in.Close();
        // Stops the test here if no message was shown, because back() on an empty list is
        // undefined.
        ASSERT_FALSE(dialogs.shown().empty());
        EXPECT_NE(dialogs.shown().back().text.find(c.message), std::string::npos) << dialogs.shown().back().text;
        EXPECT_EQ(files.File<data::SCHEDULE>().records(), 4);
    }
}

// Faulty quoting refuses the whole file as it opens, naming its line; a value no task can hold refuses it as it is
// imported, naming its line and column. Either way nothing is imported.
TEST_F(CsvTransferTest, MalformedFilesAreRefusedWithTheirLineAndImportNothing) {
    fillTasks();
    const std::string header = "\"SCH:TaskType\",\"SCH:Category\",\"SCH:Description\",\"SCH:Command\",\"SCH:Date\","
                               "\"SCH:Time\"\r\n";
    const std::string good = "\"Run Program\",\"General\",\"fine\",\"/bin/true\",\"\",\"\"\r\n";
    // The 400 quotes are a closed field: one opens, 398 make 199 quotes of text and one closes. So
    // it is refused as a task type rather than as faulty quoting, and the message quotes only the
    // first 40 characters.
    const struct {
        const char* label;
        std::string line3;
        std::string message;
        bool atOpen;
    } cases[] = {
        {"text after a closing quote", "\"Run Program\",\"General\",\"never closed,\"/bin/true\",\"\",\"\"\r\n",
         "Line 3, column 3: text follows a closing quote. Nothing was imported.", true},
        {"a quote inside a field not quoted", "\"Run Program\",General,ne\"ver,\"/bin/true\",\"\",\"\"\r\n",
         "Line 3, column 3: a quote stands inside a field that is not quoted. Nothing was imported.", true},
        {"blanks, then a quote", "\"Run Program\",\"General\", \"padded\",\"/bin/true\",\"\",\"\"\r\n",
         "Line 3, column 3: a quote stands inside a field that is not quoted. Nothing was imported.", true},
        {"400 quotes for a task type", std::string(400, '"') + ",\"General\",\"q\",\"/bin/true\",\"\",\"\"\r\n",
         "Line 3, column 1: \"" + std::string(40, '"') + "...\" is not a task type. Nothing was imported.", true},
        {"a task type that is none of the words", "\"Run Programme\",\"General\",\"x\",\"/bin/true\",\"\",\"\"\r\n",
         "Line 3, column 1: \"Run Programme\" is not a task type. Nothing was imported.", true},
        {"an empty task type", "\"\",\"General\",\"x\",\"/bin/true\",\"\",\"\"\r\n",
         "Line 3, column 1: \"\" is not a task type. Nothing was imported.", true},
        {"February 30", "\"Run Program\",\"General\",\"x\",\"/bin/true\",\"02/30/26\",\"\"\r\n",
         "Line 3, column 5: \"02/30/26\" is not a date. Nothing was imported.", false},
        {"a time past midnight", "\"Run Program\",\"General\",\"x\",\"/bin/true\",\"\",\"24:30\"\r\n",
         "Line 3, column 6: \"24:30\" is not a time of day. Nothing was imported.", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Places the faulty line third, between good ones. The good line before it would leave a
        // fifth task behind if a refused import kept what it had read.
        spit(folder / "bad.csv", header + good + c.line3 + good);
        const std::size_t shown = dialogs.shown().size();
        CsvImport in(CsvFile::Schedule, files, dialogs);
        ASSERT_EQ(in.Open((folder / "bad.csv").string()), !c.atOpen);
        if (!c.atOpen) {
            // Columns are numbered from 0 here and from 1 in the messages, so 5 is the time column
            // that a message calls column 6.
            in.SetPicture(5, "@t1");
            EXPECT_EQ(in.Run(), CsvImport::Outcome::Failed);
            EXPECT_EQ(in.RowsAdded(), 0);
        }
        in.Close();
        // One message (and, for a run, its progress window).
        ASSERT_EQ(dialogs.shown().size(), shown + (c.atOpen ? 1 : 2));
        EXPECT_EQ(dialogs.shown().back().text, c.message);
        EXPECT_EQ(dialogs.shown().back().title, "Cannot ADD to Schedule!");
        EXPECT_EQ(files.File<data::SCHEDULE>().records(), 4);
    }

    // A column the user assigns to the task type is checked as the lines are imported.
    spit(folder / "kind.csv", "\"Kind\",\"SCH:Description\"\r\n\"None\",\"a\"\r\n\"Run Programme\",\"b\"\r\n");
    {
        CsvImport in(CsvFile::Schedule, files, dialogs);
        ASSERT_TRUE(in.Open((folder / "kind.csv").string()));
        in.Assign(0, 0); // SCH:TaskType = Field_1
        EXPECT_EQ(in.Run(), CsvImport::Outcome::Failed);
        in.Close();
        EXPECT_EQ(dialogs.shown().back().text,
                  "Line 3, column 1: \"Run Programme\" is not a task type. Nothing was imported.");
        EXPECT_EQ(files.File<data::SCHEDULE>().records(), 4);
    }

    // A date under the picture the user gave it: FEB 30 under @d3.
    spit(folder / "feb.csv", header + "\"Run Program\",\"General\",\"x\",\"/bin/true\",\"FEB 30,2026\",\"\"\r\n");
    CsvImport in(CsvFile::Schedule, files, dialogs);
    ASSERT_TRUE(in.Open((folder / "feb.csv").string()));
    in.SetPicture(4, "@d3");
    EXPECT_EQ(in.Run(), CsvImport::Outcome::Failed);
    in.Close();
    EXPECT_EQ(dialogs.shown().back().text, "Line 2, column 5: \"FEB 30,2026\" is not a date. Nothing was imported.");
    EXPECT_EQ(files.File<data::SCHEDULE>().records(), 4);
}

// A file Python's csv module writes (quotes doubled, commas and line breaks inside quotes, every task type) imports
// whole.
TEST_F(CsvTransferTest, ATaskFileWrittenByPythonImportsWhole) {
    python("import csv; w=csv.writer(open(\"" + (folder / "tasks.csv").string() +
           "\", \"w\", newline=\"\", encoding=\"utf-8\")); "
           "w.writerow([\"SCH:TaskType\",\"SCH:Description\",\"SCH:Command\",\"SCH:Date\"]); "
           "[w.writerow([t, \"Say \\\"hi\\\", \" + t, \"/bin/echo \\\"a, b\\\"\\nnext\", \"02/28/26\"]) "
           "for t in [\"Run Program\", \"Display Message\", \"Both\", \"None\", \"Hot Key\"]]");
    // Makes sure that Python did double the quotes; otherwise a completed import would say nothing
    // about reading them.
    ASSERT_NE(slurp(folder / "tasks.csv").find("\"\"hi\"\""), std::string::npos) << slurp(folder / "tasks.csv");
    std::int64_t added = 0;
    EXPECT_EQ(importFile(CsvFile::Schedule, "tasks.csv", &added), CsvImport::Outcome::Completed)
        << (dialogs.shown().empty() ? "" : dialogs.shown().back().text);
    EXPECT_EQ(added, 5);
    auto& task = files.record<data::SCHEDULE>();
    std::vector<std::string> types;
    // File order returns the rows as they were added, so the types can be compared with the order
    // Python wrote them in.
    ASSERT_EQ(files.File<data::SCHEDULE>().set(runtime::FileOrder), runtime::ErrorCode::NoError);
    while (files.File<data::SCHEDULE>().next() == runtime::ErrorCode::NoError) {
        types.emplace_back(runtime::text(task.TaskType));
        // The type has just been put at the back of the list, and each description ends in the
        // type of its own row, so values mixed between rows would show.
        EXPECT_EQ(runtime::text(task.Description), "Say \"hi\", " + types.back());
        EXPECT_EQ(runtime::text(task.Command), "/bin/echo \"a, b\"\nnext");
        EXPECT_NE(byValue(task.Date), 0);
    }
    EXPECT_EQ(types, (std::vector<std::string>{"Run Program", "Display Message", "Both", "None", "Hot Key"}));
}

TEST_F(CsvTransferTest, CancelledImportLeavesTheDataAsItWas) {
    fillTasks();
    std::string lines = "\"SCH:Description\"\r\n";
    for (int n = 0; n < 400; ++n)
        lines += "\"task " + std::to_string(n) + "\"\r\n";
    spit(folder / "many.csv", lines);
    dialogs.cancelProgressAt(30);
    // Starts at -1 so that the 0 expected below can only come from the import.
    std::int64_t added = -1;
    EXPECT_EQ(importFile(CsvFile::Schedule, "many.csv", &added), CsvImport::Outcome::Cancelled);
    EXPECT_EQ(added, 0);
    EXPECT_EQ(files.File<data::SCHEDULE>().records(), 4);
    // Nothing of the cancelled run is left pending: the next import adds every line and numbers on from the highest.
    EXPECT_EQ(importFile(CsvFile::Schedule, "many.csv", &added), CsvImport::Outcome::Completed);
    EXPECT_EQ(added, 400);
    EXPECT_EQ(files.File<data::SCHEDULE>().records(), 404);
    auto& task = files.record<data::SCHEDULE>();
    // The four tasks there before and 400 new ones end at number 404. The texts count from 0, so
    // the last of them is "task 399".
    task.ID = 404;
    ASSERT_EQ(files.File<data::SCHEDULE>().get(data::SCHEDULE::KeyID), runtime::ErrorCode::NoError);
    EXPECT_EQ(runtime::text(task.Description), "task 399");
}

// Runs the same large file twice, first with a last line that fails and then with one that is
// good. After each run the table must have as many indexes as before and still read in key order.
TEST_F(CsvTransferTest, LargeImportKeepsEveryKeyWhetherItCommitsOrNot) {
    fillTasks();
    // The indexes can only be counted through the SQLite connection, which the general file type
    // does not offer here.
    auto* table = dynamic_cast<runtime::SqliteFile*>(&files.File<data::SCHEDULE>());
    ASSERT_NE(table, nullptr);
    auto keys = [&] {
        runtime::FileErrorState error;
        runtime::SqliteStatement count = table->connection()->prepare(
            "SELECT count(*) FROM sqlite_master WHERE type='index' AND tbl_name='" + table->location().table + "'",
            error);
        // A query that fails gives -1, which the check against more than 2 below rejects.
        return count && count.step() == SQLITE_ROW ? count.integer(0) : -1;
    };
    const std::int64_t before = keys();
    ASSERT_GT(before, 2);
    // Enough lines that the keys are built after the rows rather than kept up with each one.
    std::string lines = "\"SCH:Category\",\"SCH:Description\",\"SCR:Script\"\r\n";
    // The categories run from C0 to C6, so many rows share each key value.
    for (int n = 0; n < 7000; ++n)
        lines += "\"C" + std::to_string(n % 7) + "\",\"task " + std::to_string(n) + "\",\"\"\r\n";
    // The failing case comes first and has to leave the four tasks, so the second ends with 4 +
    // 7000 + 1 = 7005.
    const struct {
        const char* last;
        CsvImport::Outcome outcome;
        int records;
    } cases[] = {
        {"\"C9\",\"bad\",\"FROBNICATE now\"\r\n", CsvImport::Outcome::Failed, 4},
        {"\"Zz\",\"last by category\",\"\"\r\n", CsvImport::Outcome::Completed, 7005},
    };
    for (const auto& c : cases) {
        spit(folder / "large.csv", lines + c.last);
        EXPECT_EQ(importFile(CsvFile::Schedule, "large.csv"), c.outcome) << c.last;
        EXPECT_EQ(files.File<data::SCHEDULE>().records(), c.records) << c.last;
        EXPECT_EQ(keys(), before) << c.last;
        // The file opens again with its keys as declared, and reads in key order.
        files.File<data::SCHEDULE>().close();
        // The records have to be reached through a newly opened file, so that keys kept only in
        // the old one cannot hide a loss.
        ASSERT_TRUE(engine::OpenDataFile(files.File<data::SCHEDULE>()));
        ASSERT_EQ(files.File<data::SCHEDULE>().set(data::SCHEDULE::KeyCategory), runtime::ErrorCode::NoError);
        // Reading backwards from a fresh start gives the last row of the key. That is "Zz" once
        // the good file is in, and "Work" when only the first four tasks are there.
        ASSERT_EQ(files.File<data::SCHEDULE>().previous(), runtime::ErrorCode::NoError);
        EXPECT_EQ(runtime::text(files.record<data::SCHEDULE>().Category), c.records > 4 ? "Zz" : "Work") << c.last;
    }
}

TEST_F(CsvTransferTest, ImportNumbersNewTasksAfterTheHighest) {
    fillTasks();
    spit(folder / "new.csv", "\"SCH:Description\",\"SCH:Date\",\"SCH:Time\"\r\n\"a\",\"03/23/00\",\"09:30\"\r\n"
                             "\"b\",\"\",\"\"\r\n");
    CsvImport in(CsvFile::Schedule, files, dialogs);
    ASSERT_TRUE(in.Open((folder / "new.csv").string()));
    // Targets are the fields of the file and columns those of the text, both counted from 0. The
    // header names alone have to tie the description to column 0 and the date to column 1.
    EXPECT_EQ(in.Targets()[2].column, 0);
    EXPECT_EQ(in.Targets()[23].column, 1);
    // The pictures come from the matched fields, so date and time can be read without the user
    // choosing any.
    EXPECT_EQ(in.Columns()[1].picture, "@d17");
    EXPECT_EQ(in.Columns()[2].picture, "@t7");
    // The header was recognised, so the run must leave it out; as a row it would have taken number
    // 5.
    EXPECT_TRUE(in.stripHeader);
    EXPECT_EQ(in.Run(), CsvImport::Outcome::Completed);
    in.Close();
    auto& task = files.record<data::SCHEDULE>();
    task.ID = 5;
    ASSERT_EQ(files.File<data::SCHEDULE>().get(data::SCHEDULE::KeyID), runtime::ErrorCode::NoError);
    EXPECT_EQ(runtime::text(task.Description), "a");
    // One day after 72768, which is March 22, 2000.
    EXPECT_EQ(byValue(task.Date), 72769);
    // 9:30 is 34200 seconds, so 3420000 hundredths plus 1.
    EXPECT_EQ(byValue(task.Time), 3420001);
    task.ID = 6;
    ASSERT_EQ(files.File<data::SCHEDULE>().get(data::SCHEDULE::KeyID), runtime::ErrorCode::NoError);
    EXPECT_EQ(runtime::text(task.Description), "b");
    // An empty date is stored as 0 and is not refused, unlike a text that is no date.
    EXPECT_EQ(byValue(task.Date), 0);
}

} // namespace
} // namespace reports

// Every form over what a field cannot hold: a paste longer than its field is cut to what the field holds as it goes
// in (at a character's edge), the form says so in a line under the box, and what is saved is what the box shows; a
// date or time that does not exist is refused with a message naming its field and the form it wants, the entry
// keeping what was typed and OK saving nothing.

#include "ContactFixture.h"

#include "data/QvRecords.h"
#include "organiser/ClipboardWords.h"
#include "organiser/ContactReminder.h"
#include "organiser/ContactWords.h"
#include "organiser/UpdateClipboard.h"
#include "organiser/UpdateContacts.h"
#include "organiser/UpdateHotKeys.h"
#include "organiser/UpdateMessages.h"
#include "organiser/UpdateTodo.h"
#include "organiser/UpdateUsers.h"
#include "ui/Controls.h"
#include "ui/TextLimit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

class FormFieldLimitsTest : public contacttest::ContactFixture {
protected:
    FormFieldLimitsTest() {
        files.Relate<data::TODO>().Open();
        files.Relate<data::USERS>().Open();
        files.Relate<data::SYSHOTKEYS>().Open();
        files.Relate<data::MESSAGES>().Open();
        files.Relate<data::CLIPBOARD>().Open();
    }
    bool open(std::string_view procedure) {
        call(procedure, ui::InsertRecord, result);
        return driver.window(procedure) != nullptr;
    }
    // Inserts the text at the cursor as a paste does.
    void paste(std::string_view name, const QString& text) {
        QWidget* control = widget(name);
        ui::SelectControl(control); // its tab brought forward, as the user reaches it
        if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
            plain->insertPlainText(text);
        else if (auto* rich = qobject_cast<QTextEdit*>(control))
            rich->insertPlainText(text);
        else if (auto* line = qobject_cast<QLineEdit*>(control))
            line->insert(text);
        else
            ADD_FAILURE() << name << " takes no text";
    }
    // Types into an entry on whichever tab of the form it is.
    void enter(std::string_view name, std::string_view text) {
        ui::SelectControl(widget(name));
        ASSERT_TRUE(driver.setEntry(name, text)) << driver.problem();
    }
    // The memo of the file's last row.
    template <class Record> std::string lastMemo(std::string_view name) {
        runtime::DataFile& file = files.File<Record>();
        const int index = file.declaration().memoIndex(name);
        std::string memo;
        if (index >= 0 && file.set(runtime::FileOrder) == runtime::ErrorCode::NoError)
            while (file.next() == runtime::ErrorCode::NoError)
                memo = file.memo(std::size_t(index));
        return memo;
    }
    Call result;
};

TEST_F(FormFieldLimitsTest, APasteLongerThanItsFieldIsCutToWhatTheFieldHolds) {
    const struct {
        std::string_view procedure;
        const char* control;
        std::size_t bytes;
    } cases[] = {
        {organiser::UpdateTodoProcedure, "NotesText", data::TODO::NotesMemo.size},
        {organiser::UpdateTodoProcedure, "ResolutionText", data::TODO::ResolutionMemo.size},
        {organiser::UpdateContactsProcedure, "NotesText", data::CONTACT::NotesMemo.size},
        {organiser::UpdateContactsProcedure, "LastNameEntry", sizeof(data::CONTACT::LastName)},
        {organiser::UpdateUsersProcedure, "NotesText", data::USERS::NotesMemo.size},
        {organiser::UpdateHotKeysProcedure, "TextBox", data::SYSHOTKEYS::TextMemo.size},
        {organiser::UpdateMessagesProcedure, "MessageText", data::MESSAGES::MessageMemo.size},
        {organiser::UpdateClipboardProcedure, "ContentsText", data::CLIPBOARD::ClipContentsMemo.size},
    };
    // Two-byte characters after one of one byte: the last that fits would be cut in half, so it goes whole.
    const QString pasted = QStringLiteral("x") + QString(40000, QChar(0xE9));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.procedure) + " " + c.control);
        ASSERT_TRUE(open(c.procedure)) << driver.problem();
        ui::SetControlValue(widget(c.control), "");
        paste(c.control, QStringLiteral("kept "));
        paste(c.control, pasted);
        const std::string shown = ui::ControlValue(widget(c.control));
        const std::string whole = (QStringLiteral("kept ") + pasted).toStdString();
        EXPECT_LE(shown.size(), c.bytes);
        EXPECT_GT(shown.size(), c.bytes - 2);
        EXPECT_TRUE(shown == whole.substr(0, shown.size())) << "what was there before the paste stays";
        // A character that no longer fits is not taken.
        paste(c.control, QString(2, QChar(0xE9)));
        EXPECT_TRUE(ui::ControlValue(widget(c.control)) == shown);
        ASSERT_TRUE(driver.press("CancelButton")) << driver.problem();
        driver.waitIdle();
        EXPECT_EQ(driver.window(c.procedure), nullptr);
    }
}

// Every memo and long text, given a paste of accents, letters of three bytes and emoji far over its limit: the box
// holds what the field can store, a line under it tells of the cut, and OK saves exactly what the box shows.
TEST_F(FormFieldLimitsTest, AMultiBytePasteOverTheLimitIsSavedAsShownAndTheCutIsTold) {
    std::int32_t contactId = 0;
    const struct {
        std::string_view procedure;
        const char* control;
        std::size_t bytes;
        std::string note;                   // how the line under the box names the field
        std::function<void()> open;         // as the user reaches the box
        std::function<void()> fill;         // what else the form needs before OK saves
        std::function<std::string()> saved; // what the file holds afterwards
    } cases[] = {
        {organiser::UpdateTodoProcedure, "NotesText", data::TODO::NotesMemo.size, "Notes",
         [&] { open(organiser::UpdateTodoProcedure); }, [&] { enter("ToDoEntry", "Paste"); },
         [&] { return lastMemo<data::TODO>(data::TODO::NotesMemo.name); }},
        {organiser::UpdateTodoProcedure, "ResolutionText", data::TODO::ResolutionMemo.size, "Resolution",
         [&] { open(organiser::UpdateTodoProcedure); }, [&] { enter("ToDoEntry", "Paste"); },
         [&] { return lastMemo<data::TODO>(data::TODO::ResolutionMemo.name); }},
        {organiser::UpdateContactsProcedure, "NotesText", data::CONTACT::NotesMemo.size,
         "Enter any notes for this contact", [&] { open(organiser::UpdateContactsProcedure); },
         [&] { enter("LastNameEntry", "Paste"); },
         [&] { return lastMemo<data::CONTACT>(data::CONTACT::NotesMemo.name); }},
        {organiser::UpdateUsersProcedure, "NotesText", data::USERS::NotesMemo.size, "Notes",
         [&] { open(organiser::UpdateUsersProcedure); }, [&] { enter("UserEntry", "paste"); },
         [&] { return lastMemo<data::USERS>(data::USERS::NotesMemo.name); }},
        {organiser::UpdateHotKeysProcedure, "TextBox", data::SYSHOTKEYS::TextMemo.size,
         "Enter the text you wish to have typed/copied", [&] { open(organiser::UpdateHotKeysProcedure); },
         [&] { enter("KeyList", "A"); }, [&] { return lastMemo<data::SYSHOTKEYS>(data::SYSHOTKEYS::TextMemo.name); }},
        {organiser::UpdateMessagesProcedure, "MessageText", data::MESSAGES::MessageMemo.size, "Message",
         [&] { open(organiser::UpdateMessagesProcedure); },
         [&] {
             enter("ToEntry", "ann@example.org");
             enter("SubjectEntry", "Paste");
         },
         [&] { return lastMemo<data::MESSAGES>(data::MESSAGES::MessageMemo.name); }},
        {organiser::UpdateClipboardProcedure, "ContentsText", data::CLIPBOARD::ClipContentsMemo.size, "Contents",
         [&] { open(organiser::UpdateClipboardProcedure); }, [] {},
         [&] { return lastMemo<data::CLIPBOARD>(data::CLIPBOARD::ClipContentsMemo.name); }},
        {"UpdateSchedule", "BasicsMessageText", data::SCHEDULE::MessageMemo.size, "Message",
         [&] {
             call("UpdateSchedule", ui::InsertRecord, result,
                  [](data::QvFileSet& own) { runtime::setText(own.globals().GLO.PrimeTaskType, "Display Message"); });
             ASSERT_NE(driver.window("UpdateSchedule"), nullptr) << driver.problem();
         },
         [] {}, [&] { return lastMemo<data::SCHEDULE>(data::SCHEDULE::MessageMemo.name); }},
        // The contact's reminder keeps room for the reference to the contact that follows the user's text.
        {organiser::UpdateContactsProcedure, "MessageText", organiser::ReminderTextSize, "Message",
         [&] {
             driver.start(std::string(organiser::UpdateContactsProcedure)); // from the menu: the reminder wizard
             driver.waitIdle();
             ASSERT_TRUE(driver.setEntry("LastNameEntry", "Paste"));
             for (int page = 0; page < 3; ++page)
                 ASSERT_TRUE(driver.press("NextButton"));
         },
         [] {},
         [&] {
             contactId = rows<data::CONTACT>().back().ClientID;
             const std::string memo = lastMemo<data::SCHEDULE>(data::SCHEDULE::MessageMemo.name);
             const std::string reference = "\r\n[CONTACT " + std::to_string(contactId) + "]\r\n";
             EXPECT_TRUE(memo.ends_with(reference)) << "the reminder keeps its reference to the contact";
             return memo.substr(0, memo.size() - std::min(memo.size(), reference.size()));
         }},
    };
    QString pasted;
    while (pasted.size() < 64 * 1024)
        pasted += QStringLiteral("caf\u00e9 \u6f22\u5b57 \U0001F600\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.procedure) + " " + c.control);
        c.open();
        ASSERT_NE(driver.window(c.procedure), nullptr) << driver.problem();
        ui::SetControlValue(widget(c.control), "");
        EXPECT_EQ(ui::CutNote(widget(c.control)), nullptr) << "nothing was cut yet";
        paste(c.control, pasted);
        const std::string shown = ui::ControlValue(widget(c.control));
        EXPECT_LE(shown.size(), c.bytes);
        EXPECT_GT(shown.size() + 4, c.bytes) << "as much as fits is kept";
        EXPECT_EQ(QString::fromStdString(shown), pasted.left(QString::fromStdString(shown).size()));
        const QLabel* note = ui::CutNote(widget(c.control));
        ASSERT_NE(note, nullptr);
        EXPECT_TRUE(note->isVisible());
        const std::string told = note->text().toStdString();
        EXPECT_TRUE(told.starts_with(c.note + ": cut to ")) << told;
        EXPECT_NE(
            told.find(QLocale(QLocale::English, QLocale::UnitedStates).toString(qlonglong(c.bytes)).toStdString()),
            std::string::npos)
            << told;
        c.fill();
        ASSERT_TRUE(driver.press("OkButton")) << driver.problem();
        ASSERT_TRUE(driver.waitUntil([&] { return driver.window(c.procedure) == nullptr; })) << "the form saved";
        EXPECT_TRUE(c.saved() == shown) << "what is saved is what the box showed";
    }
}

TEST_F(FormFieldLimitsTest, ADateOrTimeThatDoesNotExistIsRefusedNamingItsField) {
    const struct {
        std::string_view procedure;
        const char* control;
        const char* prompt;
    } entries[] = {
        {organiser::UpdateTodoProcedure, "CompletionDateEntry", "Completion Date"},
        {organiser::UpdateTodoProcedure, "CompletionTimeEntry", "Completion Time"},
        {organiser::UpdateClipboardProcedure, "DateEntry", "Date"},
        {organiser::UpdateClipboardProcedure, "TimeEntry", "Time"},
    };
    const char* impossibleDates[] = {"FEB 31,2026", "02/30/2026", "31/02/2026", "13/13/13"};
    const char* impossibleTimes[] = {"25:99", "24:00", "12:60", "9:30:61"};
    for (const auto& e : entries) {
        SCOPED_TRACE(std::string(e.procedure) + " " + e.control);
        ASSERT_TRUE(open(e.procedure)) << driver.problem();
        const bool date = std::string_view(e.control).find("Date") != std::string_view::npos;
        const std::string before = driver.shows(e.control);
        for (const char* typed : date ? impossibleDates : impossibleTimes) {
            driver.answerMessage(ui::button::Ok, std::string(e.prompt) + ": \"" + typed + "\"");
            ASSERT_TRUE(driver.setEntry(e.control, typed)) << driver.problem();
            ASSERT_FALSE(driver.dialogs().shown().empty());
            EXPECT_EQ(driver.dialogs().shown().back().title, date ? "Invalid Date" : "Invalid Time");
            EXPECT_EQ(driver.shows(e.control), typed) << "the entry keeps what was typed";
        }
        // OK takes the entry once more: refused again, the form stays open and nothing is saved.
        driver.answerMessage(ui::button::Ok, std::string(e.prompt) + ":");
        ASSERT_TRUE(driver.press("OkButton"));
        EXPECT_NE(driver.window(e.procedure), nullptr);
        EXPECT_EQ(driver.dialogs().pending(), 0u);
        // A blank entry is no date at all, and is taken.
        ASSERT_TRUE(driver.setEntry(e.control, ""));
        EXPECT_EQ(driver.dialogs().pending(), 0u);
        ASSERT_TRUE(driver.press("CancelButton")) << driver.problem();
        driver.waitIdle();
    }
    EXPECT_TRUE(rows<data::TODO>().empty());
    EXPECT_TRUE(rows<data::CLIPBOARD>().empty());
}

} // namespace

// Every organiser form over what a field cannot hold: a paste longer than its field is cut to what the field holds as
// it goes in (at a character's edge), so the form shows what will be saved; a date or time that does not exist is
// refused with a message naming its field, the entry keeping what was typed and OK saving nothing.

#include "ContactFixture.h"

#include "data/QvRecords.h"
#include "organiser/ClipboardWords.h"
#include "organiser/ContactWords.h"
#include "organiser/UpdateClipboard.h"
#include "organiser/UpdateContacts.h"
#include "organiser/UpdateHotKeys.h"
#include "organiser/UpdateMessages.h"
#include "organiser/UpdateTodo.h"
#include "organiser/UpdateUsers.h"
#include "ui/Controls.h"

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
        control->setFocus();
        if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
            plain->insertPlainText(text);
        else if (auto* rich = qobject_cast<QTextEdit*>(control))
            rich->insertPlainText(text);
        else if (auto* line = qobject_cast<QLineEdit*>(control))
            line->insert(text);
        else
            ADD_FAILURE() << name << " takes no text";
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

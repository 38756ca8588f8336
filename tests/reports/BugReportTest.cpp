// The problem report: the settings dump and the mail body as support receives them over the loopback server, with
// every password kept out; the database only on request and after a plain warning, sent as a copy with its
// passwords blanked; a failed send told to the user with the report kept open.

#include "ReportsFixture.h"

#include "data/QvFiles.h"
#include "mail/SendEmail.h"
#include "mail/SendMail.h"
#include "reports/BugReport.h"
#include "reports/SettingsDump.h"
#include "runtime/FixedText.h"
#include "scripting/VariableSink.h"
#include "support/SmtpServer.h"

#include <QListWidget>
#include <QPixmap>
#include <QRect>
#include <QWidget>

#include <sqlite3.h>

#include <cstdlib>
#include <fstream>
#include <map>

namespace {

// A later value under a name replaces the earlier one, so after a send the tests see only the
// state the report ended in.
class RecordedVariables final : public engine::VariableSink {
public:
    void SetVariable(std::string_view name, std::string_view value) override {
        values[std::string(name)] = std::string(value);
    }
    std::map<std::string, std::string> values;
};

// Unlike the variables, log lines are all kept in the order they came, each joined as label, bar
// and text, so a second or misplaced line shows up in the comparison.
class RecordedLog final : public engine::EventLogSink {
public:
    void WriteLog(std::string_view text, std::string_view label) override {
        lines.push_back(std::string(label) + "|" + std::string(text));
    }
    std::vector<std::string> lines;
};

// The entry starts zeroed and goes to the end of the shared queue, so the order of the calls is
// the order the dump has to show.
void addVariable(std::string_view name, std::string_view value) {
    data::VarQEntry entry{};
    runtime::setText(entry.Name, name);
    runtime::setText(entry.StringValue, value);
    data::globals().VarQ.with([&](std::vector<data::VarQEntry>& entries) { entries.push_back(entry); });
}

// Compares whole lines, so a value cut at the wrong length does not pass as a partial match.
bool hasLine(const std::vector<std::string>& lines, std::string_view line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Puts recorders in place of the report's variable sink and the event log, and empties the shared
// variable queue before and after each test. Tests prepare the server, the settings and the queue
// first and call open() last, since the window shows its dump and sender as soon as it is there.
class BugReportTest : public reportstest::ReportsTest {
protected:
    BugReportTest() {
        reports::BugReportVariables() = &variables;
        engine::programServices().log = &recorded;
        data::globals().VarQ.free();
    }
    ~BugReportTest() override {
        // The sink is a member of this fixture, so the global pointer to it is cleared before that
        // member is destroyed.
        reports::BugReportVariables() = nullptr;
        data::globals().VarQ.free();
    }
    // Has to run before open(), because the sender shown in the window comes from these global
    // settings.
    void useServer(const testsupport::SmtpServer& server) {
        runtime::setText(data::globals().Email.Host, server.host());
        runtime::setText(data::globals().Email.Sender, "me@sender.example");
        runtime::setText(data::globals().Email.SenderName, "Me Myself");
    }
    // The real SendMail is passed in, so a report travels to the loopback server. A failed ASSERT
    // here leaves only this helper, not the test that called it.
    void open() {
        driver.start([] { ui::CallProcedure<reports::BugReport>(engine::MailExchange(engine::SendMail)); });
        ASSERT_NE(driver.window(reports::BugReportProcedure), nullptr) << driver.problem();
    }
    // The "(none)" marks a mail without such an attachment, which an empty string could not tell
    // from an attached file of no bytes.
    std::string attachment(const testsupport::ReceivedMail& mail, std::string_view name) {
        for (const auto& part : mail.parts)
            if (part.filename == name)
                return part.content;
        return "(none)";
    }

    RecordedVariables variables;
    RecordedLog recorded;
};

TEST_F(BugReportTest, TheDumpCutsLongValuesMasksThePasswordAndEndsWithTheVariables) {
    runtime::setText(data::globals().News.Password, "hunter2");
    runtime::setText(data::globals().GLO.ExportName, std::string(200, 'x'));
    // This is above 2147483647, so a handle printed as a signed 32-bit number would come out
    // negative.
    data::globals().FrameHandle = 4000000000u;
    std::vector<std::string> lines = reports::SettingsDump(data::globals(), {"Record Not Found (35)", 35, "", 0});
    // Counted while the variable queue is empty, so it is also the index of the first variable in
    // the second dump.
    const std::size_t fixed = lines.size();
    EXPECT_EQ(lines.front().rfind("ASCIIFileName=", 0), 0u);
    EXPECT_EQ(lines.back().rfind("WizardThreadNo=", 0), 0u);
    EXPECT_TRUE(hasLine(lines, "News:Password=" + std::string(reports::MaskedPassword)));
    EXPECT_TRUE(hasLine(lines, "FrameHandle=4000000000"));
    EXPECT_TRUE(hasLine(lines, "SaveErrorCode=35"));
    // A line is cut at 80 characters with its name counted: "GlobalExportName=" takes 17, which
    // leaves 63 of the 200.
    EXPECT_TRUE(hasLine(lines, "GlobalExportName=" + std::string(80 - 17, 'x')));
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;

    // Without a password the line stays empty; the variables follow in queue order, as stored.
    runtime::setText(data::globals().News.Password, "");
    addVariable("ZETA", "last");
    addVariable("ALPHA", std::string(100, 'a'));
    lines = reports::SettingsDump(data::globals(), {});
    ASSERT_EQ(lines.size(), fixed + 2);
    EXPECT_TRUE(hasLine(lines, "News:Password="));
    EXPECT_EQ(lines[fixed], "ZETA=last");
    // The same limit holds for variables: "ALPHA=" takes 6 of the 80 characters and leaves 74 of
    // the 100.
    EXPECT_EQ(lines[fixed + 1], "ALPHA=" + std::string(74, 'a'));
}

TEST_F(BugReportTest, TheBodyIsCutWholeAtItsSizeAfterTheCommentsAndListsTheFolder) {
    std::ofstream(folder / "notes.txt") << "x";
    // The blanks after "A=1" must be gone from the body, where the line break follows the value
    // directly.
    const std::vector<std::string> lines{"A=1   ", "B=2"};
    std::string body = reports::BugReportBody("one\ntwo", lines, folder.path());
    EXPECT_EQ(body.rfind("one\r\ntwo\r\n" + std::string(reports::InternalInformationLine) + "\r\nA=1\r\nB=2\r\n", 0),
              0u)
        << body;
    EXPECT_NE(body.find("\r\nnotes.txt "), std::string::npos) << body;

    body = reports::BugReportBody(std::string(9990, 'c'), lines, folder.path());
    EXPECT_EQ(body.size(), reports::BugReportBodySize);
    // The 9990 characters of comment plus a line break and seven dashes make 9999, the whole size.
    // The cut falls inside the heading, so neither the dump nor the folder list gets in.
    EXPECT_EQ(body.substr(9990), "\r\n-------");
}

TEST_F(BugReportTest, ASentReportCarriesTheDumpWithoutSecretsAndCloses) {
    testsupport::SmtpServer server;
    useServer(server);
    runtime::setText(data::globals().News.Password, "hunter2");
    // Queued before the window opens, so it has to be the last line of the list.
    addVariable("COUNTER", "7");
    open();
    // The dump is there as soon as the window is.
    const auto* list = static_cast<QListWidget*>(driver.control("ConfigurationList"));
    // Stops the test on an empty list, where item() would return null and the next line would
    // dereference it.
    ASSERT_GT(list->count(), 1);
    EXPECT_EQ(list->item(list->count() - 1)->text(), "COUNTER=7");
    EXPECT_EQ(driver.shows("SenderEntry"), "me@sender.example");
    driver.setEntry("CommentsText", "It stops after the third step.");
    driver.press("SendButton");
    EXPECT_EQ(driver.window(), nullptr);
    EXPECT_TRUE(driver.dialogs().shown().empty());

    const auto received = server.received();
    ASSERT_EQ(received.size(), 1u);
    const testsupport::ReceivedMail& m = received[0];
    EXPECT_EQ(m.recipients, (std::vector<std::string>{std::string(engine::SupportAddress)}));
    EXPECT_EQ(m.header("Subject"), "Velmora:  Support for Me Myself");
    ASSERT_EQ(m.parts.size(), 1u) << "nothing attached unless asked";
    const std::string& body = m.parts[0].content;
    EXPECT_EQ(body.rfind("It stops after the third step.\r\n" + std::string(reports::InternalInformationLine), 0), 0u);
    EXPECT_NE(body.find("\r\nEmail:Sender=me@sender.example\r\n"), std::string::npos);
    EXPECT_NE(body.find("\r\nNews:Password=" + std::string(reports::MaskedPassword) + "\r\n"), std::string::npos);
    EXPECT_NE(body.find("\r\nCOUNTER=7\r\n"), std::string::npos);
    // Searches the raw message rather than the body part alone, so a password in a header would be
    // found too.
    EXPECT_EQ(m.raw.find("hunter2"), std::string::npos);

    EXPECT_EQ(variables.values["Mail"], "Sent");
    EXPECT_EQ(variables.values["MailError"], "None");
    EXPECT_EQ(variables.values["EmailHost"], server.host());
    EXPECT_EQ(recorded.lines, (std::vector<std::string>{"Mail|Sent to Dunvarra"}));
    EXPECT_EQ(runtime::clip(runtime::text(data::globals().MailProgressText)), "");
}

TEST_F(BugReportTest, TheDatabaseGoesOnlyAfterTheWarningAndWithoutItsPasswords) {
    testsupport::SmtpServer server;
    useServer(server);
    store.PutConfiguration("SysPwd", "hunter2");
    store.PutConfiguration("SnoozeInterval", "15");
    open();
    // Answers are queued before the press that brings up the warning. After No the box has to fall
    // back to unchecked; only Yes leaves it checked.
    driver.answerMessage(ui::button::No, "holds every task");
    driver.press("IncludeDatabaseCheck");
    EXPECT_EQ(driver.value("IncludeDatabaseCheck"), "0");
    driver.answerMessage(ui::button::Yes, "holds every task");
    driver.press("IncludeDatabaseCheck");
    EXPECT_EQ(driver.value("IncludeDatabaseCheck"), "1");
    driver.press("SendButton");
    EXPECT_EQ(driver.window(), nullptr);

    const auto received = server.received();
    ASSERT_EQ(received.size(), 1u);
    const std::string copy = attachment(received[0], "QV97.TPS");
    ASSERT_NE(copy, "(none)");
    // SQLite can leave old values in the unused space of its pages, so a query returning an empty
    // password would not prove this; the bytes themselves are searched.
    EXPECT_EQ(copy.find("hunter2"), std::string::npos) << "the password's bytes are gone from the copy";
    const std::filesystem::path file = folder / "received.db";
    std::ofstream(file, std::ios::binary) << copy;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    std::map<std::string, std::string> rows;
    // A lambda without captures converts to the C callback sqlite3_exec takes, so the map travels
    // through the void pointer. Returning 0 asks for the next row.
    sqlite3_exec(
        db, "SELECT DataType, DataValue FROM CF",
        [](void* out, int, char** values, char**) {
            (*static_cast<std::map<std::string, std::string>*>(out))[values[0]] = values[1];
            return 0;
        },
        &rows, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(rows["SysPwd"], "");
    // An ordinary setting has to survive, which shows that the copy was not simply emptied.
    EXPECT_EQ(rows["SnoozeInterval"], "15");
    // The live file keeps its password.
    EXPECT_EQ(store.GetConfiguration("SysPwd"), "hunter2");
}

TEST_F(BugReportTest, AFailedSendIsShownAndTheReportStaysOpen) {
    // The server is reachable but turns the support address down, so the failure arises in the
    // course of sending.
    testsupport::SmtpServer server({.refusedRecipients = {std::string(engine::SupportAddress)}, .auth = {}});
    useServer(server);
    open();
    driver.setEntry("CommentsText", "Keep me.");
    driver.answerMessage(ui::button::Ok, "The report was not sent.");
    driver.press("SendButton");
    ASSERT_NE(driver.window(reports::BugReportProcedure), nullptr);
    EXPECT_EQ(driver.shows("CommentsText"), "Keep me.");
    ASSERT_FALSE(driver.dialogs().shown().empty());
    EXPECT_EQ(driver.dialogs().shown().back().title, reports::NotSentTitle);
    EXPECT_EQ(variables.values["Mail"], "Error");
    EXPECT_NE(variables.values["MailError"], "None");
    // Guards the index below, which reads the second line.
    ASSERT_EQ(recorded.lines.size(), 2u);
    EXPECT_EQ(recorded.lines[1], "Mail Error|Could not send to Dunvarra");
    EXPECT_TRUE(server.received().empty());

    QWidget* window = driver.window(reports::BugReportProcedure)->Window();
    window->resize(window->minimumSize());
    for (const char* name : {"SenderEntry", "CommentsText", "ConfigurationList", "IncludeDatabaseCheck",
                             "IncludeLogCheck", "SendButton", "ResetButton", "CloseButton", "TimeDisplay"}) {
        // A control's position is relative to its parent, so its corner is mapped to the window
        // before the test checks that the smallest window size still shows it whole.
        const QWidget* control = static_cast<QWidget*>(driver.control(name));
        EXPECT_TRUE(window->rect().contains(QRect(control->mapTo(window, QPoint(0, 0)), control->size()))) << name;
    }
    if (const char* shot = std::getenv("VELMORA_SCREENSHOTS"))
        window->grab().save(QString::fromStdString(std::string(shot) + "/BugReport.png"));
    driver.press("CloseButton");
    EXPECT_EQ(driver.window(), nullptr);
}

} // namespace

/*
 * Checks which way a task's message takes to the user: the external viewer, a modal window, a
 * message thread or a plain message box. The settings in globals and the programs known to the
 * launcher choose the way, and the fakes record what arrives there. For the viewer, the text
 * travels in a link row whose ID is passed on the command line.
 */
#include "schedule/MessageDisplay.h"
#include "TickFixture.h"
#include "support/PackedField.h"

#include <gtest/gtest.h>

using testsupport::byValue;

using namespace enginetest;

namespace {

// Keeps modal windows and message threads apart, so a test can tell which way was taken.
class RecordingWindows final : public engine::ReminderWindows {
public:
    void showModal(const engine::ReminderMessage& m) override { modal.push_back(m); }
    void startMessageThread(const engine::ReminderMessage& m) override { threads.push_back(m); }
    std::vector<engine::ReminderMessage> modal, threads;
};

class MessageDisplayTest : public TickTest {
protected:
    std::vector<data::MSGLINK> links() {
        std::vector<data::MSGLINK> found;
        auto& access = files.Access<data::MSGLINK>();
        access.Open();
        // Setting the file to its ID key makes next() hand out rows in ID order, so rows[0] is the
        // lowest. The loop ends on whatever code is not NoError.
        files.File<data::MSGLINK>().set(data::MSGLINK::K_ID);
        while (files.File<data::MSGLINK>().next() == runtime::ErrorCode::NoError)
            found.push_back(files.record<data::MSGLINK>());
        access.Close();
        return found;
    }
    data::SCHEDULE reminder() {
        data::SCHEDULE t = make("Call [DATE]", "Display Message", task("Once", Today, Now));
        t.Alarm = 1;
        runtime::setText(t.AlarmFile, "bell.oga");
        return t;
    }

    DateTranslator translator;
    RecordingWindows windows;
    engine::MessageDisplay shown{files, runner, log, translator, messages, windows};
};

TEST_F(MessageDisplayTest, TheViewerGetsANumberedLinkRowAndItsCommandLine) {
    // The viewer is used only if the launcher can find it; the next test leaves this line out and
    // gets windows.
    launcher.addProgram("QVMsg.EXE", "/opt/velmora/QVMsg.EXE");
    globals->UseExternalMessage = 1;
    shown.DisplayTaskMessage(reminder(), "ring [DATE]");
    shown.DisplayTaskMessage(reminder(), "again");
    const auto rows = links();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(byValue(rows[0].ID), 1);
    EXPECT_EQ(byValue(rows[1].ID), 2);
    EXPECT_EQ(runtime::text(rows[0].Title), "Call 20261209");
    EXPECT_EQ(runtime::text(rows[0].Message), "ring 20261209");
    EXPECT_EQ(runtime::text(rows[0].AlarmFile), "bell.oga");
    ASSERT_EQ(launcher.spawned.size(), 2u);
    EXPECT_EQ(launcher.spawned[1].arguments.back(), "ID=2");
    EXPECT_TRUE(windows.threads.empty() && windows.modal.empty());
    // The log keeps the title as stored, [DATE] included, while the link row has the translated
    // one.
    EXPECT_EQ(log.lines[0], (LogLine{"Call [DATE] bell.oga", "Message"}));
}

TEST_F(MessageDisplayTest, WithoutTheViewerTheMessageFallsBackToAWindow) {
    struct Case {
        bool external, modal;
        std::size_t links, modalWindows, threads;
    };
    // A viewer that is not there gets no link row and no start: the message goes straight to a window.
    for (const Case& c : {Case{true, true, 0, 0, 1}, Case{false, true, 0, 1, 0}, Case{false, false, 0, 0, 1}}) {
        globals->UseExternalMessage = c.external;
        globals->UseModalMessage = c.modal;
        // The windows start empty for each case, but link rows would stay in the file, so those
        // are counted as a difference.
        windows = {};
        const std::size_t before = links().size();
        shown.DisplayTaskMessage(reminder(), std::string(2000, 'x'));
        EXPECT_EQ(links().size() - before, c.links);
        EXPECT_EQ(windows.modal.size(), c.modalWindows);
        EXPECT_EQ(windows.threads.size(), c.threads);
        const auto& m = c.modalWindows ? windows.modal[0] : windows.threads[0];
        EXPECT_EQ(m.text.size(), 1024u); // cut as the hand-over text cuts it
        EXPECT_EQ(m.alarmFile, "bell.oga");
    }
    EXPECT_TRUE(messages.shown.empty()) << "no error box";
    EXPECT_TRUE(launcher.spawned.empty());
}

TEST_F(MessageDisplayTest, ManyOpenMessagesOrAServiceCompanionShowAMessageBox) {
    // With this many threads counted, the text goes to a message box and no further thread starts.
    // The title is still translated.
    globals->ThreadCount = 60;
    shown.DisplayTaskMessage(reminder(), "now");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "now");
    EXPECT_EQ(messages.shown[0].title, "Call 20261209");
    EXPECT_TRUE(windows.threads.empty());
}

} // namespace

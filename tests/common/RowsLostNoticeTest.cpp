// The notice the upgrade program leaves after a rebuild that lost rows reaches the user at the next start once.

#include "common/RowsLostNotice.h"
#include "runtime/UpgradeLayer.h"
#include "support/TempDir.h"
#include "ui/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <utility>
#include <vector>

namespace {

struct RecordedLog : engine::EventLogSink {
    void WriteLog(std::string_view text, std::string_view label) override { lines.emplace_back(text, label); }
    std::vector<std::pair<std::string, std::string>> lines;
};

} // namespace

TEST(RowsLostNoticeTest, IsShownInABoxThatHoldsNothingAndTheLogOnceThenGone) {
    testsupport::TempDir dir;
    const std::string told = "QV97.TPS was damaged and has been rebuilt from the rows that could still be read:\n"
                             "Schedule: 268 rows kept, 32 could not be read and are lost.\n"
                             "The damaged file is kept as /data/QV97.TPS.damaged";
    std::ofstream(dir.path() / std::string(runtime::UpgradeLayer::RowsLostNotice)) << told << '\n';
    ui::ScriptedDialogs dialogs;
    RecordedLog log;

    EXPECT_TRUE(engine::TellRowsLost(dir.path(), log, dialogs));
    ASSERT_EQ(dialogs.shown().size(), 1U);
    // A notice: nobody waits for an answer.
    EXPECT_EQ(dialogs.shown()[0].kind, ui::ScriptedDialogs::Kind::Notice);
    EXPECT_EQ(dialogs.shown()[0].title, engine::RowsLostCaption);
    EXPECT_EQ(dialogs.shown()[0].text, std::string(engine::RowsLostIntro) + "\n\n" + told);
    EXPECT_TRUE(dialogs.unexpected().empty());
    // One log line per line of the notice.
    using Line = std::pair<std::string, std::string>;
    EXPECT_EQ(log.lines,
              (std::vector<Line>{
                  {"QV97.TPS was damaged and has been rebuilt from the rows that could still be read:", "Data Rebuilt"},
                  {"Schedule: 268 rows kept, 32 could not be read and are lost.", "Data Rebuilt"},
                  {"The damaged file is kept as /data/QV97.TPS.damaged", "Data Rebuilt"}}));

    // The next start says nothing more.
    EXPECT_FALSE(engine::TellRowsLost(dir.path(), log, dialogs));
    EXPECT_EQ(dialogs.shown().size(), 1U);
    EXPECT_EQ(log.lines.size(), 3U);
}

/*
 * Drives the event log with a fixed clock and reads the file back, to check what a line holds,
 * when lines are written at all, and when the file is closed and reopened. Lines are cut into
 * fields by position, so a shifted column shows up as a wrong field. The log gets its settings as
 * callbacks into the fixture, so a test changes useLog or dateFormat and the next WriteLog follows
 * it. Secrets, damaged files and several writers on one file are covered too, and the last test
 * checks how LogLinesOf splits a text too long for one line.
 */
#include "common/EventLog.h"

#include "data/QvRecords.h"

#include "common/DamageNotice.h"
#include "common/FormatDate.h"
#include "runtime/Date.h"
#include "runtime/FixedClock.h"
#include "runtime/FixedText.h"
#include "runtime/Picture.h"
#include "runtime/PictureSettings.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <set>
#include <thread>

using namespace engine;
using testsupport::TempDir;

namespace {

struct Line {
    std::string date, time, label, text;
};

// Gives the field without its trailing blanks, or nothing when the line ends before the field
// starts. The check is needed because substr throws for a start beyond the end: the three
// characters "OLD" asked for at 54 give "".
std::string column(const std::string& line, std::size_t at, std::size_t width) {
    return at < line.size() ? std::string(runtime::clip(line.substr(at, width))) : std::string();
}

class EventLogTest : public ::testing::Test {
protected:
    // The current picture settings are shared by the whole process, so they are reset here to keep
    // the expected dates independent of what ran before.
    EventLogTest() { runtime::PictureSettings::setCurrent(runtime::PictureSettings()); }

    EventLog::Settings settings() {
        // Both callbacks read the fixture's members at the time of the call, which is what lets a
        // test change them between two lines. They hold a pointer to the fixture, so the log must
        // not outlive it.
        return {[this] { return useLog.load(); }, [this] { return dateFormat; }};
    }
    std::filesystem::path logPath() const { return folder / "QV98Evnt.LOG"; }

    std::vector<std::string> rawLines(const std::filesystem::path& path) const {
        // Binary mode keeps a stray carriage return visible to the comparisons. getline also
        // returns a last line without its end, and adds no empty line after a final line break.
        std::ifstream in(path, std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    std::vector<Line> lines(const std::filesystem::path& path) const {
        std::vector<Line> out;
        for (const std::string& raw : rawLines(path))
            out.push_back({column(raw, 0, 12), column(raw, 12, 10), column(raw, 22, 32), column(raw, 54, 128)});
        return out;
    }
    std::vector<Line> lines() const { return lines(logPath()); }

    TempDir folder;
    runtime::FixedClock clock{runtime::makeDate(3, 5, 2025), runtime::makeTime(9, 5, 30)};
    // Atomic because several writer threads read it through the settings callback.
    std::atomic<bool> useLog{true};
    std::string dateFormat = "d3";
    EventLog log{folder.path(), clock, settings()};
};

TEST_F(EventLogTest, OneLineInFixedColumns) {
    log.WriteLog("Backup finished", "Run Program");
    // The log has not been closed at this point, so a line has to reach the file by the time
    // WriteLog returns.
    const std::vector<std::string> raw = rawLines(logPath());
    ASSERT_EQ(raw.size(), 1u);
    EXPECT_EQ(raw[0], "MAR 5,2025  09:05     Run Program                     Backup finished");
    const std::vector<Line> read = lines();
    EXPECT_EQ(read[0].date, "MAR 5,2025");
    EXPECT_EQ(read[0].time, "09:05");
    EXPECT_EQ(read[0].label, "Run Program");
    EXPECT_EQ(read[0].text, "Backup finished");
}

TEST_F(EventLogTest, TheDateFollowsTheUserPictureUnlessItDoesNotFit) {
    dateFormat = "d10";
    log.WriteLog("a", "Started");
    dateFormat = "d4"; // "March 5, 2025" is 13 characters
    log.WriteLog("b", "Started");
    const std::vector<Line> read = lines();
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].date, "2025/03/05");
    // The date column is 12 wide, so the 13 characters of d4 do not fit and the line is dated in
    // the form of d3 instead.
    EXPECT_EQ(read[1].date, FormatDate(clock.today(), "d3"));
}

TEST_F(EventLogTest, ALineIsDatedWholeWhateverThePictureLeavesOut) {
    // The formats that leave out the day, n4b and d13 to d16, fall back to d3, since a log line
    // needs its full date. d1 and d12 show the whole date and fit the column, so they stay as
    // chosen.
    const std::pair<std::string, std::string> cases[] = {
        {"n4b", "MAR 5,2025"}, // "Year Only"
        {"d13", "MAR 5,2025"}, {"d14", "MAR 5,2025"}, {"d15", "MAR 5,2025"},
        {"d16", "MAR 5,2025"}, {"d1", "3/05/25"},     {"d12", "20250305"},
    };
    for (const auto& [format, date] : cases) {
        dateFormat = format;
        log.WriteLog(format, "Started");
    }
    const std::vector<Line> read = lines();
    ASSERT_EQ(read.size(), std::size(cases));
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].text, cases[i].first);
        EXPECT_EQ(read[i].date, cases[i].second) << cases[i].first;
        EXPECT_EQ(read[i].time, "09:05");
    }
}

TEST_F(EventLogTest, NothingIsWrittenWhileLoggingIsOff) {
    useLog = false;
    log.WriteLog("quiet", "Started");
    EXPECT_FALSE(std::filesystem::exists(logPath()));
    EXPECT_FALSE(log.isOpen());
}

TEST_F(EventLogTest, LineBreaksAndLongTextsStayWithinOneLine) {
    log.WriteLog("first line\r\nsecond line\n" + std::string(200, 'x'), "Two\nlines");
    log.WriteLog("next", "Started");
    const std::vector<Line> read = lines();
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].label, "Two lines");
    // Each line break character becomes one blank, so "\r\n" leaves two and "\n" one. That makes
    // 24 characters before the run of x, of which 104 still fit in the 128.
    EXPECT_EQ(read[0].text, ("first line  second line " + std::string(200, 'x')).substr(0, 128));
    EXPECT_EQ(read[1].text, "next");
}

TEST_F(EventLogTest, SecretsAreNeverWritten) {
    // The second secret begins with the first. Were the shorter one replaced first, "hunter2 and
    // more" would come out as "***** and more" and show the rest of the longer one.
    log.AddSecret("hunter2");
    log.AddSecret("hunter2 and more");
    // A blank secret has to be ignored, or runs of blanks in ordinary lines would be replaced as
    // well.
    log.AddSecret("   ");
    log.WriteLog("QVFTP U ftp.example anne hunter2 /pub", "Run Program");
    log.WriteLog("hunter2 and more", "hunter2");
    // A secret cut by the end of the column is hidden before the cut, so no part of it shows.
    log.WriteLog(std::string(124, '-') + "hunter2", "Run Program");
    const std::string all = [&] {
        std::ifstream in(logPath());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    EXPECT_EQ(all.find("hunt"), std::string::npos);
    const std::vector<Line> read = lines();
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].text, "QVFTP U ftp.example anne ***** /pub");
    EXPECT_EQ(read[1].label, "*****");
    EXPECT_EQ(read[1].text, "*****");
    // 124 dashes and five asterisks make 129 characters, and the cut to 128 takes the last
    // asterisk. Cutting first would have left "hunt", which no longer matches the secret.
    EXPECT_EQ(read[2].text, std::string(124, '-') + "****");
}

// A log cut short (a crash mid-line, a file from elsewhere) or full of garbage: the next line starts on a line of
// its own and nothing before it is lost; a log that ends a line gets no blank one.
TEST_F(EventLogTest, ANewLineNeverJoinsALastLineLeftWithoutItsEnd) {
    for (const std::string& garbage : {std::string("\x01\xff garbage without an end"), std::string("whole line\n")}) {
        SCOPED_TRACE(garbage);
        // In the second round the log still has the file open from the first, and it must let go
        // before the file is replaced underneath it.
        log.closeLogFile();
        std::ofstream(logPath(), std::ios::binary | std::ios::trunc) << garbage;
        log.WriteLog("Velmora", "Started");
        log.WriteLog("second", "Started");
        const std::vector<std::string> raw = rawLines(logPath());
        ASSERT_EQ(raw.size(), 3u);
        // getline dropped the line break, so it is put back for the comparison. Both rounds expect
        // three lines: the old one and the two new ones.
        EXPECT_EQ(raw[0] + "\n", garbage.back() == '\n' ? garbage : garbage + "\n");
        EXPECT_EQ(lines()[1].label, "Started");
        EXPECT_EQ(lines()[1].text, "Velmora");
        EXPECT_EQ(lines()[2].text, "second");
    }
}

// A password saved where no log is at hand (a user's, in its form) is hidden in every log from then on.
TEST_F(EventLogTest, APasswordKeptOutOfEveryLogIsHidden) {
    KeepOutOfEventLog("  ");
    // The password is kept for the whole process and not for one log object, so the value is one
    // that no other test writes.
    KeepOutOfEventLog("b0b-pw-7");
    log.WriteLog("mount -o user=bob,password=b0b-pw-7 //srv/share", "Run Program");
    // Made after the password was registered, while log was made before it; both have to hide it.
    // They share a file, so the two lines are read together.
    EventLog other(folder.path(), clock, settings());
    other.WriteLog("b0b-pw-7", "Error");
    const std::vector<Line> read = lines();
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].text, "mount -o user=bob,password=***** //srv/share");
    EXPECT_EQ(read[1].text, "*****");
}

TEST_F(EventLogTest, TheFileIsClosedAfterEvery101stLine) {
    for (int i = 1; i <= 100; ++i)
        log.WriteLog("line " + std::to_string(i), "Test");
    EXPECT_TRUE(log.isOpen());
    log.WriteLog("line 101", "Test");
    // The 101st line is written before the file is closed, and the 102nd opens it again and is
    // appended, so all 102 are found below.
    EXPECT_FALSE(log.isOpen());
    log.WriteLog("line 102", "Test");
    EXPECT_TRUE(log.isOpen());
    const std::vector<Line> read = lines();
    ASSERT_EQ(read.size(), 102u);
    EXPECT_EQ(read[100].text, "line 101");
    EXPECT_EQ(read[101].text, "line 102");
}

TEST_F(EventLogTest, ClosingForAFileActionReopensOnTheNextLine) {
    log.WriteLog("before", "Test");
    log.closeLogFile();
    EXPECT_FALSE(log.isOpen());
    // A stream left open could go on writing into the renamed file. After the close, the next line
    // starts a new file under the usual name, which gives one line in each.
    std::filesystem::rename(logPath(), folder / "moved.log");
    log.WriteLog("after", "Test");
    EXPECT_EQ(lines().size(), 1u);
    EXPECT_EQ(lines(folder / "moved.log").size(), 1u);
}

TEST_F(EventLogTest, AnExistingLogIsFoundWhateverTheCaseOfItsName) {
    {
        // The inner block closes this stream, so that "OLD" is on disk before the log looks for
        // its file.
        std::ofstream existing(folder / "qv98evnt.log");
        existing << "OLD\n";
    }
    log.WriteLog("appended", "Test");
    // Shows that no second file was made beside the old one, which can be told only where file
    // names differ by case.
    EXPECT_FALSE(std::filesystem::exists(logPath()));
    const std::vector<std::string> raw = rawLines(folder / "qv98evnt.log");
    ASSERT_EQ(raw.size(), 2u);
    EXPECT_EQ(raw[0], "OLD");
    EXPECT_EQ(column(raw[1], 54, 128), "appended");
}

TEST_F(EventLogTest, TheProgramWideVariablesSayWhetherAndHow) {
    data::QvGlobals globals;
    // The settings are read from the globals for each line, so switching UseLog on afterwards is
    // enough and the log need not be built again.
    EventLog fromGlobals{folder.path(), clock, EventLog::Settings::of(globals)};
    fromGlobals.WriteLog("not yet", "Test");
    globals.GLO.UseLog = 1;
    runtime::setText(globals.GLO.DateFormat, "d12");
    fromGlobals.WriteLog("now", "Test");
    const std::vector<Line> read = lines();
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].date, "20250305");
    EXPECT_EQ(read[0].text, "now");
}

TEST_F(EventLogTest, ConcurrentWritersNeverMixTheirLines) {
    // Four threads share the program's log, and a second log object stands for another program on the same file.
    EventLog other{folder.path(), clock, settings()};
    constexpr int writers = 5;
    constexpr int perWriter = 300;
    std::vector<std::thread> threads;
    for (int w = 0; w < writers; ++w)
        threads.emplace_back([&, w] {
            // Writers 0 to 3 share one log object and writer 4 has the other, so both locking
            // between threads and locking between two objects on one file are put to work.
            EventLog& target = w == writers - 1 ? other : log;
            const std::string label = "Writer " + std::to_string(w);
            for (int i = 0; i < perWriter; ++i)
                target.WriteLog(label + " line " + std::to_string(i) + " " + std::string(60 + i % 50, 'x'), label);
        });
    for (std::thread& t : threads)
        t.join();
    const std::vector<Line> read = lines();
    ASSERT_EQ(read.size(), static_cast<std::size_t>(writers * perWriter));
    std::set<std::string> seen;
    for (const Line& line : read) {
        EXPECT_EQ(line.date, "MAR 5,2025");
        EXPECT_EQ(line.time, "09:05");
        // The label is repeated at the start of the text, so a line put together from two writers
        // is caught here.
        ASSERT_EQ(line.text.rfind(line.label + " line ", 0), 0u) << line.text;
        seen.insert(line.text.substr(0, line.text.find(" x")));
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(writers * perWriter));
}

} // namespace

// A text longer than a line of the log is written over several, none of them cutting a word or a folder short.
TEST(EventLogLinesTest, ALongTextGoesOverLinesAtSentencesAndBlanksAndAFolderStaysWhole) {
    // The folder has a blank in its name and 114 characters. With qvupg "DATA= before it and ";
    // after it the piece is exactly 128 long, so it just fits on one line.
    const std::string folder = "/home/anna/" + std::string(90, 'd') + "/velmora data";
    const std::string longFolder = "/srv/" + std::string(70, 'a') + "/" + std::string(70, 'b');
    const std::string advice =
        "Close Velmora and run the upgrade program on the data folder (qvupg is in the folder of "
        "qv), which rebuilds it from what can still be read: qvupg \"DATA=" +
        folder + "\"; or put back a copy of QV97.TPS from a backup";
    const struct {
        std::string text;
        // Sentences get lines of their own even where two would fit on one, and the dot inside
        // QV97.TPS does not count as an end. A folder too long for a line is broken after a slash,
        // and a run with neither blank nor slash is cut at 128, which leaves "zz" of 130 letters.
        std::vector<std::string> lines;
    } cases[] = {
        {"QV97.TPS is damaged.", {"QV97.TPS is damaged."}},
        {"QV97.TPS is damaged. Nothing was changed. " + advice,
         {"QV97.TPS is damaged.", "Nothing was changed.",
          "Close Velmora and run the upgrade program on the data folder (qvupg is in the folder of qv), which rebuilds "
          "it from what can",
          "still be read:", "qvupg \"DATA=" + folder + "\";", "or put back a copy of QV97.TPS from a backup"}},
        {"qvupg DATA=" + longFolder, {"qvupg", "DATA=/srv/" + std::string(70, 'a') + "/", std::string(70, 'b')}},
        {std::string(130, 'z'), {std::string(128, 'z'), "zz"}},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> lines = engine::LogLinesOf(c.text);
        EXPECT_EQ(lines, c.lines) << c.text;
        for (const std::string& line : lines)
            EXPECT_LE(line.size(), 128u) << line;
    }
}

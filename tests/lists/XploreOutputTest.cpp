// The list's output commands as a user meets them on a list of people: export of the whole list in its order and
// filter (opened afterwards with the desktop's program), printing through the preview to a PDF read back with
// pdftotext, and the bar graph window; progress that moves only with the percentage, and Cancel.

#include "TestXploreList.h"
#include "lists/XploreBarGraph.h"
#include "lists/XploreDialogs.h"
#include "lists/XploreEvents.h"
#include "lists/XploreExport.h"
#include "lists/XploreGraphArea.h"
#include "lists/XplorePreferences.h"
#include "platform/FakeProcessLauncher.h"
#include "runtime/FixedText.h"
#include "runtime/Picture.h"
#include "support/CurrentFolder.h"
#include "support/PdfText.h"
#include "support/TempDir.h"
#include "ui/ListView.h"
#include "ui/WindowTestDriver.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace browsetest;
using xploretest::TestXploreList;

namespace {

// Column numbers as posted with an event. They count from 1 in the order lineOf writes the
// columns, so moving a column in the list means changing these as well.
constexpr int NameColumn = 1;
constexpr int TeamColumn = 2;
// The graph's messages quote this description, so the expected texts are built from it and it has
// to match the field's description word for word. The graph's heading cuts it after 14 characters,
// to "Team the perso".
constexpr char TeamDescription[] = "Team the person plays in";

// Reads in binary so that line ends arrive as they were written, then strips one carriage return
// from each line. A newline at the end of the file adds no empty line, and a file that cannot be
// opened gives no lines at all, which the callers' checks of the size then catch.
std::vector<std::string> linesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        // back() is undefined on an empty string, so the test for empty has to come first.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The whole file in one string, for searches that may cross lines. A file that cannot be opened
// gives an empty string, so a check that a text is absent needs one beside it that another text is
// present.
std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A person's line as the list shows the columns Name, Team, Joined and Score.
std::string lineOf(const Person& p) {
    using lists::XploreExport;
    // The expected line goes through the export's own Quote and Value, so the row comparison
    // checks order, filter and layout. A change inside those two functions moves both sides at
    // once. The name is the one text quoted here: a team such as T3 contains no comma or quotation
    // mark.
    return XploreExport::Quote(p.name, ',') + "," + p.team + "," +
           std::string(XploreExport::Value(runtime::formatPicture(double(p.joined), "@d6"))) + "," +
           std::string(XploreExport::Value(runtime::formatPicture(double(p.score), "@n5")));
}

// Gives each test its own folder with a fresh people file, a launcher that records what would be
// opened, and a driver that runs the window and answers its dialogs. A test may rename people
// first, then calls open(), then posts commands.
class XploreOutputTest : public ::testing::Test {
protected:
    // The people file has to exist before open() starts the window that reads it. The file name
    // and the opener are set outside the fixture object, so each test sets them anew here.
    explicit XploreOutputTest(int rows = 1000) : rows_(rows) {
        createPeople(peopleIn(folder.path()), rows);
        TestXploreList::FileName() = peopleIn(folder.path());
        lists::XploreOutput::SetOpener(&launcher);
    }
    // The opener is taken away while the launcher it points to is still alive, since members are
    // destroyed after this body. A dialog that no test step had answered beforehand fails the test
    // here.
    ~XploreOutputTest() override {
        lists::XploreOutput::SetOpener(nullptr);
        EXPECT_TRUE(driver.dialogs().unexpected().empty());
    }

    // An ASSERT in a helper returns from the helper, not from the test, so a failed start is
    // reported here while the test goes on to its next line.
    void open() {
        driver.start("TestXploreList");
        ASSERT_NE(window(), nullptr) << driver.problem();
        list()->window()->resize(560, 420);
        driver.waitIdle();
    }
    // Gives a person a name of the test's own.
    void rename(int id, const std::string& name) {
        // Writes through a file object of its own instead of the list's. The tests call it before
        // open(), so the list reads the new name when it first loads.
        PEOPLE record{};
        runtime::SqliteFile file(People, &record);
        file.setName(peopleIn(folder.path()));
        ASSERT_EQ(file.open(), runtime::ErrorCode::NoError);
        // A quotation mark inside an SQL text is written twice: O'Neil becomes O''Neil. Without
        // this the name would end the text early and the statement would fail.
        std::string quoted;
        for (const char c : name)
            quoted += c == '\'' ? std::string("''") : std::string(1, c);
        runtime::FileErrorState state;
        // The columns are taken by position: 0 is the id and 1 the name. Reordering the fields of
        // the people file would make this update the wrong column.
        ASSERT_TRUE(file.connection()->exec("UPDATE " + runtime::SqliteSchema::quote(file.schema()->table()) + " SET " +
                                                file.schema()->columns()[1].name + "='" + quoted + "' WHERE " +
                                                file.schema()->columns()[0].name + "=" + std::to_string(id),
                                            state))
            << state.description();
    }
    // Posts the event as the list would and returns once the window is idle, so a test can look at
    // files and dialogs straight afterwards. Dialog answers have to be queued before the call,
    // because the dialogs come up during it. Exports take the default column, as they write the
    // whole list.
    void command(int event, int column = NameColumn) {
        window()->Post(event, list(), column);
        driver.waitIdle();
    }
    // The filter is stored under the name "team", so a later SetFilter with an empty expression
    // and the same name removes it again. The list shows the change after ResetFromFile. The team
    // goes into the expression as it stands and so must not contain a quotation mark.
    void filterTeam(const std::string& team) {
        const runtime::ExpressionError error = window()->Browse().SetFilter("PEO:Team='" + team + "'", "team");
        ASSERT_FALSE(error) << error.describe();
        window()->Browse().ResetFromFile();
        driver.waitIdle();
    }
    // Searches from the newest dialog back, as one test may run several exports. The result points
    // into the driver's own record, so read it before the next command; it is null when no
    // progress was shown.
    const ui::ScriptedDialogs::Shown* lastProgress() {
        const auto& shown = driver.dialogs().shown();
        for (auto it = shown.rbegin(); it != shown.rend(); ++it)
            if (it->kind == ui::ScriptedDialogs::Kind::Progress)
                return &*it;
        return nullptr;
    }

    // Looked up afresh at each call, so it gives null once the window is closed or if another type
    // of window has that name.
    TestXploreList* window() const { return dynamic_cast<TestXploreList*>(driver.window("TestXploreList")); }
    ui::ListView* list() const { return qobject_cast<ui::ListView*>(driver.control("List")); }

    int rows_;
    // The order of these members matters: the folder comes first because the current folder and
    // the driver are built from its path, and it is destroyed last, after both have let go of it.
    testsupport::TempDir folder;
    // The exports use bare names such as XPort.CSV, which land in the test's folder because it is
    // the current one.
    testsupport::CurrentFolder current{folder.path()};
    platform::FakeProcessLauncher launcher;
    ui::WindowTestDriver driver{folder.path()};
};

TEST_F(XploreOutputTest, ExportWritesTheWholeListInItsOrderAndOpensTheFile) {
    // One name with a two-byte UTF-8 letter, a comma and quotation marks, so that the text export
    // has to quote it and the HTML export has to escape it.
    rename(3, "Zo\xc3\xab, \"Ann\"");
    rename(4, "<script>");
    open();
    command(lists::event::LeftButtonUp, NameColumn); // sorted by name
    command(lists::event::ExportText);

    std::vector<Person> everyone = people(rows_);
    // Ids count from 1 and the vector from 0, so person 3 is at index 2. These names repeat the
    // ones given to rename().
    everyone[2].name = "Zo\xc3\xab, \"Ann\"";
    everyone[3].name = "<script>";
    const std::vector<Person> expected =
        sorted(everyone, [](const Person& a, const Person& b) { return runtime::compareNoCase(a.name, b.name) < 0; });
    const std::vector<std::string> lines = linesOf(folder / "XPort.CSV");
    // Two lines stand before the rows, the count and the column headings: 1000 people make 1002
    // lines, and row n is at lines[n + 2].
    ASSERT_EQ(lines.size(), std::size_t(rows_) + 2);
    EXPECT_EQ(lines[0], "# Records=0001000");
    EXPECT_EQ(lines[1], "Name,Team,Joined,Score");
    for (std::size_t n = 0; n < expected.size(); ++n)
        ASSERT_EQ(lines[n + 2], lineOf(expected[n])) << "row " << n;
    ASSERT_EQ(launcher.opened.size(), 1u);
    EXPECT_EQ(launcher.opened[0].target, (folder / "XPort.CSV").string());

    // The progress moved once per percentage, to 100.
    const auto* progress = lastProgress();
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->title, "Progress...");
    ASSERT_FALSE(progress->percents.empty());
    EXPECT_EQ(progress->percents.back(), 100);
    EXPECT_LE(progress->percents.size(), 101u);
    // Looks for a neighbouring pair that does not rise. Finding none means that no percentage was
    // shown twice or went back, and with values from 0 to 100 there can be at most 101 of them.
    EXPECT_TRUE(std::adjacent_find(progress->percents.begin(), progress->percents.end(),
                                   [](int a, int b) { return b <= a; }) == progress->percents.end());

    command(lists::event::ExportHtml);
    const std::string html = contents(folder / "XPort.HTM");
    EXPECT_NE(html.find("<TITLE>People</TITLE>"), std::string::npos);
    EXPECT_NE(html.find("<TD>&lt;script&gt;</TD>"), std::string::npos);
    EXPECT_NE(html.find("<TD>Zo\xc3\xab, &quot;Ann&quot;</TD>"), std::string::npos);
    // The raw tag must not appear anywhere in the page, which also covers places other than the
    // table cell checked above.
    EXPECT_EQ(html.find("<script>"), std::string::npos);
    ASSERT_EQ(launcher.opened.size(), 2u);
    EXPECT_EQ(launcher.opened[1].target, (folder / "XPort.HTM").string());
}

TEST_F(XploreOutputTest, ExportKeepsToTheFilterAndStopsOnCancel) {
    open();
    filterTeam("T3");
    command(lists::event::ExportText);
    std::vector<std::string> lines = linesOf(folder / "XPort.CSV");
    // A tenth of the 1000 people play in T3: 100 rows and the two lines before them.
    ASSERT_EQ(lines.size(), 102u);
    EXPECT_EQ(lines[0], "# Records=0000100");
    for (std::size_t n = 2; n < lines.size(); ++n)
        EXPECT_NE(lines[n].find(",T3,"), std::string::npos) << lines[n];

    // Cancelled at 30 percent: the file holds the rows written so far, its count says how many, and it is not opened.
    window()->Browse().SetFilter("", "team");
    window()->Browse().ResetFromFile();
    driver.waitIdle();
    // The filtered export above opened its file; without clearing that record the check for no
    // opening at the end would fail.
    launcher.opened.clear();
    driver.dialogs().cancelProgressAt(30);
    command(lists::event::ExportText);
    lines = linesOf(folder / "XPort.CSV");
    ASSERT_GT(lines.size(), 2u);
    const std::size_t written = lines.size() - 2;
    // With 1000 rows one percent is 10 rows, so 30 percent is reached at row 300. The upper bound
    // leaves two percent, 20 rows, for the export to notice the Cancel.
    EXPECT_GE(written, 300u);
    EXPECT_LT(written, 320u);
    char count[32];
    std::snprintf(count, sizeof count, "# Records=%07zu", written);
    EXPECT_EQ(lines[0], count);
    EXPECT_TRUE(launcher.opened.empty());
}

TEST_F(XploreOutputTest, AFileThatCannotBeWrittenIsReportedAndNeverOpened) {
    open();
    // An old export the user might take for the new one: the name is a folder now.
    std::filesystem::create_directory(folder / "XPort.CSV");
    driver.answerMessage(ui::button::Ok, "The list was not exported.");
    command(lists::event::ExportText);
    EXPECT_TRUE(launcher.opened.empty());

    // The folder "gone" does not exist, so opening the file fails for another reason than above,
    // and the message has to carry the system's own text.
    window()->Xplore().Output().htmlFileName = (folder / "gone" / "XPort.HTM").string();
    driver.answerMessage(ui::button::Ok, "No such file or directory");
    command(lists::event::ExportHtml);
    EXPECT_TRUE(launcher.opened.empty());

    // The desktop has no program for the file: the user hears why.
    launcher.openResult = platform::kErrorNoAssociation;
    driver.answerMessage(ui::button::Ok, "Shell launching error:" + std::to_string(platform::kErrorNoAssociation));
    // XPort.CSV is still a folder, so this export needs another name to get as far as opening. The
    // file is then written in full and stays, although no program opens it.
    window()->Xplore().Output().asciiFileName = "people.txt";
    command(lists::event::ExportText);
    EXPECT_TRUE(std::filesystem::exists(folder / "people.txt"));
    ASSERT_FALSE(driver.dialogs().shown().empty());
    EXPECT_EQ(driver.dialogs().shown().back().title, "Xplore");
    EXPECT_NE(driver.dialogs().shown().back().text.find((folder / "people.txt").string()), std::string::npos);
}

// The graph's Preferences dialog, answered: the bars' first colour moves down a place and the legend grows.
class PreferencesAnswer : public lists::XploreDialogs {
public:
    // Counts the calls, so the test can tell that the button asked exactly once.
    int asked = 0;
    void Spin(const lists::SpinRequest&, const std::function<void(int)>&) override {}
    std::optional<std::string> Entry(std::string_view, std::string_view, std::string_view) override { return {}; }
    void Colours(std::string_view, std::array<int, 4>, const std::function<void(const std::array<int, 4>&)>&) override {
    }
    std::optional<lists::ListFont> Font(std::string_view, const lists::ListFont&) override { return {}; }
    void Preferences(lists::XplorePreferences& preferences) override {
        ++asked;
        // Moving the first colour down swaps it with the second. Places count from 0 here and from
        // 1 in BarColour, so the test expects colours 1 and 2 exchanged.
        preferences.MoveDown(0);
        preferences.fontSize = 20;
    }
    void ListProperties(lists::XploreProperties&) override {}
};

class XploreGraphWindowTest : public XploreOutputTest {};

TEST_F(XploreGraphWindowTest, GraphsTheColumnAndCopiesItsImage) {
    open();
    command(lists::event::Graph, TeamColumn);
    auto* graph = dynamic_cast<lists::XploreBarGraph*>(driver.window(lists::XploreBarGraph::Procedure));
    ASSERT_NE(graph, nullptr) << driver.problem();
    // The number is that of the records counted, 1000, not of the ten different teams.
    EXPECT_EQ(driver.shows("Heading"), "1000 Categories of Field: Team the perso");
    EXPECT_EQ(driver.shows("FilterLine"), "Filter: ");
    const lists::GraphLayout layout = graph->Form().GraphArea->Layout();
    ASSERT_EQ(layout.bars.size(), 10u);
    for (int n = 0; n < 10; ++n) {
        EXPECT_EQ(layout.bars[std::size_t(n)].label, "T" + std::to_string(n));
        EXPECT_EQ(layout.bars[std::size_t(n)].count, "100");
        EXPECT_EQ(layout.bars[std::size_t(n)].percent, "10.0");
        // The teams are equally large, 100 of 1000 or 10.0 percent, so each bar has the full
        // height and none is scaled down.
        EXPECT_EQ(layout.bars[std::size_t(n)].bar.height, layout.baseline - 30);
    }
    const QSize size = graph->Window()->size();
    // Saved in the build folder instead of the test's own, so the picture is still there to look
    // at after the run.
    const auto shot = std::filesystem::path(VELMORA_BINARY_DIR) / "xplore-bar-graph.png";
    EXPECT_TRUE(graph->Window()->grab().save(QString::fromStdString(shot.string())));

    // To Clipboard: the window's image without its buttons, which come back on the timer.
    QApplication::clipboard()->clear();
    ASSERT_TRUE(driver.press("ClipboardButton")) << driver.problem();
    // Checked before the timer event is handled, while the buttons are still hidden. The test
    // posts that event itself below instead of waiting for the time to pass.
    EXPECT_FALSE(graph->Form().OkButton->isVisible());
    EXPECT_FALSE(graph->Form().ClipboardButton->isVisible());
    const QImage image = QApplication::clipboard()->image();
    EXPECT_EQ(image.size(), size);
    graph->Post(ui::event::Timer);
    driver.waitIdle();
    EXPECT_TRUE(graph->Form().OkButton->isVisible());
    EXPECT_TRUE(graph->Form().PreferencesButton->isVisible());

    // At its smallest the window still shows every bar, label and button.
    graph->Window()->showNormal();
    graph->Window()->resize(graph->Window()->minimumSize());
    driver.waitIdle();
    EXPECT_TRUE(graph->Window()->grab().save(
        QString::fromStdString((std::filesystem::path(VELMORA_BINARY_DIR) / "xplore-bar-graph-small.png").string())));
    for (const lists::GraphBar& bar : graph->Form().GraphArea->Layout().bars)
        EXPECT_GE(bar.bar.x, 0);

    // Preferences: the graph is drawn again in the colours and font chosen.
    auto answer = std::make_unique<PreferencesAnswer>();
    // Ownership moves to the installed dialogs on the next line, so this plain pointer is the way
    // left to read the counter.
    PreferencesAnswer* answered = answer.get();
    auto previous = lists::installXploreDialogs(std::move(answer));
    const QColor first = graph->Form().GraphArea->BarColour(1);
    const QColor second = graph->Form().GraphArea->BarColour(2);
    ASSERT_TRUE(driver.press("PreferencesButton")) << driver.problem();
    // Puts the earlier dialogs back and takes the answering ones out. They have to be kept in a
    // variable: dropping the result would destroy the object that answered still points to on the
    // next line.
    const auto used = lists::installXploreDialogs(std::move(previous));
    EXPECT_EQ(answered->asked, 1);
    EXPECT_EQ(graph->Form().GraphArea->BarColour(1), second);
    EXPECT_EQ(graph->Form().GraphArea->BarColour(2), first);
    EXPECT_EQ(graph->Form().GraphArea->GraphFont().pointSize(), 20);

    ASSERT_TRUE(driver.press("OkButton")) << driver.problem();
    EXPECT_EQ(driver.window(lists::XploreBarGraph::Procedure), nullptr);
}

TEST_F(XploreGraphWindowTest, RefusesTooManyOneOrNoCategories) {
    open();
    driver.answerMessage(ui::button::Ok,
                         "Too complex to graph - exceeds max number of categories: 150 - 'Name of the person");
    command(lists::event::Graph, NameColumn);
    EXPECT_EQ(driver.window(lists::XploreBarGraph::Procedure), nullptr);

    // Cancel, and Yes to quitting: nothing was counted.
    driver.dialogs().cancelProgressAt(40);
    // Answers are queued in the order the messages come: first the question about quitting, then,
    // because Yes throws the count away, the message that there are no categories.
    driver.answerMessage(ui::button::Yes, "Are you sure you want to quit this Graphing Procedure?");
    driver.answerMessage(ui::button::Ok, std::string("There are no categories to Graph of '") + TeamDescription + "'");
    command(lists::event::Graph, TeamColumn);
    EXPECT_EQ(driver.window(lists::XploreBarGraph::Procedure), nullptr);
    const auto& shown = driver.dialogs().shown();
    // The buttons are a set of bits, so the question is recognised by having exactly Yes and No.
    // Its default has to be No, so that a careless Enter does not throw the count away.
    const auto question = std::find_if(shown.begin(), shown.end(), [](const auto& s) {
        return s.kind == ui::ScriptedDialogs::Kind::Message && s.buttons == (ui::button::Yes | ui::button::No);
    });
    ASSERT_NE(question, shown.end());
    EXPECT_EQ(question->defaultButton, ui::button::No);
    EXPECT_EQ(question->title, "Xplore");

    // With everyone left in the list playing in T3, the team column has a single value.
    filterTeam("T3");
    driver.answerMessage(ui::button::Ok,
                         std::string("There is only one category to Graph of '") + TeamDescription + "'");
    command(lists::event::Graph, TeamColumn);
    EXPECT_EQ(driver.window(lists::XploreBarGraph::Procedure), nullptr);
}

TEST_F(XploreGraphWindowTest, CancelAnsweredNoGoesOnCounting) {
    open();
    driver.dialogs().cancelProgressAt(20);
    driver.answerMessage(ui::button::No, "Are you sure you want to quit this Graphing Procedure?");
    command(lists::event::Graph, TeamColumn);
    auto* graph = dynamic_cast<lists::XploreBarGraph*>(driver.window(lists::XploreBarGraph::Procedure));
    ASSERT_NE(graph, nullptr) << driver.problem();
    // All 1000 records are counted, although Cancel came at 20 percent. The blank is part of the
    // comparison, so a longer number beginning with 1000 would not pass.
    EXPECT_EQ(driver.shows("Heading").substr(0, 5), "1000 ");
    ASSERT_TRUE(driver.press("OkButton")) << driver.problem();
}

class XplorePrintListTest : public XploreOutputTest {
protected:
    // Of 40 people four play in each team, which gives the "4 Records" expected under the filter.
    XplorePrintListTest() : XploreOutputTest(40) {}
};

TEST_F(XplorePrintListTest, PrintAllPreviewsEveryRowWithTotalsAndSavesAsPdf) {
    // Person 5 is outside the filter for T1, so this name must not turn up in the print.
    rename(5, "Total, Inc {x}");
    open();
    filterTeam("T1");
    const std::string formatBefore = window()->Xplore().FormatText();
    window()->Post(lists::event::PrintAll, list(), NameColumn);
    driver.waitIdle();
    ui::WindowManager* preview = driver.window("ReportPreview");
    ASSERT_NE(preview, nullptr) << driver.problem();
    const auto shot = std::filesystem::path(VELMORA_BINARY_DIR) / "xplore-print-preview.png";
    EXPECT_TRUE(preview->Window()->grab().save(QString::fromStdString(shot.string())));
    // The file dialog opens while the Save button is being handled, so its answer has to be ready
    // before the press.
    driver.dialogs().answerFile((folder / "people.pdf").string());
    ASSERT_TRUE(driver.press("SaveButton")) << driver.problem();
    ASSERT_TRUE(driver.press("CloseButton")) << driver.problem();
    EXPECT_EQ(window()->Xplore().FormatText(), formatBefore) << "printing leaves the list's columns as they were";

    const std::string text = testsupport::pdfText(folder / "people.pdf");
    EXPECT_NE(text.find("People"), std::string::npos);
    EXPECT_NE(text.find("Report Date"), std::string::npos);
    EXPECT_NE(text.find("Page 1"), std::string::npos);
    EXPECT_NE(text.find("4 Records"), std::string::npos) << text;
    EXPECT_NE(text.find("Filter:"), std::string::npos);
    EXPECT_NE(text.find("PEO:Team='T1'"), std::string::npos);
    EXPECT_NE(text.find("Order:"), std::string::npos);
    EXPECT_NE(text.find("PEO:ID"), std::string::npos);
    int total = 0;
    for (const Person& p : people(rows_))
        if (p.team == "T1") {
            EXPECT_NE(text.find(p.name), std::string::npos) << p.name;
            // The expected total is added up from the people themselves, for the rows that pass
            // the filter.
            total += p.score;
        }
    EXPECT_EQ(text.find("Total, Inc"), std::string::npos) << "person 5 plays in T5";
    // The totals line, in the column's picture.
    const std::string totalText = runtime::formatPicture(double(total), "@n5");
    // The picture fills the number up with blanks on the left, which the text read from the PDF
    // need not keep, so the search starts at the first digit.
    EXPECT_NE(text.find(totalText.substr(totalText.find_first_not_of(' '))), std::string::npos) << text;
}

TEST_F(XplorePrintListTest, AFirstColumnWiderThanThePagePrintsCutAtItsEdgeWithALineSayingSo) {
    open();
    std::string format = window()->Xplore().FormatText();
    const std::string wide(300, 'N');
    // In the format text a heading stands between tildes. Searching with both of them finds the
    // whole heading, and the 6 replaced below is the length of "~Name~".
    const std::size_t at = format.find("~Name~");
    ASSERT_NE(at, std::string::npos) << format;
    format.replace(at, 6, "~" + wide + "~");
    ASSERT_TRUE(window()->Xplore().SetFormatText(format)) << format;
    command(lists::event::PrintAll);
    ASSERT_NE(driver.window("ReportPreview"), nullptr) << driver.problem();
    driver.dialogs().answerFile((folder / "wide.pdf").string());
    ASSERT_TRUE(driver.press("SaveButton")) << driver.problem();
    ASSERT_TRUE(driver.press("CloseButton")) << driver.problem();
    const std::string text = testsupport::pdfText(folder / "wide.pdf");
    // Three letters of the heading are enough here, as the line need not hold all 300 of them.
    EXPECT_NE(text.find("Wider than the page, so cut at its edge: \"NNN"), std::string::npos) << text;
    EXPECT_NE(text.find(std::to_string(people(rows_).size()) + " Records"), std::string::npos) << text;
    EXPECT_NE(text.find(people(rows_).front().name), std::string::npos) << text;
}

TEST_F(XplorePrintListTest, PrintPageGoesToThePrinterAndPreviewedHasNoTotals) {
    open();
    // Without a printer the user is told so.
    driver.answerMessage(ui::button::Ok, "No printer is installed");
    window()->Post(lists::event::PrintPage, list(), NameColumn);
    driver.waitIdle();
    EXPECT_EQ(driver.window("ReportPreview"), nullptr);

    // The same event now leads to the preview instead of the printer, so the missing printer no
    // longer matters and no message has to be answered.
    window()->Xplore().Output().pagePreview = true;
    window()->Post(lists::event::PrintPage, list(), NameColumn);
    driver.waitIdle();
    ASSERT_NE(driver.window("ReportPreview"), nullptr) << driver.problem();
    driver.dialogs().answerFile((folder / "page.pdf").string());
    ASSERT_TRUE(driver.press("SaveButton")) << driver.problem();
    ASSERT_TRUE(driver.press("CloseButton")) << driver.problem();
    const std::string text = testsupport::pdfText(folder / "page.pdf");
    // The rows the list holds at this moment, whose number depends on the window's height, so it
    // is read from the list instead of being written here as a fixed count.
    const std::size_t shown = window()->Browse().Page().size();
    ASSERT_GT(shown, 0u);
    EXPECT_NE(text.find(std::to_string(shown) + " Records"), std::string::npos) << text;
    EXPECT_NE(text.find(window()->Browse().Page().front().queue.field(1).text), std::string::npos);
    // The list starts at the first person and its window is too low for all 40, so the last one is
    // outside the page.
    const Person last = people(rows_).back();
    EXPECT_EQ(text.find(last.name), std::string::npos) << "a row the list does not hold is not printed";
}

} // namespace

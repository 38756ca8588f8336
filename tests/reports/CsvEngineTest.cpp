// The CSV engine on real files in a folder of its own: the lines it writes, the fields it reads back, and the file
// handling around them (locks, empty lines, line breaks inside quotes, byte order marks, code pages).

#include "reports/CsvEngine.h"

#include "runtime/SqliteConnection.h"
#include "support/TempDir.h"
#include "ui/ScriptedDialogs.h"

#include "CsvTestFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <sqlite3.h>
#include <sstream>
#include <sys/file.h>
#include <unistd.h>
#include <variant>

namespace reports {
namespace {

using csvtest::slurp;
using csvtest::spit;

class CsvEngineTest : public ::testing::Test {
protected:
    // The line the engine builds from the fields.
    std::string line(std::initializer_list<std::tuple<std::variant<std::string, double>, bool, std::string>> fields) {
        CsvEngine engine(dialogs);
        engine.CSVStartLine();
        for (const auto& [value, header, picture] : fields) {
            if (std::holds_alternative<double>(value))
                engine.CSVAddField(std::get<double>(value), header, picture);
            else
                engine.CSVAddField(std::get<std::string>(value), header, picture);
        }
        return engine.Line();
    }

    // The fields of a line with their kinds, as "text|kind" items.
    std::vector<std::string> fields(std::string text) {
        CsvEngine engine(dialogs);
        engine.SetLine(std::move(text));
        std::vector<std::string> out;
        for (CsvFieldKind kind; (kind = engine.CSVNextField()) != CsvFieldKind::None;)
            out.push_back(engine.Field() + "|" + std::to_string(static_cast<int>(kind)));
        return out;
    }

    // Every line the engine reads from a file of the given bytes.
    std::vector<std::string> lines(std::string_view bytes, std::int64_t* size = nullptr) {
        spit(folder / "in.csv", bytes);
        CsvEngine engine(dialogs);
        const std::int64_t opened = engine.CSVOpenImportFile((folder / "in.csv").string());
        if (size)
            *size = opened;
        std::vector<std::string> out;
        std::int64_t total = 0;
        while (const std::int64_t taken = engine.CSVReadLine()) {
            out.push_back(engine.Line());
            total += taken;
        }
        if (opened != 0) {
            EXPECT_EQ(total, opened) << "every byte counts for the progress";
        }
        return out;
    }

    testsupport::TempDir folder;
    ui::ScriptedDialogs dialogs;
};

TEST_F(CsvEngineTest, WritesEachKindOfField) {
    const std::string quotes(60, '"');
    struct Case {
        std::string expected;
        std::string got;
    } cases[] = {
        {R"("He said ""hi""")", line({{std::string("He said \"hi\""), false, "@s40"}})},
        {R"("")", line({{std::string(""), false, "@s20"}})},
        {"1,-3,0", line({{1.0, false, "@n3"}, {-3.0, false, "@n-2b"}, {0.0, false, "@n-2b"}})},
        {R"("X_1_2")", line({{std::string("X[1,2]"), true, "@s50"}})},
        {R"("SCH:Date")", line({{std::string("SCH:Date"), true, "@s50"}})},
        {R"("","")", line({{0.0, false, "@d17b"}, {0.0, false, "@t7b"}})},
        // Dates go out with their four-digit years whatever the picture, so no import reads them into another
        // century: 2000-03-22, 2060-06-01, 9999-12-31.
        {R"("03/22/2000","10:00")", line({{72768.0, false, "@d17b"}, {3600001.0, false, "@t7b"}})},
        {R"("6/01/2060","2060/06/01","01 JUN 2060","20600601")",
         line({{94754.0, false, "@d1"}, {94754.0, false, "@d9"}, {94754.0, false, "@d07"}, {94754.0, false, "@d11"}})},
        {R"("12/31/9999","DEC 31,9999")", line({{2994626.0, false, "@d17"}, {2994626.0, false, "@d3"}})},
        {R"("abc")", line({{std::string("abc   "), false, "@s"}})},
        {R"("a",1,"b")",
         line({{std::string("a"), false, "@s1"}, {1.0, false, "@n1"}, {std::string("b"), false, "@s1"}})},
        // Line breaks and tabs stay inside the quotes whatever the length, so nothing is lost.
        {"\"a\r\nb\tc\"", line({{std::string("a\r\nb\tc"), false, "@s255"}})},
        {"\"" + std::string(300, 'x') + "\r\ny\"", line({{std::string(300, 'x') + "\r\ny", false, "@s255"}})},
        // A text under a number picture that would break the line is quoted.
        {"12,\"1,5\"", line({{std::string("12"), false, "@n3"}, {std::string("1,5"), false, "@n3"}})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST_F(CsvEngineTest, TakesFieldsAsTheLineHoldsThem) {
    using V = std::vector<std::string>;
    struct Case {
        std::string line;
        V expected;
    } cases[] = {
        {"a,,b", V{"a|2", "|2", "b|2"}},
        {"a,", V{"a|2"}},
        {"a,   ", V{"a|2"}},
        {R"("x""y",z)", V{"x\"y|1", "z|2"}},
        {R"("a"xy,b)", V{"a|1", "y|2", "b|2"}},
        {R"("a" ,b)", V{"a|1", "|2", "b|2"}},
        {R"( "a",b)", V{" \"a\"|2", "b|2"}},
        {R"("abc)", V{"abc|1"}},
        {R"("""")", V{"\"|1"}},
        {R"("")", V{"|1"}},
        {R"(a,"b,c",d)", V{"a|2", "b,c|1", "d|2"}},
        {R"(ab"c,d)", V{"ab\"c|2", "d|2"}},
        {"\"a\r\nb\",c", V{"a\r\nb|1", "c|2"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fields(c.line), c.expected) << c.line;
}

TEST_F(CsvEngineTest, DeformatsOncePerField) {
    CsvEngine engine(dialogs);
    engine.SetLine(R"("03/22/00","9:05AM",abc)");
    engine.CSVNextField();
    engine.CSVDeformatField("@d17");
    engine.CSVDeformatField("@d17");
    EXPECT_EQ(engine.Field(), "72768");
    engine.CSVNextField();
    engine.CSVDeformatField("@t7");
    EXPECT_EQ(engine.Field(), "3270001") << "a time written under @t3 reads back under @t7";
    engine.CSVNextField();
    engine.CSVDeformatField("@S1000");
    EXPECT_EQ(engine.Field(), "abc");
}

TEST_F(CsvEngineTest, ReadsLinesOfEveryConvention) {
    using V = std::vector<std::string>;
    // CR LF and LF alone; empty lines and lines of blanks are passed over, never taken as the end.
    EXPECT_EQ(lines("a,b\r\n\r\n   \r\nc\nd"), (V{"a,b", "c", "d"}));
    // A quoted field runs over its line breaks, which it keeps as they were.
    EXPECT_EQ(lines("\"one\r\ntwo\",x\r\n\"3\nfour\"\r\nlast\r\n"), (V{"\"one\r\ntwo\",x", "\"3\nfour\"", "last"}));
    // A byte order mark is no part of the first field.
    EXPECT_EQ(lines("\xEF\xBB\xBF\"h\",\"i\"\r\n1,2\r\n"), (V{"\"h\",\"i\"", "1,2"}));
    // A file in the Windows code page comes in as UTF-8.
    EXPECT_EQ(lines("\"Caf\xE9\",\"\x80\"\r\n"), (V{"\"Caf\xC3\xA9\",\"\xE2\x82\xAC\""}));
}

TEST_F(CsvEngineTest, UnclosedQuoteAtTheEndIsMarked) {
    spit(folder / "in.csv", "a\r\n\"open,b\r\nc\r\n");
    CsvEngine engine(dialogs);
    ASSERT_GT(engine.CSVOpenImportFile((folder / "in.csv").string()), 0);
    ASSERT_GT(engine.CSVReadLine(), 0);
    EXPECT_FALSE(engine.Unclosed());
    ASSERT_GT(engine.CSVReadLine(), 0);
    EXPECT_TRUE(engine.Unclosed());
    EXPECT_EQ(engine.LineNumber(), 2);
    EXPECT_EQ(engine.Line(), "\"open,b");
    // The line after the stray quote is a line of its own.
    ASSERT_GT(engine.CSVReadLine(), 0);
    EXPECT_FALSE(engine.Unclosed());
    EXPECT_EQ(engine.Line(), "c");
    EXPECT_EQ(engine.CSVReadLine(), 0);
}

// Quoting cases over whole files: each line read as its fields ("text|kind"), a line whose quoted field never
// closes marked with "!" and its number. Such a line never takes the lines after it with it.
TEST_F(CsvEngineTest, QuotedFieldsCloseOnTheirLineOrAsAFieldClosesOnALaterOne) {
    using Lines = std::vector<std::string>;
    const struct {
        const char* label;
        std::string bytes;
        Lines read;
    } cases[] = {
        {"stray quote",
         "0,1,Good,\"fine\"\r\n0,2,Bad,\"unclosed quote here,,,,\r\n0,3,Next,\"x\",1\r\n0,4,More\r\n",
         {"0|2 1|2 Good|2 fine|1", "!2 0|2 2|2 Bad|2 unclosed quote here,,,,|1", "0|2 3|2 Next|2 x|1 1|2",
          "0|2 4|2 More|2"}},
        {"stray quote before lines without quotes", "a,\"b\r\nc,d\r\ne\r\n", {"!1 a|2 b|1", "c|2 d|2", "e|2"}},
        {"a field closed by a quote not ending it", "\"a\r\nb\"x,c\r\nd\r\n", {"!1 a|1", "b\"x|2 c|2", "d|2"}},
        {"quote at the end of the file", "a,b\r\nc,\"d", {"a|2 b|2", "!2 c|2 d|1"}},
        {"quote alone at the end of the file", "a,b\r\n\"\r\n", {"a|2 b|2", "!2 |1"}},
        {"closing quote at the end of the file", "a,\"b\"", {"a|2 b|1"}},
        {"embedded new lines",
         "\"one\r\ntwo\",x\r\n\"3\nfour\"\r\n\"a\r\n\r\nb\",c\r\nlast\r\n",
         {"one\r\ntwo|1 x|2", "3\nfour|1", "a\r\n\r\nb|1 c|2", "last|2"}},
        {"two fields over new lines", "\"a\r\nb\",\"c\r\nd\",e\r\n", {"a\r\nb|1 c\r\nd|1 e|2"}},
        {"lines of 5,001 quotes",
         std::string(5001, '"') + "\r\n" + std::string(5001, '"') + "\r\nnext\"\r\n\"\"\"\r\nx\"\r\n",
         {"!1 " + std::string(2500, '"') + "|1", "!2 " + std::string(2500, '"') + "|1", "next\"|2", "!4 \"|1",
          "x\"|2"}},
        {"a text that begins on the next line", "\"\r\nx\",1\r\n", {"\r\nx|1 1|2"}},
        {"doubled quotes",
         "\"say \"\"hi\"\"\",2\r\n\"\"\"\"\r\n\"a\"\"\r\n\"\"b\",c\r\n",
         {"say \"hi\"|1 2|2", "\"|1", "a\"\r\n\"b|1 c|2"}},
    };
    for (const auto& c : cases) {
        spit(folder / "in.csv", c.bytes);
        CsvEngine engine(dialogs);
        ASSERT_GT(engine.CSVOpenImportFile((folder / "in.csv").string()), 0) << c.label;
        Lines read;
        while (engine.CSVReadLine() != 0) {
            std::string fields = engine.Unclosed() ? "!" + std::to_string(engine.LineNumber()) + " " : "";
            for (CsvFieldKind kind; (kind = engine.CSVNextField()) != CsvFieldKind::None;)
                fields += engine.Field() + "|" + std::to_string(static_cast<int>(kind)) + " ";
            fields.pop_back();
            read.push_back(fields);
        }
        EXPECT_EQ(read, c.read) << c.label;
    }
}

TEST_F(CsvEngineTest, RefusesTextOfNoKnownEncodingWithItsLine) {
    // Line 3 mixes a UTF-8 character with a byte that starts none: damaged, not a code page file.
    std::int64_t size = -1;
    EXPECT_TRUE(lines("ok\r\n\"\xC3\xA9\"\r\nbad \xE9\r\n", &size).empty());
    EXPECT_EQ(size, 0);
    ASSERT_FALSE(dialogs.shown().empty());
    EXPECT_EQ(dialogs.shown().back().title, "Cannot OPEN " + (folder / "in.csv").string());
    EXPECT_NE(dialogs.shown().back().text.find("Line 3 is neither UTF-8 nor Windows-1252"), std::string::npos);
    // A byte the code page leaves undefined is refused where it stands.
    lines("a\r\nb\x81\r\n");
    EXPECT_NE(dialogs.shown().back().text.find("Line 2"), std::string::npos);
}

// Hostile files are refused as they open, naming the line, however long a line runs: no line is held whole.
TEST_F(CsvEngineTest, HostileFilesAreRefusedWithTheirLine) {
    std::string numbers;
    for (int i = 0; i < 1000000; ++i)
        numbers += "1,";
    const struct {
        const char* label;
        std::string bytes;
        std::string refused; // the message's text after "Error #90 - "
    } cases[] = {
        {"10^6 empty fields", "\"h\"\r\n" + std::string(1000000, ','), "Line 2 has more than 1024 fields"},
        {"10^6 numbers", "\"h\"\r\n\r\n" + numbers + "\r\nlast\r\n", "Line 3 is longer than 1048576 bytes"},
        {"no line end", "a\r\n" + std::string(3 << 20, 'x'), "Line 2 is longer than 1048576 bytes"},
        {"NUL", std::string("\"ok\"\r\n\"nul\0inside\"\r\n", 20), "Line 2 holds a NUL character"},
        {"NUL in a code page file", std::string("\"Caf\xE9\"\r\n\0\r\n", 12), "Line 2 holds a NUL character"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::int64_t size = -1;
        EXPECT_TRUE(lines(c.bytes, &size).empty());
        EXPECT_EQ(size, 0);
        ASSERT_FALSE(dialogs.shown().empty());
        EXPECT_EQ(dialogs.shown().back().text, "Error #90 - " + c.refused);
        EXPECT_EQ(dialogs.shown().back().title, "Cannot OPEN " + (folder / "in.csv").string());
    }
    // At the limits a file is taken.
    const std::string widest = std::string(CsvEngine::MaxFields - 1, ',') + "\r\n";
    EXPECT_EQ(lines(widest), (std::vector<std::string>{widest.substr(0, widest.size() - 2)}));
    const std::string longest(CsvEngine::MaxLineBytes, 'x');
    EXPECT_EQ(lines(longest + "\r\n" + longest), (std::vector<std::string>{longest, longest}));
}

TEST_F(CsvEngineTest, OpeningAskAgainForAnEmptyFileAndReportsFailures) {
    spit(folder / "empty.csv", "");
    spit(folder / "full.csv", "a\r\n");
    dialogs.answerFile((folder / "empty.csv").string());
    dialogs.answerFile((folder / "full.csv").string());
    CsvEngine engine(dialogs);
    EXPECT_EQ(engine.CSVOpenImportFile(""), 3);
    ASSERT_EQ(dialogs.shown().size(), 3u);
    EXPECT_EQ(dialogs.shown()[1].text, CsvEngine::EmptyFileText);
    EXPECT_EQ(dialogs.shown()[1].title, CsvEngine::EmptyFileTitle);
    engine.CSVCloseImportFile();
    // A given empty file is 0 without a word; a missing one is reported.
    EXPECT_EQ(engine.CSVOpenImportFile((folder / "empty.csv").string()), 0);
    EXPECT_EQ(dialogs.shown().size(), 3u);
    EXPECT_EQ(engine.CSVOpenImportFile((folder / "none.csv").string()), 0);
    EXPECT_EQ(dialogs.shown().back().text, "Error #2 - File Not Found");
    EXPECT_EQ(dialogs.shown().back().title, "Cannot OPEN " + (folder / "none.csv").string());
}

TEST_F(CsvEngineTest, ExportFileIsLockedBeforeItIsEmptied) {
    const auto path = folder / "held.csv";
    spit(path, "another program's data\r\n");
    const int other = ::open(path.c_str(), O_RDWR);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    CsvEngine engine(dialogs);
    EXPECT_FALSE(engine.CSVCreateExportFile(path.string()));
    EXPECT_EQ(dialogs.shown().back().title, "Cannot OPEN " + path.string());
    EXPECT_EQ(slurp(path), "another program's data\r\n") << "the file in use is left whole";
    ::close(other);

    ASSERT_TRUE(engine.CSVCreateExportFile(path.string()));
    engine.CSVStartLine();
    engine.CSVAddField("x", false, "@s1");
    ASSERT_TRUE(engine.CSVWriteLine());
    engine.CSVCloseExportFile();
    EXPECT_EQ(slurp(path), "\"x\"\r\n");
}

// A data file the program has open, picked in the export or import dialog: neither written over nor opened, so its
// rows and its locks stay.
TEST_F(CsvEngineTest, ADataFileInUseIsNeitherWrittenNorRead) {
    const auto db = folder / "QV97.TPS";
    runtime::FileErrorState error;
    auto connection = runtime::SqliteConnection::forThread(db, true, error);
    ASSERT_TRUE(connection) << error.cause();
    ASSERT_TRUE(connection->exec("CREATE TABLE t(x); INSERT INTO t VALUES(1)", error)) << error.cause();
    const std::string before = slurp(db);
    for (const std::filesystem::path& file : {db, std::filesystem::path(db.string() + "-wal")}) {
        CsvEngine engine(dialogs);
        EXPECT_FALSE(engine.CSVCreateExportFile(file.string())) << file;
        EXPECT_EQ(dialogs.shown().back().title, "Cannot OPEN " + file.string());
        EXPECT_EQ(dialogs.shown().back().text, "Error #32 - File Is Locked: a data file in use");
        EXPECT_EQ(engine.CSVOpenImportFile(file.string()), 0) << file;
        EXPECT_EQ(dialogs.shown().back().title, "Cannot OPEN " + file.string());
    }
    EXPECT_EQ(slurp(db), before);
    runtime::SqliteStatement rows = connection->prepare("SELECT count(*) FROM t", error);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows.step(), SQLITE_ROW);
    EXPECT_EQ(rows.integer(0), 1);
}

TEST_F(CsvEngineTest, CancellingTheSaveDialogWritesNothing) {
    dialogs.answerFile("");
    CsvEngine engine(dialogs);
    EXPECT_FALSE(engine.CSVCreateExportFile(""));
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].title, CsvEngine::ExportTitle);
}

} // namespace
} // namespace reports

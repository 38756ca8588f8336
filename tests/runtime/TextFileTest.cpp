/*
 * Checks the text drivers against real files in a temporary folder: fixed columns through
 * AsciiFile, comma-separated values through BasicFile. A record struct is bound to a file object
 * at construction; add() writes what the struct holds and next() or previous() overwrite it with
 * the row read, so the tests fill and inspect the struct between calls. A file gets its name first
 * and has to exist before open(), made by create() or written by hand. Reading starts with
 * set(FileOrder). Stored bytes are compared through contents(), which bypasses the drivers.
 */
#include "StorageDeclarations.h"
#include "runtime/AsciiFile.h"
#include "runtime/BasicFile.h"
#include "runtime/DriverFactory.h"
#include "runtime/FixedText.h"
#include "runtime/SqliteFile.h"
#include "support/PackedField.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

using testsupport::byValue;

using namespace storagetest;
using runtime::ErrorCode;
namespace OpenMode = runtime::OpenMode;

namespace {

// Binary mode keeps line ends as stored. A file that cannot be opened gives an empty string, not
// an error.
std::string contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class TextFileTest : public ::testing::Test {
protected:
    testsupport::TempDir dir;
};

} // namespace

TEST_F(TextFileTest, TheFactoryPicksTheDeclaredDriver) {
    LOG log{};
    CSV csv{};
    ITEMS item{};
    // dynamic_cast gives null if the factory chose another class. The raw pointer stays valid for
    // the comparison because the temporary owner lives until the end of the full expression.
    EXPECT_NE(dynamic_cast<runtime::AsciiFile*>(runtime::makeDataFile(Log, &log).get()), nullptr);
    EXPECT_NE(dynamic_cast<runtime::BasicFile*>(runtime::makeDataFile(Csv, &csv).get()), nullptr);
    EXPECT_NE(dynamic_cast<runtime::SqliteFile*>(runtime::makeDataFile(Items, &item).get()), nullptr);
}

TEST_F(TextFileTest, AsciiLinesHaveFixedColumnsAndReadBack) {
    LOG log{};
    runtime::AsciiFile file(Log, &log);
    file.setName((dir.path() / "Test.LOG").string());
    ASSERT_EQ(file.create(), ErrorCode::NoError);
    ASSERT_EQ(file.open(), ErrorCode::NoError);
    runtime::setText(log.Stamp, "03/22/2000");
    runtime::setText(log.Label, "Started");
    // A line break stored as it is would split the row in two, so the driver writes a blank in its
    // place and the value reads back changed.
    runtime::setText(log.Data, "two\nlines");
    ASSERT_EQ(file.add(), ErrorCode::NoError);
    runtime::setText(log.Label, "Exit");
    runtime::setText(log.Data, "");
    ASSERT_EQ(file.add(), ErrorCode::NoError);
    // Stamp takes 10 columns, Label 12 and Data 40, so the 7 characters of "Started" are followed
    // by 5 blanks. Blanks at the end of a line are dropped, which is why the second one stops
    // after "Exit".
    EXPECT_EQ(contents(file.path()), "03/22/2000Started     two lines\n03/22/2000Exit\n");
    EXPECT_EQ(file.records(), 2);
    ASSERT_EQ(file.set(runtime::FileOrder), ErrorCode::NoError);
    ASSERT_EQ(file.next(), ErrorCode::NoError);
    EXPECT_EQ(runtime::text(log.Label), "Started");
    EXPECT_EQ(runtime::text(log.Data), "two lines");
    ASSERT_EQ(file.next(), ErrorCode::NoError);
    EXPECT_EQ(runtime::text(log.Label), "Exit");
    EXPECT_EQ(runtime::text(log.Data), "");
    EXPECT_EQ(file.next(), ErrorCode::RecordNotAvailable);
    // The failed next() leaves the position on the last row, so one step back gives "Started", not
    // "Exit" again.
    ASSERT_EQ(file.previous(), ErrorCode::NoError);
    EXPECT_EQ(runtime::text(log.Label), "Started");
    ASSERT_EQ(file.set(runtime::FileOrder), ErrorCode::NoError);
    ASSERT_EQ(file.previous(), ErrorCode::NoError); // the last line
    EXPECT_EQ(runtime::text(log.Label), "Exit");
    EXPECT_EQ(file.get(0), ErrorCode::DriverError);
}

TEST_F(TextFileTest, AsciiReadsForeignLineEndsAndShortLines) {
    // The temporary stream closes at the end of the statement, so the bytes are on disk before
    // open(). The last line has no line end and still counts as a record.
    std::ofstream(dir.path() / "QV98EVNT.LOG") << "01/01/2001Label\r\nshort\n" << std::string(70, 'x');
    LOG log{};
    runtime::AsciiFile file(Log, &log);
    file.setName((dir.path() / "QV98Evnt.LOG").string()); // found whatever the case
    ASSERT_EQ(file.open(OpenMode::ReadOnly | OpenMode::DenyNone), ErrorCode::NoError);
    EXPECT_EQ(file.records(), 3);
    ASSERT_EQ(file.set(runtime::FileOrder), ErrorCode::NoError);
    ASSERT_EQ(file.next(), ErrorCode::NoError);
    EXPECT_EQ(runtime::text(log.Label), "Label");
    ASSERT_EQ(file.next(), ErrorCode::NoError);
    EXPECT_EQ(runtime::text(log.Stamp), "short");
    EXPECT_EQ(runtime::text(log.Label), "");
    ASSERT_EQ(file.next(), ErrorCode::NoError);
    // Of the 70 characters, 10 go to Stamp, 12 to Label and 40 to Data; the remaining 8 are
    // dropped.
    EXPECT_EQ(runtime::text(log.Data), std::string(40, 'x')); // the rest of a long line does not fit
    EXPECT_EQ(file.add(), ErrorCode::AccessDenied);
}

TEST_F(TextFileTest, SeveralWritersAppendWholeLines) {
    const std::string name = (dir.path() / "Shared.LOG").string();
    {
        LOG log{};
        runtime::AsciiFile file(Log, &log);
        file.setName(name);
        ASSERT_EQ(file.create(), ErrorCode::NoError);
    }
    constexpr int Writers = 4, Lines = 300;
    // The threads share the name but have their own record and file object. ASSERT_EQ returns from
    // the lambda alone, so a writer that fails stops early and the final count comes out short.
    auto writer = [&](char mark) {
        LOG log{};
        runtime::AsciiFile file(Log, &log);
        file.setName(name);
        ASSERT_EQ(file.open(), ErrorCode::NoError);
        for (int i = 0; i < Lines; ++i) {
            runtime::setText(log.Stamp, std::string(10, mark));
            runtime::setText(log.Data, std::string(40, mark));
            ASSERT_EQ(file.add(), ErrorCode::NoError);
        }
    };
    std::vector<std::thread> threads;
    for (int w = 0; w < Writers; ++w)
        threads.emplace_back(writer, char('a' + w));
    for (std::thread& t : threads)
        t.join();
    std::istringstream lines(contents(name));
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        ++count;
        // 10 marks, 12 blanks for the empty Label and 40 marks. Data is filled to its last column,
        // so there are no trailing blanks to drop.
        ASSERT_EQ(line.size(), 62u);
        // The first character is the writer's mark; a different letter further on would mean that
        // two writers' lines were mixed.
        EXPECT_EQ(line.find_first_not_of(std::string(1, line[0]) + " "), std::string::npos) << line;
    }
    EXPECT_EQ(count, Writers * Lines);
}

TEST_F(TextFileTest, AWriterDenyingWritesKeepsOtherWritersOut) {
    LOG log{};
    // One record can serve three file objects here because the test moves no rows.
    runtime::AsciiFile owner(Log, &log), other(Log, &log), reader(Log, &log);
    for (runtime::AsciiFile* f : {&owner, &other, &reader})
        f->setName((dir.path() / "Windows.LOG").string());
    ASSERT_EQ(owner.create(), ErrorCode::NoError);
    ASSERT_EQ(owner.open(OpenMode::ReadWrite | OpenMode::DenyWrite), ErrorCode::NoError);
    EXPECT_EQ(other.open(OpenMode::Shared), ErrorCode::FileLocked);
    EXPECT_EQ(reader.open(OpenMode::ReadOnly | OpenMode::DenyNone), ErrorCode::NoError);
    owner.close();
    // The reader is still open at this point: with DenyNone it does not keep a writer out.
    EXPECT_EQ(other.open(OpenMode::Shared), ErrorCode::NoError);
}

TEST_F(TextFileTest, TextFileStates) {
    LOG log{};
    runtime::AsciiFile file(Log, &log);
    file.setName((dir.path() / "None.LOG").string());
    EXPECT_EQ(file.open(), ErrorCode::FileNotFound);
    EXPECT_EQ(file.next(), ErrorCode::FileNotOpen);
    EXPECT_EQ(file.remove(), ErrorCode::FileNotFound);
    ASSERT_EQ(file.create(), ErrorCode::NoError);
    ASSERT_EQ(file.open(), ErrorCode::NoError);
    // create() left the file closed, so the first open() succeeded and it is this second one that
    // is refused.
    EXPECT_EQ(file.open(), ErrorCode::AlreadyOpen);
    runtime::setText(log.Label, "x");
    ASSERT_EQ(file.add(), ErrorCode::NoError);
    ASSERT_EQ(file.empty(), ErrorCode::NoError);
    EXPECT_EQ(file.records(), 0);
    file.close();
    EXPECT_EQ(file.remove(), ErrorCode::NoError);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "None.LOG"));
}

TEST_F(TextFileTest, BasicValuesSurviveARoundTrip) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Plain", "simple value"},
        {"Comma", "a, b, and c"},
        {"Quotes", "say \"hello\", \"\" twice"},
        {"Break", "first line\nsecond line\r\nthird"},
        {"Edges", "\"leading and trailing\""},
        {"", ""},
        {"Blanks", "  leading blanks"},
        {"Unicode", "Grüße, ½"},
    };
    CSV csv{};
    runtime::BasicFile file(Csv, &csv);
    file.setName((dir.path() / "Export.txt").string());
    ASSERT_EQ(file.create(), ErrorCode::NoError);
    ASSERT_EQ(file.open(), ErrorCode::NoError);
    int count = 0;
    for (const auto& [type, value] : cases) {
        runtime::setText(csv.Type, type);
        // Counts run from 0 down to -7, so the number field is tested with a sign and differs from
        // row to row.
        csv.Count = -count++;
        runtime::setText(csv.Value, value);
        ASSERT_EQ(file.add(), ErrorCode::NoError);
    }
    EXPECT_EQ(file.records(), std::int64_t(cases.size()));
    ASSERT_EQ(file.set(runtime::FileOrder), ErrorCode::NoError);
    count = 0;
    for (const auto& [type, value] : cases) {
        SCOPED_TRACE(type);
        ASSERT_EQ(file.next(), ErrorCode::NoError);
        EXPECT_EQ(runtime::text(csv.Type), type);
        EXPECT_EQ(byValue(csv.Count), -count++);
        EXPECT_EQ(runtime::text(csv.Value), value);
    }
    EXPECT_EQ(file.next(), ErrorCode::RecordNotAvailable);
    ASSERT_EQ(file.set(runtime::FileOrder), ErrorCode::NoError);
    // Five steps reach "Edges", the fifth case; one step back must then find the start of the
    // fourth, whose value holds both "\n" and "\r\n".
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(file.next(), ErrorCode::NoError);
    ASSERT_EQ(file.previous(), ErrorCode::NoError);
    EXPECT_EQ(runtime::text(csv.Type), "Break"); // backwards over a value holding line breaks
    EXPECT_EQ(runtime::text(csv.Value), "first line\nsecond line\r\nthird");
}

TEST_F(TextFileTest, BasicReadsBareValuesAndMissingOnes) {
    // The first row has blanks around an unquoted number; the second ends after one value.
    std::ofstream(dir.path() / "In.csv") << "Type, 42 ,bare text\r\n\"Only\"\n";
    CSV csv{};
    runtime::BasicFile file(Csv, &csv);
    file.setName((dir.path() / "in.CSV").string());
    ASSERT_EQ(file.open(), ErrorCode::NoError);
    ASSERT_EQ(file.set(runtime::FileOrder), ErrorCode::NoError);
    ASSERT_EQ(file.next(), ErrorCode::NoError);
    EXPECT_EQ(runtime::text(csv.Type), "Type");
    EXPECT_EQ(byValue(csv.Count), 42);
    EXPECT_EQ(runtime::text(csv.Value), "bare text");
    ASSERT_EQ(file.next(), ErrorCode::NoError);
    EXPECT_EQ(runtime::text(csv.Type), "Only");
    // The struct still held 42 and "bare text" from the row before, so missing values have to
    // clear their fields.
    EXPECT_EQ(byValue(csv.Count), 0);
    EXPECT_EQ(runtime::text(csv.Value), "");
}

TEST_F(TextFileTest, AsciiRefusesNumberFields) {
    CSV csv{};
    static constexpr runtime::FileDeclaration numbers{.label = "NUM",
                                                      .prefix = "NUM",
                                                      .driver = runtime::Driver::Ascii,
                                                      .physicalName = "num.txt",
                                                      .recordSize = sizeof(CSV),
                                                      .fields = csvFields};
    runtime::AsciiFile file(numbers, &csv);
    file.setName((dir.path() / "num.txt").string());
    // The number field does not stop create(); the layout is refused at open().
    ASSERT_EQ(file.create(), ErrorCode::NoError);
    EXPECT_EQ(file.open(), ErrorCode::LayoutMismatch);
}

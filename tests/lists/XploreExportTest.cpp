// The export writers on their own: exact file contents for a table of awkward values, and the files read back by
// Python's csv module and html.parser, as other programs would read them.

#include "lists/XploreExport.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using lists::ExportKind;
using lists::XploreExport;

// Opened in binary, so the "\r\n" line ends the tests spell out are compared as they stand in the
// file.
std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Gives two lower-case digits a byte, the same as Python's bytes.hex(). The unsigned char matters:
// bytes from 0x80 up would be negative in a signed char and index outside the digits.
std::string hex(std::string_view text) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (const unsigned char c : text) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Rows as a reader gives them back: one line a row, each field's UTF-8 bytes in hex, joined by "|".
std::string table(const std::vector<std::vector<std::string>>& rows) {
    // The row {"a,b", "2"} becomes "612c62|32". In hex, a line break or a "|" inside a value
    // cannot be taken for the end of a row or field.
    std::string out;
    for (const auto& row : rows) {
        for (std::size_t n = 0; n < row.size(); ++n)
            out += (n ? "|" : "") + hex(row[n]);
        out += "\n";
    }
    return out;
}

// With newline='' Python leaves line ends to the csv module, so the break inside a quoted value
// comes back unchanged.
constexpr char CsvReader[] = R"(
import csv, sys
with open(sys.argv[1], newline='', encoding='utf-8') as f:
    for row in csv.reader(f):
        print('|'.join(v.encode().hex() for v in row))
)";

// The title and the heading become rows of one field, ahead of the table's rows. Text is added up
// until the closing tag because the parser may deliver it in pieces, and the parser turns
// references such as &lt; back into characters.
constexpr char HtmlReader[] = R"(
import sys
from html.parser import HTMLParser
class Reader(HTMLParser):
    def __init__(self):
        super().__init__()
        self.where = None
        self.rows = []
        self.text = ''
    def handle_starttag(self, tag, attrs):
        if tag in ('title', 'h1', 'td'):
            self.where = tag
            self.text = ''
        if tag == 'tr':
            self.rows.append([])
    def handle_endtag(self, tag):
        if tag in ('title', 'h1'):
            self.rows.append([self.text])
        elif tag == 'td':
            self.rows[-1].append(self.text)
        self.where = None
    def handle_data(self, data):
        if self.where:
            self.text += data
reader = Reader()
with open(sys.argv[1], encoding='utf-8') as f:
    reader.feed(f.read())
for row in reader.rows:
    print('|'.join(v.encode().hex() for v in row))
)";

// With "-c" the script is an argument itself and the file name after it arrives as sys.argv[1].
// The test needs Python at this path.
std::string readBack(const char* script, const std::filesystem::path& file) {
    return testsupport::RunAndRead({"/usr/bin/python3", "-c", script, file.string()});
}

const std::string Long(300, 'x');
// Has 302 characters, of which the first 255 are kept. The comma lies in the kept part, so the
// value is both cut and quoted.
const std::string LongWithComma = "a," + Long;
const std::string CutInsideCharacter = std::string(254, 'y') + "\xc3\xa9"; // the é would end at byte 256

// Values as the list shows them, and what a reader gets back.
struct Cell {
    std::string shown;
    std::string read;
};
// The order is fixed: the position of a cell, from 1 to 11, is written beside it as the second
// column, and the text test spells the rows out. Outer spaces are dropped on export. In the last
// cell a cut at 255 bytes would split the é, so both of its bytes go and 254 remain.
const std::vector<Cell> Cells = {
    {"plain", "plain"},
    {"a,b", "a,b"},
    {"say \"hi\"", "say \"hi\""},
    {"it's, \"quoted\"", "it's, \"quoted\""},
    {"", ""},
    {"   padded   ", "padded"},
    {"Zo\xc3\xab \xc3\x86r\xc3\xb8 \xe2\x82\xac", "Zo\xc3\xab \xc3\x86r\xc3\xb8 \xe2\x82\xac"},
    {"<script>alert('x')</script> & more", "<script>alert('x')</script> & more"},
    {"two\nlines", "two\nlines"},
    {LongWithComma, LongWithComma.substr(0, 255)},
    {CutInsideCharacter, std::string(254, 'y')},
};

class XploreExportTest : public ::testing::Test {
protected:
    // Writes the cells as rows of two columns: the cell and a plain one.
    void write(ExportKind kind, const std::filesystem::path& file, bool headers = true) {
        XploreExport out(kind);
        ASSERT_TRUE(out.Open(file, {"Value", "N, \"th\""}, headers, "People <&> \"all\"")) << out.Error();
        int n = 0;
        for (const Cell& cell : Cells)
            ASSERT_TRUE(out.Write({cell.shown, std::to_string(++n)}));
        // The file is complete only after Finish, so the tests read it when this helper has
        // returned. A failed assertion here leaves the helper and not the test.
        ASSERT_TRUE(out.Finish()) << out.Error();
        EXPECT_EQ(out.Rows(), std::int64_t(Cells.size()));
    }
    testsupport::TempDir folder;
};

TEST(XploreExportValues, AreQuotedOnlyWhenAReaderNeedsIt) {
    // A value is quoted when it holds the separator in use, a quote or a line break. "a,b" is
    // therefore quoted with a comma as separator but not with a semicolon, and quotes inside a
    // quoted value are doubled.
    const struct {
        std::string value;
        char separator;
        std::string written;
    } cases[] = {
        {"plain", ',', "plain"},
        {"a,b", ',', "\"a,b\""},
        {"a,b", ';', "a,b"},
        {"a;b", ';', "\"a;b\""},
        {"say \"hi\"", ',', "\"say \"\"hi\"\"\""},
        {"it's", ',', "it's"},
        {"two\r\nlines", ',', "\"two\r\nlines\""},
        {"", ',', ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(XploreExport::Quote(c.value, c.separator), c.written) << c.value;
    // Cut before quoting: the closing quote survives a value at the limit.
    const std::string quoted = XploreExport::Quote(XploreExport::Value(LongWithComma), ',');
    // The 255 bytes kept plus the two quotes. Quoting first and cutting afterwards would lose the
    // closing quote.
    EXPECT_EQ(quoted.size(), 257u);
    EXPECT_EQ(quoted.back(), '"');
    EXPECT_EQ(XploreExport::Escape("<b>\"R&D\"</b>"), "&lt;b&gt;&quot;R&amp;D&quot;&lt;/b&gt;");
}

TEST_F(XploreExportTest, TextFileHoldsTheCountHeadersAndQuotedRows) {
    const auto file = folder / "XPort.CSV";
    write(ExportKind::Text, file);
    const std::string text = contents(file);
    // The count is padded to seven digits and covers the rows without the header line. Rows end in
    // "\r\n", while the lone "\n" of the ninth value stays as it is inside its quotes.
    const std::string expectedStart = "# Records=0000011\r\n"
                                      "Value,N, \"th\"\r\n" // headers are never quoted
                                      "plain,1\r\n"
                                      "\"a,b\",2\r\n"
                                      "\"say \"\"hi\"\"\",3\r\n"
                                      "\"it's, \"\"quoted\"\"\",4\r\n"
                                      ",5\r\n"
                                      "padded,6\r\n"
                                      "Zo\xc3\xab \xc3\x86r\xc3\xb8 \xe2\x82\xac,7\r\n"
                                      "<script>alert('x')</script> & more,8\r\n"
                                      "\"two\nlines\",9\r\n";
    EXPECT_EQ(text.substr(0, expectedStart.size()), expectedStart);
    // Row 10 still has its comma after the cut and so needs quotes; row 11 has nothing that calls
    // for them.
    EXPECT_EQ(text.substr(expectedStart.size()),
              "\"" + LongWithComma.substr(0, 255) + "\",10\r\n" + std::string(254, 'y') + ",11\r\n");

    // A reader of delimited text gets every value back as the list showed it.
    std::vector<std::vector<std::string>> rows = {{"# Records=0000011"}, {"Value", "N", " \"th\""}};
    // The header line is expected as three fields although two were given, because "N, "th"" is
    // written unquoted and splits at its comma. The quotes stay in the text as they do not open
    // the field.
    int n = 0;
    for (const Cell& cell : Cells)
        rows.push_back({cell.read, std::to_string(++n)});
    EXPECT_EQ(readBack(CsvReader, file), table(rows));
}

TEST_F(XploreExportTest, HtmlFileShowsEveryValueAsText) {
    const auto file = folder / "XPort.HTM";
    write(ExportKind::Html, file);
    const std::string html = contents(file);
    EXPECT_EQ(html.substr(0, html.find("<TR>")),
              "<HTML>\r\n"
              "<HEAD><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=utf-8\">"
              "<TITLE>People &lt;&amp;&gt; &quot;all&quot;</TITLE></HEAD>\r\n"
              "<H1>People &lt;&amp;&gt; &quot;all&quot;</H1><P>\r\n"
              "<TABLE BORDER=2>\r\n");
    EXPECT_NE(html.find("<TR> <TD>Value</TD> <TD>N, &quot;th&quot;</TD> </TR>\r\n"), std::string::npos);
    // An empty value is written as a space that does not break, so the cell is not left without
    // content.
    EXPECT_NE(html.find("<TR> <TD>&nbsp</TD> <TD>5</TD> </TR>\r\n"), std::string::npos);
    EXPECT_NE(html.find("<TD>&lt;script&gt;alert('x')&lt;/script&gt; &amp; more</TD>"), std::string::npos);
    EXPECT_EQ(html.find("<script>"), std::string::npos);
    // The two closing lines have 10 and 9 characters with their line ends, which makes 19.
    EXPECT_EQ(html.substr(html.size() - 19), "</TABLE>\r\n</HTML>\r\n");

    std::vector<std::vector<std::string>> rows = {
        {"People <&> \"all\""}, {"People <&> \"all\""}, {"Value", "N, \"th\""}};
    int n = 0;
    // The empty cell reads back as U+00A0, the bytes c2 a0, and not as an empty string. The other
    // values return as in the text file.
    for (const Cell& cell : Cells)
        rows.push_back({cell.read.empty() ? "\xc2\xa0" : cell.read, std::to_string(++n)});
    EXPECT_EQ(readBack(HtmlReader, file), table(rows));
}

TEST_F(XploreExportTest, AnEmptyListStillHasItsOpeningAndClosingLines) {
    const struct {
        ExportKind kind;
        bool headers;
        std::string expected;
    } cases[] = {
        {ExportKind::Text, true, "# Records=0000000\r\nValue,N, \"th\"\r\n"},
        {ExportKind::Text, false, "# Records=0000000\r\n"},
        {ExportKind::Html, false,
         "<HTML>\r\n<HEAD><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=utf-8\"><TITLE>L</TITLE>"
         "</HEAD>\r\n<H1>L</H1><P>\r\n<TABLE BORDER=2>\r\n</TABLE>\r\n</HTML>\r\n"},
    };
    for (const auto& c : cases) {
        // The cases share one file name, so opening must also replace what the case before it
        // wrote.
        const auto file = folder / "empty";
        XploreExport out(c.kind);
        ASSERT_TRUE(out.Open(file, {"Value", "N, \"th\""}, c.headers, "L"));
        ASSERT_TRUE(out.Finish());
        EXPECT_EQ(contents(file), c.expected);
    }
}

TEST_F(XploreExportTest, AFileThatCannotBeCreatedSaysWhy) {
    XploreExport out(ExportKind::Text);
    EXPECT_FALSE(out.Open(folder / "no such folder" / "XPort.CSV", {"A"}, true, "L"));
    EXPECT_NE(out.Error().find("No such file or directory"), std::string::npos) << out.Error();
    EXPECT_NE(out.Error().find("no such folder"), std::string::npos) << out.Error();
    // After a failed Open the object can still be called: Write and Finish report failure, and the
    // reason and the path stay in Error().
    EXPECT_FALSE(out.Write({"x"}));
    EXPECT_FALSE(out.Finish());
}

} // namespace

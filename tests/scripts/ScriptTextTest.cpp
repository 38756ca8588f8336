// The script text: splitting, quoting and escapes, the reader's and the writer's tables, and round trips of every
// action (steps -> text -> steps gives the same steps; text -> steps -> text is stable after one pass).

#include "scripting/ScriptValues.h"
#include "scripting/ScriptWords.h"
#include "scripts/ScriptLine.h"
#include "scripts/ScriptTextReader.h"
#include "scripts/ScriptTextWriter.h"

#include "scripting/StepFixture.h"
#include "support/PackedField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testsupport::byValue;

namespace scripts {
namespace {

using test::Fields;
using test::Step;
using test::Visible;

// The reader puts this number into the ID of each step it makes. Tests that compare whole steps
// set the same ID on what they expect.
constexpr std::int32_t Task = 7;

// Keeps the steps and drops the messages about unknown words. Such a word still comes through as a
// step, so a test that cares about the message has to call ReadScriptText itself.
std::vector<data::SCRIPTING> stepsOf(std::string_view text) {
    std::vector<data::SCRIPTING> steps;
    for (const ScriptTextStep& read : ReadScriptText(text, Task))
        steps.push_back(read.step);
    return steps;
}

// EXPECT_EQ does not end the function, so the empty case needs its own answer: calling front() on
// an empty vector is undefined. The default step then makes the caller's comparison fail as well,
// with the line in its message.
data::SCRIPTING readOne(std::string_view line) {
    std::vector<data::SCRIPTING> steps = stepsOf(line);
    EXPECT_EQ(steps.size(), 1u) << line;
    return steps.empty() ? data::SCRIPTING{} : steps.front();
}

// Gives the bare command line. The indent and the line end are added by WriteScriptText, so they
// have their own test.
std::string lineOf(const data::SCRIPTING& step) {
    return ScriptStepToText(step);
}

// Puts each unescaped value in brackets so that empty arguments can be seen: \"a,,b\" gives
// [a][][b]. A value that has brackets of its own shows them doubled, as [[x y]]. Visible writes
// control characters as numbers, so a tab appears as <9>.
std::string tokensOf(std::string_view arguments) {
    std::string out;
    for (const ScriptToken& token : SplitScriptLine(arguments))
        out += "[" + Visible(token.value()) + "]";
    return out;
}

// A blank ends an argument, and a run of blanks counts once. A comma also ends one and takes the
// blanks after it along, which is why \"a, b\" gives two arguments. In \"a ,b\" the blank has
// already ended a, so the comma closes an empty argument and there are three.
TEST(SplitScriptLine, SeparatesByBlanksAndCommasOutsideQuotesAndBrackets) {
    struct Case {
        std::string_view arguments;
        std::string_view tokens;
    };
    // The cases with an open bracket or an open quote fix what happens when the partner is
    // missing: the rest of the line becomes one argument, and the quote stays part of it. A blank
    // at the end of the line adds no empty argument, while a pair of quotes with nothing inside
    // does give one.
    const Case cases[] = {
        {"a b  c", "[a][b][c]"},
        {"a,b", "[a][b]"},
        {"a, b", "[a][b]"},
        {"a ,b", "[a][][b]"},
        {"a,,b", "[a][][b]"},
        {"\"a b\" c", "[a b][c]"},
        {"\"a,b\" c", "[a,b][c]"},
        {"[x y] z", "[[x y]][z]"},
        {"[ShowGroup(Main,1)] z", "[[ShowGroup(Main,1)]][z]"},
        {"\"\" x", "[][x]"},
        {"a<13><10>b <9>", "[a<13><10>b][<9>]"},
        {"[a b", "[[a b]"},
        {"\"open a b", "[\"open a b]"},
        {"x ", "[x]"},
        {"   lead", "[lead]"},
        {"\"  keep\" x", "[  keep][x]"},
        {"a<34>b <60>13> <91>", "[a\"b][<13>][[]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tokensOf(c.arguments), c.tokens) << c.arguments;
}

// The first two arguments have the same value, 10, so only the flag tells them apart. The reader
// depends on it: WAIT 10 means seconds while WAIT \"10\" means a window title, and START takes a
// quoted \"WAIT=9\" as a plain value rather than an option.
TEST(SplitScriptLine, RemembersWhichArgumentsWereQuoted) {
    std::vector<ScriptToken> tokens = SplitScriptLine("\"10\" 10 \"\"");
    ASSERT_EQ(tokens.size(), 3u);
    EXPECT_TRUE(tokens[0].quoted);
    EXPECT_FALSE(tokens[1].quoted);
    EXPECT_TRUE(tokens[2].quoted);
}

// Works on the string in place and returns whether a pair was taken off. A single quote character
// is not a pair and stays. Of four quotes in a row two are left, since one call removes one pair.
TEST(StripQuotes, RemovesOnePairOfSurroundingQuotes) {
    struct Case {
        std::string_view value;
        std::string_view stripped;
        bool removed;
    };
    // Blanks after the closing quote do not hide it: the quotes around a b go, and the two blanks
    // behind them stay in the value.
    const Case cases[] = {
        {"\"\"", "", true},    {"\"x\"", "x", true},  {"\"a b\"  ", "a b  ", true}, {"\"", "\"", false},
        {"x\"", "x\"", false}, {"\"x", "\"x", false}, {"\"\"\"\"", "\"\"", true},   {"plain", "plain", false},
    };
    for (const Case& c : cases) {
        std::string value(c.value);
        EXPECT_EQ(StripQuotes(value), c.removed) << c.value;
        EXPECT_EQ(value, c.stripped) << c.value;
    }
}

// One unescaper has to undo both escapers. EscapeArgument does more, because an argument must also
// survive splitting and must not look like a switch; EscapeLineBreaks leaves quotes and brackets
// alone, as KEYS needs. The values include text that already looks like an escape, or like half of
// one, where a careless change would lose characters.
TEST(ScriptValues, EscapesComeBackExactly) {
    const std::string_view values[] = {
        "plain",  "a\r\nb\tc", "say \"hi\"", "[open", "a]b[c", "<13>",  "<<13>>",   "<60>",     "<9<10>", "/WAIT",
        "/modal", "x/WAIT",    "<",          "<1",    "\r",    "[a][b", "Grüße [x", "<34><47>", "\"\"",   "trailing\t",
    };
    for (std::string_view value : values) {
        EXPECT_EQ(UnescapeScriptValue(EscapeArgument(value)), value) << Visible(value);
        EXPECT_EQ(UnescapeScriptValue(EscapeLineBreaks(value)), value) << Visible(value);
    }
    EXPECT_EQ(EscapeLineBreaks("a\r\nb\t"), "a<13><10>b<9>");
    EXPECT_EQ(EscapeArgument("say \"hi\""), "say <34>hi<34>");
    // Only the bracket without a partner is replaced. A matched pair is left readable, but an open
    // one would pull the rest of the line into the same argument.
    EXPECT_EQ(EscapeArgument("a[b]c[d"), "a[b]c<91>d");
    // The slash is replaced when the value could be taken for a switch; the letter case of the
    // word does not matter and is kept.
    EXPECT_EQ(EscapeArgument("/Wait"), "<47>Wait");
    // Escaping the < alone is enough. On the way back <60> becomes <, and the 13> behind it is not
    // looked at again as an escape, so the text <13> comes out and not a carriage return.
    EXPECT_EQ(EscapeArgument("<13>"), "<60>13>");
    // What is not a known escape stays as it is: <13x> has a letter in it and <1> is left alone,
    // while <9> becomes a tab.
    EXPECT_EQ(UnescapeScriptValue("<13x> <1> <9>"), "<13x> <1> \t");
}

// Reading stops at the first character that is not a digit, so 12abc is 12. A minus sign is no
// digit, which makes -5 zero, the same as an empty text. Too many digits stop at 2147483647, the
// largest signed 32-bit value, instead of wrapping round.
TEST(ScriptValues, NumbersAreTheLeadingDigits) {
    EXPECT_EQ(ScriptNumber("12"), 12);
    EXPECT_EQ(ScriptNumber("12abc"), 12);
    EXPECT_EQ(ScriptNumber("x"), 0);
    EXPECT_EQ(ScriptNumber("-5"), 0);
    EXPECT_EQ(ScriptNumber(""), 0);
    EXPECT_EQ(ScriptNumber("99999999999999"), 2147483647);
}

// Several short words lead to one stored name: DATE, FILE DATE and GET FILE DATE all give Get File
// Date. FTP alone means download, so an upload has to be spelled out. Blanks at the end are
// ignored, and an unknown or empty word falls back to Copy instead of failing.
TEST(ParseFileAction, MapsEveryAliasAndDefaultsToCopy) {
    struct Case {
        std::string_view word;
        std::string_view subAction;
    };
    const Case cases[] = {
        {"COPY", "Copy"},
        {"RENAME", "Rename"},
        {"RECYCLE", "Recycle"},
        {"MOVE", "Move"},
        {"DELETE", "Delete"},
        {"MAKE DIRECTORY", "Make Directory"},
        {"MAKE", "Make Directory"},
        {"REMOVE DIRECTORY", "Remove Directory"},
        {"REMOVE", "Remove Directory"},
        {"GET FILE DATE", "Get File Date"},
        {"FILE DATE", "Get File Date"},
        {"DATE", "Get File Date"},
        {"GET FILE TIME", "Get File Time"},
        {"FILE TIME", "Get File Time"},
        {"TIME", "Get File Time"},
        {"GET FILE SIZE", "Get File Size"},
        {"FILE SIZE", "Get File Size"},
        {"SIZE", "Get File Size"},
        {"LOG WINDOWS", "Log Windows"},
        {"IF FILE EXISTS", "If File Exists"},
        {"FILE EXISTS", "If File Exists"},
        {"EXISTS", "If File Exists"},
        {"FTPUPLOAD", "FTP Upload"},
        {"FTP UPLOAD", "FTP Upload"},
        {"FTPDOWNLOAD", "FTP Download"},
        {"FTP DOWNLOAD", "FTP Download"},
        {"FTP", "FTP Download"},
        {"HTTPDOWNLOAD", "HTTP Download"},
        {"HTTP DOWNLOAD", "HTTP Download"},
        {"HTTP", "HTTP Download"},
        {"FROB", "Copy"},
        {"DATE  ", "Get File Date"},
        {"", "Copy"},
    };
    // The word is added to the message because many rows share the same expected name, which alone
    // would not show the row that failed.
    for (const Case& c : cases)
        EXPECT_EQ(ParseFileAction(c.word), c.subAction) << c.word;
}

// The reader, line by line.
TEST(ReadScriptText, ReadsEachCommandIntoItsFields) {
    // The expected step leaves out ID and Sequence, which the loop fills in. Switches count only
    // as a whole argument: /wait sets seconds to 1, but inside \"Please use /wait\" it stays text,
    // and <47>wait is a way to write it as a value. /MODAL is accepted and leaves nothing in the
    // step. KEYS does not split its text: one blank after the word is dropped, and quotes, commas
    // and further blanks are kept.
    struct Case {
        std::string_view line;
        data::SCRIPTING step;
    };
    // FTP steps keep the user and the password in one field: the user is padded with blanks to 128
    // characters and the password follows. Here that is one letter and 127 blanks, so the p added
    // in the cases starts at offset 128.
    const std::string user128 = "u" + std::string(127, ' ');
    // START packs options by position into one field: wait, priority, mode, translate. WAIT=30
    // PRIORITY=3 MODE=7 /TRANSLATE gives 1371, and priority=1 alone gives a blank and 1. The
    // second argument is the path even when it reads WAIT=30, so a line with options but no path
    // needs \"\" there. In WAIT an unquoted number is the seconds, before or after the title, and
    // a leading Both or Either is the condition. With seconds and a title but no condition word,
    // Both is filled in; the Or in WAIT 999 Or is therefore a title.
    const Case cases[] = {
        {"DISPLAY \"Backup done\" Info", Step("Display Message").app("Backup done").topic("Info")},
        {"display Proceed? Ask &Yes|&No /wait",
         Step("Display Message").app("Proceed?").topic("Ask").focus("&Yes|&No").seconds(1)},
        {"DISPLAY msg /MODAL", Step("Display Message").app("msg")},
        {"DISPLAY \"Please use /wait\"", Step("Display Message").app("Please use /wait")},
        {"DISPLAY <47>wait <47>MODAL", Step("Display Message").app("/wait").topic("/MODAL")},
        {"EXIT extra", Step("Exit Script")},
        {"CLOSE notepad.exe \"\"", Step("Close Program").command("notepad.exe")},
        {"START \"C:\\P F\\a.exe\" \"\" WAIT=30 PRIORITY=3 MODE=7 ACTION=Open /TRANSLATE",
         Step("Start Program").command("C:\\P F\\a.exe").app("1371").elapsed(30).topic("Open")},
        {"START a.exe WAIT=30", Step("Start Program").command("a.exe").path("WAIT=30").app("1").elapsed(30)},
        {"START a.exe d ACTION=print", Step("Start Program").command("a.exe").path("d").topic("Print")},
        {"START a.exe d ACTION=runas", Step("Start Program").command("a.exe").path("d").topic("RUNAS")},
        {"START a.exe d ACTION=properties", Step("Start Program").command("a.exe").path("d").topic("Print")},
        {"START a.exe d ACTION=abcdefghij", Step("Start Program").command("a.exe").path("d").topic("ABCDEFG")},
        {"START a.exe d WAIT=123456", Step("Start Program").command("a.exe").path("d").app("1").elapsed(123456)},
        {"START \"MODE=3\" \"WAIT=9\" priority=1", Step("Start Program").command("MODE=3").path("WAIT=9").app(" 1")},
        {"KEYS Hello, \"world\" [Enter]", Step("Send Keys").keys("Hello, \"world\" [Enter]")},
        {"KEYS   two blanks", Step("Send Keys").keys("  two blanks")},
        {"KEYS a<13><10>b<60>13>", Step("Send Keys").keys("a\r\nb<13>")},
        {"keys", Step("Send Keys")},
        {"DDE progman progman [ShowGroup(Main,1)]",
         Step("DDE (Dynamic Data Exchange)").app("progman").topic("progman").ddeCommand("[ShowGroup(Main,1)]")},
        {"FOCUS \"Untitled - Notepad\" OK", Step("Set Focus").focus("Untitled - Notepad").waitFor("OK")},
        {"FILE date c:\\x.txt V", Step("File Actions").ddeType("Get File Date").command("c:\\x.txt").path("V")},
        {"FILE frob a b", Step("File Actions").ddeType("Copy").command("a").path("b")},
        {"FILE ftpupload l r h u p",
         Step("File Actions").ddeType("FTP Upload").command("l").path("r").app("h").topic(user128 + "p")},
        {"FILE FTP l r h u p",
         Step("File Actions").ddeType("FTP Download").command("l").path("r").app("h").topic(user128 + "p")},
        {"EMAIL 12", Step("Send Email").email(12)},
        {"EMAIL x", Step("Send Email")},
        {"EMAIL 12 \"Hi - bob@x\"", Step("Send Email").email(12).checkTitle("Hi - bob@x")},
        {"SET n 5", Step("Set Value").path("n").command("5")},
        {"GETINI v \"\" c:\\a.ini Sec",
         Step("Set Value").ddeType("Set value from INI").path("v").app("c:\\a.ini").topic("Sec")},
        {"SETINI v 1 a.ini Sec",
         Step("Set Value").ddeType("Set INI from value").path("v").command("1").app("a.ini").topic("Sec")},
        {"IF FILESIZE > 0", Step("If Value...").command("FILESIZE").checkTitle(">").waitFor("0")},
        {"SCRIPT f j", Step("Start Script").command("f").path("Jump to (Execute and skip)")},
        {"SCRIPT f Insert", Step("Start Script").command("f").path("Insert (Execute and continue)")},
        {"SCRIPT f a", Step("Start Script").command("f").path("Append")},
        {"SCRIPT f xyz", Step("Start Script").command("f").path("xyz")},
        {"SCRIPT f", Step("Start Script").command("f")},
        {"WAIT 10", Step("Wait").seconds(10)},
        {"WAIT 0", Step("Wait")},
        {"WAIT \"Untitled - Notepad\"", Step("Wait").waitFor("Untitled - Notepad")},
        {"WAIT Both 10 T", Step("Wait").app("Both").seconds(10).waitFor("T")},
        {"WAIT either 5 T C", Step("Wait").app("either").seconds(5).waitFor("T").focus("C")},
        {"WAIT 999 Or window_title optional_content",
         Step("Wait").seconds(999).waitFor("Or").focus("window_title").app("Both")},
        {"WAIT T C 5", Step("Wait").waitFor("T").focus("C").seconds(5).app("Both")},
        {"WAIT \"7-Zip\"", Step("Wait").waitFor("7-Zip")},
        {"WAIT \"Or\" x", Step("Wait").waitFor("Or").focus("x")},
        {"WAIT 10s", Step("Wait").seconds(10)},
        {"IFWINDOW *Notepad OK", Step("If Window...").existence("Exists").checkTitle("*Notepad").focus("OK")},
        {"IFNOTWINDOW x", Step("If Window...").existence("Does not exist").checkTitle("x")},
        {"IFTIME 30", Step("If Time Elapsed...").ifTime("Greater than").elapsed(30)},
        {"IFTIMELESS 30", Step("If Time Elapsed...").ifTime("Less than").elapsed(30)},
        {"END", Step("...End If")},
        {"! hi there", Step("Comment").command("hi")},
        {"COMMENT \"hi there\"", Step("Comment").command("hi there")},
        {"SET m \"a<13><10>b\"", Step("Set Value").path("m").command("a\r\nb")},
        {"SET t <9>", Step("Set Value").path("t").command("\t")},
        {"   KEYS abc", Step("Send Keys").keys("abc")},
    };
    for (const Case& c : cases) {
        // Each case is a text of one line, so its step has sequence number 1. The fields are
        // compared as text to show the differing field in the failure.
        data::SCRIPTING expected = c.step;
        expected.ID = Task;
        expected.Sequence = 1;
        EXPECT_EQ(Fields(readOne(c.line)), Fields(expected)) << c.line;
    }
}

// The command field holds 255 bytes. Plain letters fill it completely, so 300 become 255. Each ü
// takes two bytes, and a cut at 255 would leave half of one; the reader goes back to 254 so that
// the field stays valid UTF-8.
TEST(ReadScriptText, CutsEveryValueToItsFieldAtACharacterBoundary) {
    std::string longName(300, 'n');
    data::SCRIPTING step = readOne("COMMENT " + longName);
    EXPECT_EQ(runtime::text(step.Command), std::string(255, 'n'));
    // 200 letters of two bytes make 400 bytes, well past the field, so the cut is sure to happen.
    std::string umlauts;
    for (int i = 0; i < 200; ++i)
        umlauts += "ü";
    step = readOne("COMMENT " + umlauts);
    EXPECT_EQ(runtime::text(step.Command).size(), 254u); // 127 whole characters of two bytes
}

// An unknown word does not stop the reading. Its step keeps the word as the action and holds none
// of the arguments, which appear only in the message, and the lines after it are read as usual.
// EXIT has no line end and still counts as the fifth line.
TEST(ReadScriptText, ReportsAnUnknownWordAndKeepsItAsAStep) {
    std::vector<ScriptTextStep> read = ReadScriptText("KEYS a\r\nFOO bar, baz\r\n!hi\r\n\tKEYS x\r\nEXIT", Task);
    ASSERT_EQ(read.size(), 5u);
    EXPECT_EQ(read[0].unknownMessage, "");
    EXPECT_EQ(read[1].unknownMessage, "Unknown script action:\r\nFOO\r\nbar, baz");
    EXPECT_EQ(Fields(read[1].step), Fields(test::StepBuilder("FOO", Task, 2)));
    // The ! needs a blank behind it to be a comment, so !hi is a word of its own. With no
    // arguments the message ends after the line break.
    EXPECT_EQ(read[2].unknownMessage, "Unknown script action:\r\n!hi\r\n");
    // Leading blanks are skipped before the word, but a tab is not. It becomes part of the word,
    // and the word is then unknown.
    EXPECT_EQ(runtime::text(read[3].step.Action), "\tKEYS");
    EXPECT_NE(read[3].unknownMessage, "");
    EXPECT_EQ(Fields(read[4].step), Fields(test::StepBuilder("Exit Script", Task, 5)));
}

// CrLf together is one line end, otherwise the numbers below would be too high. The five lines are
// KEYS, blank, EXIT, blank, END, which gives 1, 3 and 5. A text of blanks alone makes no step.
TEST(ReadScriptText, EndsLinesAtCrLfAtCrAndAtLf) {
    EXPECT_EQ(stepsOf("KEYS a\rKEYS b").size(), 2u);
    EXPECT_EQ(stepsOf("KEYS a\nKEYS b\nKEYS c").size(), 3u);
    std::vector<data::SCRIPTING> steps = stepsOf("KEYS a\r\n\r\nEXIT\n\nEND\r\n");
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(byValue(steps[0].Sequence), 1);
    EXPECT_EQ(byValue(steps[1].Sequence), 3); // blank lines count
    EXPECT_EQ(byValue(steps[2].Sequence), 5);
    // The line end is not part of the keys: a carriage return left over from CrLf would show up
    // here.
    EXPECT_EQ(runtime::text(steps[0].Keystrokes), "a");
    EXPECT_TRUE(stepsOf("").empty());
    EXPECT_TRUE(stepsOf("    ").empty());
}

// The writer, step by step.
TEST(ScriptStepToText, WritesEachActionAsItsCommandLine) {
    // The expected line has no indent and no line end. An empty line means the action has no
    // command in the text form, as for Other, and WriteScriptText then skips the step.
    struct Case {
        data::SCRIPTING step;
        std::string_view line;
    };
    // Empty arguments at the end are left off, but one before a later value is written as \"\" to
    // hold its place: Close Program with only a path gives CLOSE \"\" OK. START leaves out options
    // at their defaults, so 0210 with Run As writes none, and the time limit is written only when
    // the first digit is 1. Titles that WAIT would take for a number or a condition, such as 7-Zip
    // or Both, are quoted. The value 1,000 is quoted because its comma would split it.
    const Case cases[] = {
        {Step("Close Program").command("notepad.exe"), "CLOSE notepad.exe"},
        {Step("Close Program").path("OK"), "CLOSE \"\" OK"},
        {Step("Close Program"), "CLOSE"},
        {Step("Display Message").app("Backup done").topic("Info"), "DISPLAY \"Backup done\" Info"},
        {Step("Display Message").app("Hi").seconds(1), "DISPLAY Hi \"\" \"\" \"/WAIT\""},
        {Step("Start Program").command("C:\\P F\\a.exe").app("1371").elapsed(30).topic("Open"),
         "START \"C:\\P F\\a.exe\" \"\" WAIT=30 PRIORITY=3 MODE=7 ACTION=Open /TRANSLATE"},
        {Step("Start Program").command("notepad.exe").app("0210").topic("Open"), "START notepad.exe \"\" ACTION=Open"},
        {Step("Start Program").command("notepad.exe").app("0210").topic("Run As"), "START notepad.exe"},
        {Step("Start Program").command("x").app("1").elapsed(123456), "START x \"\" WAIT=123456"},
        {Step("Start Program").command("x").app("5").elapsed(9), "START x"},
        {Step("Start Program").command("WAIT=5").path("mode=3"), "START \"WAIT=5\" \"mode=3\""},
        {Step("Send Keys").keys("abc[Enter]"), "KEYS abc[Enter]"},
        {Step("Send Keys").keys("say \"\""), "KEYS say \"\""},
        {Step("Send Keystrokes").keys("l1\r\nl2"), "KEYS l1<13><10>l2"},
        {Step("Send Keys"), "KEYS"},
        {Step("Wait").seconds(10), "WAIT 10"},
        {Step("Wait"), "WAIT 0"},
        {Step("Wait").waitFor("Untitled - Notepad").focus("OK"), "WAIT \"Untitled - Notepad\" OK"},
        {Step("Wait").seconds(30).waitFor("X").app("Either"), "WAIT Either 30 X"},
        {Step("Wait").seconds(30).waitFor("X"), "WAIT 30 X"},
        {Step("Wait").waitFor("7-Zip"), "WAIT \"7-Zip\""},
        {Step("Wait").waitFor("Both"), "WAIT \"Both\""},
        {Step("Wait").focus("OK"), "WAIT 0 \"\" OK"},
        {Step("If Window...").existence("Window Exists").checkTitle("Save As"), "IFWINDOW \"Save As\""},
        {Step("If Window...").checkTitle("x"), "IFNOTWINDOW x"},
        {Step("If Time Elapsed...").ifTime("Greater Than").elapsed(5), "IFTIME 5"},
        {Step("If Time Elapsed...").ifTime("less than").elapsed(5), "IFTIMELESS 5"},
        {Step("If Time Elapsed...").elapsed(5), "IFTIMELESS 5"},
        {Step("File Actions")
             .ddeType("FTP Upload")
             .command("C:\\o\\a.txt")
             .path("/pub/a.txt")
             .app("ftp.x.com")
             .topic("bob" + std::string(125, ' ') + "s3cret"),
         "FILE \"FTP Upload\" \"C:\\o\\a.txt\" \"/pub/a.txt\" ftp.x.com bob s3cret"},
        {Step("File Actions").ddeType("Get File Date").command("x").path("V"), "FILE \"Get File Date\" x V"},
        {Step("File Actions").ddeType("Delete").command("c:\\a b.txt").path("gone"), "FILE Delete \"c:\\a b.txt\""},
        {Step("File Actions").ddeType("HTTP Download").command("u").path("f").app("h").topic("x"),
         "FILE \"HTTP Download\" u f h"},
        {Step("File Actions").ddeType("delete").command("a"), "FILE Delete a"},
        {Step("Set Value").ddeType("Set reserved value").path("TODAY").command("x"), "SET TODAY x"},
        {Step("Set Value")
             .ddeType("Set INI from value")
             .path("LastRun")
             .command("[TODAY]")
             .app("C:\\a.ini")
             .topic("Main"),
         "SETINI LastRun [TODAY] \"C:\\a.ini\" Main"},
        {Step("Set Value").path("n").command("1,000"), "SET n \"1,000\""},
        {Step("If Value...").command("FILESIZE").checkTitle("<>").waitFor("0"), "IF FILESIZE <> 0"},
        {Step("If Value...").command("X").checkTitle("="), "IF X ="},
        {Step("Start Script").command("C:\\s.qvs").path("Insert (Execute and continue)"),
         "SCRIPT \"C:\\s.qvs\" \"Insert (Execute and continue)\""},
        {Step("Comment").command("check disk"), "COMMENT \"check disk\""},
        {Step("Comment").command("a\r\nb"), "COMMENT a<13><10>b"},
        {Step("Comment").command("say \"hi\""), "COMMENT \"say <34>hi<34>\""},
        {Step("Comment").command("  x"), "COMMENT \"  x\""},
        {Step("Comment").command("/wait"), "COMMENT <47>wait"},
        {Step("Set Focus").focus("Report [draft").waitFor("OK"), "FOCUS \"Report <91>draft\" OK"},
        {Step("DDE").app("progman").topic("progman").ddeCommand("[ShowGroup(Main,1)]"),
         "DDE progman progman [ShowGroup(Main,1)]"},
        {Step("DDE (Dynamic Data Exchange)").app("a").ddeType("t").linkItem("l"), "DDE a"},
        {Step("Send Email").email(12), "EMAIL 12"},
        {Step("...End If"), "END"},
        {Step("Exit Script"), "EXIT"},
        {Step("Wait for Program End").command("x"), ""},
        {Step("Other").command("x"), ""},
        {Step("FOO"), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lineOf(c.step), c.line) << Fields(c.step);
}

// Each open IF adds three blanks, and END goes back one level before it is written, so it lines up
// with its IF. The third END has no IF left; the depth stays at zero instead of going negative.
// Wait for Program End has no text and leaves no blank line, which would otherwise shift the
// numbers when the text is read again.
TEST(WriteScriptText, IndentsConditionalBlocksAndEndsEveryLineWithCrLf) {
    EXPECT_EQ(WriteScriptText({}), "\r\n");
    std::vector<data::SCRIPTING> steps = {
        Step("If Window...").existence("Exists").checkTitle("X"),
        Step("If Time Elapsed...").ifTime("Greater than").elapsed(30),
        Step("Send Keys").keys("a"),
        Step("Wait for Program End"),
        Step("...End If"),
        Step("...End If"),
        Step("...End If"),
        Step("Exit Script"),
    };
    EXPECT_EQ(WriteScriptText(steps), "IFWINDOW X\r\n   IFTIME 30\r\n      KEYS a\r\n   END\r\nEND\r\nEND\r\nEXIT\r\n");
    // Ten open blocks would give 30 blanks, but the indent stops at 24, which is eight levels. The
    // search starts with the line break so that a deeper indent does not match by accident.
    std::vector<data::SCRIPTING> deep(10, Step("If Value...").command("x"));
    deep.push_back(Step("Send Keys").keys("k"));
    std::string text = WriteScriptText(deep);
    EXPECT_NE(text.find("\r\n" + std::string(24, ' ') + "KEYS k\r\n"), std::string::npos) << Visible(text);
    // A script whose steps all have no text gives the same single line end as an empty script.
    EXPECT_EQ(WriteScriptText(std::vector<data::SCRIPTING>{Step("Other")}), "\r\n");
}

// A step of every action and the step that comes back from its line.
struct RoundTrip {
    // Printed when a case fails, because many of the steps look much alike.
    std::string_view name;
    data::SCRIPTING step;
    // Differs from step wherever the text form cannot carry a value or brings it to one spelling.
    data::SCRIPTING expected;
};

// Shared by the test that sends each step alone and the one that sends them all as one script. A
// new entry must give a line of text that is read back as exactly one step, as both tests count on
// that.
std::vector<RoundTrip> roundTrips() {
    // Three letters and 125 blanks fill the 128 characters of the user part, and the password
    // follows. The text shows the two as separate arguments, so the reader has to rebuild the
    // padding.
    const std::string user = "bob" + std::string(125, ' ') + "s3cret";
    // Pairs that differ show what is lost or made uniform. A display that waits 5 seconds comes
    // back with 1, since the text has only the switch. Send Keystrokes returns as Send Keys, the
    // sub-action Frob as Copy, and a blank window condition as Does not exist. FILE Delete loses
    // its path, and DDE loses its type and link item. The last entry fills the next task, user and
    // change fields, which have no place in the text.
    return {
        {"display", Step("Display Message").app("Backup done").topic("Info"),
         Step("Display Message").app("Backup done").topic("Info")},
        {"display waiting", Step("Display Message").app("Proceed?").topic("Ask").focus("&Yes|&No").seconds(5),
         Step("Display Message").app("Proceed?").topic("Ask").focus("&Yes|&No").seconds(1)},
        {"display switch words", Step("Display Message").app("/wait").topic("/MODAL").focus("/Wait"),
         Step("Display Message").app("/wait").topic("/MODAL").focus("/Wait")},
        {"display awkward", Step("Display Message").app("Line 1\r\nSay \"hi\", then [go").topic("a,b").focus("x\ty"),
         Step("Display Message").app("Line 1\r\nSay \"hi\", then [go").topic("a,b").focus("x\ty")},
        {"exit", Step("Exit Script"), Step("Exit Script")},
        {"close", Step("Close Program").command("notepad.exe"), Step("Close Program").command("notepad.exe")},
        {"close window", Step("Close Program").path("OK"), Step("Close Program").path("OK")},
        {"close paths", Step("Close Program").command("C:\\Program Files\\x.exe").path("Untitled - Notepad"),
         Step("Close Program").command("C:\\Program Files\\x.exe").path("Untitled - Notepad")},
        {"start all options", Step("Start Program").command("C:\\P F\\a.exe").app("1371").elapsed(30).topic("Open"),
         Step("Start Program").command("C:\\P F\\a.exe").app("1371").elapsed(30).topic("Open")},
        {"start long limit", Step("Start Program").command("/usr/bin/x").path("/tmp").app("1").elapsed(123456),
         Step("Start Program").command("/usr/bin/x").path("/tmp").app("1").elapsed(123456)},
        {"start default options", Step("Start Program").command("a").app("0210").elapsed(45).topic("Run As"),
         Step("Start Program").command("a")},
        {"start wait off", Step("Start Program").command("a").app("5").elapsed(9), Step("Start Program").command("a")},
        {"start values like options", Step("Start Program").command("WAIT=5").path("MODE=3"),
         Step("Start Program").command("WAIT=5").path("MODE=3")},
        {"start verbs", Step("Start Program").command("a").topic("print"),
         Step("Start Program").command("a").topic("Print")},
        {"start other verb", Step("Start Program").command("a").topic("runas"),
         Step("Start Program").command("a").topic("RUNAS")},
        {"keys", Step("Send Keys").keys("abc[Enter]"), Step("Send Keys").keys("abc[Enter]")},
        {"keys awkward", Step("Send Keys").keys("Hello, \"world\" [CtrlV]\r\nnext<13>line \"\""),
         Step("Send Keys").keys("Hello, \"world\" [CtrlV]\r\nnext<13>line \"\"")},
        {"keys leading blanks", Step("Send Keys").keys("  lead"), Step("Send Keys").keys("  lead")},
        {"keystrokes", Step("Send Keystrokes").keys("x"), Step("Send Keys").keys("x")},
        {"dde", Step("DDE (Dynamic Data Exchange)").app("progman").topic("progman").ddeCommand("[ShowGroup(Main,1)]"),
         Step("DDE (Dynamic Data Exchange)").app("progman").topic("progman").ddeCommand("[ShowGroup(Main,1)]")},
        {"dde short", Step("DDE").app("a").topic("b").ddeCommand("c").ddeType("Execute").linkItem("l"),
         Step("DDE (Dynamic Data Exchange)").app("a").topic("b").ddeCommand("c")},
        {"focus", Step("Set Focus").focus("Untitled - Notepad").waitFor("OK"),
         Step("Set Focus").focus("Untitled - Notepad").waitFor("OK")},
        {"focus bracket", Step("Set Focus").focus("Report [draft").waitFor("OK"),
         Step("Set Focus").focus("Report [draft").waitFor("OK")},
        {"file copy", Step("File Actions").ddeType("Copy").command("a b").path("c,d"),
         Step("File Actions").ddeType("Copy").command("a b").path("c,d")},
        {"file date", Step("File Actions").ddeType("Get File Date").command("x").path("V"),
         Step("File Actions").ddeType("Get File Date").command("x").path("V")},
        {"file delete", Step("File Actions").ddeType("Delete").command("c:\\a b.txt").path("gone"),
         Step("File Actions").ddeType("Delete").command("c:\\a b.txt")},
        {"file recycle", Step("File Actions").ddeType("Recycle").command("x"),
         Step("File Actions").ddeType("Recycle").command("x")},
        {"file ftp upload",
         Step("File Actions")
             .ddeType("FTP Upload")
             .command("C:\\o\\a.txt")
             .path("/pub/a.txt")
             .app("ftp.x.com")
             .topic(user),
         Step("File Actions")
             .ddeType("FTP Upload")
             .command("C:\\o\\a.txt")
             .path("/pub/a.txt")
             .app("ftp.x.com")
             .topic(user)},
        {"file ftp download", Step("File Actions").ddeType("FTP Download").command("r").path("l").app("h").topic(user),
         Step("File Actions").ddeType("FTP Download").command("r").path("l").app("h").topic(user)},
        {"file http", Step("File Actions").ddeType("HTTP Download").command("u").path("f").app("h").topic("x"),
         Step("File Actions").ddeType("HTTP Download").command("u").path("f").app("h")},
        {"file lower case", Step("File Actions").ddeType("delete").command("a"),
         Step("File Actions").ddeType("Delete").command("a")},
        {"file unknown", Step("File Actions").ddeType("Frob").command("a").path("b"),
         Step("File Actions").ddeType("Copy").command("a").path("b")},
        {"file every other", Step("File Actions").ddeType("If File Exists").command("a").path("V"),
         Step("File Actions").ddeType("If File Exists").command("a").path("V")},
        {"email", Step("Send Email").email(12).checkTitle("Hi - bob@x"),
         Step("Send Email").email(12).checkTitle("Hi - bob@x")},
        {"set", Step("Set Value").path("n").command("1,000"), Step("Set Value").path("n").command("1,000")},
        {"set reserved", Step("Set Value").ddeType("Set reserved value").path("TODAY").command("x"),
         Step("Set Value").path("TODAY").command("x")},
        {"set ini",
         Step("Set Value").ddeType("Set INI from value").path("L").command("[TODAY]").app("a.ini").topic("M"),
         Step("Set Value").ddeType("Set INI from value").path("L").command("[TODAY]").app("a.ini").topic("M")},
        {"get ini", Step("Set Value").ddeType("Set value from INI").path("v").app("/etc/a.ini").topic("Sec"),
         Step("Set Value").ddeType("Set value from INI").path("v").app("/etc/a.ini").topic("Sec")},
        {"if value", Step("If Value...").command("FILESIZE").checkTitle("<>").waitFor("0"),
         Step("If Value...").command("FILESIZE").checkTitle("<>").waitFor("0")},
        {"if value empty comparison", Step("If Value...").command("X").waitFor("5"),
         Step("If Value...").command("X").waitFor("5")},
        {"start script", Step("Start Script").command("C:\\s.qvs").path("Insert (Execute and continue)"),
         Step("Start Script").command("C:\\s.qvs").path("Insert (Execute and continue)")},
        {"start script other mode", Step("Start Script").command("s").path("  x"),
         Step("Start Script").command("s").path("  x")},
        {"wait seconds", Step("Wait").seconds(10), Step("Wait").seconds(10)},
        {"wait 0", Step("Wait"), Step("Wait")},
        {"wait window", Step("Wait").waitFor("Untitled - Notepad").focus("OK"),
         Step("Wait").waitFor("Untitled - Notepad").focus("OK")},
        {"wait digits", Step("Wait").waitFor("7-Zip"), Step("Wait").waitFor("7-Zip")},
        {"wait number title", Step("Wait").waitFor("10"), Step("Wait").waitFor("10")},
        {"wait word title", Step("Wait").waitFor("Or").focus("x"), Step("Wait").waitFor("Or").focus("x")},
        {"wait either", Step("Wait").seconds(30).waitFor("X").app("Either"),
         Step("Wait").seconds(30).waitFor("X").app("Either")},
        {"wait no condition", Step("Wait").seconds(30).waitFor("X"), Step("Wait").seconds(30).waitFor("X").app("Both")},
        {"wait either no window", Step("Wait").seconds(30).app("Either"), Step("Wait").seconds(30).app("Either")},
        {"wait both no seconds", Step("Wait").waitFor("X").app("Both"), Step("Wait").waitFor("X").app("Both")},
        {"wait other condition", Step("Wait").waitFor("X").app("xyz"), Step("Wait").waitFor("X")},
        {"wait contained only", Step("Wait").focus("OK"), Step("Wait").focus("OK")},
        {"if window", Step("If Window...").existence("Exists").checkTitle("Save As"),
         Step("If Window...").existence("Exists").checkTitle("Save As")},
        {"if window old word", Step("If Window...").existence("Window Exists").checkTitle("x").focus("y"),
         Step("If Window...").existence("Exists").checkTitle("x").focus("y")},
        {"if window blank", Step("If Window...").checkTitle("x"),
         Step("If Window...").existence("Does not exist").checkTitle("x")},
        {"if time greater", Step("If Time Elapsed...").ifTime("Greater than").elapsed(30),
         Step("If Time Elapsed...").ifTime("Greater than").elapsed(30)},
        {"if time less", Step("If Time Elapsed...").ifTime("Less than").elapsed(30),
         Step("If Time Elapsed...").ifTime("Less than").elapsed(30)},
        {"if time empty comparison", Step("If Time Elapsed...").elapsed(30),
         Step("If Time Elapsed...").ifTime("Less than").elapsed(30)},
        {"end", Step("...End If"), Step("...End If")},
        {"comment", Step("Comment").command("check disk"), Step("Comment").command("check disk")},
        {"comment leading blanks", Step("Comment").command("  x"), Step("Comment").command("  x")},
        {"comment escapes as text", Step("Comment").command("a<13>b <60> <9"),
         Step("Comment").command("a<13>b <60> <9")},
        {"comment quotes", Step("Comment").command("\"quoted\""), Step("Comment").command("\"quoted\"")},
        {"comment unicode", Step("Comment").command("Grüße, Ünïcode [ü"), Step("Comment").command("Grüße, Ünïcode [ü")},
        {"not carried", Step("Close Program").command("x").nextTask(4).user("me").changed(80000, 100),
         Step("Close Program").command("x")},
    };
}

// Sends each step through the text on its own, so that a failure points to one action and not to a
// neighbour in the script.
TEST(ScriptTextRoundTrip, StepsComeBackFromTheirText) {
    for (const RoundTrip& trip : roundTrips()) {
        std::string text = WriteScriptText(std::vector<data::SCRIPTING>{trip.step});
        std::vector<ScriptTextStep> read = ReadScriptText(text, Task);
        // Has to be an ASSERT, since read[0] below must exist.
        ASSERT_EQ(read.size(), 1u) << trip.name << ": " << Visible(text);
        EXPECT_EQ(read[0].unknownMessage, "") << trip.name;
        // The false leaves out the ID and the sequence number, which the reader sets but the
        // expected steps do not have.
        EXPECT_EQ(Fields(read[0].step, false), Fields(trip.expected, false)) << trip.name << ": " << Visible(text);
    }
}

// Here the ID and the sequence numbers are compared too. The list opens more blocks than it
// closes, so later lines are indented, and the reader has to skip those blanks to find the command
// words.
TEST(ScriptTextRoundTrip, AWholeScriptComesBackInOrder) {
    std::vector<data::SCRIPTING> steps, expected;
    for (const RoundTrip& trip : roundTrips()) {
        steps.push_back(trip.step);
        expected.push_back(trip.expected);
        expected.back().ID = Task;
        // Taken after the push_back, so the first step gets 1. This matches the line numbers only
        // because each step in the list writes one line; a step without text would move all that
        // follow it.
        expected.back().Sequence = static_cast<data::LONG>(expected.size());
    }
    std::string text = WriteScriptText(steps);
    EXPECT_EQ(Fields(stepsOf(text)), Fields(expected));
    // Writing the steps that were read must give the same text as writing the expected ones, so
    // values that were normalised once do not change again.
    EXPECT_EQ(WriteScriptText(stepsOf(text)), WriteScriptText(expected));
}

// Starts from text as a person might type it, not from steps. The first pass may change it, so the
// original is not compared with anything; the first written form is the one that must hold.
TEST(ScriptTextRoundTrip, TextIsStableAfterOnePass) {
    // The texts use forms that the writer replaces or drops. FOO bar has no command and vanishes,
    // ! a b becomes a comment holding only a, the unknown file word OUTPUT turns into Copy, and
    // single Cr or Lf line ends become CrLf. Others have an extra END, an open quote or an open
    // bracket, or give the WAIT seconds after the title.
    const std::string_view texts[] = {
        "DISPLAY \"Please use /wait\" t /MODAL b\r\n",
        "START a.exe WAIT=30\r\nSTART a ACTION=properties PRIORITY=x MODE=1 wait=123456789012\r\n",
        "WAIT 999 Or window_title optional_content\r\nWAIT T C 5\r\nWAIT \"\" 30 X\r\nWAIT 7-Zip\r\n",
        "FILE delete a b\r\nFILE OUTPUT a b h\r\nFILE HTTP u f h user pass\r\n",
        "COMMENT \"say \"hi there\r\nFOCUS \"Report [draft\" OK\r\nSET n 1,000\r\n",
        "IF x\r\n IFWINDOW a\r\nKEYS x\r\nEND\r\nEND\r\nEND\r\nEXIT\r\n",
        "keys say \"\"\r\nFOO bar\r\n\r\n   ! a b\r\nscript f I\r\nEMAIL 3x \"cap tion\"\r\n",
        "DISPLAY a\nKEYS b\rKEYS c\r\n",
    };
    for (std::string_view text : texts) {
        // Blank lines and unknown words are gone after this pass, so the sequence numbers of the
        // later readings run on without gaps and can be compared.
        std::string once = WriteScriptText(stepsOf(text));
        std::string twice = WriteScriptText(stepsOf(once));
        EXPECT_EQ(Visible(twice), Visible(once)) << Visible(text);
        // Equal text alone would not show which fields it leads to, so the steps of both written
        // forms are compared as well.
        EXPECT_EQ(Fields(stepsOf(twice)), Fields(stepsOf(once))) << Visible(text);
    }
}

} // namespace
} // namespace scripts

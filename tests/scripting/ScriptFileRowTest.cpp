// Script-file rows: every action packed and read back, escapes and long values, types that are not script actions,
// the export file name.

#include "scripting/ScriptFileRow.h"

#include "scripting/StepFixture.h"

#include <gtest/gtest.h>

namespace scripts {
namespace {

using test::Fields;
using test::Step;

// Packs a step into a row and reads it straight back, so a test can compare what went in with what
// survives. The step starts out value-initialised, so whatever the row does not carry stays blank
// in the comparison.
data::SCRIPTING throughRow(const data::SCRIPTING& step) {
    data::EXPORT row;
    // EXPECT rather than ASSERT, because gtest's fatal assertions can only return from a void
    // function; after a failed write the read still runs and reports too.
    EXPECT_TRUE(WriteExportRow(step, row)) << Fields(step);
    data::SCRIPTING back{};
    EXPECT_TRUE(ReadExportRow(row, back));
    return back;
}

TEST(ScriptFileRow, EveryActionComesBackFromItsRow) {
    // The second part starts at offset 128, after "bob" and 125 spaces, so this value checks that
    // the long run of blanks inside Topic is neither trimmed nor shortened.
    const std::string user = "bob" + std::string(125, ' ') + "s3cret";
    // Mixes real control characters with a literal "<13>", which must come back as those four
    // characters and not as a carriage return.
    const std::string lines = "Line 1\r\nLine 2\twith tab, \"quotes\" and <13> as text";
    struct Case {
        data::SCRIPTING step;
        data::SCRIPTING expected;
    };
    // Each pair is the step written and the step expected back. They differ on purpose where the
    // row drops something: the long DDE name returns as "DDE", and in the last case the next task,
    // user and change stamp are lost.
    const Case cases[] = {
        {Step("Close Program").command("a.exe").path("OK"), Step("Close Program").command("a.exe").path("OK")},
        {Step("Comment").command(lines), Step("Comment").command(lines)},
        {Step("Start Program").command("/usr/bin/x").path("/tmp").app("1371").elapsed(123456).topic("Print"),
         Step("Start Program").command("/usr/bin/x").path("/tmp").app("1371").elapsed(123456).topic("Print")},
        {Step("Display Message").app(lines).topic("Title").seconds(1).focus("&Yes|&No"),
         Step("Display Message").app(lines).topic("Title").seconds(1).focus("&Yes|&No")},
        {Step("Send Keys").keys("abc[Enter]\r\n"), Step("Send Keys").keys("abc[Enter]\r\n")},
        {Step("Send Keystrokes").keys("x"), Step("Send Keystrokes").keys("x")},
        {Step("DDE (Dynamic Data Exchange)").ddeType("Execute").app("a").topic("b").linkItem("l").ddeCommand("[c]"),
         Step("DDE").ddeType("Execute").app("a").topic("b").linkItem("l").ddeCommand("[c]")},
        {Step("Set Focus").focus("X").waitFor("OK"), Step("Set Focus").focus("X").waitFor("OK")},
        {Step("Wait").seconds(30).waitFor("X").app("EITHER").focus("OK"),
         Step("Wait").seconds(30).waitFor("X").app("EITHER").focus("OK")},
        {Step("If Window...").existence("Window Exists").checkTitle("T").focus("c"),
         Step("If Window...").existence("Window Exists").checkTitle("T").focus("c")},
        {Step("If Time Elapsed...").ifTime("").elapsed(30), Step("If Time Elapsed...").elapsed(30)},
        {Step("...End If"), Step("...End If")},
        {Step("Exit Script"), Step("Exit Script")},
        {Step("File Actions").ddeType("FTP Upload").command("a").path("b").app("host").topic(user),
         Step("File Actions").ddeType("FTP Upload").command("a").path("b").app("host").topic(user)},
        {Step("Send Email").email(12).checkTitle("Hi - bob@x"), Step("Send Email").email(12).checkTitle("Hi - bob@x")},
        {Step("Set Value").ddeType("Set INI from value").path("L").command("[TODAY]").app("a.ini").topic("Main"),
         Step("Set Value").ddeType("Set INI from value").path("L").command("[TODAY]").app("a.ini").topic("Main")},
        {Step("If Value...").command("X").checkTitle("<>").waitFor("0"),
         Step("If Value...").command("X").checkTitle("<>").waitFor("0")},
        {Step("Start Script").command("s.qvs").path("Append"), Step("Start Script").command("s.qvs").path("Append")},
        {Step("Wait").seconds(-5), Step("Wait").seconds(-5)},
        {Step("Close Program").command("x").nextTask(3).user("me").changed(1, 2), Step("Close Program").command("x")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Fields(throughRow(c.step)), Fields(c.expected)) << Fields(c.step);
}

TEST(ScriptFileRow, WritesTheColumnsOlderFilesCarry) {
    data::EXPORT row;
    // Numbers travel as text, so 30 seconds becomes "30", and the line break in the focus text is
    // spelled out as "<13><10>". Columns this action does not use must be blank.
    ASSERT_TRUE(WriteExportRow(Step("Wait").seconds(30).waitFor("X").app("Both").focus("a\r\nb"), row));
    EXPECT_EQ(runtime::text(row.Type), "Wait");
    EXPECT_EQ(runtime::text(row.Field1), "30");
    EXPECT_EQ(runtime::text(row.Field2), "X");
    EXPECT_EQ(runtime::text(row.Field3), "Both");
    EXPECT_EQ(runtime::text(row.Field4), "a<13><10>b");
    EXPECT_EQ(runtime::text(row.Field5), "");
    EXPECT_EQ(runtime::text(row.Field6), "");
    ASSERT_TRUE(WriteExportRow(Step("DDE (Dynamic Data Exchange)").app("a"), row));
    EXPECT_EQ(runtime::text(row.Type), "DDE");
}

// A value is escaped only when the result fits its column; otherwise it is stored raw, and reading
// must cope with both forms.
TEST(ScriptFileRow, AValueWhoseEscapesWouldNotFitKeepsItsLineBreaks) {
    std::string message;
    while (message.size() < 255)
        message += "line\r\n";
    // The loop stops at 258 characters; cutting to 255 leaves 42 whole lines and "lin". Escaping
    // the 42 line breaks would add 6 characters each, giving 507.
    message.resize(255);
    data::EXPORT row;
    ASSERT_TRUE(WriteExportRow(Step("Display Message").app(message), row));
    EXPECT_EQ(runtime::text(row.Field1), message);
    EXPECT_EQ(Fields(throughRow(Step("Display Message").app(message))), Fields(Step("Display Message").app(message)));
    // Text that reads like an escape is still written so that it comes back as text.
    std::string lookalike = std::string(245, 'x') + "<13>\r";
    // A literal "<13>" followed by a real carriage return: if both were written alike, the reader
    // could not tell them apart.
    EXPECT_EQ(Fields(throughRow(Step("Comment").command(lookalike))), Fields(Step("Comment").command(lookalike)));
}

TEST(ScriptFileRow, OtherActionsHaveNoRowAndOtherTypesNoStep) {
    data::EXPORT row;
    EXPECT_FALSE(WriteExportRow(Step("Wait for Program End").command("x"), row));
    EXPECT_FALSE(WriteExportRow(Step("Other"), row));
    runtime::setText(row.Type, "Beep");
    data::SCRIPTING step = Step("Comment").command("old");
    step.ID = 4;
    step.Sequence = 9;
    EXPECT_FALSE(ReadExportRow(row, step));
    // A refused read still changes the step: it takes the row's type as its action, keeps its ID
    // and sequence, and loses the old command.
    EXPECT_EQ(Fields(step), Fields(test::StepBuilder("Beep", 4, 9)));
}

TEST(ScriptFileRow, PackAndUnpackEscapeEveryColumn) {
    data::EXPORT row;
    data::clearRecord(row);
    // Packing three values must also blank the columns after them, or a reused row would leak this
    // text.
    runtime::setText(row.Field6, "stale");
    PackExportRecord(row, {"a\tb", "", "c\r\n"});
    EXPECT_EQ(runtime::text(row.Field1), "a<9>b");
    EXPECT_EQ(runtime::text(row.Field3), "c<13><10>");
    EXPECT_EQ(runtime::text(row.Field6), "");
    auto values = UnpackExportRecord(row);
    EXPECT_EQ(values[0], "a\tb");
    EXPECT_EQ(values[1], "");
    EXPECT_EQ(values[2], "c\r\n");
}

// The extension counts wherever it stands and in either case, so "x.qvs.bak" is left alone, while
// trailing blanks are cut before it is appended.
TEST(ExportFileName, AppendsTheScriptExtensionUnlessTheNameHoldsIt) {
    EXPECT_EQ(ExportFileName("a"), "a.qvs");
    EXPECT_EQ(ExportFileName("/tmp/a.txt"), "/tmp/a.txt.qvs");
    EXPECT_EQ(ExportFileName("A.QVS"), "A.QVS");
    EXPECT_EQ(ExportFileName("x.qvs.bak"), "x.qvs.bak");
    EXPECT_EQ(ExportFileName("name  "), "name.qvs");
}

} // namespace
} // namespace scripts

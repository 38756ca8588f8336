// The one-line description of each kind of step.

#include "scripting/DescribeScriptItem.h"

#include "scripting/StepFixture.h"

#include <gtest/gtest.h>

namespace scripts {
namespace {

using test::Step;

// The table fixes which fields go into the text and how gaps are treated. An empty path leaves no
// trailing space ("a.exe"), but an empty DDE type still leaves its separator (" a b"), and a Wait
// without its joining word keeps both spaces ("30 seconds  X").
TEST(DescribeScriptItem, DescribesEachActionByItsMainValues) {
    struct Case {
        data::SCRIPTING step;
        std::string_view description;
    };
    // For Wait, whole minutes are used for 300 and 180 seconds, while 120 stays "120 seconds", and
    // 90 and 150 are not whole minutes. Display Message names its buttons only when it has seconds
    // to wait. Delete leaves out the path even when one is stored. An action outside the known
    // words gives an empty text, as do End If and Exit Script.
    const Case cases[] = {
        {Step("Comment").command("check disk"), "check disk"},
        {Step("Start Program").command("a.exe").path("/tmp"), "a.exe /tmp"},
        {Step("Start Program").command("a.exe"), "a.exe"},
        {Step("Wait for Program End").command("a.exe").path("d"), "a.exe d"},
        {Step("Start Script").command("s.qvs").path("Append"), "s.qvs Append"},
        {Step("Close Program"), "Window with focus"},
        {Step("Close Program").command("a").path("b"), "a b"},
        {Step("Set Value").path("x").command("5"), "x = 5"},
        {Step("If Value...").command("FILESIZE").checkTitle("<>").waitFor("0"), "FILESIZE <> 0"},
        {Step("File Actions").ddeType("Copy").command("a").path("b"), "Copy a to b"},
        {Step("File Actions").ddeType("Delete").command("a").path("b"), "Delete a"},
        {Step("File Actions").ddeType("Recycle").command("a"), "Recycle a"},
        {Step("File Actions").ddeType("Log Windows").command("f"), "Log Windows f"},
        {Step("File Actions").ddeType("Make Directory").command("d"), "Make Directory d"},
        {Step("File Actions").ddeType("Remove Directory").command("d"), "Remove Directory d"},
        {Step("Send Keys").keys("abc[Enter]"), "abc[Enter]"},
        {Step("Send Keystrokes").keys("x"), "x"},
        {Step("DDE").ddeType("Execute").app("progman").topic("progman"), "Execute progman progman"},
        {Step("DDE (Dynamic Data Exchange)").app("a").topic("b"), " a b"},
        {Step("Display Message").app("m").topic("t").seconds(1).focus("&Yes|&No"), "m t <&Yes|&No>"},
        {Step("Display Message").app("m").topic("t").focus("&Yes|&No"), "m t"},
        {Step("Set Focus").focus("X").waitFor("OK"), "X (containing OK)"},
        {Step("Set Focus").focus("X"), "X"},
        {Step("Wait").seconds(300), "5 minutes"},
        {Step("Wait").seconds(90), "90 seconds"},
        {Step("Wait").seconds(120), "120 seconds"},
        {Step("Wait").seconds(150), "150 seconds"},
        {Step("Wait").seconds(180).waitFor("X").app("Both"), "3 minutes Both X"},
        {Step("Wait").seconds(30).waitFor("X"), "30 seconds  X"},
        {Step("Wait").waitFor("X").focus("OK"), "X (containing OK)"},
        {Step("Wait").waitFor("Untitled - Notepad"), "Untitled - Notepad"},
        {Step("If Window...").checkTitle("T").focus("OK").existence("Exists"), "T (containing OK) Exists"},
        {Step("If Window...").checkTitle("T").existence("Does not exist"), "T Does not exist"},
        {Step("If Time Elapsed...").elapsed(300).ifTime("Less than"), "5 minutes"},
        {Step("If Time Elapsed...").elapsed(45), "45 seconds"},
        {Step("Send Email").email(12), "Message #12"},
        {Step("Send Email").email(12).checkTitle("Hi - bob@x"), "Hi - bob@x - Message #12"},
        {Step("...End If"), ""},
        {Step("Exit Script"), ""},
        {Step("Other").command("x"), ""},
    };
    // The step's fields are added to a failure, because two rows can share an action and the
    // description alone would not tell them apart.
    for (const Case& c : cases)
        EXPECT_EQ(DescribeScriptItem(c.step), c.description) << test::Fields(c.step);
}

// The limit counts bytes, not characters, and a multi-byte character that would straddle it is
// dropped whole.
TEST(DescribeScriptItem, CutsTo128BytesAtACharacterBoundary) {
    EXPECT_EQ(DescribeScriptItem(Step("Comment").command(std::string(200, 'a'))), std::string(128, 'a'));
    // In UTF-8 the last letter takes two bytes, so the text has 127 + 2 = 129. A plain cut at 128
    // would keep half of the letter; the result therefore ends at 127.
    std::string text = std::string(127, 'a') + "ü";
    EXPECT_EQ(DescribeScriptItem(Step("Comment").command(text)), std::string(127, 'a'));
}

} // namespace
} // namespace scripts

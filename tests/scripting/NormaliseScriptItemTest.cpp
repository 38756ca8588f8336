// Older wording of stored steps brought up to the current words.

#include "scripting/NormaliseScriptItem.h"

#include "scripting/StepFixture.h"

#include <gtest/gtest.h>

namespace scripts {
namespace {

using test::Fields;
using test::Step;

// Older existence and time words are recognised by a fragment in any letter case: "Window EXISTS"
// becomes "Exists" and "time is GREAter" becomes "Greater than". Anything else in the table, even
// an empty field, falls to the opposite word.
TEST(NormaliseScriptItem, ChangesOnlyTheOlderWords) {
    struct Case {
        data::SCRIPTING step;
        data::SCRIPTING expected;
    };
    // For Wait, "and" becomes "Both", but "OR" stays as it is. The Comment row holds older words
    // in its fields and must come through unchanged, since the rewriting depends on the action.
    const Case cases[] = {
        {Step("Send Keystrokes").keys("x"), Step("Send Keys").keys("x")},
        {Step("If Window...").existence("Window EXISTS"), Step("If Window...").existence("Exists")},
        {Step("If Window..."), Step("If Window...").existence("Does not exist")},
        {Step("If Window...").existence("Does not exist"), Step("If Window...").existence("Does not exist")},
        {Step("If Time Elapsed...").ifTime("time is GREAter"), Step("If Time Elapsed...").ifTime("Greater than")},
        {Step("If Time Elapsed..."), Step("If Time Elapsed...").ifTime("Less than")},
        {Step("Wait").app("and"), Step("Wait").app("Both")},
        {Step("Wait").app("BOTH"), Step("Wait").app("Both")},
        {Step("Wait").app("either"), Step("Wait").app("Either")},
        {Step("Wait").app("OR"), Step("Wait").app("OR")},
        {Step("Comment").command("Send Keystrokes").existence("x"),
         Step("Comment").command("Send Keystrokes").existence("x")},
    };
    for (const Case& c : cases) {
        // The function changes the step in place, so it gets a copy; the stored one is still
        // needed for the failure text.
        data::SCRIPTING step = c.step;
        NormaliseScriptItem(step);
        EXPECT_EQ(Fields(step), Fields(c.expected)) << Fields(c.step);
    }
}

} // namespace
} // namespace scripts

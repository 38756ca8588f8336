/*
 * Checks how a window is found by a title pattern and, optionally, by a text inside it. A search
 * lists the desktop afresh, takes the windows whose title fits in listing order, and returns the
 * first one that also holds the wanted text, or 0. Texts come from child windows and, where a
 * second source is given, from control texts looked up by process and title. The finder remembers
 * its last match, which ListChildWindows then uses, and also a window that surely shows no texts.
 * ReplaceAll, a separate text helper, is tested at the end.
 */
#include "platform/WindowFinder.h"
#include "platform/FakeControlTexts.h"
#include "platform/FakeWindowSystem.h"
#include "platform/WindowTitlePattern.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

struct PatternCase {
    const char* pattern;
    const char* title;
    bool matches;
};

class WindowTitlePatternTest : public testing::TestWithParam<PatternCase> {};

TEST_P(WindowTitlePatternTest, Matches) {
    const auto& [pattern, title, matches] = GetParam();
    EXPECT_EQ(WindowTitlePattern(pattern).matches(title), matches) << '"' << pattern << "\" vs \"" << title << '"';
}

// Without a star the whole title must be equal, ignoring case. A leading star means "contains", so
// *NOTE fits Notepad in the middle of a title; a later star means "starts with". For "Untitled *"
// the blank before the star is compared, but a title that is too short counts as padded with
// blanks: "Untitled" fits, while "UntitledX" has an X where the blank should be.
INSTANTIATE_TEST_SUITE_P(
    Patterns, WindowTitlePatternTest,
    testing::Values(PatternCase{"notepad", "Untitled - Notepad", false},
                    PatternCase{"untitled - notepad", "Untitled - Notepad", true},
                    PatternCase{"Untitled - Notepad   ", "Untitled - Notepad", true},
                    PatternCase{"*notepad", "Untitled - Notepad", true},
                    PatternCase{"*NOTE", "Untitled - Notepad", true},
                    PatternCase{"*wordpad", "Untitled - Notepad", false},
                    PatternCase{"untitled*", "Untitled - Notepad", true},
                    PatternCase{"Untitled*xyz", "Untitled - Notepad", true}, // after the first "*": not looked at
                    PatternCase{"Untitled *", "Untitled", true},             // trailing blanks do not count
                    PatternCase{"Untitled *", "UntitledX", false}, PatternCase{"Notepad*", "Untitled - Notepad", false},
                    PatternCase{"*-*", "Untitled - Notepad", false}, // a later "*" is a character
                    PatternCase{"*-*", "a -* b", true}, PatternCase{"*", "anything", true},
                    PatternCase{"~*Notepad", "Untitled - Notepad", true}, PatternCase{"Café*", "CAFÉ au lait", true},
                    PatternCase{"", "Untitled", false}),
    testsupport::CaseName());

TEST(WindowTitlePattern, TellsAPatternThatMeansMustNotExist) {
    // The leading ~ only sets this flag. matches() ignores it, so the caller has to turn a hit
    // into a failure.
    EXPECT_TRUE(WindowTitlePattern("~*Notepad").mustNotExist());
    EXPECT_FALSE(WindowTitlePattern("*Notepad").mustNotExist());
}

class WindowFinderTest : public testing::Test {
protected:
    FakeWindowSystem desktop;
    WindowFinder finder{desktop};
};

TEST_F(WindowFinderTest, TheFirstListedWindowThatMatchesWins) {
    desktop.addWindow("");
    const WindowId first = desktop.addWindow("Report - Editor");
    const WindowId second = desktop.addWindow("Untitled - Editor");
    EXPECT_EQ(finder.FindWindowByTitle("*editor"), first);
    EXPECT_EQ(finder.FindWindowByTitle("untitled*"), second);
    // With ~ the finder still returns the window it found and does not invert the result.
    EXPECT_EQ(finder.FindWindowByTitle("~*Editor"), first);
    EXPECT_EQ(finder.FindWindowByTitle("Editor"), 0u);
    EXPECT_EQ(finder.WindowList.size(), 2u); // untitled windows are not listed
}

TEST_F(WindowFinderTest, EverySearchListsTheDesktopAgain) {
    EXPECT_EQ(finder.FindWindowByTitle("Late"), 0u);
    const WindowId late = desktop.addWindow("Late");
    EXPECT_EQ(finder.FindWindowByTitle("Late"), late);
    desktop.remove(late);
    EXPECT_EQ(finder.FindWindowByTitle("Late"), 0u);
    // One listing for each of the three searches, so neither a new nor a closed window can be
    // missed through an old list.
    EXPECT_EQ(desktop.listings(), 3);
}

TEST_F(WindowFinderTest, AChildTextPicksTheWindowThatHoldsIt) {
    const WindowId plain = desktop.addWindow("Setup");
    desktop.addChild(plain, "Cancel");
    const WindowId asking = desktop.addWindow("Setup");
    const WindowId panel = desktop.addChild(asking, "");
    desktop.addChild(panel, "Ok, go");
    // "Ok, go" sits in a panel below the window, so the search goes deeper than direct children;
    // it ignores case and accepts a part of the text.
    EXPECT_EQ(finder.MatchWindowTitle("Setup", "ok"), asking);
    // A text of blanks counts as no text, so the title alone decides and the first window wins.
    EXPECT_EQ(finder.MatchWindowTitle("Setup", "  "), plain);
    EXPECT_EQ(finder.MatchWindowTitle("Setup", "Retry"), 0u);
    EXPECT_EQ(finder.MatchWindowTitle("Other", ""), 0u);
}

TEST_F(WindowFinderTest, ChildListsFollowTheLastMatch) {
    const WindowId window = desktop.addWindow("Dialog");
    desktop.addChild(window, "OK");
    desktop.addChild(window, "Cancel");
    finder.MatchWindowTitle("Dialog", "");
    finder.ListChildWindows();
    ASSERT_EQ(finder.ChildWindowList.size(), 2u);
    EXPECT_EQ(finder.ChildWindowList[1].text, "Cancel");
    // A failed match must drop the remembered window, or the next call would list the children of
    // the old Dialog again.
    finder.MatchWindowTitle("Nothing", "");
    finder.ListChildWindows();
    EXPECT_TRUE(finder.ChildWindowList.empty());
}

TEST_F(WindowFinderTest, HiddenWindowsAreLeftOutWhenTheSettingSaysSo) {
    // The false makes this window hidden. It is listed first, so it wins until the setting leaves
    // it out.
    const WindowId hidden = desktop.addWindow("Tool", "", false);
    const WindowId shown = desktop.addWindow("Tool");
    EXPECT_EQ(finder.FindWindowByTitle("Tool"), hidden);
    finder.setExcludeHiddenWindows(true);
    EXPECT_EQ(finder.FindWindowByTitle("Tool"), shown);
    desktop.remove(shown);
    EXPECT_EQ(finder.FindWindowByTitle("Tool"), 0u);
}

// Windows whose controls are no X windows: their texts come from the control texts, found by process and title.
class ControlTextsFinderTest : public testing::Test {
protected:
    ControlTextsFinderTest() {
        // Keeps the title of each window reported as showing no texts, so a test can count the
        // reports.
        finder.setTextlessReport([this](const WindowEntry& window) { reported.push_back(window.text); });
    }
    // Puts a window on the fake desktop and sets what the control texts answer for it, so that
    // both sources agree on the same id.
    WindowId window(std::string title, ControlTextsAnswer answer, int processId = 0) {
        const WindowId id = desktop.addWindow(std::move(title));
        desktop.setProcessId(id, processId);
        controls.set(id, std::move(answer));
        return id;
    }
    FakeWindowSystem desktop;
    FakeControlTexts controls;
    WindowFinder finder{desktop, &controls};
    std::vector<std::string> reported;
};

TEST_F(ControlTextsFinderTest, ContainingMatchesTheTextsOfAWindowsControls) {
    const WindowId tasks = window("Scheduled Tasks", {{"OK", "Three reminders are due", "Name:"}}, 4242);
    desktop.addChild(tasks, "OK"); // a text also held by an X child window is listed once
    desktop.addChild(tasks, "Status bar");
    EXPECT_EQ(finder.MatchWindowTitle("Scheduled Tasks", "ok"), tasks);
    EXPECT_EQ(finder.MatchWindowTitle("*tasks", "REMINDERS ARE"), tasks);
    EXPECT_EQ(finder.MatchWindowTitle("Scheduled Tasks", "Cancel"), 0u);
    EXPECT_EQ(finder.textlessMatch(), 0u); // it shows texts, only not that one
    ASSERT_FALSE(controls.asked.empty());
    // The finder must pass on both process id and title, because the control texts have no window
    // id to go by.
    EXPECT_EQ(controls.asked.back().processId, 4242);
    EXPECT_EQ(controls.asked.back().title, "Scheduled Tasks");

    finder.MatchWindowTitle("Scheduled Tasks", "");
    finder.ListChildWindows();
    std::vector<std::string> listed;
    for (const WindowEntry& child : finder.ChildWindowList)
        listed.push_back(child.text);
    // Child windows come first in their own order, then the control texts that are not yet in the
    // list; the second OK is therefore dropped.
    EXPECT_EQ(listed, (std::vector<std::string>{"OK", "Status bar", "Three reminders are due", "Name:"}));
    EXPECT_TRUE(reported.empty());
}

TEST_F(ControlTextsFinderTest, AWindowThatShowsNoTextsIsReportedOnceAndOnlyWhenThatIsSure) {
    const struct {
        const char* title;
        ControlTextsAnswer answer;
        bool textless;
    } cases[] = {
        {"Settled", {{}, true, true}, true},
        {"Just started", {{}, true, false}, false}, // its program may still join the bus
        {"No answer", {{}, false, false}, false},   // the bus did not answer in time
        {"Has texts", {{"Yes"}, true, true}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        reported.clear();
        window(c.title, c.answer);
        // The second look must give the same textlessMatch(), yet add no second report; the check
        // after the loop expects the title just once.
        for (int look = 0; look < 2; ++look) {
            EXPECT_EQ(finder.MatchWindowTitle(c.title, "OK"), 0u);
            EXPECT_EQ(finder.textlessMatch() != 0, c.textless);
        }
        EXPECT_EQ(reported, c.textless ? std::vector<std::string>{c.title} : std::vector<std::string>{});
    }
    // A later search that finds its window, or looks for no text, forgets the window that showed none.
    finder.MatchWindowTitle("Settled", "");
    EXPECT_EQ(finder.textlessMatch(), 0u);
}

TEST_F(ControlTextsFinderTest, AWindowWithTextsOfItsOwnIsFoundBeforeAnEarlierOneThatShowsNone) {
    const WindowId blank = window("Editor", {{}, true, true});
    const WindowId full = window("Editor", {{"Save"}});
    EXPECT_EQ(finder.MatchWindowTitle("Editor", "save"), full);
    // Neither window holds Print. The result is 0, but the window without texts is still named,
    // even though another with the same title does show some.
    EXPECT_EQ(finder.MatchWindowTitle("Editor", "Print"), 0u);
    EXPECT_EQ(finder.textlessMatch(), blank);
}

struct ReplaceCase {
    const char* text;
    const char* search;
    const char* replacement;
    bool ignoreCase;
    const char* result;
};

class ReplaceAllTest : public testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceAllTest, Replaces) {
    std::string text = GetParam().text;
    ReplaceAll(text, GetParam().search, GetParam().replacement, GetParam().ignoreCase);
    EXPECT_EQ(text, GetParam().result);
}

// Matches are replaced from the end of the text. In "aaa" the last two letters go first, which
// gives "ab" and not "ba". In "aab" replacing the final "ab" leaves "ab", where the new "b"
// completes another match, so the result is "b". An empty search text changes nothing.
INSTANTIATE_TEST_SUITE_P(Cases, ReplaceAllTest,
                         testing::Values(ReplaceCase{"a<13>b<13>", "<13>", "\r", false, "a\rb\r"},
                                         ReplaceCase{"x<T>y<t>", "<t>", "\t", false, "x<T>y\t"},
                                         ReplaceCase{"x<T>y<t>", "<t>", "\t", true, "x\ty\t"},
                                         ReplaceCase{"aaa", "aa", "b", false, "ab"}, // from the end
                                         ReplaceCase{"aab", "ab", "b", false, "b"},  // a new match at the seam
                                         ReplaceCase{"abc", "", "x", false, "abc"},
                                         ReplaceCase{"ab", "abc", "x", false, "ab"}),
                         testsupport::CaseName());

} // namespace
} // namespace platform

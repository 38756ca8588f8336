// Template tokens: asked once per prompt, remembered answers, repeated and nested prompts, cancel, and expansion
// that always ends.

#include "scripts/TemplateTokens.h"
#include "scripts/TokenQueueAnswers.h"

#include "TokenFakes.h"
#include "scripting/StepFixture.h"

#include <gtest/gtest.h>

namespace scripts {
namespace {

using test::Fields;
using test::MemoryAnswers;
using test::ScriptedPrompt;
using test::Step;

// Runs the token expansion against a scripted prompt and a store of remembered answers, first on
// single texts and then on whole script steps. Each test queues its replies before it expands
// anything, and the prompt hands them out in the order the questions come. A question with no
// reply left counts as a cancel, so one question too many makes the expansion fail. Googletest
// builds a new fixture for each test, so replies and answers carry over between the calls of one
// test but not between tests. The last test swaps the in-memory store for the one kept in a queue.
class TemplateTokensTest : public ::testing::Test {
protected:
    // Works on its own copy of the text, so literals can be passed. It expects the expansion to
    // succeed, so tests of a cancel call ExpandTemplateTokens directly.
    std::string expand(std::string text, std::size_t width = 255) {
        EXPECT_TRUE(ExpandTemplateTokens(text, width, prompt, answers)) << text;
        return text;
    }

    ScriptedPrompt prompt;
    MemoryAnswers answers;
};

TEST_F(TemplateTokensTest, TextWithoutTokensIsLeftAlone) {
    EXPECT_EQ(expand("no tokens [here] ?]"), "no tokens [here] ?]");
    EXPECT_TRUE(prompt.asked.empty());
}

TEST_F(TemplateTokensTest, TwoFileTokensWithDifferentPromptsAskTwice) {
    prompt.answer("/tmp/in.txt");
    prompt.answer("/tmp/out.txt");
    EXPECT_EQ(expand("copy [?FILE Source] to [?file Target]"), "copy /tmp/in.txt to /tmp/out.txt");
    ASSERT_EQ(prompt.asked.size(), 2u);
    EXPECT_EQ(prompt.asked[0].kind, TokenKind::File);
    EXPECT_EQ(prompt.asked[0].prompt, "Source");
    EXPECT_EQ(prompt.asked[1].prompt, "Target");
    // The question showed the prompt as written, "Source", but the answer is stored under its
    // upper-case form. Lookups in the in-memory store are exact, so tests that preset an answer
    // must use upper-case keys.
    EXPECT_EQ(answers.values.at("SOURCE"), "/tmp/in.txt");
}

TEST_F(TemplateTokensTest, AKindWordAsksAgainShowingTheEarlierAnswer) {
    prompt.answer("/tmp/a");
    prompt.answer("/tmp/b");
    EXPECT_EQ(expand("[?FILE Source]"), "/tmp/a");
    EXPECT_EQ(expand("[?FILE Source] again"), "/tmp/b again");
    ASSERT_EQ(prompt.asked.size(), 2u);
    EXPECT_EQ(prompt.asked[1].shown, "/tmp/a");
}

TEST_F(TemplateTokensTest, APromptWithoutKindIsAnsweredOnceInAnyCase) {
    prompt.answer("Bob");
    // Case and the spaces around the name don't count: all three spellings lead to one key, and
    // the single queued reply serves them all.
    EXPECT_EQ(expand("Hi [?Name], [?NAME] and [? name ]!"), "Hi Bob, Bob and Bob!");
    EXPECT_EQ(expand("[?nAmE]"), "Bob");
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(prompt.asked[0].kind, TokenKind::Text);
}

TEST_F(TemplateTokensTest, TheKindWordAloneIsItsOwnPrompt) {
    prompt.answer("Notepad");
    prompt.answer("hello");
    EXPECT_EQ(expand("[?WINDOW] [?text ]"), "Notepad hello");
    ASSERT_EQ(prompt.asked.size(), 2u);
    EXPECT_EQ(prompt.asked[0].kind, TokenKind::Window);
    EXPECT_EQ(prompt.asked[0].prompt, "WINDOW");
    EXPECT_EQ(prompt.asked[1].kind, TokenKind::Text);
    // With nothing after the kind word, the word itself in upper case becomes the prompt, so
    // "[?text ]" asks for "TEXT".
    EXPECT_EQ(prompt.asked[1].prompt, "TEXT");
}

TEST_F(TemplateTokensTest, AnEmptyTokenRepeatsTheAnswerGivenLast) {
    prompt.answer("first");
    prompt.answer("second");
    EXPECT_EQ(expand("[?A] [?] [?B] [? ]"), "first first second second");
    // Set directly in the map, so the store's last answer is still "second". "[?]" can give
    // "known" only if using a remembered answer also makes it the last one.
    answers.values["C"] = "known";
    EXPECT_EQ(expand("[?C] [?]"), "known known");
}

TEST_F(TemplateTokensTest, ACancelLeavesTheTextUnchanged) {
    prompt.answer("kept");
    prompt.answer(std::nullopt);
    std::string text = "[?A] then [?FILE B]";
    EXPECT_FALSE(ExpandTemplateTokens(text, 255, prompt, answers));
    // The text is all or nothing: the first token already had its answer, yet none of it shows
    // once the second is cancelled.
    EXPECT_EQ(text, "[?A] then [?FILE B]");
    EXPECT_EQ(answers.values.at("A"), "kept"); // the answer given before the cancel stays remembered
}

TEST_F(TemplateTokensTest, AnswersAreExpandedInTurn) {
    // Replies are queued in the order of asking: Path first, then Folder and Name, which appear
    // only inside Path's answer.
    prompt.answer("[?Folder]/[?Name].txt");
    prompt.answer("/tmp");
    prompt.answer("report");
    EXPECT_EQ(expand("[?Path]"), "/tmp/report.txt");
    ASSERT_EQ(prompt.asked.size(), 3u);
    EXPECT_EQ(prompt.asked[1].prompt, "Folder");
}

TEST_F(TemplateTokensTest, ATokenInsideItsOwnAnswerStaysAsWritten) {
    // Preset, so no question is asked. Replacing the inner token again would wrap another pair of
    // angle brackets around it each time, without end.
    answers.values["X"] = "<[?X]>";
    EXPECT_EQ(expand("[?X]"), "<[?X]>");
    // Nested both ways: A's answer asks for B, whose answer names A again.
    prompt.answer("a[?B]");
    prompt.answer("b[?A]");
    // "[?A]" becomes "a[?B]", then "ab[?A]". The inner A stays because A is still being expanded,
    // even though B lies between.
    EXPECT_EQ(expand("[?A]"), "ab[?A]");
    // A kind word in its own answer does not ask again and again.
    prompt.answer("[?FILE F]");
    EXPECT_EQ(expand("[?FILE F]"), "[?FILE F]");
    // One question each for A, B and F; X was preset.
    EXPECT_EQ(prompt.asked.size(), 3u);
}

TEST_F(TemplateTokensTest, AnUnclosedTokenIsPlainText) {
    prompt.answer("v");
    // Only A has a reply queued, so treating the unclosed B as a token would ask a second time and
    // fail.
    EXPECT_EQ(expand("[?A] and [?B without end"), "v and [?B without end");
    EXPECT_EQ(expand("[?"), "[?");
    EXPECT_EQ(expand("x [?   "), "x [?   ");
}

TEST_F(TemplateTokensTest, ManyTokensThatAnswerNothingStillEnd) {
    // Each answer holds 60 tokens of the next prompt; the last answers nothing. 60^5 expansions if unbounded.
    std::string tokens;
    for (char p = 'A'; p <= 'E'; ++p) {
        std::string next(1, static_cast<char>(p + 1));
        std::string many;
        // Sixty tokens of four characters make 240, which fits the default width of 255, so the
        // width alone doesn't cut an answer short.
        for (int i = 0; i < 60; ++i)
            many += "[?" + next + "]";
        answers.values[std::string(1, p)] = many;
    }
    answers.values["F"] = "";
    // The resulting text isn't compared; what counts is that the call returns and reports success.
    // Unbounded, it would take 777,600,000 expansions.
    EXPECT_NO_FATAL_FAILURE(expand("[?A]"));
}

TEST_F(TemplateTokensTest, ExpansionsAreCutToTheBufferAndTheField) {
    prompt.answer(std::string(300, 'x'));
    EXPECT_EQ(expand("[?Long]"), std::string(255, 'x'));
    // The answer is remembered from the line before, so no second reply is needed and only the
    // width differs.
    EXPECT_EQ(expand("[?Long]", 80), std::string(80, 'x'));
}

TEST_F(TemplateTokensTest, AStepIsExpandedFieldByFieldAndStopsAtACancel) {
    // Replies follow the order in which the fields are expanded, not the order in which the step
    // below is built. In the command, reusing Program's answer makes it the last one again, so
    // "[?]" gives "notepad" and not the window title.
    prompt.answer("notepad");
    prompt.answer("Untitled - Notepad");
    data::SCRIPTING step = Step("Set Focus")
                               .focus("[?WINDOW Editor]")
                               .keys("run [?Program]")
                               .command("[?Program] [?]")
                               .linkItem("[?FILE]");
    prompt.answer(std::nullopt);
    EXPECT_FALSE(ExpandScriptItemTokens(step, prompt, answers));
    // Keystrokes first, then the focus window; the command uses the remembered answer (which "[?]" repeats); the
    // link item's prompt was cancelled.
    EXPECT_EQ(Fields(step), Fields(Step("Set Focus")
                                       .keys("run notepad")
                                       .focus("Untitled - Notepad")
                                       .command("notepad notepad")
                                       .linkItem("[?FILE]")));
}

TEST_F(TemplateTokensTest, AProgramStepGetsItsFolderAsStartFolder) {
    struct Case {
        std::string_view command;
        std::string_view folder;
    };
    // Both kinds of slash separate folders, the root keeps its slash, and a program named without
    // a folder gives an empty start folder.
    const Case cases[] = {
        {"C:\\T\\x.exe", "C:\\T"},
        {"/usr/bin/x", "/usr/bin"},
        {"/x", "/"},
        {"x.exe", ""},
        // The program is the command's first argument: the folders of its arguments are none of its own.
        {"touch /home/ann/notes/done", ""},
        {"/usr/bin/touch /home/ann/notes/done", "/usr/bin"},
        {"\"/opt/my tools/run\" --to /var/x", "/opt/my tools"},
        {"C:\\T\\x.exe /q", "C:\\T"},
    };
    for (const Case& c : cases) {
        data::SCRIPTING step = Step("Start Program").command(c.command);
        EXPECT_TRUE(ExpandScriptItemTokens(step, prompt, answers));
        EXPECT_EQ(runtime::text(step.Path), c.folder) << c.command;
    }
    // A start folder already set in the step wins over the program's own "/usr/bin".
    data::SCRIPTING given = Step("Start Program").command("/usr/bin/x").path("/home");
    EXPECT_TRUE(ExpandScriptItemTokens(given, prompt, answers));
    EXPECT_EQ(runtime::text(given.Path), "/home");
    prompt.answer("/opt/tool/run");
    // The folder comes from the command after expansion; the token itself holds no path.
    data::SCRIPTING asked = Step("Start Program").command("[?FILE Program]");
    EXPECT_TRUE(ExpandScriptItemTokens(asked, prompt, answers));
    EXPECT_EQ(runtime::text(asked.Path), "/opt/tool");
}

TEST_F(TemplateTokensTest, TheTransferParametersOfAnFtpStepKeepTheirPlaces) {
    prompt.answer("bob");
    prompt.answer("s3cret");
    // The user token has 7 characters, so with 121 spaces the second token starts at offset 128.
    // "bob" has only 3, so the padding must grow to 125 to keep that offset; plain replacement
    // would move the second value to 124.
    std::string topic = "[?User]" + std::string(121, ' ') + "[?Password]";
    data::SCRIPTING step = Step("File Actions").ddeType("FTP Upload").topic(topic);
    EXPECT_TRUE(ExpandScriptItemTokens(step, prompt, answers));
    EXPECT_EQ(runtime::text(step.DDEApplicationTopic), "bob" + std::string(125, ' ') + "s3cret");
}

TEST(TokenQueueAnswers, KeepsOneAnswerPerPromptInTheSharedQueue) {
    data::GlobalQueue<data::TokenQueueEntry> queue;
    TokenQueueAnswers answers(queue);
    ScriptedPrompt prompt;
    prompt.answer("Bob");
    std::string text = "[?Name] [?NAME]";
    ASSERT_TRUE(ExpandTemplateTokens(text, 255, prompt, answers));
    EXPECT_EQ(text, "Bob Bob");
    ASSERT_EQ(queue.size(), 1u);
    queue.with([](std::vector<data::TokenQueueEntry>& entries) {
        // The queue entry holds the upper-case prompt, whichever spelling was asked first.
        EXPECT_EQ(runtime::text(entries[0].Prompt), "NAME");
        EXPECT_EQ(runtime::text(entries[0].Value), "Bob");
    });

    // Another user of the queue (a later template copy) finds the answer and the answer given last.
    TokenQueueAnswers later(queue);
    EXPECT_EQ(later.find("name"), "Bob");
    EXPECT_EQ(later.last(), "Bob");
    later.remember("name", "Ann");
    // The first object sees the answer replaced through the second, so neither may keep a copy of
    // its own.
    EXPECT_EQ(answers.find("NAME"), "Ann");
    EXPECT_EQ(queue.size(), 1u);

    // Prompts are told apart by their first 45 bytes.
    const std::string longPrompt(45, 'p');
    // Both prompts are 48 bytes long and differ only in the last three, past the part that is
    // compared, so they share one answer.
    later.remember(longPrompt + "one", "1");
    EXPECT_EQ(later.find(longPrompt + "two"), "1");
    queue.free();
    // Emptying the queue forgets the answers for every object that uses it.
    EXPECT_EQ(answers.find("NAME"), std::nullopt);
}

} // namespace
} // namespace scripts

/*
 * Drives the clipboard step of the scheduler tick against an in-memory store, a fake clipboard and
 * a fixed clock, and at the end once against the toolkit's own clipboard. The fixture's copy puts
 * a text on the clipboard, runs one tick and moves the clock on, so repeating a copy stands for a
 * text that simply stays there. The tests then read the stored rows and the insert counter. That
 * counter also counts inserts refused for a duplicate key, which tells a text that was never
 * offered from one that was offered and turned down.
 */
#include "ChoreFakes.h"
#include "support/EngineFakes.h"

#include "data/QvGlobals.h"
#include "platform/FakeClipboard.h"
#include "platform/FakeWindowSystem.h"
#include "platform/QtClipboard.h"
#include "runtime/FixedClock.h"
#include "schedule/ClipHashKey.h"
#include "schedule/ClipboardSaver.h"
#include "support/PackedField.h"
#include "support/QtApplication.h"

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <string>

using testsupport::byValue;

namespace {

using enginetest::FakeClipboardStore;
using enginetest::hm;
using enginetest::ymd;

class ClipboardSaverTest : public testing::Test {
protected:
    ClipboardSaverTest() { globals.MonitorClipboard = 1; }

    // The tick's clipboard step.
    void tick() {
        // The check stands before the capture, so that with monitoring off the clipboard is not
        // even read; the test that compares read counts relies on it.
        if (saver.MonitoringClipboard())
            saver.CaptureClipboard();
    }
    void copy(std::string_view text) {
        clipboard.set(text);
        tick();
        // Times count in hundredths, so this is one second: successive entries get different times
        // and have a clear oldest.
        clock.advance(100);
    }

    FakeClipboardStore store;
    platform::FakeClipboard clipboard;
    platform::FakeWindowSystem windows;
    runtime::FixedClock clock{ymd(2026, 3, 9), hm(9, 30)};
    data::QvGlobals globals;
    // Declared last because it is built from the members above, which must be constructed before
    // it and outlive it. Tests change globals afterwards and expect the saver to follow.
    engine::ClipboardSaver saver{store, clipboard, windows, clock, globals};
};

TEST(ClipHashKey, KeepsTheLettersUpperCasedUpTo120) {
    struct Case {
        std::string text;
        std::string key;
    };
    // A text without letters gives an empty key. The last text has 132 letters: the key is full
    // after 120, so the closing yz never shows.
    const Case cases[] = {
        {"Hello, World! 42", "HELLOWORLD"},
        {"hello world", "HELLOWORLD"},
        {"1234 - 5678", ""},
        {"caf\xc3\xa9 cr\xc3\xa8me", "CAFCRME"}, // letters outside A to Z are dropped
        {std::string(130, 'x') + "yz", std::string(120, 'X')},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::ClipHashKey(c.text), c.key) << c.text;
}

TEST_F(ClipboardSaverTest, ANewTextIsSavedOnceWithItsKeyMomentAndTheFrontWindowsTitle) {
    const platform::WindowId editor = windows.addWindow("notes.txt - A Text Editor With A Long Title");
    windows.activate(editor);
    copy("Meeting at ten, room 4");
    // The text equals the last one seen, so these two copies make no insert attempt: the counter
    // stays at 1 and the row keeps the time of the first tick, although the clock has moved on.
    copy("Meeting at ten, room 4");
    copy("Meeting at ten, room 4");

    ASSERT_EQ(store.entries.size(), 1u);
    const data::CLIPBOARD& row = store.entries.begin()->second.row;
    EXPECT_EQ(store.entries.begin()->second.contents, "Meeting at ten, room 4");
    EXPECT_EQ(runtime::text(row.ClipHashKey), "MEETINGATTENROOM");
    // The category holds the first 20 characters of the title.
    EXPECT_EQ(runtime::text(row.Category), "notes.txt - A Text E");
    EXPECT_EQ(byValue(row.ClipDate), ymd(2026, 3, 9));
    EXPECT_EQ(byValue(row.ClipTime), hm(9, 30));
    EXPECT_EQ(+row.ClipKeep, 0);
    EXPECT_EQ(store.inserts, 1);
}

TEST_F(ClipboardSaverTest, WithoutATitledWindowInFrontTheCategoryIsGeneral) {
    // Two ways to have no title: here no window is active at all, then one is active whose title
    // is empty.
    copy("first");
    windows.activate(windows.addWindow(""));
    copy("second");
    ASSERT_EQ(store.entries.size(), 2u);
    for (const auto& [seq, entry] : store.entries)
        EXPECT_EQ(runtime::text(entry.row.Category), engine::kDefaultClipCategory);
}

TEST_F(ClipboardSaverTest, TheSameWordsInOtherCaseAndPunctuationAreNotAddedAgain) {
    copy("Call Anna back");
    // Both texts give the key CALLANNABACK, so the store refuses this insert, yet the counter goes
    // to 2. The third copy is stopped earlier, by the remembered text, and leaves it at 2.
    copy("call anna back!!");
    EXPECT_EQ(store.contents(), std::vector<std::string>{"Call Anna back"});
    EXPECT_EQ(saver.lastText(), "call anna back!!"); // remembered, so it is not offered again
    copy("call anna back!!");
    EXPECT_EQ(store.inserts, 2);
}

TEST_F(ClipboardSaverTest, EmptyAndBlankTextsAreNotSaved) {
    copy("");
    // Blankness is judged on the text and not on its key: a number also has an empty key, but is
    // stored.
    copy("     ");
    EXPECT_TRUE(store.entries.empty());
    EXPECT_EQ(store.inserts, 0);
}

TEST_F(ClipboardSaverTest, ATextIsCutTo8192BytesAtACharacterBoundary) {
    // With the two-byte character the text has 8193 bytes. A plain cut at 8192 would keep half of
    // that character, so it is dropped whole and 8191 bytes remain.
    std::string text(8191, 'a');
    text += "\xc3\xa9"; // a two-byte character across the limit
    copy(text);
    ASSERT_EQ(store.entries.size(), 1u);
    EXPECT_EQ(store.entries.begin()->second.contents, std::string(8191, 'a'));
}

TEST_F(ClipboardSaverTest, OnlyWhileMonitoringAndWithoutAnOutsideManager) {
    struct Case {
        bool monitor;
        bool external;
        bool captures;
    };
    // Only the first pair captures: an outside manager wins over the monitoring flag. The
    // clipboard's read counter shows it without looking at the store.
    for (const Case c :
         {Case{true, false, true}, Case{false, false, false}, Case{true, true, false}, Case{false, true, false}}) {
        globals.MonitorClipboard = c.monitor;
        globals.GLO.UseExternalClipboardManager = c.external;
        const int before = clipboard.reads();
        copy("text " + std::to_string(before));
        EXPECT_EQ(clipboard.reads() > before, c.captures) << c.monitor << c.external;
    }
}

TEST_F(ClipboardSaverTest, TheLimitIsKeptWithAtMostOneRowOver) {
    globals.MaxClipboardEntries = 50;
    // The entries differ in letters because digits do not reach the key: "entry 1" and "entry 2"
    // would both be ENTRY, and the second would be refused. The first letter changes fastest,
    // giving aa, ba, ca and, at i = 26, ab.
    for (int i = 0; i < 50; ++i)
        copy("entry " + std::string(1, char('a' + i % 26)) + std::string(1, char('a' + i / 26)));
    ASSERT_EQ(store.entries.size(), 50u);

    // Trimming comes before the insert and acts only on a file already over the limit. At 50 rows
    // nothing goes and the file grows to 51; at 51 the oldest goes, the new one comes, and 51
    // remain.
    copy("the fifty-first text");
    EXPECT_EQ(store.entries.size(), 51u); // added without trimming
    copy("the fifty-second text");
    EXPECT_EQ(store.entries.size(), 51u); // the oldest went first
    const std::vector<std::string> kept = store.contents();
    EXPECT_EQ(std::count(kept.begin(), kept.end(), "entry aa"), 0);
    EXPECT_EQ(std::count(kept.begin(), kept.end(), "entry ba"), 1);
    EXPECT_EQ(kept.back(), "the fifty-second text");

    // From here on each copy removes one row and adds one, so the count stands still.
    for (int i = 0; i < 30; ++i)
        copy("more " + std::string(1, char('a' + i % 26)) + std::string(1, char('a' + i / 26)));
    EXPECT_EQ(store.entries.size(), 51u);
}

TEST_F(ClipboardSaverTest, EntriesMarkedToKeepAreNeverTrimmed) {
    globals.MaxClipboardEntries = 3;
    for (const char* text : {"alpha", "bravo", "charlie", "delta"}) {
        data::CLIPBOARD row;
        data::clearRecord(row);
        row.ClipKeep = 1;
        // store.add goes past the saver, so the row needs the key the saver would have given it.
        runtime::setText(row.ClipHashKey, engine::ClipHashKey(text));
        store.add(row, text);
    }
    // Four rows exceed the limit of 3, but each is marked to keep, so nothing goes and echo makes
    // five. At the next copy echo is the one unmarked row and makes room for foxtrot.
    copy("echo");
    EXPECT_EQ(store.entries.size(), 5u); // the file grows past the limit
    copy("foxtrot");                     // only echo can go
    EXPECT_EQ(store.contents(), (std::vector<std::string>{"alpha", "bravo", "charlie", "delta", "foxtrot"}));
}

TEST_F(ClipboardSaverTest, TheEntryOnTheClipboardNowIsNeverTrimmed) {
    globals.MaxClipboardEntries = 2;
    for (const char* text : {"alpha", "bravo", "charlie"}) {
        data::CLIPBOARD row;
        data::clearRecord(row);
        runtime::setText(row.ClipHashKey, engine::ClipHashKey(text));
        // Rising times 1, 2, 3 make alpha the oldest, the row a plain trim would take first.
        row.ClipTime = static_cast<std::int32_t>(store.entries.size() + 1);
        store.add(row, text);
    }
    // Three rows exceed the limit of 2, so one is trimmed even though alpha itself is then refused
    // as a duplicate.
    copy("alpha"); // the oldest entry's text is on the clipboard again: that entry stays, bravo goes
    EXPECT_EQ(store.contents(), (std::vector<std::string>{"alpha", "charlie"}));
}

TEST_F(ClipboardSaverTest, WithoutALimitNothingIsTrimmed) {
    // Zero means no limit, not a limit of no rows.
    globals.MaxClipboardEntries = 0;
    for (int i = 0; i < 60; ++i)
        copy("text " + std::string(1, char('a' + i % 26)) + std::string(1, char('a' + i / 26)));
    EXPECT_EQ(store.entries.size(), 60u);
}

TEST_F(ClipboardSaverTest, TextsWithoutLettersShareTheEmptyKeyWhichTheFileDoesNotHoldUnique) {
    // Equal keys are refused only when they hold letters; otherwise the second number would be
    // lost.
    copy("555-1234");
    copy("555-9876");
    EXPECT_EQ(store.contents(), (std::vector<std::string>{"555-1234", "555-9876"}));
    for (const auto& [seq, entry] : store.entries)
        EXPECT_EQ(runtime::text(entry.row.ClipHashKey), "");
}

// The system clipboard of the toolkit (offscreen platform): what another program copies is saved once, the limit
// kept.
TEST(ClipboardSaverQt, CapturesFromTheToolkitsClipboard) {
    // The toolkit's clipboard belongs to the application object, so that must exist before it is
    // asked for.
    testsupport::ensureQtApplication();
    QClipboard* system = QGuiApplication::clipboard();
    // The clipboard is shared by the whole process, so it is emptied before and after, to keep
    // other texts out of this test and this one out of others.
    system->clear();
    FakeClipboardStore store;
    platform::QtClipboard clipboard;
    platform::FakeWindowSystem windows;
    windows.activate(windows.addWindow("Mail"));
    runtime::FixedClock clock{ymd(2026, 3, 9), hm(9, 30)};
    data::QvGlobals globals;
    globals.MonitorClipboard = 1;
    globals.MaxClipboardEntries = 2;
    engine::ClipboardSaver saver{store, clipboard, windows, clock, globals};

    // The repeated one and three are not offered again, which leaves four inserts. Three is added
    // at two rows without trimming; four finds three rows, over the limit of 2, and pushes out
    // one.
    for (const char* text : {"one", "one", "two", "three", "three", "four"}) {
        system->setText(QString::fromUtf8(text));
        saver.CaptureClipboard();
        clock.advance(100);
    }
    EXPECT_EQ(store.contents(), (std::vector<std::string>{"two", "three", "four"}));
    EXPECT_EQ(store.inserts, 4);
    system->clear();
}

} // namespace

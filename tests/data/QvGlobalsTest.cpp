/*
 * Checks a freshly built set of globals: its starting values, the cutting of long text, what
 * clearOnLoad empties, and the freeing of its queues. Each test builds its own QvGlobals on the
 * heap, so a change made in one cannot reach another.
 */
#include "data/QvGlobals.h"
#include "runtime/FixedText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace data;
using runtime::text;

TEST(QvGlobals, StartWithTheDeclaredValues) {
    auto g = std::make_unique<QvGlobals>();
    EXPECT_EQ(text(g->GLO.ExportName), "Export.txt");
    EXPECT_EQ(text(g->GLO.ScheduleWorkFilename), "qvWrkFil");
    EXPECT_EQ(text(g->GLO.SyncScheduleFilename), "SyncSch.TPS");
    EXPECT_EQ(text(g->GLO.SyncScriptingFilename), "SyncScr.TPS");
    EXPECT_EQ(text(g->GLO.SyncTodoFilename), "SyncTodo.TPS");
    EXPECT_EQ(text(g->GLO.AutoClipboardMode), "Normal");
    EXPECT_EQ(text(g->GLO.QVFilename), "qv97\\!s");
    EXPECT_EQ(g->MaxClipboardEntries, 50);
    EXPECT_EQ(text(g->TMP.DateSelect), "'All'");
    EXPECT_EQ(text(g->TMP.CategorySelect), "'All'");
    EXPECT_EQ(std::string(g->lpOperation), "open");
    EXPECT_EQ(text(g->GLO.User), "");
    EXPECT_EQ(g->GlobalRequest, 0);
    EXPECT_EQ(g->VarQ.size(), 0u);
}

TEST(QvGlobals, TextIsCutToItsDeclaredWidth) {
    auto g = std::make_unique<QvGlobals>();
    // The text is four times too long: 4096 letters go in and the first 1024 stay.
    runtime::setText(g->GLO.Message, std::string(4096, 'm'));
    EXPECT_EQ(text(g->GLO.Message).size(), 1024u);
    // setCText keeps room for the closing zero, so the five letters of "print" come back as four.
    runtime::setCText(g->lpOperation, "print");
    EXPECT_EQ(std::string(g->lpOperation), "prin");
}

TEST(QvGlobals, LoadClearsTheHandOverTextsAndKeepsTheFileNames) {
    auto g = std::make_unique<QvGlobals>();
    runtime::setText(g->GLO.User, "kim");
    runtime::setText(g->News.Password, "secret");
    runtime::setText(g->TMP.OrderSelect, "Date");
    // A value other than the default, so the later check would also notice a reset to
    // "Export.txt".
    runtime::setText(g->GLO.ExportName, "Other.txt");
    g->GlobalRequest = ChangeRecord;
    g->clearOnLoad();
    EXPECT_EQ(text(g->GLO.User), "");
    EXPECT_EQ(text(g->News.Password), "");
    EXPECT_EQ(text(g->TMP.OrderSelect), "");
    EXPECT_EQ(g->GlobalRequest, 0);
    EXPECT_EQ(text(g->GLO.ExportName), "Other.txt");
    EXPECT_EQ(text(g->TMP.DateSelect), "'All'");
}

TEST(QvGlobals, QueuesAreFreed) {
    auto g = std::make_unique<QvGlobals>();
    // The queue hands its vector to a callback; entries are changed inside it.
    g->VarQ.with([](std::vector<VarQEntry>& entries) { entries.push_back({}); });
    g->BrowseScheduleThreadQueue.with([](auto& entries) { entries.push_back({3}); });
    EXPECT_EQ(g->VarQ.size(), 1u);
    g->VarQ.free();
    g->BrowseScheduleThreadQueue.free();
    EXPECT_EQ(g->VarQ.size(), 0u);
    EXPECT_EQ(g->BrowseScheduleThreadQueue.size(), 0u);
}

/*
 * Tests CopyScript, which replaces the steps of one task by copies of another's, on a SQLite file
 * in a temporary folder. addSteps writes the steps of a task, steps reads them back as tuples, and
 * the tests compare these before and after the copy. The file reads into and writes from the one
 * member step, so both helpers overwrite that buffer. FailingFile makes a chosen add fail, to show
 * what a broken copy leaves behind.
 */
#include "scripting/CopyScript.h"

#include "data/QvRecords.h"

#include "runtime/DriverFactory.h"
#include "runtime/FixedText.h"
#include "runtime/SqliteFile.h"
#include "runtime/Transaction.h"
#include "support/PackedField.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace engine;
using testsupport::byValue;
using testsupport::TempDir;

namespace {

// A step as the test compares it: task, sequence and a few fields of every kind.
using Step = std::tuple<int, int, std::string, std::string, int, std::string>;

// A container file whose adds fail from the failAfter-th on (0: never).
class FailingFile : public runtime::SqliteFile {
public:
    using SqliteFile::SqliteFile;
    int failAfter = 0;
    // Counts down to the failure: with failAfter 2 the first add passes, the second fails, and the
    // counter is then 0, so later adds pass again.
    runtime::ErrorCode add() override {
        if (failAfter > 0 && --failAfter == 0)
            return fail(runtime::ErrorCode::DriverError, 13, "database or disk is full");
        return SqliteFile::add();
    }
};

class CopyScriptTest : public ::testing::Test {
protected:
    // EXPECT is used because a failed ASSERT returns from its function with a value, which a
    // constructor does not allow.
    CopyScriptTest() {
        file.setName((folder / std::string(data::SCRIPTING::Declaration.physicalName)).string());
        EXPECT_EQ(file.create(), runtime::ErrorCode::NoError);
        EXPECT_EQ(file.open(), runtime::ErrorCode::NoError);
    }

    void addSteps(int task, int count, const std::string& action) {
        // A single transaction spares the many steps of the limit test a commit each.
        runtime::Transaction transaction;
        ASSERT_EQ(transaction.begin({&file}, 2), runtime::ErrorCode::NoError);
        for (int sequence = 1; sequence <= count; ++sequence) {
            data::clearRecord(step);
            step.ID = task;
            step.Sequence = sequence;
            runtime::setText(step.Action, action);
            runtime::setText(step.Keystrokes, action + " keys " + std::to_string(sequence));
            // The values differ by sequence, step 3 waiting 30, so a mixed-up copy shows in the
            // comparison.
            step.SecondsToWait = sequence * 10;
            runtime::setText(step.DDECommand, "dde " + std::to_string(task));
            ASSERT_EQ(file.add(), runtime::ErrorCode::NoError) << file.error().description();
        }
        ASSERT_EQ(transaction.commit(), runtime::ErrorCode::NoError);
    }

    std::vector<Step> steps(int task) {
        std::vector<Step> out;
        data::clearRecord(step);
        step.ID = task;
        // The cleared sequence is 0 and steps start at 1, so reading starts before the first step
        // of the task. It ends when the ID changes.
        file.setFromBuffer(data::SCRIPTING::KeyID);
        while (file.next() == runtime::ErrorCode::NoError && step.ID == task)
            out.emplace_back(byValue(step.ID), byValue(step.Sequence), runtime::text(step.Action),
                             runtime::text(step.Keystrokes), byValue(step.SecondsToWait),
                             runtime::text(step.DDECommand));
        return out;
    }
    // The steps of a task as they would read under another task number.
    std::vector<Step> renumbered(std::vector<Step> from, int task) {
        for (Step& s : from)
            std::get<0>(s) = task;
        return from;
    }

    // Members are destroyed in reverse order, so the file goes before the buffer it points to and
    // before its folder.
    TempDir folder;
    data::SCRIPTING step{};
    FailingFile file{data::SCRIPTING::Declaration, &step};
};

TEST_F(CopyScriptTest, TheTargetsStepsAreReplacedByCopies) {
    for (int target : {2, 9}) { // after and before the source in key order
        // The target gets five steps against three in the source, so old steps 4 and 5 would show
        // if the copy only overwrote by sequence.
        addSteps(5, 3, "Send Keys");
        addSteps(target, 5, "Wait");
        addSteps(7, 2, "Comment");
        const std::vector<Step> source = steps(5);
        const std::vector<Step> other = steps(7);
        ASSERT_EQ(CopyScript(file, 5, target), runtime::ErrorCode::NoError);
        EXPECT_EQ(steps(target), renumbered(source, target)) << target;
        EXPECT_EQ(steps(5), source);
        EXPECT_EQ(steps(7), other);
        // The second round has to start with an empty file, as it adds tasks 5 and 7 again.
        ASSERT_EQ(file.empty(), runtime::ErrorCode::NoError);
    }
}

TEST_F(CopyScriptTest, CopyingATaskOntoItselfLeavesItWithoutSteps) {
    addSteps(5, 3, "Send Keys");
    // The call still answers NoError, so a caller who wants to keep the script must not pass one
    // task as both source and target.
    ASSERT_EQ(CopyScript(file, 5, 5), runtime::ErrorCode::NoError);
    EXPECT_TRUE(steps(5).empty());
}

TEST_F(CopyScriptTest, CopyingATaskWithoutStepsEmptiesTheTarget) {
    addSteps(2, 4, "Wait");
    ASSERT_EQ(CopyScript(file, 1, 2), runtime::ErrorCode::NoError);
    EXPECT_TRUE(steps(2).empty());
    // Counts the whole file, so no step may be left under any task number.
    EXPECT_EQ(file.records(), 0);
}

TEST_F(CopyScriptTest, AFailedCopyLeavesTheTargetAsItWas) {
    addSteps(1, 3, "Send Keys");
    addSteps(2, 4, "Wait");
    const std::vector<Step> before = steps(2);
    // Set only now, because addSteps uses the same add and would run down the counter. The copy
    // stores one step and fails at the second, yet all four old steps must still be there.
    file.failAfter = 2;
    EXPECT_EQ(CopyScript(file, 1, 2), runtime::ErrorCode::DriverError);
    EXPECT_EQ(steps(2), before);
}

TEST_F(CopyScriptTest, TheCallersBufferIsKept) {
    addSteps(1, 2, "Send Keys");
    // The file works through this same buffer, so the copy has to put back what the caller had in
    // it.
    data::clearRecord(step);
    step.ID = 42;
    runtime::setText(step.Action, "being edited");
    ASSERT_EQ(CopyScript(file, 1, 3), runtime::ErrorCode::NoError);
    EXPECT_EQ(byValue(step.ID), 42);
    EXPECT_EQ(runtime::text(step.Action), "being edited");
}

TEST_F(CopyScriptTest, AtMostTenThousandStepsAreCopied) {
    // With one step more than the limit, the last copied sequence equals the limit: the first
    // steps are taken and the extra one is left out.
    addSteps(1, MaxCopiedSteps + 1, "Comment");
    ASSERT_EQ(CopyScript(file, 1, 2), runtime::ErrorCode::NoError);
    const std::vector<Step> copied = steps(2);
    ASSERT_EQ(copied.size(), static_cast<std::size_t>(MaxCopiedSteps));
    EXPECT_EQ(std::get<1>(copied.back()), MaxCopiedSteps);
}

} // namespace

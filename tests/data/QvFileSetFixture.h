#pragma once
// A data folder of its own (the current folder during the test), the error class answering from a script, a
// clock that stands still, and one logical thread's files initialised on them.

#include "ScriptedAsker.h"
#include "data/QvFileSet.h"
#include "data/ThreadFiles.h"
#include "runtime/ErrorClass.h"
#include "runtime/FixedClock.h"
#include "runtime/StorageFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace datatest {

using storagetest::ScriptedDisplay;

class QvFileSetTest : public ::testing::Test {
protected:
    // 22 March 2000, 10:00.
    static constexpr std::int32_t Today = 72768;
    static constexpr std::int32_t Now = 3600000;

    QvFileSetTest() {
        std::filesystem::current_path(folder.path());
        errors.SetDisplay(&display);
        files.Init();
    }

    CurrentFolderGuard guard;
    testsupport::TempDir folder;
    ScriptedDisplay display;
    runtime::ErrorClass errors;
    runtime::FixedClock clock{Today, Now};
    std::unique_ptr<data::QvGlobals> globals = std::make_unique<data::QvGlobals>();
    data::QvFileSet files{errors, clock, *globals};
    // Windows and logic reach these files, and sets of their own on the same folder, as the program's do.
    data::ThreadFileSource source{files, [this] {
                                      auto own = std::make_unique<data::QvFileSet>(errors, clock, *globals);
                                      own->Init();
                                      return own;
                                  }};
};

} // namespace datatest

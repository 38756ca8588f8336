#pragma once
// Answers the data-folder questions from a script and records what was asked.

#include "data/DataFolderAsker.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace datatest {

class ScriptedAsker : public data::DataFolderAsker {
public:
    struct Question {
        std::string title;
        std::filesystem::path startFolder;
    };

    // Each dialog takes the next answer; an empty answer is Cancel.
    std::deque<std::optional<std::filesystem::path>> answers;
    std::vector<Question> dialogs;
    std::vector<std::string> messages;

    std::optional<std::filesystem::path> selectFolder(std::string_view title,
                                                      const std::filesystem::path& startFolder) override {
        dialogs.push_back({std::string(title), startFolder});
        if (answers.empty())
            return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void showMessage(std::string_view text, std::string_view caption) override {
        messages.push_back(std::string(caption) + ": " + std::string(text));
    }
};

// Keeps the process's current folder across a test.
class CurrentFolderGuard {
public:
    CurrentFolderGuard() : saved_(std::filesystem::current_path()) {}
    ~CurrentFolderGuard() { std::filesystem::current_path(saved_); }
    CurrentFolderGuard(const CurrentFolderGuard&) = delete;
    CurrentFolderGuard& operator=(const CurrentFolderGuard&) = delete;

private:
    std::filesystem::path saved_;
};

// Three folders of a first start: the one the program starts in, the data folder, and the install folder the
// folder dialog opens on; the test starts in the first.
class StartFoldersTest : public ::testing::Test {
protected:
    StartFoldersTest() {
        for (const std::filesystem::path& folder : {start, data, install})
            std::filesystem::create_directories(folder);
        std::filesystem::current_path(start);
    }

    CurrentFolderGuard guard;
    testsupport::TempDir temp;
    std::filesystem::path start = temp / "start";
    std::filesystem::path data = temp / "data";
    std::filesystem::path install = temp / "install";
    ScriptedAsker asker;
};

} // namespace datatest

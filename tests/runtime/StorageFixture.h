#pragma once
// A temporary folder with the test container, and helpers that fill and read ITEMS rows.

#include "StorageDeclarations.h"
#include "runtime/FixedText.h"
#include "runtime/SqliteFile.h"
#include "support/PackedField.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace storagetest {

struct ItemRow {
    int id;
    const char* name;
    const char* group;
    int date;
    int time;
    const char* note;
};

// Six rows that exercise every key attribute: case, duplicates, empty values, descending order.
inline const std::vector<ItemRow> SampleItems = {{1, "beta", "G1", 10, 5, "n1"},  {2, "Alpha", "g1", 10, 7, ""},
                                                 {3, "alpha", "G2", 12, 1, "n3"}, {4, "", "", 0, 0, "n4"},
                                                 {5, "Gamma", "G1", 11, 0, "n5"}, {6, "beta", "g2", 10, 5, ""}};

inline void fill(ITEMS& item, const ItemRow& row) {
    item = {};
    item.ID = row.id;
    runtime::setText(item.Name, row.name);
    runtime::setText(item.Group, row.group);
    item.Date = row.date;
    item.Time = row.time;
    runtime::setCText(item.Note, row.note);
}

class StorageTest : public ::testing::Test {
protected:
    // Creates the file and opens it.
    void createAndOpen(runtime::DataFile& file) {
        file.setName(tableIn(dir.path(), file.declaration()));
        ASSERT_EQ(file.create(), runtime::ErrorCode::NoError) << file.error().description();
        ASSERT_EQ(file.open(), runtime::ErrorCode::NoError) << file.error().description();
    }
    void addSamples(runtime::SqliteFile& file, ITEMS& item) {
        for (const ItemRow& row : SampleItems) {
            fill(item, row);
            ASSERT_EQ(file.add(), runtime::ErrorCode::NoError) << file.error().description();
        }
    }
    // The IDs read by repeated next (or previous) until the walk ends.
    static std::vector<int> walk(runtime::DataFile& file, const ITEMS& item, bool forward = true) {
        std::vector<int> ids;
        runtime::ErrorCode code;
        while ((code = forward ? file.next() : file.previous()) == runtime::ErrorCode::NoError)
            ids.push_back(testsupport::byValue(item.ID));
        EXPECT_EQ(code, runtime::ErrorCode::RecordNotAvailable);
        return ids;
    }

    testsupport::TempDir dir;
};

} // namespace storagetest

#include "runtime/ErrorClass.h"

#include <deque>

namespace storagetest {

// Records every message and answers with the buttons queued (the default button when none is queued).
class ScriptedDisplay : public runtime::MessageDisplay {
public:
    int show(std::string_view title, std::string_view text, runtime::Icon, int, int defaultButton) override {
        shown.push_back(std::string(title) + ": " + std::string(text));
        if (answers.empty())
            return defaultButton;
        int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::vector<std::string> shown;
    std::deque<int> answers;
};

} // namespace storagetest

#include "runtime/Transaction.h"

#include <future>
#include <thread>

namespace storagetest {

// Another thread that holds the write lock of a container (an open transaction) until release or destruction.
class WriteLockHolder {
public:
    WriteLockHolder(const runtime::FileDeclaration& decl, std::string name)
        : thread_([this, &decl, name] {
              std::vector<unsigned char> record(decl.recordSize);
              runtime::SqliteFile file(decl, record.data());
              file.setName(name);
              runtime::Transaction transaction;
              bool held = file.open() == runtime::ErrorCode::NoError &&
                          transaction.begin({&file}, 2) == runtime::ErrorCode::NoError;
              locked_.set_value(held);
              release_.get_future().wait();
          }) {
        held_ = locked_.get_future().get();
    }
    ~WriteLockHolder() { release(); }
    bool held() const { return held_; }
    void release() {
        if (!thread_.joinable())
            return;
        release_.set_value();
        thread_.join();
    }

private:
    std::promise<bool> locked_;
    std::promise<void> release_;
    bool held_ = false;
    std::thread thread_;
};

} // namespace storagetest

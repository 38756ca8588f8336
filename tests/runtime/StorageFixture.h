#pragma once
// A temporary folder with the test container, and helpers that fill and read ITEMS rows.

#include "StorageDeclarations.h"
#include "runtime/FixedText.h"
#include "runtime/SqliteFile.h"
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
            ids.push_back(item.ID);
        EXPECT_EQ(code, runtime::ErrorCode::RecordNotAvailable);
        return ids;
    }

    testsupport::TempDir dir;
};

} // namespace storagetest

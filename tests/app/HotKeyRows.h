#pragma once
// SYSHOTKEYS rows as the hot-key form stores them, and the fetch the frame makes when a key is pressed.

#include "data/QvFileSet.h"
#include "runtime/FixedText.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace enginetest {

struct HotKeyRow {
    std::string key;
    bool active = true;
    std::string action{data::SYSHOTKEYS::ActionText};
    std::string textType{};
    std::string text{};
    data::LONG taskId = 0;
};

inline void storeHotKey(data::QvFileSet& files, const HotKeyRow& hotKey) {
    runtime::DataFile& file = files.File<data::SYSHOTKEYS>();
    file.clear();
    data::SYSHOTKEYS& row = files.record<data::SYSHOTKEYS>();
    row.ID = hotKey.taskId;
    runtime::setText(row.HotKey, hotKey.key);
    row.Active = hotKey.active;
    runtime::setText(row.Action, hotKey.action);
    runtime::setText(row.TextType, hotKey.textType);
    file.setMemo(std::size_t(file.declaration().memoIndex(data::SYSHOTKEYS::TextMemo.name)), hotKey.text);
    ASSERT_EQ(files.Access<data::SYSHOTKEYS>().UseFile(), runtime::Level::Benign);
    ASSERT_EQ(files.Access<data::SYSHOTKEYS>().Insert(), runtime::Level::Benign);
}

// The row of a pressed key, read afresh into the record as the frame reads it.
inline void fetchHotKey(data::QvFileSet& files, std::string_view key) {
    files.File<data::SYSHOTKEYS>().clear();
    runtime::setText(files.record<data::SYSHOTKEYS>().HotKey, key);
    ASSERT_EQ(files.Access<data::SYSHOTKEYS>().TryFetch(data::SYSHOTKEYS::K_HotKey), runtime::Level::Benign);
}

} // namespace enginetest

#pragma once
// A memo of a data file bound to a text box: what is typed is cut to the memo's size. A memo the file does not
// declare shows nothing and keeps nothing.

#include "runtime/DataFile.h"
#include "runtime/FixedText.h"
#include "ui/Field.h"

#include <string>
#include <string_view>

namespace organiser {

inline ui::Field MemoField(runtime::DataFile& file, std::string_view name, std::size_t size) {
    const int index = file.declaration().memoIndex(name);
    if (index < 0)
        return ui::Field{[] { return std::string(); }, [](std::string_view) {}};
    const auto at = std::size_t(index);
    return ui::Field{
        [&file, at] { return file.memo(at); },
        [&file, at, size](std::string_view text) { file.setMemo(at, std::string(runtime::fitUtf8(text, size))); }};
}

} // namespace organiser

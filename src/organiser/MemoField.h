#pragma once
// A memo of a data file bound to a text box by its name: the box takes no more than the memo holds. A memo the file
// does not declare shows nothing and keeps nothing.

#include "runtime/DataFile.h"
#include "ui/Field.h"

#include <string_view>

namespace organiser {

inline ui::Field MemoField(runtime::DataFile& file, std::string_view name, std::size_t size) {
    const int index = file.declaration().memoIndex(name);
    return ui::MemoField(file, index < 0 ? file.memoCount() : std::size_t(index), size);
}

} // namespace organiser

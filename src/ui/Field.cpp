#include "ui/Field.h"

#include "runtime/DataFile.h"
#include "runtime/FixedText.h"

namespace ui {

Field TextField(char* data, std::size_t size) {
    return Field{[data, size] { return std::string(runtime::fieldText(data, size)); },
                 [data, size](std::string_view text) { runtime::assignString(data, size, text); }, false, size};
}

Field TextField(std::string& value, std::size_t limit) {
    return Field{[&value] { return std::string(runtime::clip(value)); },
                 [&value, limit](std::string_view text) {
                     value = std::string(limit ? runtime::fitUtf8(text, limit) : text);
                 },
                 false, limit};
}

Field MemoField(runtime::DataFile& file, std::size_t index, std::size_t size) {
    if (index >= file.memoCount())
        return Field{[] { return std::string(); }, [](std::string_view) {}};
    return Field{[&file, index] { return file.memo(index); },
                 [&file, index, size](std::string_view text) {
                     file.setMemo(index, std::string(runtime::fitUtf8(text, size)));
                 },
                 false, size};
}

std::function<bool(std::string_view)> PictureReads(const runtime::Picture& picture) {
    if (picture.kind() != runtime::PictureKind::Date && picture.kind() != runtime::PictureKind::Time)
        return {};
    // Every date and time that exists reads as a number above 0; so does nothing else.
    return [picture](std::string_view text) {
        return text.find_first_not_of(' ') == std::string_view::npos || picture.deformat(text) > 0;
    };
}

std::string_view PictureKindName(const runtime::Picture& picture) {
    switch (picture.kind()) {
    case runtime::PictureKind::Date:
        return "date";
    case runtime::PictureKind::Time:
        return "time";
    default:
        return {};
    }
}

} // namespace ui

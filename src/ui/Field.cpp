/*
 * Builds the closures through which a control reads and writes record bytes, strings and memos as
 * text, and the checks that go with date and time pictures. The text fields hold pointers or
 * references to their storage, so it must outlive them. The picture helpers give an empty function
 * or name for other kinds, which marks a field that takes every text.
 */
#include "ui/Field.h"

#include "runtime/DataFile.h"
#include "runtime/Date.h"
#include "runtime/FixedText.h"
#include "runtime/Time.h"

#include <span>

namespace ui {

Field TextField(char* data, std::size_t size) {
    return Field{[data, size] { return std::string(runtime::fieldText(data, size)); },
                 [data, size](std::string_view text) { runtime::assignString(data, size, text); }, false, size};
}

Field TextField(std::string& value, std::size_t limit) {
    // Reading clips the value while writing stores the text as given; limit 0 skips the fitting
    // altogether.
    return Field{
        [&value] { return std::string(runtime::clip(value)); },
        [&value, limit](std::string_view text) { value = std::string(limit ? runtime::fitUtf8(text, limit) : text); },
        false, limit};
}

Field MemoField(runtime::DataFile& file, std::size_t index, std::size_t size) {
    // The npos of an undeclared memo is the largest index, so it ends here too and the file is
    // never asked for it.
    if (index >= file.memoCount())
        return Field{[] { return std::string(); }, [](std::string_view) {}};
    return Field{
        [&file, index] { return file.memo(index); },
        [&file, index, size](std::string_view text) { file.setMemo(index, std::string(runtime::fitUtf8(text, size))); },
        false, size};
}

std::function<bool(std::string_view)> PictureReads(const runtime::Picture& picture) {
    if (picture.kind() != runtime::PictureKind::Date && picture.kind() != runtime::PictureKind::Time)
        return {};
    // Every date and time that exists reads as a number above 0; so does nothing else.
    return [picture](std::string_view text) {
        // Blank text passes before the picture is tried, since it reads as no number above 0 and
        // the user could otherwise not clear the field.
        return text.find_first_not_of(' ') == std::string_view::npos || picture.deformat(text) > 0;
    };
}

std::function<std::string(std::string_view)> PictureExample(const runtime::Picture& picture) {
    const bool date = picture.kind() == runtime::PictureKind::Date;
    if (!date && picture.kind() != runtime::PictureKind::Time)
        return {};
    return [picture, date](std::string_view refused) {
        // The forms people commonly type; a month-first reading is tried before a day-first one.
        static const char* const dateForms[] = {"@d2", "@d6", "@d10", "@d3", "@d8"};
        static const char* const timeForms[] = {"@t4", "@t6"};
        double value = 0;
        // Stops at the first form that gives a value above 0, so order decides: a text like
        // 3/4/1990 that fits both orders is taken as March 4.
        for (const char* form :
             date ? std::span<const char* const>(dateForms) : std::span<const char* const>(timeForms))
            if ((value = runtime::Picture::parse(form).deformat(refused)) > 0)
                break;
        // No form read the text, so a set example stands in; its day, 15, can't be mistaken for a
        // month.
        if (value <= 0)
            value = date ? runtime::makeDate(3, 15, 1990) : runtime::makeTime(17, 0);
        return picture.format(value);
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

#pragma once
// A record field a control shows and edits: read and written as text, as the control holds it. The window
// copies fields to its controls (Display) and controls to their fields (Update, and before every Accepted event of
// the control). A field that holds only so many bytes says so, and its control takes no more; a field whose
// picture reads only some texts (a date, a time) says which, and the window refuses any other with a message.

#include "runtime/Picture.h"

namespace runtime {
class DataFile;
}

#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

namespace ui {

struct Field {
    std::function<std::string()> get;
    std::function<void(std::string_view)> set;
    bool numeric = false;  // zero counts as empty for a required control
    std::size_t limit = 0; // the most bytes of UTF-8 the field holds; 0 when it sets no limit of its own
    // Whether the field can take the text; empty when it takes any. kind names what it holds in the message.
    std::function<bool(std::string_view)> reads = {};
    std::string_view kind = {};
    // A text the field takes, written as it shows it, for the message that refuses one it does not: the refused
    // text's own date or time where another common form reads it, else a set example.
    std::function<std::string(std::string_view refused)> example = {};
};

// A STRING(n) field of a record: blank-padded, at most n bytes.
Field TextField(char* data, std::size_t size);
template <std::size_t N> Field TextField(char (&field)[N]) {
    return TextField(field, N);
}
// A text of the window's own; with a limit, at most that many bytes (cut at a character boundary).
Field TextField(std::string& value, std::size_t limit = 0);
// A memo of a data file, at most size bytes; a memo the file does not declare (index npos) shows nothing and keeps
// nothing.
Field MemoField(runtime::DataFile& file, std::size_t index, std::size_t size);

// The number fields of a packed record sit at any address, where no reference or typed pointer may reach them, so a
// control holds the address of the field's bytes and copies the value in and out. NumberField and PictureField are
// macros for that reason: ui::NumberField(task.Time) reads as a call, yet the field itself is never bound.
template <class T>
requires std::is_integral_v<T> T readField(const void* field) {
    T value;
    std::memcpy(&value, field, sizeof value);
    return value;
}
template <class T>
requires std::is_integral_v<T>
void writeField(void* field, T value) {
    std::memcpy(field, &value, sizeof value);
}

// A whole-number field (LONG, SHORT, BYTE); a check box shows 0 as clear and anything else as ticked.
template <class T>
requires std::is_integral_v<T> Field NumberFieldAt(void* field) {
    return Field{[field] { return std::to_string(readField<T>(field)); },
                 [field](std::string_view text) {
                     long long parsed = 0;
                     bool negative = false;
                     std::size_t i = 0;
                     while (i < text.size() && text[i] == ' ')
                         ++i;
                     if (i < text.size() && (text[i] == '-' || text[i] == '+'))
                         negative = text[i++] == '-';
                     for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
                         parsed = parsed * 10 + (text[i] - '0');
                     writeField(field, T(negative ? -parsed : parsed));
                 },
                 true};
}
#define NumberField(field) NumberFieldAt<std::remove_cvref_t<decltype(field)>>(static_cast<void*>(&(field)))

// Whether a date or time picture reads the text as a date or time that exists (a blank text is none, 0); any text
// for other pictures. Empty for pictures that read every text.
std::function<bool(std::string_view)> PictureReads(const runtime::Picture& picture);
std::string_view PictureKindName(const runtime::Picture& picture);
std::function<std::string(std::string_view)> PictureExample(const runtime::Picture& picture);

// A date, time or number shown through a picture ("@d6", "@t4", "@n3"). A date or time that does not exist is
// refused by the window; set alone gives 0 for a text the picture cannot read.
template <class T>
requires std::is_integral_v<T> Field PictureFieldAt(void* field, runtime::Picture picture) {
    return Field{
        [field, picture] { return picture.format(double(readField<T>(field))); },
        [field, picture](std::string_view text) { writeField(field, T(std::llround(picture.deformat(text)))); },
        true,
        0,
        PictureReads(picture),
        PictureKindName(picture),
        PictureExample(picture)};
}
#define PictureField(field, picture)                                                                                   \
    PictureFieldAt<std::remove_cvref_t<decltype(field)>>(static_cast<void*>(&(field)), picture)

} // namespace ui

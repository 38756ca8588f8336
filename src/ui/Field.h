#pragma once
// A record field a control shows and edits: read and written as text, as the control holds it. The window
// copies fields to its controls (Display) and controls to their fields (Update, and before every Accepted event of
// the control).

#include "runtime/Picture.h"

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
    bool numeric = false; // zero counts as empty for a required control
};

// A STRING(n) field of a record: blank-padded, at most n bytes.
Field TextField(char* data, std::size_t size);
template <std::size_t N> Field TextField(char (&field)[N]) {
    return TextField(field, N);
}
Field TextField(std::string& value);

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

// A date, time or number shown through a picture ("@d6", "@t4", "@n3"): text the picture cannot read gives 0.
template <class T>
requires std::is_integral_v<T> Field PictureFieldAt(void* field, runtime::Picture picture) {
    return Field{
        [field, picture] { return picture.format(double(readField<T>(field))); },
        [field, picture](std::string_view text) { writeField(field, T(std::llround(picture.deformat(text)))); }, true};
}
#define PictureField(field, picture)                                                                                   \
    PictureFieldAt<std::remove_cvref_t<decltype(field)>>(static_cast<void*>(&(field)), picture)

} // namespace ui

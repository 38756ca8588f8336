#pragma once
// A record field a control shows and edits: read and written as text, as the control holds it. The window
// copies fields to its controls (Display) and controls to their fields (Update, and before every Accepted event of
// the control).

#include "runtime/Picture.h"

#include <cmath>
#include <cstddef>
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

// A whole-number field (LONG, SHORT, BYTE); a check box shows 0 as clear and anything else as ticked.
template <class T>
requires std::is_integral_v<T> Field NumberField(T& value) {
    return Field{[&value] { return std::to_string(value); },
                 [&value](std::string_view text) {
                     long long parsed = 0;
                     bool negative = false;
                     std::size_t i = 0;
                     while (i < text.size() && text[i] == ' ')
                         ++i;
                     if (i < text.size() && (text[i] == '-' || text[i] == '+'))
                         negative = text[i++] == '-';
                     for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
                         parsed = parsed * 10 + (text[i] - '0');
                     value = T(negative ? -parsed : parsed);
                 },
                 true};
}

// A date, time or number shown through a picture ("@d6", "@t4", "@n3"): text the picture cannot read gives 0.
template <class T>
requires std::is_integral_v<T> Field PictureField(T& value, runtime::Picture picture) {
    return Field{[&value, picture] { return picture.format(double(value)); },
                 [&value, picture](std::string_view text) { value = T(std::llround(picture.deformat(text))); }, true};
}

} // namespace ui

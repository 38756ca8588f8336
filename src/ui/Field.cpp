#include "ui/Field.h"

#include "runtime/FixedText.h"

namespace ui {

Field TextField(char* data, std::size_t size) {
    return Field{[data, size] { return std::string(runtime::fieldText(data, size)); },
                 [data, size](std::string_view text) { runtime::assignString(data, size, text); }, false};
}

Field TextField(std::string& value) {
    return Field{[&value] { return std::string(runtime::clip(value)); },
                 [&value](std::string_view text) { value = std::string(text); }, false};
}

} // namespace ui

#pragma once
// Expansion of [name] references in a text (TranslateText), as file names and commands of steps get it before use.

#include <string>
#include <string_view>

namespace engine {

class TextTranslator {
public:
    virtual ~TextTranslator() = default;
    virtual std::string TranslateText(std::string_view text) = 0;
};

} // namespace engine

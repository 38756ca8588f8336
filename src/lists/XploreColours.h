#pragma once
// The colours a list column may be given by name, and the list font's style number. A colour value has red in its
// low byte (as the list format and the row colour fields keep it); -1 is no colour of its own. "Fuschia" is spelt
// as the stored names have always had it.

#include <array>
#include <string>
#include <string_view>

namespace lists {

struct NamedColour {
    std::string_view name;
    int value;
};

inline constexpr int NoColour = -1;

// The seventeen names in the order the colour drop lists offer them, "None" first.
inline constexpr std::array<NamedColour, 17> ColourNames{{{"None", NoColour},
                                                          {"Black", 0},
                                                          {"Maroon", 128},
                                                          {"Green", 32768},
                                                          {"Olive", 32896},
                                                          {"Navy", 8388608},
                                                          {"Purple", 8388736},
                                                          {"Teal", 8421376},
                                                          {"Gray", 8421504},
                                                          {"Silver", 12632256},
                                                          {"Red", 255},
                                                          {"Lime", 65280},
                                                          {"Yellow", 65535},
                                                          {"Blue", 16711680},
                                                          {"Fuschia", 16711935},
                                                          {"Aqua", 16776960},
                                                          {"White", 16777215}}};

// The value of a colour name; a name not in the table leaves value as it was.
void ColorStringToLong(std::string_view name, int& value);
// The name of a colour value; empty when the value has none.
std::string_view ColourName(int value);

// Font style: the weight (400 regular, 700 bold) plus Italic and Underline.
namespace fontstyle {
inline constexpr int Regular = 400;
inline constexpr int Bold = 700;
inline constexpr int Italic = 4096;
inline constexpr int Underline = 8192;
} // namespace fontstyle

// "Regular", "Bold", "Italic", "Bold Italic", each followed by " Underline" when underlined.
std::string FontStyleName(int style);
int FontWeight(int style); // the weight part, 400 when none is given
inline bool FontItalic(int style) {
    return (style & fontstyle::Italic) != 0;
}
inline bool FontUnderline(int style) {
    return (style & fontstyle::Underline) != 0;
}
int FontStyle(int weight, bool italic, bool underline);

} // namespace lists

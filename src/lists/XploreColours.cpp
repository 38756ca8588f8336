/*
 * Looks colours up in ColourNames in either direction, and packs a font's weight, italic and
 * underline into one style number or takes them apart again.
 */
#include "lists/XploreColours.h"

namespace lists {

namespace {
// Italic is the single bit 4096, so this mask is 4095 and covers the bits below it: style 4796
// gives weight 700.
constexpr int WeightBits = fontstyle::Italic - 1;
constexpr int BoldFrom = 600; // weights from semibold up are named bold
} // namespace

void ColorStringToLong(std::string_view name, int& value) {
    for (const NamedColour& colour : ColourNames)
        if (colour.name == name) {
            value = colour.value;
            return;
        }
}

std::string_view ColourName(int value) {
    for (const NamedColour& colour : ColourNames)
        if (colour.value == value)
            return colour.name;
    return {};
}

int FontWeight(int style) {
    const int weight = style & WeightBits;
    return weight == 0 ? fontstyle::Regular : weight;
}

std::string FontStyleName(int style) {
    const bool bold = FontWeight(style) >= BoldFrom;
    std::string name;
    if (bold && FontItalic(style))
        name = "Bold Italic";
    else if (bold)
        name = "Bold";
    else if (FontItalic(style))
        name = "Italic";
    else
        name = "Regular";
    if (FontUnderline(style))
        name += " Underline";
    return name;
}

int FontStyle(int weight, bool italic, bool underline) {
    // The mask keeps a large weight out of the flag bits. A weight of 0 stays 0 here and reads
    // back as 400 through FontWeight.
    return (weight & WeightBits) + (italic ? fontstyle::Italic : 0) + (underline ? fontstyle::Underline : 0);
}

} // namespace lists

/*
 * Keeps the graph's colour order and legend font in memory, and carries them to and from one
 * section of an ini file. A new object starts with the default colours, and reading then overlays
 * what the section holds. Read and Write build their keys from the same constants and helper, so a
 * key changed for one changes for both. Moving or resetting colours touches only the array;
 * nothing is stored until Write is called.
 */
#include "lists/XplorePreferences.h"

#include "lists/XploreColours.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace lists {

namespace {
constexpr char FontNameKey[] = "FontName";
constexpr char FontSizeKey[] = "FontSize";
constexpr char FontColorKey[] = "FontColor";
constexpr char FontStyleKey[] = "FontStyle";

// Turns an index from 0 into a key numbered from 1 with two digits: 0 gives "Col01" and 15 gives
// "Col16".
std::string colourKey(std::size_t index) {
    char key[8];
    std::snprintf(key, sizeof key, "Col%02zu", index + 1);
    return key;
}
} // namespace

XplorePreferences::XplorePreferences() {
    ResetColours();
}

XplorePreferences XplorePreferences::Read(const runtime::IniFile& ini) {
    XplorePreferences prefs;
    for (std::size_t i = 0; i < prefs.colours.size(); ++i)
        prefs.colours[i] = ini.get(Section, colourKey(i), DefaultColours[i]);
    // The fallback is the member's own initial value, so the font defaults are stated only in the
    // struct.
    prefs.fontName = ini.get(Section, FontNameKey, prefs.fontName);
    prefs.fontSize = int(ini.getLong(Section, FontSizeKey, prefs.fontSize));
    prefs.fontColour = int(ini.getLong(Section, FontColorKey, prefs.fontColour));
    prefs.fontStyle = int(ini.getLong(Section, FontStyleKey, prefs.fontStyle));
    return prefs;
}

bool XplorePreferences::Write(runtime::IniFile& ini) const {
    std::vector<std::pair<std::string, std::string>> entries;
    for (std::size_t i = 0; i < colours.size(); ++i)
        entries.emplace_back(colourKey(i), colours[i]);
    entries.emplace_back(FontNameKey, fontName);
    entries.emplace_back(FontSizeKey, std::to_string(fontSize));
    entries.emplace_back(FontColorKey, std::to_string(fontColour));
    entries.emplace_back(FontStyleKey, std::to_string(fontStyle));
    return ini.put(Section, entries);
}

bool XplorePreferences::MoveUp(int index) {
    // Index 0 has nothing above it, and -1, a list's "no row", is refused here too.
    if (index <= 0 || index >= int(colours.size()))
        return false;
    std::swap(colours[std::size_t(index)], colours[std::size_t(index - 1)]);
    return true;
}

bool XplorePreferences::MoveDown(int index) {
    // With sixteen colours, 14 is the last index that can move down.
    if (index < 0 || index + 1 >= int(colours.size()))
        return false;
    std::swap(colours[std::size_t(index)], colours[std::size_t(index + 1)]);
    return true;
}

void XplorePreferences::ResetColours() {
    for (std::size_t i = 0; i < colours.size(); ++i)
        colours[i] = DefaultColours[i];
}

int XplorePreferences::ColourValue(int index) const {
    if (index < 0 || index >= int(colours.size()))
        return NoColour;
    // The conversion's result is not checked; a value it leaves untouched comes back as NoColour.
    int value = NoColour;
    ColorStringToLong(colours[std::size_t(index)], value);
    return value;
}

} // namespace lists

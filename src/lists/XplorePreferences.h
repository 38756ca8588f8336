#pragma once
// The graph preferences of every list: the order of the sixteen bar colours (the first eight are drawn) and the
// font of the graph's legend, kept in the window position file under their own section.

#include "runtime/IniFile.h"

#include <array>
#include <string>

namespace lists {

struct XplorePreferences {
    static constexpr char Section[] = "XplorePreferences";
    static constexpr std::array<const char*, 16> DefaultColours{
        "Maroon", "Olive",  "Navy", "Silver", "Purple",  "Green", "Teal",  "Gray",
        "Red",    "Yellow", "Blue", "Lime",   "Fuschia", "Aqua",  "White", "Black"};

    std::array<std::string, 16> colours; // colour names, "Col01" to "Col16"
    std::string fontName = "Arial";
    int fontSize = 8;
    int fontColour = 0;
    int fontStyle = 700;

    XplorePreferences();
    // Reads the section; each key missing (or not a number where one belongs) takes its default.
    static XplorePreferences Read(const runtime::IniFile& ini);
    // Writes all twenty keys in one replacement of the file.
    bool Write(runtime::IniFile& ini) const;

    // Swaps the colour at the index (from 0) with the one above or below; false (nothing moves) at either end.
    bool MoveUp(int index);
    bool MoveDown(int index);
    void ResetColours();
    // The colour value of a name (the stored names are the colour list's); -1 when the name is unknown.
    int ColourValue(int index) const;
};

} // namespace lists

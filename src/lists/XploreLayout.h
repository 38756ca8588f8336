#pragma once
// What a user made of a list, kept between runs in the window position file (so layouts live wherever window
// positions do): under the window's procedure name, keys ending in the list control's name. Written once when the
// window closes, all keys in one replacement of the file; read before the window first shows its rows.
//
// The format the window declares is kept beside the user's: a later change of the window's design makes the saved
// layout worthless, and it is then ignored. A change of the user's date picture is not a change of design: the
// saved layout stays and its date columns take the new picture.

#include "runtime/IniFile.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lists {

// The list box itself: place and size (dialog units of the window), line height, scroll bars and font.
struct ListLook {
    int x = 0;
    int y = 0;
    int height = 0;
    int width = 0;
    int lineHeight = 0;
    bool hscroll = false;
    bool vscroll = true;
    std::string font;
    int point = 0;
    int colour = 0; // red in the low byte
    int style = 400;
    bool operator==(const ListLook&) const = default;
};

struct XploreLayout {
    std::vector<std::string> formats; // the user's format of each list format, from 1
    std::string declared;             // the format the window declares
    ListLook look;
    int prevCol = 0; // display position of the sorted column, 0 for none
    bool descending = false;

    // The layout saved for the list; nothing when none is saved or the window's design has changed since. Keys
    // missing or unreadable take the current value; position and size only when the list may be placed.
    static std::optional<XploreLayout> Read(const runtime::IniFile& ini, std::string_view section,
                                            std::string_view control, const std::string& declared,
                                            const ListLook& current, bool placed);
    bool Write(runtime::IniFile& ini, std::string_view section, std::string_view control) const;

    // Whether two declared formats are one design: they may differ in their date pictures only.
    static bool SameDesign(std::string_view a, std::string_view b);
    // The saved format with the date picture of each date column taken from the declared format's column of the
    // same field (unchanged when either does not read).
    static std::string Redate(const std::string& saved, const std::string& declared);
};

} // namespace lists

#pragma once
// The list's pop-up menu: the list commands, each allowed by a bit of the list's option mask, after the window's
// own items. The menu is one tree:
//   &Output   Print All, Print Page, Export to ASCII, Export to HTML, Graph on
//   &List     Reset to Default, Best-fit Column Widths, List Properties,
//             &Filter   four "Add Filter of" items, "+Add = to Filter", Cancel Filter
//             Sort on
//             &Xplore   the column's commands: move, offsets, width, header text, justifications, flags, colours
//             &ListBox  the list box's: place and size, line height, scroll bars, font
// Before each showing, Prepare gives the items the column under the mouse: its description and value in the
// texts, its flags as check marks, and what it allows as enabled states.

#include "lists/XploreColumns.h"
#include "lists/XploreOptions.h"
#include "ui/TreeMenu.h"

#include <string>
#include <string_view>
#include <vector>

namespace lists {

class XploreMenu {
public:
    static constexpr std::string_view AsciiFileName = "XPort.CSV";
    static constexpr std::string_view HtmlFileName = "XPort.HTM";
    static constexpr std::size_t MaxValue = 80; // characters of the value shown in the filter items

    // The items for the options, after the window's own items (a separator between).
    void Build(const XploreOptions& options, std::vector<ui::MenuItem> ownItems = {});

    struct State {
        const XploreColumn* column = nullptr; // under the mouse; nullptr: none
        std::string value;                    // its value in the current row, as the column shows it
        bool hscroll = false;
        bool vscroll = false;
        bool filterEqual = false;
        bool filterable = false; // the column's field can be filtered on
    };
    void Prepare(const State& state);

    const std::vector<ui::MenuItem>& Items() const { return items_; }
    ui::MenuItem* Find(std::string_view name);
    const ui::MenuItem* Find(std::string_view name) const;
    // The event of the item of that name (0: none, or it posts nothing).
    int EventOf(std::string_view name) const;

    // The tree as text, one item a line, indented two blanks per level: "[x] " before a checked item, "( ) " before
    // an unchecked check item, "~" before a disabled one.
    static std::string Describe(const std::vector<ui::MenuItem>& items);

private:
    XploreOptions options_;
    std::vector<ui::MenuItem> items_;
};

} // namespace lists

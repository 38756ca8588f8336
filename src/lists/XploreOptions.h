#pragma once
// What a list's user may do with it: the option mask, whose bits allow the pop-up menu's items and the column
// commands, and the switches for graphs, printing and case-blind ordering. Every list window takes its options
// from here, so a list's set is chosen once: the standard set, or one named below for a list that allows less.

#include <cstdint>

namespace lists {

namespace option {
constexpr std::uint32_t DataJustifyLeft = 0x1;
constexpr std::uint32_t DataJustifyCentre = 0x2;
constexpr std::uint32_t DataJustifyRight = 0x4;
constexpr std::uint32_t DataJustifyDecimal = 0x8;
constexpr std::uint32_t DataOffset = 0x10;
constexpr std::uint32_t HeaderJustifyLeft = 0x20;
constexpr std::uint32_t HeaderJustifyCentre = 0x40;
constexpr std::uint32_t HeaderJustifyRight = 0x80;
constexpr std::uint32_t HeaderJustifyDecimal = 0x100;
constexpr std::uint32_t HeaderOffset = 0x200;
constexpr std::uint32_t HeaderText = 0x400;
constexpr std::uint32_t ColumnWidth = 0x800;
constexpr std::uint32_t MoveColumns = 0x2000; // by the menu and by dragging a header
constexpr std::uint32_t Colours = 0x8000;
constexpr std::uint32_t Fixed = 0x10000;
constexpr std::uint32_t Underline = 0x20000;
constexpr std::uint32_t Border = 0x40000;
constexpr std::uint32_t Resize = 0x80000;
constexpr std::uint32_t ListProperties = 0x100000;
constexpr std::uint32_t ListX = 0x200000;
constexpr std::uint32_t ListY = 0x400000;
constexpr std::uint32_t ListWidth = 0x800000;
constexpr std::uint32_t ListHeight = 0x1000000;
constexpr std::uint32_t Font = 0x2000000;
constexpr std::uint32_t LineHeight = 0x4000000;
constexpr std::uint32_t HorizontalScroll = 0x8000000;
constexpr std::uint32_t VerticalScroll = 0x10000000;
constexpr std::uint32_t All = DataJustifyLeft | DataJustifyCentre | DataJustifyRight | DataJustifyDecimal | DataOffset |
                              HeaderJustifyLeft | HeaderJustifyCentre | HeaderJustifyRight | HeaderJustifyDecimal |
                              HeaderOffset | HeaderText | ColumnWidth | MoveColumns | Colours | Fixed | Underline |
                              Border | Resize | ListProperties | ListX | ListY | ListWidth | ListHeight | Font |
                              LineHeight | HorizontalScroll | VerticalScroll;
// Placing and sizing the list box: only for a list that no layout of its window places.
constexpr std::uint32_t Placing = ListX | ListY | ListWidth | ListHeight;
} // namespace option

struct XploreOptions {
    std::uint32_t mask = option::All & ~option::Placing;
    bool graph = true;         // "Graph on" offered
    bool printView = true;     // preview before printing
    bool printPage = true;     // "Print Page" offered
    bool upper = true;         // text columns order and filter without regard to case
    // A filter from the pop-up applies to every order of the browse, so it stays while the user sorts by a header.
    bool filterShared = true;
    bool placeable = false;    // the list may be placed and sized by the user (not one a window's layout places)
};

// Every list of the program allows everything but placing itself (each window's layout places its list) unless it is
// named here with a set of its own.
inline constexpr XploreOptions StandardListOptions{};

} // namespace lists

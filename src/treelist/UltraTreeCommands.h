#pragma once
// What the window asks of a tree (UltraTreeClass): the actions of its alert keys and the keys they sit on until the
// window gives others, and the events of the list and window that open, close and refresh it. The tree takes them
// as a window component: its keys, buttons, pop-up menu and tool bar are in UltraTreeCommands.cpp.

namespace treelist {

// Actions of the alert keys.
enum TreeAction {
    ActDoubleClick = 1,
    ActInsert = 2,
    ActChange = 3,
    ActDelete = 4,
    ActContractNode = 5,
    ActExpandNode = 6,
    ActContractNodeAll = 7,
    ActExpandNodeAll = 8,
    ActContractTree = 9,
    ActNextDown = 10,
    ActNextUp = 11,
    ActExpandTree = 12,
};

// Events: the list's own expand and contract (keycode: the row), and the user events that refresh the tree.
inline constexpr int ExpandedEvent = 4060;
inline constexpr int ContractedEvent = 4061;
inline constexpr int ContractAllEvent = 4064;
inline constexpr int RefreshEvent = 4065;

// Runtime key codes of the default alert keys; a double click on the list arrives as DoubleClickKey.
namespace treekey {
inline constexpr int Up = 38, Down = 40, Left = 37, Right = 39, PgUp = 33, PgDn = 34, Home = 36, End = 35;
inline constexpr int Insert = 45, Delete = 46, Enter = 13;
inline constexpr int Ctrl = 512, Shift = 256;
inline constexpr int DoubleClickKey = 2050; // the runtime's MouseLeft2
} // namespace treekey

} // namespace treelist

#pragma once
// What the tree asks of the list that shows it and of the window around it. The tree view implements it over Qt;
// tests implement it in memory. Rows are numbered from 1 as in the tree's queue.

#include <string_view>

class QObject;

namespace treelist {

class TreeHost {
public:
    virtual ~TreeHost() = default;

    // The queue's rows changed: show them again (levels, icons, colours, expanded state).
    virtual void ShowRows() = 0;
    // The list's selected row (0: none), and selecting a row.
    virtual int SelectedRow() const = 0;
    virtual void SelectRow(int row) = 0;
    // Rows scrolled past at the top of the list, and scrolling.
    virtual int ScrollOffset() const = 0;
    virtual void SetScrollOffset(int offset) = 0;
    // The list is visible and enabled.
    virtual bool Usable() const = 0;
    virtual void Focus() = 0;
    // A key pressed on the list (runtime key code: Up, Down, PgUp, PgDn, Ctrl+Home, Ctrl+End).
    virtual void PressKey(int keycode) = 0;
    // The last new selection came from a right click; the last double click was on a row's expand box.
    virtual bool RightClicked() const = 0;
    virtual bool OnExpandBox() const = 0;

    virtual void WaitCursor(bool on) = 0;
    // The progress bar over the list: shown, set (0 to 100), removed; Yield lets the window repaint between steps.
    virtual void ShowProgress(bool on) = 0;
    virtual void SetProgress(int percent) = 0;
    virtual void Yield() = 0;

    // A message to the user; a programming error shows its text and ends the program.
    virtual void Message(std::string_view text) = 0;
    virtual void Halt(std::string_view text) = 0;
    // Enables a control of the window.
    virtual void Enable(QObject* control, bool enabled) = 0;
};

} // namespace treelist

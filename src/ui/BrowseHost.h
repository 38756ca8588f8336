#pragma once
// What a browse asks of the list that shows it and of the window around it. The list box implements it over Qt;
// tests implement it in memory. Controls are the window's, known to the browse only by identity.

#include <string>
#include <string_view>

class QObject;

namespace ui {

class BrowseHost {
public:
    virtual ~BrowseHost() = default;

    // The list: how many rows it shows at once, the row the user highlighted (-1: none), where its thumb stands
    // (0 top to 100 bottom); and showing the browse's rows, highlight and thumb.
    virtual int VisibleRows() const = 0;
    virtual int CurrentRow() const = 0;
    virtual int ThumbPosition() const = 0;
    virtual void ShowRows() = 0;
    virtual void ShowCurrent(int row) = 0;
    virtual void ShowThumb(int position) = 0;

    // Other controls of the window: the chosen tab or item (from 0), an entry's text, enabling.
    virtual int Choice(QObject* control) const = 0;
    virtual std::string Text(QObject* control) const = 0;
    virtual void SetText(QObject* control, std::string_view text) = 0;
    virtual void Enable(QObject* control, bool enabled) = 0;

    // The window: calls its update procedure with a request on its thread and answers the response; ends a pick
    // list with the highlighted record chosen; tells the user why the list cannot be read.
    virtual int Ask(int procedure, int request) = 0;
    virtual void Selected() = 0;
    virtual void Problem(std::string_view text) = 0;
};

} // namespace ui

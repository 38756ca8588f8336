#pragma once
// The columns of an enhanced list: every row field the window describes (shown or not), and the shown ones in
// the order the user sees them. The list format string is written from here whenever columns move, hide, change
// width or justification, and read back into here from a format (the declared one, or a layout kept earlier).
//
// A field is described once, by its row field number: a hidden column keeps its look for when it is shown again,
// and its sort order stays with it wherever it moves.

#include "ui/ListFormat.h"

#include <string>
#include <string_view>
#include <vector>

namespace lists {

struct XploreColumn {
    std::string field;       // the name the window gives the row field ("PEO:Name")
    std::string description; // what the field holds, for menus and dialogs
    int number = 0;          // the browse row field
    bool declared = false;   // shown by the window's own format
    ui::ListColumn look;     // how it shows (look.field == number)
    bool totals = false;     // may be totalled when printed
    bool graph = false;      // may be graphed
    bool sortable = false;
    int sortOrder = 0; // the browse order that sorts it ascending (descending is the next one); 0 until added
    int widest = 0;    // widest value last measured, in dialog units
};

class XploreColumns {
public:
    static constexpr int NewColumnWidth = 10;

    // Describes the next row field; its look counts only while no format shows it.
    void Add(XploreColumn column);
    // Shows the columns of a format. False, with nothing changed, when it shows a field not described.
    bool ReadFormat(const ui::ListFormat& format);
    // The format of the columns shown.
    ui::ListFormat Format() const;

    const std::vector<XploreColumn>& Fields() const { return fields_; }
    XploreColumn* Find(int number);
    const XploreColumn* Find(int number) const;

    int Shown() const { return int(shown_.size()); }
    // The column at a display position (from 1); nullptr outside.
    XploreColumn* At(int position);
    const XploreColumn* At(int position) const;
    // The display position of the column showing the field; 0 when it is not shown.
    int PositionOf(int number) const;

    // Exchange with the neighbour; false (nothing changed) at either end.
    bool MoveLeft(int position);
    bool MoveRight(int position);
    // Takes the column off the list; the last shown column stays.
    bool Hide(int position);
    // Shows a described field last; answers its position, or 0 when it is shown already or not described. A field
    // shown before comes back as it was hidden; one never given a width comes in NewColumnWidth wide.
    int Show(int number);
    bool SetWidth(int position, int width);
    // The header text, without "~" (it would end the header in the format) and cut to what the format keeps.
    bool SetHeader(int position, std::string_view text);
    // A justification letter (L, R, C, D) and indent for the data or the header; any other letter changes nothing.
    bool Justify(int position, bool header, char letter, int indent);
    // Gives the column the width of its widest value (dialog units) and its indent and icon.
    bool BestFit(int position, int widest);

    // A value's width with the column's indent, decimal room and icon.
    static int FineTuneWidth(const ui::ListColumn& column, int width);

private:
    std::vector<XploreColumn> fields_;  // in row field order
    std::vector<int> shown_;            // row field numbers, in display order
    std::vector<ui::ListGroup> groups_; // over display positions
};

} // namespace lists

#pragma once
// The list format string: how a list box shows its columns, written one column after another with nothing between
// them. A column is
//   width       dialog units, decimal
//   L R C D     data justification (D: decimal point), then "(n)" an indent when not 0
//   flags       "*" four colour fields follow the value in the row, "I" an icon field follows ("J" a transparent
//               icon), "F" fixed, "_" underline, "M" resizable, "|" a right border
//   ~header~    then the header's justification letter and "(n)" indent
//   @picture@   how values show ("@S20@" when none is given)
//   #n#         the row field the column shows; without it, the field after the previous column and its extra fields
//   E(a,b,c,d)  normal text, normal background, selected text and selected background colours, -1 (empty) for none
// "S(..)", "Z(..)" and "T(..)" and the marks "/", "?" and "Y" are read and left out. Columns may be grouped under a
// header of their own: "[" columns "]" flags "~header~" justification.
//
// A justification letter starts a column only where a column can start: the letter right after a header's closing
// "~" is that header's justification. A header cannot hold "~", so the writer leaves it out rather than break the
// string. Colours are the runtime's (red in the low byte).

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

struct ListColumn {
    int width = 0; // dialog units
    char justification = 'L';
    int indent = 0;
    char headerJustification = 'L';
    int headerIndent = 0;
    std::string header;
    std::string picture; // between the two "@": "d17b", "s20"
    int field = 0;       // the row field it shows, from 1
    bool colours = false;
    bool icon = false;
    bool transparentIcon = false;
    bool fixed = false;
    bool underline = false;
    bool resizable = false;
    bool border = false;
    // Normal text, normal background, selected text, selected background.
    std::array<int, 4> colour{-1, -1, -1, -1};
    int group = -1; // index into the format's groups

    // Row fields after the value: four colours, then the icon.
    int extraFields() const { return (colours ? 4 : 0) + (icon ? 1 : 0); }
    int colourField() const { return colours ? field + 1 : 0; }
    int iconField() const { return icon ? field + 1 + (colours ? 4 : 0) : 0; }
};

struct ListGroup {
    std::string header;
    char justification = 'L';
    int indent = 0;
    int first = 0; // index of its first column
    int count = 0;
};

struct ListFormatError {
    std::size_t position = 0; // in bytes from the start of the text
    std::string message;      // empty: no error
    explicit operator bool() const { return !message.empty(); }
};

class ListFormat {
public:
    static constexpr std::string_view DefaultPicture = "S20";
    static constexpr std::size_t MaxHeader = 25; // characters kept of a header when written

    static std::optional<ListFormat> parse(std::string_view text, ListFormatError& error);
    // The format string of these columns.
    std::string text() const;

    std::vector<ListColumn> columns;
    std::vector<ListGroup> groups;

    // The column that shows row field n, or nullptr.
    const ListColumn* columnOf(int field) const;
    // The row fields the column showing field n takes after it (0 when no column shows it).
    int extraFieldsOf(int field) const;
    // Puts the picture in place of every date picture ("@D..." in any case).
    void replaceDatePictures(std::string_view picture);
};

} // namespace ui

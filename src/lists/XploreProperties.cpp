/*
 * Keeps a current row for each of the two lists of the properties dialog and applies edits to the
 * list's columns and look. Column edits go to the shared XploreColumns object and then through
 * changed(), so the list redraws only when something was altered; look edits replace look_ and go
 * to the host through SetLook. Host functions may be left empty: each is tested before it is
 * called.
 */
#include "lists/XploreProperties.h"

#include "runtime/FixedText.h"

#include <algorithm>

namespace lists {

namespace {
// Offsets and widths from the dialog are held to 0 up to MaxColumnValue.
int clampColumnValue(int value) {
    return std::clamp(value, 0, XploreDialogs::MaxColumnValue);
}
} // namespace

XploreProperties::XploreProperties(XploreColumns& columns, const XploreOptions& options, bool placeable, ListLook look,
                                   Host host)
    : columns_(columns), options_(options), placeable_(placeable), look_(std::move(look)), host_(std::move(host)) {}

std::vector<std::string> XploreProperties::ShownRows() const {
    std::vector<std::string> rows;
    for (int position = 1; position <= columns_.Shown(); ++position)
        rows.emplace_back(runtime::clip(columns_.At(position)->description));
    return rows;
}

std::vector<XploreProperties::FieldRow> XploreProperties::FieldRows() const {
    std::vector<FieldRow> rows;
    // Positions count from 1, so 0 means that the field is not shown.
    for (const XploreColumn& field : columns_.Fields())
        rows.push_back({std::string(runtime::clip(field.description)), columns_.PositionOf(field.number) != 0});
    return rows;
}

void XploreProperties::Select(int shownRow, int fieldRow) {
    // A row out of range, such as 0 for no selection, leaves the current one as it was.
    if (shownRow >= 1 && shownRow <= columns_.Shown())
        shown_ = shownRow;
    if (fieldRow >= 1 && fieldRow <= int(columns_.Fields().size()))
        field_ = fieldRow;
}

void XploreProperties::changed() {
    if (host_.showColumns)
        host_.showColumns();
}

bool XploreProperties::MoveUp() {
    if (!columns_.MoveLeft(shown_))
        return false;
    // The current row follows the column, so repeated moves carry the same one along.
    --shown_;
    changed();
    return true;
}

bool XploreProperties::MoveDown() {
    if (!columns_.MoveRight(shown_))
        return false;
    ++shown_;
    changed();
    return true;
}

bool XploreProperties::Add() {
    if (field_ < 1 || field_ > int(columns_.Fields().size()))
        return false;
    const int number = columns_.Fields()[std::size_t(field_ - 1)].number;
    if (const int position = columns_.PositionOf(number); position != 0) {
        shown_ = position;
        return false;
    }
    shown_ = columns_.Show(number);
    changed();
    return true;
}

bool XploreProperties::Hide() {
    if (!columns_.Hide(shown_))
        return false;
    // The column after the hidden one becomes current. Hiding the last of four leaves three, so
    // row 4 becomes 3.
    shown_ = std::min(shown_, columns_.Shown());
    changed();
    return true;
}

void XploreProperties::SetHeader(std::string_view text) {
    if (columns_.SetHeader(shown_, text))
        changed();
}

void XploreProperties::SetHeaderOffset(int indent) {
    // Justify sets letter and indent together, so the one not being edited is passed back
    // unchanged. The setters below do the same.
    if (const XploreColumn* column = Column();
        column && columns_.Justify(shown_, true, column->look.headerJustification, clampColumnValue(indent)))
        changed();
}

void XploreProperties::SetHeaderJustification(char letter) {
    if (const XploreColumn* column = Column();
        column && columns_.Justify(shown_, true, letter, column->look.headerIndent))
        changed();
}

void XploreProperties::SetDataOffset(int indent) {
    if (const XploreColumn* column = Column();
        column && columns_.Justify(shown_, false, column->look.justification, clampColumnValue(indent)))
        changed();
}

void XploreProperties::SetDataJustification(char letter) {
    if (const XploreColumn* column = Column(); column && columns_.Justify(shown_, false, letter, column->look.indent))
        changed();
}

void XploreProperties::SetWidth(int width) {
    if (columns_.SetWidth(shown_, clampColumnValue(width)))
        changed();
}

void XploreProperties::SetFlag(Flag flag, bool on) {
    // Flags are written straight into the column, so changed() follows even when the flag already
    // had that value.
    XploreColumn* column = columns_.At(shown_);
    if (!column)
        return;
    ui::ListColumn& look = column->look;
    switch (flag) {
    case Flag::Fixed:
        look.fixed = on;
        break;
    case Flag::Underline:
        look.underline = on;
        break;
    case Flag::Border:
        look.border = on;
        break;
    case Flag::Resize:
        look.resizable = on;
        break;
    }
    changed();
}

void XploreProperties::Colours() {
    if (Column() && host_.colours)
        host_.colours(shown_);
}

void XploreProperties::SetLook(const ListLook& look) {
    // Stored before the host is told, so Look() already answers the new look during the call.
    look_ = look;
    if (host_.showLook)
        host_.showLook(look_);
}

bool XploreProperties::ChooseFont() {
    if (!host_.chooseFont)
        return false;
    const std::optional<ListFont> font = host_.chooseFont({look_.font, look_.point, look_.colour, look_.style});
    if (!font)
        return false;
    // Starts from the present look so that place, size and scroll bars survive a change of font.
    ListLook look = look_;
    look.font = font->name;
    look.point = font->point;
    look.colour = font->colour;
    look.style = font->style;
    SetLook(look);
    return true;
}

void XploreProperties::Default() {
    // The host has already reset the list and answers its look, so showLook is not called again.
    if (host_.resetToDefault)
        look_ = host_.resetToDefault();
    shown_ = 1;
    field_ = 1;
}

} // namespace lists

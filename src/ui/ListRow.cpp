/*
 * Reads and writes the fields of one list row by the numbers a column gives: its value, then its
 * four colours and its icon where the format has them. Reading a field that is not there gives an
 * empty text, while writing one makes the row longer.
 */
#include "ui/ListRow.h"

#include <cmath>

namespace ui {

std::string ListValue::show(std::string_view picture) const {
    return show(runtime::Picture::parse(picture));
}

std::string ListValue::show(const runtime::Picture& picture) const {
    // Without a valid picture the value shows as it is.
    if (!picture.valid())
        return isText ? text : runtime::plainNumber(number);
    return isText ? picture.format(text) : picture.format(number);
}

const ListValue& ListRow::field(int number) const {
    // Static, so the reference returned for a missing field stays valid after the call.
    static const ListValue none = ListValue::Text("");
    return number >= 1 && std::size_t(number) <= fields.size() ? fields[std::size_t(number) - 1] : none;
}

void ListRow::setField(int number, ListValue value) {
    if (number < 1)
        return;
    // Fields skipped on the way are filled with empty texts.
    if (fields.size() < std::size_t(number))
        fields.resize(std::size_t(number), ListValue::Text(""));
    fields[std::size_t(number) - 1] = std::move(value);
}

int ListRow::icon(const ListColumn& column) const {
    return column.icon ? int(std::lround(field(column.iconField()).number)) : 0;
}

void ListRow::setIcon(const ListColumn& column, int icon) {
    if (column.icon)
        setField(column.iconField(), ListValue::Number(icon));
}

std::array<int, 4> ListRow::colours(const ListColumn& column) const {
    std::array<int, 4> result = column.colour;
    if (column.colours)
        for (int k = 0; k < 4; ++k) {
            // For a value in field 2 these are fields 3 to 6. A text, a missing field or -1 keeps
            // the column's own colour.
            const ListValue& value = field(column.colourField() + k);
            if (!value.isText && value.number != -1)
                result[std::size_t(k)] = int(std::lround(value.number));
        }
    return result;
}

void ListRow::setColours(const ListColumn& column, const std::array<int, 4>& colours) {
    if (!column.colours)
        return;
    for (int k = 0; k < 4; ++k)
        setField(column.colourField() + k, ListValue::Number(colours[std::size_t(k)]));
}

std::string ListRow::show(const ListColumn& column) const {
    return field(column.field).show(column.picture.empty() ? ListFormat::DefaultPicture : column.picture);
}

} // namespace ui

#pragma once
// One row of a list: its fields in the order the list format numbers them (field n at index n - 1). A column's
// value field is followed, as its format says, by four colour fields (normal text, normal background, selected
// text, selected background; -1 for none) and an icon field (an index into the list's icons, 0 for none).

#include "runtime/Picture.h"
#include "ui/ListFormat.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

struct ListValue {
    bool isText = false;
    double number = 0;
    std::string text;

    static ListValue Number(double value) { return ListValue{false, value, {}}; }
    static ListValue Text(std::string_view value) { return ListValue{true, 0, std::string(value)}; }
    // As the picture shows it ("" or invalid: as plain text or a plain number).
    std::string show(std::string_view picture) const;
    std::string show(const runtime::Picture& picture) const;
    bool operator==(const ListValue&) const = default;
};

class ListRow {
public:
    // Field n (from 1); an empty text when the row has no such field.
    const ListValue& field(int number) const;
    void setField(int number, ListValue value);

    int icon(const ListColumn& column) const;
    void setIcon(const ListColumn& column, int icon);
    // The column's colours: the row's own where it has them and they are set, the column's otherwise.
    std::array<int, 4> colours(const ListColumn& column) const;
    void setColours(const ListColumn& column, const std::array<int, 4>& colours);

    // What the column shows in this row.
    std::string show(const ListColumn& column) const;

    std::vector<ListValue> fields;
};

} // namespace ui

/*
 * Keeps the described fields in fields_, sorted by number, and the visible ones as numbers in
 * shown_, so that moving or hiding a column leaves its look alone. Add has to describe a field
 * before ReadFormat or Show can display it. Display positions passed in count from 1, while shown_
 * and the group starts count from 0. Format puts looks, order and groups back together.
 */
#include "lists/XploreColumns.h"

#include "runtime/FixedText.h"

#include <algorithm>
#include <utility>

namespace lists {

namespace {
constexpr int DecimalRoom = 1;
constexpr int IconRoom = 11;
constexpr int EdgeRoom = 1;

bool isJustification(char c) {
    return c == 'L' || c == 'R' || c == 'C' || c == 'D';
}
} // namespace

void XploreColumns::Add(XploreColumn column) {
    // Format writes look.field out, so it must agree with the number the field is found by. Fields
    // may be added in any order, and adding a number again replaces its earlier description.
    column.look.field = column.number;
    auto at = std::lower_bound(fields_.begin(), fields_.end(), column.number,
                               [](const XploreColumn& c, int number) { return c.number < number; });
    if (at != fields_.end() && at->number == column.number)
        *at = std::move(column);
    else
        fields_.insert(at, std::move(column));
}

// The binary search relies on the order Add keeps. The pointer leads into fields_, so a later Add
// can invalidate it.
XploreColumn* XploreColumns::Find(int number) {
    auto at = std::lower_bound(fields_.begin(), fields_.end(), number,
                               [](const XploreColumn& c, int n) { return c.number < n; });
    return at != fields_.end() && at->number == number ? &*at : nullptr;
}

const XploreColumn* XploreColumns::Find(int number) const {
    return const_cast<XploreColumns*>(this)->Find(number);
}

bool XploreColumns::ReadFormat(const ui::ListFormat& format) {
    // The whole format is checked before anything is stored, so a refusal leaves the columns as
    // they were. A field shown twice and a format without columns are refused too.
    std::vector<int> shown;
    for (const ui::ListColumn& column : format.columns) {
        if (!Find(column.field) || std::find(shown.begin(), shown.end(), column.field) != shown.end())
            return false;
        shown.push_back(column.field);
    }
    if (shown.empty())
        return false;
    for (const ui::ListColumn& column : format.columns) {
        ui::ListColumn& look = Find(column.field)->look;
        look = column;
        // Membership of a group follows from display position, so it is not kept with the field;
        // Format works it out from groups_.
        look.group = -1;
    }
    shown_ = std::move(shown);
    groups_ = format.groups;
    return true;
}

ui::ListFormat XploreColumns::Format() const {
    ui::ListFormat format;
    format.groups = groups_;
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        // Find cannot answer null here: a number enters shown_ only after Find has succeeded, and
        // fields_ never loses an entry.
        ui::ListColumn column = Find(shown_[i])->look;
        column.group = -1;
        // A group with first 1 and count 2 covers indexes 1 and 2, which are display positions 2
        // and 3.
        for (std::size_t g = 0; g < groups_.size(); ++g)
            if (int(i) >= groups_[g].first && int(i) < groups_[g].first + groups_[g].count)
                column.group = int(g);
        format.columns.push_back(std::move(column));
    }
    return format;
}

XploreColumn* XploreColumns::At(int position) {
    return position >= 1 && position <= Shown() ? Find(shown_[std::size_t(position - 1)]) : nullptr;
}

const XploreColumn* XploreColumns::At(int position) const {
    return const_cast<XploreColumns*>(this)->At(position);
}

int XploreColumns::PositionOf(int number) const {
    auto at = std::find(shown_.begin(), shown_.end(), number);
    return at == shown_.end() ? 0 : int(at - shown_.begin()) + 1;
}

// Groups hold display positions: a column moved over a group's edge joins the group it lands in.
bool XploreColumns::MoveLeft(int position) {
    if (position <= 1 || position > Shown())
        return false;
    std::swap(shown_[std::size_t(position - 1)], shown_[std::size_t(position - 2)]);
    return true;
}

bool XploreColumns::MoveRight(int position) {
    if (position < 1 || position >= Shown())
        return false;
    std::swap(shown_[std::size_t(position - 1)], shown_[std::size_t(position)]);
    return true;
}

bool XploreColumns::Hide(int position) {
    if (Shown() <= 1 || position < 1 || position > Shown())
        return false;
    const int at = position - 1;
    shown_.erase(shown_.begin() + at);
    // With a group of first 2 and count 3, hiding position 1 (index 0) moves its start to 1, while
    // hiding position 3 (index 2) leaves the start and cuts the count to 2. Groups that end before
    // the column stay as they are.
    for (ui::ListGroup& group : groups_) {
        if (at < group.first)
            --group.first;
        else if (at < group.first + group.count)
            --group.count;
    }
    std::erase_if(groups_, [](const ui::ListGroup& group) { return group.count == 0; });
    return true;
}

int XploreColumns::Show(int number) {
    XploreColumn* column = Find(number);
    if (!column || PositionOf(number) != 0)
        return 0;
    if (column->look.width == 0)
        column->look.width = NewColumnWidth;
    shown_.push_back(number);
    return Shown();
}

bool XploreColumns::SetHeader(int position, std::string_view text) {
    XploreColumn* column = At(position);
    if (!column)
        return false;
    std::string header;
    // The tildes go before the cut, so they take up none of the header's room.
    for (char c : text)
        if (c != '~')
            header += c;
    column->look.header = std::string(runtime::fitUtf8(header, ui::ListFormat::MaxHeader));
    return true;
}

bool XploreColumns::SetWidth(int position, int width) {
    XploreColumn* column = At(position);
    if (!column || width < 0)
        return false;
    column->look.width = width;
    return true;
}

bool XploreColumns::Justify(int position, bool header, char letter, int indent) {
    XploreColumn* column = At(position);
    if (!column || !isJustification(letter))
        return false;
    (header ? column->look.headerJustification : column->look.justification) = letter;
    (header ? column->look.headerIndent : column->look.indent) = indent;
    return true;
}

// An indent counts only for L and R; C and D ignore it. With a widest value of 40, an L column
// with indent 2 and an icon gets 40 + 2 + 11 + 1 = 54, and a D column without an icon gets 40 + 1
// + 1 = 42.
int XploreColumns::FineTuneWidth(const ui::ListColumn& column, int width) {
    if (column.justification == 'L' || column.justification == 'R')
        width += column.indent;
    else if (column.justification == 'D')
        width += DecimalRoom;
    if (column.icon)
        width += IconRoom;
    return width + EdgeRoom;
}

bool XploreColumns::BestFit(int position, int widest) {
    XploreColumn* column = At(position);
    if (!column)
        return false;
    column->widest = widest;
    column->look.width = FineTuneWidth(column->look, widest);
    return true;
}

} // namespace lists

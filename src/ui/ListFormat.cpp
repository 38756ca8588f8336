/*
 * Turns a list format string into columns and groups, and writes columns and groups back as a
 * string. The parser makes one pass over the text: each step reads one element and applies it to
 * the column last started or the group last closed, and the first error ends the pass. Field
 * numbers are filled in only after the pass, since they depend on the flags of the columns before.
 * The writer puts the parts in one fixed order, which the parser reads back.
 */
#include "ui/ListFormat.h"

#include "runtime/FixedText.h"

#include <cctype>
#include <limits>

namespace ui {

namespace {

bool isJustification(char c) {
    return c == 'L' || c == 'R' || c == 'C' || c == 'D';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The first count characters of UTF-8 text.
std::string_view firstCharacters(std::string_view text, std::size_t count) {
    // Counts lead bytes and skips UTF-8 continuation bytes (10xxxxxx), so the cut never splits a
    // character. With count 2, "aéb" stops at the "b" and gives the three bytes of "aé".
    std::size_t i = 0;
    for (std::size_t seen = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            continue;
        if (seen++ == count)
            break;
    }
    return text.substr(0, i);
}

class Parser {
public:
    // Only a view is kept, so the text must outlive the parser. A parser is good for one run,
    // which moves its result out.
    explicit Parser(std::string_view text) : text_(text) {}

    std::optional<ListFormat> run(ListFormatError& error) {
        // Each step either moves pos_ forward or fails, which is what makes this loop end.
        while (pos_ < text_.size() && !failed_)
            step();
        if (!failed_ && group_ >= 0)
            fail(text_.size(), "A group is not closed with ]");
        if (failed_) {
            error = error_;
            return std::nullopt;
        }
        // A column without "#n#" follows the previous column and its extra fields. If the first
        // column has both "*" and "I", it shows field 1, fields 2 to 6 hold its colours and icon,
        // and the next column shows field 7. An explicit number also moves the count for the
        // columns after it.
        int next = 1;
        for (std::size_t i = 0; i < format_.columns.size(); ++i) {
            ListColumn& column = format_.columns[i];
            if (explicitField_[i] == 0)
                column.field = next;
            next = column.field + 1 + column.extraFields();
        }
        error = {};
        return std::move(format_);
    }

private:
    void step() {
        const std::size_t at = pos_;
        const char c = text_[pos_];
        // Must come before the test for a new column, as the same letters serve both. In
        // "L~A~RL~B~" the "R" justifies header A and the "L" after it starts the second column.
        if (isJustification(c) && afterHeader_)
            return justifyHeader();
        if (isDigit(c) || isJustification(c))
            return startColumn();
        // Any other element ends the place where a header's justification may stand.
        afterHeader_ = false;
        if (c == '[') {
            ++pos_;
            if (group_ >= 0)
                return fail(at, "Groups cannot be nested");
            group_ = int(format_.groups.size());
            // The group's first column is the one that would be added next; its count is known
            // only at "]".
            format_.groups.push_back(ListGroup{{}, 'L', 0, int(format_.columns.size()), 0});
            closedGroup_ = -1;
            return;
        }
        if (c == ']') {
            ++pos_;
            if (group_ < 0)
                return fail(at, "] closes no group");
            ListGroup& group = format_.groups[std::size_t(group_)];
            // A group opened after two columns and closed when there are five has first 2 and
            // count 3.
            group.count = int(format_.columns.size()) - group.first;
            if (group.count == 0)
                return fail(at, "A group holds no column");
            closedGroup_ = group_;
            group_ = -1;
            // With no current column, the header and flags that follow go to the closed group and
            // not to its last column.
            column_ = nullptr;
            return;
        }
        if (c == '~') {
            std::string header;
            if (!delimited('~', header))
                return;
            if (column_) {
                column_->header = std::move(header);
            } else if (closedGroup_ >= 0) {
                format_.groups[std::size_t(closedGroup_)].header = std::move(header);
            } else {
                return fail(at, "A header comes before any column");
            }
            afterHeader_ = true;
            return;
        }
        // Everything else belongs to a column (or, right after "]", to the group, whose flags are not kept).
        if (!column_ && closedGroup_ < 0)
            return fail(at, "The format does not start with a column width or justification");
        // Handled before the common ++pos_ below, because delimited() expects pos_ on the opening
        // mark. After a group the picture is read and dropped.
        if (c == '@') {
            std::string picture;
            if (delimited('@', picture) && column_)
                column_->picture = std::move(picture);
            return;
        }
        ++pos_;
        switch (c) {
        case '#': {
            int field = 0;
            if (!number(field, '#'))
                return;
            if (column_) {
                if (field <= 0)
                    return fail(at, "A field number starts at 1");
                column_->field = field;
                // Kept beside the column's own field so that the numbering in run() can tell a
                // given number from one it has to work out.
                explicitField_.back() = field;
            }
            return;
        }
        case 'E': {
            std::array<int, 4> colour{-1, -1, -1, -1};
            if (!colours(colour))
                return;
            if (column_)
                column_->colour = colour;
            return;
        }
        case 'S':
        case 'Z':
        case 'T':
            // "T" may stand alone, while "S" and "Z" need their parentheses.
            if (c != 'T' || (pos_ < text_.size() && text_[pos_] == '('))
                skipParentheses(at);
            return;
        case '*':
        case 'I':
        case 'J':
        case 'F':
        case '_':
        case 'M':
        case '|':
            if (column_)
                flag(c);
            return;
        case '/':
        case '?':
        case 'Y':
            return;
        default:
            return fail(at, std::string("Unexpected character '") + c + "' in the list format");
        }
    }

    // Reads the optional width, the justification letter and the optional indent. A column that
    // starts with its letter has width 0.
    void startColumn() {
        const std::size_t at = pos_;
        int width = 0;
        while (pos_ < text_.size() && isDigit(text_[pos_])) {
            width = width * 10 + (text_[pos_] - '0');
            // Checked after every digit, so width never passes 1000009 and cannot overflow.
            if (width > 100000)
                return fail(at, "A column width is too large");
            ++pos_;
        }
        if (pos_ >= text_.size() || !isJustification(text_[pos_]))
            return fail(pos_, "A column width must be followed by L, R, C or D");
        ListColumn column;
        column.width = width;
        column.justification = text_[pos_++];
        column.group = group_;
        if (!optionalIndent(column.indent))
            return;
        format_.columns.push_back(std::move(column));
        // Grows together with the columns, so both vectors share one index; 0 stands for no "#n#".
        explicitField_.push_back(0);
        // Adding a column can move the vector's elements, so the pointer is taken again after each
        // push_back. Nothing else may add columns while it is in use.
        column_ = &format_.columns.back();
        closedGroup_ = -1;
        afterHeader_ = false;
    }

    void justifyHeader() {
        const char c = text_[pos_++];
        afterHeader_ = false;
        int indent = 0;
        if (!optionalIndent(indent))
            return;
        // The same choice as for the header text: the current column first, then the closed group.
        if (column_) {
            column_->headerJustification = c;
            column_->headerIndent = indent;
        } else if (closedGroup_ >= 0) {
            ListGroup& group = format_.groups[std::size_t(closedGroup_)];
            group.justification = c;
            group.indent = indent;
        }
    }

    // Needs a current column; step() checks that before the call.
    void flag(char c) {
        switch (c) {
        case '*':
            column_->colours = true;
            break;
        case 'J':
            // A transparent icon is still an icon and takes the same extra field, so this case
            // goes on into the next.
            column_->transparentIcon = true;
            [[fallthrough]];
        case 'I':
            column_->icon = true;
            break;
        case 'F':
            column_->fixed = true;
            break;
        case '_':
            column_->underline = true;
            break;
        case 'M':
            column_->resizable = true;
            break;
        case '|':
            column_->border = true;
            break;
        default:
            break;
        }
    }

    // "(n)" after a justification letter, n possibly negative.
    bool optionalIndent(int& indent) {
        // No parenthesis is no error: the indent keeps the caller's value.
        if (pos_ >= text_.size() || text_[pos_] != '(')
            return true;
        ++pos_;
        return number(indent, ')');
    }

    // Digits (with an optional sign) up to the closing character.
    bool number(int& value, char close) {
        // On success pos_ is past the closing character; on failure value is left as it was.
        const std::size_t at = pos_;
        bool negative = false;
        if (pos_ < text_.size() && text_[pos_] == '-') {
            negative = true;
            ++pos_;
        }
        long long parsed = 0;
        std::size_t digits = 0;
        while (pos_ < text_.size() && isDigit(text_[pos_])) {
            parsed = parsed * 10 + (text_[pos_++] - '0');
            // Tested after each digit while the sum is still a long long, so neither the sum nor
            // the later cast to int can overflow. The range is the same on both sides of zero:
            // -2147483647 is the lowest number accepted.
            if (parsed > std::numeric_limits<int>::max()) {
                fail(at, "A number in the list format is too large");
                return false;
            }
            ++digits;
        }
        if (digits == 0 || pos_ >= text_.size() || text_[pos_] != close) {
            fail(at, std::string("Expected a number ended by '") + close + "'");
            return false;
        }
        ++pos_;
        value = int(negative ? -parsed : parsed);
        return true;
    }

    // "(nfg,nbg,sfg,sbg)", each number possibly empty.
    bool colours(std::array<int, 4>& colour) {
        const std::size_t at = pos_;
        if (pos_ >= text_.size() || text_[pos_] != '(') {
            fail(at, "E must be followed by (");
            return false;
        }
        ++pos_;
        for (std::size_t i = 0; i < colour.size(); ++i) {
            // The first three numbers end at a comma and the last at the parenthesis. "(255,,,0)"
            // gives 255, -1, -1, 0: an empty place leaves the -1 the caller put there.
            const char close = i + 1 < colour.size() ? ',' : ')';
            if (pos_ < text_.size() && text_[pos_] == close) {
                ++pos_;
                continue;
            }
            if (!number(colour[i], close))
                return false;
        }
        return true;
    }

    void skipParentheses(std::size_t at) {
        if (pos_ >= text_.size() || text_[pos_] != '(')
            return fail(at, std::string(1, text_[at]) + " must be followed by (");
        // Parentheses do not nest: the first ")" ends the skipped part.
        const std::size_t close = text_.find(')', pos_);
        if (close == std::string_view::npos)
            return fail(pos_, "( is not closed");
        pos_ = close + 1;
    }

    // Text from the opening delimiter at pos_ to the next one.
    bool delimited(char delimiter, std::string& out) {
        // The search starts after the opening mark, so "~~" is an empty text. For "~Name~" at 0
        // the close is at 5 and four characters are copied.
        const std::size_t close = text_.find(delimiter, pos_ + 1);
        if (close == std::string_view::npos) {
            fail(pos_, std::string(1, delimiter) + " is not closed");
            return false;
        }
        out.assign(text_.substr(pos_ + 1, close - pos_ - 1));
        pos_ = close + 1;
        return true;
    }

    void fail(std::size_t at, std::string message) {
        // The first error wins, so the position reported is where the text first went wrong.
        if (failed_)
            return;
        failed_ = true;
        error_ = ListFormatError{at, std::move(message)};
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    ListFormat format_;
    // One entry per column: the number given by "#n#", or 0.
    std::vector<int> explicitField_;
    // The column that headers, pictures and flags apply to; null before the first column and after
    // "]".
    ListColumn* column_ = nullptr;
    int group_ = -1;       // the open group
    int closedGroup_ = -1; // the group just closed, which a header may follow
    // True only right after a header's closing "~".
    bool afterHeader_ = false;
    bool failed_ = false;
    ListFormatError error_;
};

void appendIndent(std::string& out, int indent) {
    if (indent != 0)
        out += "(" + std::to_string(indent) + ")";
}

std::string cleanHeader(std::string_view header) {
    std::string text;
    for (char c : runtime::clip(header))
        if (c != '~')
            text += c;
    // Cut after the "~" are removed, so they do not count towards the limit, and by characters,
    // not bytes.
    return std::string(firstCharacters(text, ListFormat::MaxHeader));
}

} // namespace

std::optional<ListFormat> ListFormat::parse(std::string_view text, ListFormatError& error) {
    return Parser(text).run(error);
}

// A 20 unit column named Name that shows field 1 is written "20L~Name~L@S20@#1#". The width is
// written even when 0 and the field number even when it would follow by itself, so each column
// reads back without help from its neighbours.
std::string ListFormat::text() const {
    std::string out;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const ListColumn& c = columns[i];
        // A group index out of range counts as no group, and the column is written without
        // brackets.
        const ListGroup* group =
            c.group >= 0 && std::size_t(c.group) < groups.size() ? &groups[std::size_t(c.group)] : nullptr;
        if (group && group->first == int(i))
            out += '[';
        out += std::to_string(c.width);
        out += c.justification;
        appendIndent(out, c.indent);
        if (c.colours)
            out += '*';
        // One letter is enough, since the parser sets both icon flags for "J".
        if (c.icon)
            out += c.transparentIcon ? 'J' : 'I';
        if (c.fixed)
            out += 'F';
        if (c.underline)
            out += '_';
        if (c.resizable)
            out += 'M';
        if (c.border)
            out += '|';
        out += '~' + cleanHeader(c.header) + '~';
        out += c.headerJustification;
        appendIndent(out, c.headerIndent);
        out += '@' + (c.picture.empty() ? std::string(DefaultPicture) : c.picture) + '@';
        out += '#' + std::to_string(c.field) + '#';
        // Left out when no colour is set. Otherwise -1 becomes an empty place: 255, -1, -1, 0 is
        // written "E(255,,,0)".
        if (c.colour != std::array<int, 4>{-1, -1, -1, -1}) {
            out += "E(";
            for (std::size_t k = 0; k < c.colour.size(); ++k) {
                if (k)
                    out += ',';
                if (c.colour[k] != -1)
                    out += std::to_string(c.colour[k]);
            }
            out += ')';
        }
        // A group with first 2 and count 3 opens before column 2 and closes after column 4.
        if (group && group->first + group->count == int(i) + 1) {
            out += "]~" + cleanHeader(group->header) + '~';
            out += group->justification;
            appendIndent(out, group->indent);
        }
    }
    return out;
}

// When two columns show the same field, the first one is returned.
const ListColumn* ListFormat::columnOf(int field) const {
    for (const ListColumn& column : columns)
        if (column.field == field)
            return &column;
    return nullptr;
}

int ListFormat::extraFieldsOf(int field) const {
    const ListColumn* column = columnOf(field);
    return column ? column->extraFields() : 0;
}

void ListFormat::replaceDatePictures(std::string_view picture) {
    // Pictures are stored without their "@", so a leading one is dropped.
    if (!picture.empty() && picture.front() == '@')
        picture.remove_prefix(1);
    // An empty picture is passed over, as front() needs at least one character. If the replacement
    // itself is empty, text() writes the default picture for these columns.
    for (ListColumn& column : columns)
        if (!column.picture.empty() && (column.picture.front() == 'd' || column.picture.front() == 'D'))
            column.picture = picture;
}

} // namespace ui

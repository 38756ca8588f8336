#pragma once
// The filter a list's pop-up menu builds ("Add Filter of", "Cancel Filter"): for each field an equal-to value and a
// lower and an upper limit. A limit reads as a short text with prefixes before the value:
//   "^"  compare without regard to case (texts only),
//   "="  include the limit itself (lower and upper limits),
//   "~"  before an equal-to value: not equal.
// The prefixes are kept apart from the value, so a value that begins with one of them is still the value.
// A limit set again on a field replaces the one it had; the filter is every limit joined by AND, as an expression
// of the runtime's evaluator over the fields' bound names. No Qt here.

#include "ui/ListRow.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lists {

enum class QueryLimit { Equal, Lower, Upper };

class XploreQuery {
public:
    static constexpr char CaseBlind = '^';
    static constexpr char Inclusive = '=';
    static constexpr char NotEqual = '~';

    struct Value {
        std::string value;
        bool caseBlind = false;
        bool inclusive = false;
        bool notEqual = false;
        // The prefixes, then the value.
        std::string text() const;
    };

    // The limit an "Add Filter of" item (its list event, 1074 to 1077) sets from the value in the current row.
    static Value LimitFor(int event, const ui::ListValue& value, bool upper, bool filterEqual);
    // Which limit that item sets.
    static QueryLimit LimitOf(int event);

    // Sets one limit of the field (its bound name); a number field compares numbers, never case-blind.
    void SetLimit(std::string_view field, bool number, QueryLimit limit, Value value);
    // The limit kept for the field, as text ("" when none).
    std::string Limit(std::string_view field, QueryLimit limit) const;
    void Reset() { fields_.clear(); }
    bool Empty() const { return fields_.empty(); }
    // The filter expression; empty when nothing limits the rows.
    std::string Expression() const;

private:
    struct Field {
        std::string name;
        bool number = false;
        std::optional<Value> equal, lower, upper;
    };
    std::vector<Field> fields_; // in the order they were first limited
};

} // namespace lists

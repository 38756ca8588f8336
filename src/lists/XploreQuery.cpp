/*
 * Builds a list's row filter from values picked in its cells. LimitFor and LimitOf turn a menu
 * event and a cell into a value and the limit it belongs to, SetLimit stores it under the field's
 * name, and Expression joins what is stored into one condition. Limit gives the same stored value
 * back as prefixed text for display.
 */
#include "lists/XploreQuery.h"

#include "lists/XploreEvents.h"
#include "print/QueryBuilder.h"
#include "runtime/FixedText.h"
#include "runtime/Picture.h"

namespace lists {

namespace {

// A number is read and written out again as a plain unquoted constant, and caseBlind is ignored
// for it. For texts both sides go through UPPER, so a case-blind "Smith" also matches "SMITH".
std::string condition(const std::string& field, bool number, std::string_view op, std::string_view value,
                      bool caseBlind) {
    if (number)
        return field + " " + std::string(op) + " " + runtime::plainNumber(runtime::readNumber(value));
    if (caseBlind)
        return "UPPER(" + field + ") " + std::string(op) + " UPPER(" + print::TextConstant(value) + ")";
    return field + " " + std::string(op) + " " + print::TextConstant(value);
}

} // namespace

// The prefixes have a fixed order: not equal, inclusive, case-blind. A case-blind not-equal
// "Smith" reads "~^Smith".
std::string XploreQuery::Value::text() const {
    std::string out;
    if (notEqual)
        out += NotEqual;
    if (inclusive)
        out += Inclusive;
    if (caseBlind)
        out += CaseBlind;
    return out + value;
}

XploreQuery::Value XploreQuery::LimitFor(int number, const ui::ListValue& value, bool upper, bool filterEqual) {
    Value limit;
    limit.value = value.isText ? std::string(runtime::clip(value.text)) : runtime::plainNumber(value.number);
    limit.caseBlind = upper;
    limit.notEqual = number == event::FilterNotEqual;
    // Inclusive is set only for the less and greater events, so an equal-to value never shows the
    // "=" prefix.
    limit.inclusive = filterEqual && (number == event::FilterLess || number == event::FilterGreater);
    return limit;
}

// "Less" keeps rows below the value, so it sets the upper limit, and "greater" the lower one. Not
// equal shares the equal slot, so the two replace each other.
QueryLimit XploreQuery::LimitOf(int number) {
    if (number == event::FilterLess)
        return QueryLimit::Upper;
    if (number == event::FilterGreater)
        return QueryLimit::Lower;
    return QueryLimit::Equal;
}

// Field names match without regard to case. The number flag is stored when the field is first
// limited and stays as it was then.
void XploreQuery::SetLimit(std::string_view name, bool number, QueryLimit limit, Value value) {
    Field* field = nullptr;
    for (Field& f : fields_)
        if (runtime::equalNoCase(f.name, name))
            field = &f;
    if (!field) {
        fields_.push_back(Field{std::string(name), number, {}, {}, {}});
        // The pointer is taken after push_back, which may move the elements.
        field = &fields_.back();
    }
    (limit == QueryLimit::Equal   ? field->equal
     : limit == QueryLimit::Lower ? field->lower
                                  : field->upper) = std::move(value);
}

std::string XploreQuery::Limit(std::string_view name, QueryLimit limit) const {
    for (const Field& f : fields_)
        if (runtime::equalNoCase(f.name, name))
            if (const std::optional<Value>& v = limit == QueryLimit::Equal   ? f.equal
                                                : limit == QueryLimit::Lower ? f.lower
                                                                             : f.upper)
                return v->text();
    return {};
}

std::string XploreQuery::Expression() const {
    std::vector<std::string> conditions;
    for (const Field& f : fields_) {
        // A blank value is a limit too: a blank cell filters for the blank rows.
        if (f.equal)
            conditions.push_back(
                condition(f.name, f.number, f.equal->notEqual ? "<>" : "=", f.equal->value, f.equal->caseBlind));
        if (f.lower)
            conditions.push_back(
                condition(f.name, f.number, f.lower->inclusive ? ">=" : ">", f.lower->value, f.lower->caseBlind));
        if (f.upper)
            conditions.push_back(
                condition(f.name, f.number, f.upper->inclusive ? "<=" : "<", f.upper->value, f.upper->caseBlind));
    }
    std::string expression;
    // Each condition gets its own parentheses: an inclusive lower limit of 5 and an upper limit of
    // 10 on F give "(F >= 5) AND (F < 10)".
    for (const std::string& c : conditions)
        expression += (expression.empty() ? "(" : " AND (") + c + ")";
    return expression;
}

} // namespace lists

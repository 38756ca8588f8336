/*
 * Splits an order text at its outer commas, takes the sign off each part and compiles the rest as
 * an expression; the compiled order then turns the current record into a key and compares two such
 * keys. A key can only be had after a successful compile. Keys are compared component by
 * component, and the first difference decides.
 */
#include "runtime/OrderExpression.h"

#include "runtime/ExpressionFunctions.h"

#include <cctype>

namespace runtime {

namespace {

const std::string msgNotCompiled = "No order";
const std::string msgEmptyOrder = "The order is empty";
const std::string msgEmptyComponent = "Empty sort component";

// Byte offsets of the commas that separate components: those outside parentheses and text constants.
std::vector<std::size_t> componentEnds(std::string_view text) {
    // "A,F(B,C),D" gives 1, 8 and 10: the comma at 5 lies inside parentheses.
    std::vector<std::size_t> ends;
    int depth = 0;
    bool inText = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\'')
            inText = !inText; // a doubled quote leaves and re-enters at once
        else if (!inText && c == '(')
            ++depth;
        else if (!inText && c == ')')
            depth = depth > 0 ? depth - 1 : 0;
        else if (!inText && depth == 0 && c == ',')
            ends.push_back(i);
    }
    // The end of the text closes the last component, so an empty text still yields one component
    // and "A," an empty second one; compile refuses both.
    ends.push_back(text.size());
    return ends;
}

bool isSpace(char c) {
    // isspace is undefined for negative values, which bytes of UTF-8 letters are where char is
    // signed.
    return std::isspace(static_cast<unsigned char>(c));
}

} // namespace

OrderExpression::OrderExpression() {
    error_.message = msgNotCompiled;
}

OrderExpression OrderExpression::compile(std::string_view text, const ExpressionBindings& bindings,
                                         const Clock* clock) {
    OrderExpression order;
    order.error_ = {};
    order.text_ = text;
    // valid_ is still false here, so the order handed back reports itself invalid and holds no
    // components.
    auto failAt = [&](std::size_t position, const std::string& message) {
        order.error_.position = position;
        order.error_.message = message;
        order.components_.clear();
        return order;
    };
    std::size_t begin = 0;
    for (std::size_t end : componentEnds(text)) {
        std::size_t at = begin;
        while (at < end && isSpace(text[at]))
            ++at;
        Component component;
        if (at < end && (text[at] == '+' || text[at] == '-')) {
            component.descending = text[at] == '-';
            ++at;
        }
        std::string_view body = text.substr(at, end - at);
        while (!body.empty() && isSpace(body.back()))
            body.remove_suffix(1);
        // Blanks may also follow the sign, as in "- Name"; at moves along with them so that it
        // ends on the expression's first character.
        while (!body.empty() && isSpace(body.front())) {
            body.remove_prefix(1);
            ++at;
        }
        // at counts bytes while positions count characters, so it is converted only once it stands
        // where the expression starts.
        component.position = characterCount(text.substr(0, at));
        if (body.empty())
            return failAt(component.position, text.find_first_not_of(" \t\r\n") == std::string_view::npos
                                                  ? msgEmptyOrder
                                                  : msgEmptyComponent);
        component.text = body;
        component.expression = Expression::compile(body, bindings, clock);
        // The expression counts from its own start: an error at 2 in a component at 5 is reported
        // at 7.
        if (!component.expression.valid())
            return failAt(component.position + component.expression.error().position,
                          component.expression.error().message);
        order.components_.push_back(std::move(component));
        begin = end + 1;
    }
    order.valid_ = true;
    return order;
}

std::optional<OrderExpression::Key> OrderExpression::key() {
    if (!valid())
        return std::nullopt;
    Key key;
    key.reserve(components_.size());
    for (Component& component : components_) {
        std::optional<ExpressionValue> value = component.expression.evaluate();
        if (!value) {
            error_ = component.expression.error();
            error_.position += component.position;
            return std::nullopt;
        }
        key.push_back(value->isText() ? KeyValue{true, 0, value->toString()} : KeyValue{false, value->toNumber(), {}});
    }
    return key;
}

int OrderExpression::compare(const Key& a, const Key& b) const {
    auto view = [](const KeyValue& v) {
        return v.isText ? ExpressionValue::text(v.text) : ExpressionValue::number(v.number);
    };
    // The shortest of the three lengths bounds the loop, so keys that agree as far as they both
    // reach compare as equal.
    for (std::size_t i = 0; i < a.size() && i < b.size() && i < components_.size(); ++i) {
        int order = compareValues(view(a[i]), view(b[i]));
        if (order != 0)
            return components_[i].descending ? -order : order;
    }
    return 0;
}

} // namespace runtime

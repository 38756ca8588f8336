#pragma once
// An order expression: sort components separated by commas, each an expression with an optional leading "+"
// (ascending, the default) or "-" (descending): "+SCH:Date,-SCH:Time", "-UPPER(SCH:Description)". A view orders
// by a component's field directly when it is one (Expression::fieldReference), or by its evaluated key.

#include "runtime/Expression.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace runtime {

class OrderExpression {
public:
    struct Component {
        std::string text;         // the expression, without its sign
        std::size_t position = 0; // of the expression, in characters from the start of the order text
        bool descending = false;
        Expression expression;
    };

    // One component's value held apart from the record it was read from.
    struct KeyValue {
        bool isText = false;
        double number = 0;
        std::string text;
    };
    using Key = std::vector<KeyValue>;

    OrderExpression();
    // Errors carry their position in the whole order text.
    static OrderExpression compile(std::string_view text, const ExpressionBindings& bindings,
                                   const Clock* clock = nullptr);

    bool valid() const { return valid_; }
    const std::string& text() const { return text_; }
    // Why it did not compile, or why the last key could not be read.
    const ExpressionError& error() const { return error_; }
    const std::vector<Component>& components() const { return components_; }

    // The current record's key; nothing when a component fails to evaluate (error() tells why).
    std::optional<Key> key();
    // -1, 0 or 1: whether a record with key a comes before, with, or after one with key b.
    int compare(const Key& a, const Key& b) const;

private:
    std::string text_;
    std::vector<Component> components_;
    ExpressionError error_;
    bool valid_ = false;
};

} // namespace runtime

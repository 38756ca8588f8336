#pragma once
// An expression of the runtime's language (filters, order components, "=" values of scripts) compiled once and
// evaluated many times: a filter runs once per row over views of up to a million rows, so evaluation reads the
// bound storage in place and keeps every text it makes in buffers it reuses, and does not allocate once those
// buffers have grown. The language is described in ExpressionParser.h (operators and precedence),
// ExpressionValue.h (numbers, texts and their conversions) and ExpressionFunctions.h (functions).
//
// A compiled expression is used by one thread at a time. Errors are returned, never guessed: a text that is not
// an expression fails to compile with the position and reason; an evaluation that fails (a division by zero)
// gives no value, and a filter must not read that as true or false.

#include "runtime/Clock.h"
#include "runtime/ExpressionBindings.h"
#include "runtime/ExpressionError.h"
#include "runtime/ExpressionProgram.h"
#include "runtime/ExpressionValue.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace runtime {

class Expression {
public:
    // The expression is a bound name, or UPPER of one: a view can then order or filter by that field directly.
    struct FieldReference {
        std::string name; // as it was bound
        bool upper = false;
    };

    Expression();
    // TODAY(), CLOCK() and AGE() read clock (the system clock when none is given) once per evaluation; the clock
    // must outlive the expression.
    static Expression compile(std::string_view text, const ExpressionBindings& bindings, const Clock* clock = nullptr);

    bool valid() const { return valid_; }
    const std::string& text() const { return text_; }
    // Why it did not compile, or why its last evaluation failed.
    const ExpressionError& error() const { return error_; }

    // The value, valid until the next evaluation; nothing when the evaluation failed.
    std::optional<ExpressionValue> evaluate();
    // The value as a condition, for filters; nothing when the evaluation failed.
    std::optional<bool> test();

    std::optional<FieldReference> fieldReference() const;

private:
    bool eval(std::uint32_t index, ExpressionValue& out);
    bool evalCall(ExpressionNode& node, ExpressionValue& out);
    bool fail(const ExpressionNode& node, const std::string& message);
    const Moment& clockReading();

    std::string text_;
    ExpressionProgram program_;
    ExpressionError error_;
    const Clock* clock_ = nullptr;
    Moment reading_;
    bool haveReading_ = false;
    bool valid_ = false;
};

} // namespace runtime

#include "runtime/Expression.h"

#include "runtime/Date.h"
#include "runtime/ExpressionParser.h"
#include "runtime/FixedText.h"
#include "runtime/SystemClock.h"

#include <algorithm>
#include <cmath>

namespace runtime {

namespace {

using Op = ExpressionNode::Op;

const std::string msgNotCompiled = "No expression";
const std::string msgDivisionByZero = "Division by zero";
const std::string msgZeroStep = "INSTRING cannot search in steps of 0";
const std::string msgTooLong = "The text would be too long";
const std::string msgBadAge = "AGE needs a date on or before the date it is counted to";

// The longest text LEFT may fill up to, so that a mistyped width cannot exhaust memory.
constexpr double maxFilledText = 1 << 20;

long long integer(double value) {
    return std::isnan(value) ? 0 : static_cast<long long>(std::clamp(std::trunc(value), -9e18, 9e18));
}

// A day number; anything that is not one reads as no date.
std::int32_t dayNumber(double value) {
    long long day = integer(value);
    return day >= kFirstDay && day <= kLastDay ? static_cast<std::int32_t>(day) : 0;
}

} // namespace

Expression::Expression() {
    error_.message = msgNotCompiled;
}

Expression Expression::compile(std::string_view text, const ExpressionBindings& bindings, const Clock* clock) {
    Expression expression;
    expression.text_ = text;
    expression.clock_ = clock ? clock : &SystemClock::instance();
    expression.valid_ = parseExpression(expression.text_, bindings, expression.program_, expression.error_);
    return expression;
}

std::optional<ExpressionValue> Expression::evaluate() {
    if (!valid_)
        return std::nullopt;
    haveReading_ = false;
    ExpressionValue value;
    if (!eval(program_.root, value))
        return std::nullopt;
    error_ = {};
    return value;
}

std::optional<bool> Expression::test() {
    std::optional<ExpressionValue> value = evaluate();
    if (!value)
        return std::nullopt;
    return value->isTrue();
}

std::optional<Expression::FieldReference> Expression::fieldReference() const {
    if (!valid_)
        return std::nullopt;
    const ExpressionNode* node = &program_.nodes[program_.root];
    bool upper = false;
    if (node->op == Op::Call && node->function == ExpressionFunction::Upper) {
        node = &program_.nodes[program_.children[node->first]];
        upper = true;
    }
    if (node->op != Op::Name)
        return std::nullopt;
    return FieldReference{node->binding.name(), upper};
}

bool Expression::fail(const ExpressionNode& node, const std::string& message) {
    error_.position = characterCount(std::string_view(text_).substr(0, node.position));
    error_.message = message;
    return false;
}

const Moment& Expression::clockReading() {
    if (!haveReading_) {
        reading_ = clock_->now();
        haveReading_ = true;
    }
    return reading_;
}

bool Expression::eval(std::uint32_t index, ExpressionValue& out) {
    ExpressionNode& node = program_.nodes[index];
    const std::uint32_t* children = program_.children.data() + node.first;
    switch (node.op) {
    case Op::Number:
        out = ExpressionValue::number(node.number);
        return true;
    case Op::Text:
        out = ExpressionValue::text(node.text);
        return true;
    case Op::Name:
        out = node.binding.read(node.scratch);
        return true;
    case Op::Call:
        return evalCall(node, out);
    case Op::And:
    case Op::Or: {
        // Stops at the first term that settles it, so a later term's error cannot arise.
        bool settle = node.op == Op::Or;
        for (std::uint32_t i = 0; i < node.count; ++i) {
            ExpressionValue term;
            if (!eval(children[i], term))
                return false;
            if (term.isTrue() == settle) {
                out = ExpressionValue::truth(settle);
                return true;
            }
        }
        out = ExpressionValue::truth(!settle);
        return true;
    }
    case Op::Not:
    case Op::Negate: {
        ExpressionValue operand;
        if (!eval(children[0], operand))
            return false;
        out = node.op == Op::Not ? ExpressionValue::truth(!operand.isTrue())
                                 : ExpressionValue::number(-operand.toNumber());
        return true;
    }
    default:
        break;
    }

    ExpressionValue a;
    ExpressionValue b;
    if (!eval(children[0], a) || !eval(children[1], b))
        return false;
    switch (node.op) {
    case Op::Add:
        out = ExpressionValue::number(a.toNumber() + b.toNumber());
        return true;
    case Op::Subtract:
        out = ExpressionValue::number(a.toNumber() - b.toNumber());
        return true;
    case Op::Multiply:
        out = ExpressionValue::number(a.toNumber() * b.toNumber());
        return true;
    case Op::Divide:
    case Op::Modulo: {
        double divisor = b.toNumber();
        if (divisor == 0)
            return fail(node, msgDivisionByZero);
        double dividend = a.toNumber();
        out = ExpressionValue::number(node.op == Op::Divide ? dividend / divisor : std::fmod(dividend, divisor));
        return true;
    }
    case Op::Concat: {
        node.scratch.clear();
        a.appendText(node.scratch);
        b.appendText(node.scratch);
        out = ExpressionValue::text(node.scratch);
        return true;
    }
    case Op::Equal:
        out = ExpressionValue::truth(compareValues(a, b) == 0);
        return true;
    case Op::NotEqual:
        out = ExpressionValue::truth(compareValues(a, b) != 0);
        return true;
    case Op::Less:
        out = ExpressionValue::truth(compareValues(a, b) < 0);
        return true;
    case Op::LessEqual:
        out = ExpressionValue::truth(compareValues(a, b) <= 0);
        return true;
    case Op::Greater:
        out = ExpressionValue::truth(compareValues(a, b) > 0);
        return true;
    case Op::GreaterEqual:
        out = ExpressionValue::truth(compareValues(a, b) >= 0);
        return true;
    case Op::Xor:
        out = ExpressionValue::truth(a.isTrue() != b.isTrue());
        return true;
    default:
        return false;
    }
}

bool Expression::evalCall(ExpressionNode& node, ExpressionValue& out) {
    const std::uint32_t* children = program_.children.data() + node.first;
    ExpressionValue args[4];
    // INLIST and CHOOSE read their arguments one at a time; the others take at most four.
    if (node.function != ExpressionFunction::Inlist && node.function != ExpressionFunction::Choose)
        for (std::uint32_t i = 0; i < node.count; ++i)
            if (!eval(children[i], args[i]))
                return false;
    // Room for the text of a second number argument; short enough to need no allocation.
    std::string digits;
    switch (node.function) {
    case ExpressionFunction::Upper:
    case ExpressionFunction::Lower: {
        if (args[0].isNumber()) { // digits have no case
            out = ExpressionValue::text(args[0].toText(node.scratch));
            return true;
        }
        std::string_view text = args[0].toText(digits);
        if (node.function == ExpressionFunction::Upper)
            upperInto(node.scratch, text);
        else
            lowerInto(node.scratch, text);
        out = ExpressionValue::text(node.scratch);
        return true;
    }
    case ExpressionFunction::Clip:
        out = ExpressionValue::text(clip(args[0].toText(node.scratch)));
        return true;
    case ExpressionFunction::Left: {
        double width = node.count > 1 ? args[1].toNumber() : -1;
        if (width > maxFilledText)
            return fail(node, msgTooLong);
        out = ExpressionValue::text(leftText(args[0].toText(node.scratch), width, node.scratch));
        return true;
    }
    case ExpressionFunction::Sub:
        out = ExpressionValue::text(subText(args[0].toText(node.scratch), args[1].toNumber(), args[2].toNumber()));
        return true;
    case ExpressionFunction::Instring: {
        std::string_view needle = args[0].toText(node.scratch);
        std::string_view text = args[1].toText(digits);
        double step = node.count > 2 ? args[2].toNumber() : static_cast<double>(characterCount(needle));
        if (node.count > 2 && integer(step) == 0)
            return fail(node, msgZeroStep);
        double start = node.count > 3 ? args[3].toNumber() : (step < 0 ? static_cast<double>(characterCount(text)) : 1);
        out = ExpressionValue::number(findText(needle, text, step, start));
        return true;
    }
    case ExpressionFunction::Len:
        out = ExpressionValue::number(static_cast<double>(characterCount(args[0].toText(node.scratch))));
        return true;
    case ExpressionFunction::Today:
        out = ExpressionValue::number(clockReading().date);
        return true;
    case ExpressionFunction::Clock:
        out = ExpressionValue::number(clockReading().time);
        return true;
    case ExpressionFunction::Date:
        out = ExpressionValue::number(
            makeDate(integer(args[0].toNumber()), integer(args[1].toNumber()), integer(args[2].toNumber())));
        return true;
    case ExpressionFunction::Day:
    case ExpressionFunction::Month:
    case ExpressionFunction::Year: {
        CivilDate date = civilDate(dayNumber(args[0].toNumber()));
        out = ExpressionValue::number(node.function == ExpressionFunction::Day     ? date.day
                                      : node.function == ExpressionFunction::Month ? date.month
                                                                                   : date.year);
        return true;
    }
    case ExpressionFunction::Age: {
        std::int32_t base = node.count > 1 ? dayNumber(args[1].toNumber()) : clockReading().date;
        if (!ageText(dayNumber(args[0].toNumber()), base, node.scratch))
            return fail(node, msgBadAge);
        out = ExpressionValue::text(node.scratch);
        return true;
    }
    case ExpressionFunction::Int:
        out = ExpressionValue::number(std::trunc(args[0].toNumber()));
        return true;
    case ExpressionFunction::Abs:
        out = ExpressionValue::number(std::fabs(args[0].toNumber()));
        return true;
    case ExpressionFunction::Band:
        out = ExpressionValue::number(static_cast<double>(integer(args[0].toNumber()) & integer(args[1].toNumber())));
        return true;
    case ExpressionFunction::Bor:
        out = ExpressionValue::number(static_cast<double>(integer(args[0].toNumber()) | integer(args[1].toNumber())));
        return true;
    case ExpressionFunction::Bxor:
        out = ExpressionValue::number(static_cast<double>(integer(args[0].toNumber()) ^ integer(args[1].toNumber())));
        return true;
    case ExpressionFunction::Inlist: {
        ExpressionValue wanted;
        if (!eval(children[0], wanted))
            return false;
        for (std::uint32_t i = 1; i < node.count; ++i) {
            ExpressionValue item;
            if (!eval(children[i], item))
                return false;
            if (compareValues(wanted, item) == 0) {
                out = ExpressionValue::number(i);
                return true;
            }
        }
        out = ExpressionValue::number(0);
        return true;
    }
    case ExpressionFunction::Choose: {
        ExpressionValue selector;
        if (!eval(children[0], selector))
            return false;
        // CHOOSE(condition) gives 1 or 0, CHOOSE(condition, whenTrue, whenFalse) one of the two; otherwise the
        // first argument numbers the value to give, and a number out of range gives the last value.
        if (node.count == 1) {
            out = ExpressionValue::truth(selector.isTrue());
            return true;
        }
        std::uint32_t chosen = node.count - 1;
        if (node.count == 3 && program_.nodes[children[0]].givesTruth()) {
            chosen = selector.isTrue() ? 1 : 2;
        } else {
            long long n = integer(selector.toNumber());
            if (n >= 1 && n < static_cast<long long>(node.count))
                chosen = static_cast<std::uint32_t>(n);
        }
        return eval(children[chosen], out);
    }
    }
    return false;
}

} // namespace runtime

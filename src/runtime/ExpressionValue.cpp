/*
 * Converts a value, held as a number or as text, to the other form when an operation asks for it,
 * and builds truth tests and comparison on those conversions.
 */
#include "runtime/ExpressionValue.h"

#include "runtime/FixedText.h"
#include "runtime/Picture.h"

#include <charconv>
#include <cmath>

namespace runtime {

double ExpressionValue::toNumber() const {
    return kind_ == Kind::Number ? number_ : readNumber(text_);
}

// The view points at the value's own text or, for a number, into scratch, so it lasts only until
// scratch changes.
std::string_view ExpressionValue::toText(std::string& scratch) const {
    if (kind_ == Kind::Text)
        return text_;
    scratch.clear();
    appendText(scratch);
    return scratch;
}

void ExpressionValue::appendText(std::string& out) const {
    if (kind_ == Kind::Text) {
        out.append(text_);
    } else if (std::trunc(number_) == number_ && std::fabs(number_) < 1e15) {
        // Whole numbers (dates, times, counts) are written here without allocating; the text is plainNumber's.
        char digits[24];
        // Below 1e15 a whole double converts to long long exactly and fits the buffer easily.
        auto end = std::to_chars(digits, digits + sizeof digits, static_cast<long long>(number_)).ptr;
        out.append(digits, end);
    } else {
        out.append(plainNumber(number_));
    }
}

std::string ExpressionValue::toString() const {
    std::string out;
    appendText(out);
    return out;
}

bool ExpressionValue::isTrue() const {
    return kind_ == Kind::Number ? number_ != 0 : !clip(text_).empty();
}

// Two texts compare as text; if either side is a number, both are compared as numbers.
int compareValues(const ExpressionValue& a, const ExpressionValue& b) {
    if (a.isText() && b.isText()) {
        std::string unused;
        return compareClipped(a.toText(unused), b.toText(unused));
    }
    double x = a.toNumber();
    double y = b.toNumber();
    return x < y ? -1 : (x > y ? 1 : 0);
}

} // namespace runtime

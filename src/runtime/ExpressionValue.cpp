#include "runtime/ExpressionValue.h"

#include "runtime/FixedText.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace runtime {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

double readNumber(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && (isBlank(text[end - 1]) || text[end - 1] == '\0'))
        --end;
    bool negative = false;
    if (begin < end && (text[begin] == '-' || text[begin] == '+')) {
        negative = text[begin] == '-';
        ++begin;
    }
    // from_chars would also take "inf" and "nan"; the language's numbers are plain digits.
    if (begin == end || !(std::isdigit(static_cast<unsigned char>(text[begin])) || text[begin] == '.'))
        return 0;
    double value = 0;
    auto [ptr, ec] = std::from_chars(text.data() + begin, text.data() + end, value, std::chars_format::fixed);
    if (ec != std::errc() || ptr != text.data() + end)
        return 0;
    return negative ? -value : value;
}

std::string_view writeNumber(double value, NumberText& buffer) {
    char* first = buffer.data();
    char* last = buffer.data() + buffer.size();
    std::to_chars_result result;
    if (value == 0) {
        buffer[0] = '0'; // also for -0
        return {first, 1};
    }
    if (std::trunc(value) == value && std::fabs(value) < 1e15)
        result = std::to_chars(first, last, static_cast<long long>(value));
    else
        result = std::to_chars(first, last, value, std::chars_format::general, 15);
    return {first, static_cast<std::size_t>(result.ptr - first)};
}

double ExpressionValue::toNumber() const {
    return kind_ == Kind::Number ? number_ : readNumber(text_);
}

std::string_view ExpressionValue::toText(NumberText& buffer) const {
    return kind_ == Kind::Text ? text_ : writeNumber(number_, buffer);
}

std::string ExpressionValue::toString() const {
    NumberText buffer;
    return std::string(toText(buffer));
}

bool ExpressionValue::isTrue() const {
    return kind_ == Kind::Number ? number_ != 0 : !clip(text_).empty();
}

int compareValues(const ExpressionValue& a, const ExpressionValue& b) {
    if (a.isText() && b.isText()) {
        NumberText unused;
        return compareClipped(a.toText(unused), b.toText(unused));
    }
    double x = a.toNumber();
    double y = b.toNumber();
    return x < y ? -1 : (x > y ? 1 : 0);
}

} // namespace runtime

#include "runtime/ExpressionFunctions.h"

#include "runtime/Date.h"
#include "runtime/FixedText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace runtime {

namespace {

constexpr std::array functions{
    ExpressionFunctionInfo{"UPPER", ExpressionFunction::Upper, 1, 1},
    ExpressionFunctionInfo{"LOWER", ExpressionFunction::Lower, 1, 1},
    ExpressionFunctionInfo{"CLIP", ExpressionFunction::Clip, 1, 1},
    ExpressionFunctionInfo{"LEFT", ExpressionFunction::Left, 1, 2},
    ExpressionFunctionInfo{"SUB", ExpressionFunction::Sub, 3, 3},
    ExpressionFunctionInfo{"INSTRING", ExpressionFunction::Instring, 2, 4},
    ExpressionFunctionInfo{"LEN", ExpressionFunction::Len, 1, 1},
    ExpressionFunctionInfo{"TODAY", ExpressionFunction::Today, 0, 0},
    ExpressionFunctionInfo{"CLOCK", ExpressionFunction::Clock, 0, 0},
    ExpressionFunctionInfo{"INLIST", ExpressionFunction::Inlist, 2, anyArguments},
    ExpressionFunctionInfo{"INT", ExpressionFunction::Int, 1, 1},
    ExpressionFunctionInfo{"ABS", ExpressionFunction::Abs, 1, 1},
    ExpressionFunctionInfo{"CHOOSE", ExpressionFunction::Choose, 1, anyArguments},
    ExpressionFunctionInfo{"BAND", ExpressionFunction::Band, 2, 2},
    ExpressionFunctionInfo{"BOR", ExpressionFunction::Bor, 2, 2},
    ExpressionFunctionInfo{"BXOR", ExpressionFunction::Bxor, 2, 2},
    ExpressionFunctionInfo{"DATE", ExpressionFunction::Date, 3, 3},
    ExpressionFunctionInfo{"DAY", ExpressionFunction::Day, 1, 1},
    ExpressionFunctionInfo{"MONTH", ExpressionFunction::Month, 1, 1},
    ExpressionFunctionInfo{"YEAR", ExpressionFunction::Year, 1, 1},
    ExpressionFunctionInfo{"AGE", ExpressionFunction::Age, 1, 2},
};

const std::string ageDays = " DAYS";
const std::string ageMonths = " MOS";
const std::string ageYears = " YRS";
constexpr int ageDaysUpTo = 60;
constexpr int ageMonthsBelow = 24;

bool isContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// A count or position given as a number, kept in a range where it cannot overflow.
long long whole(double value) {
    if (std::isnan(value))
        return 0;
    return static_cast<long long>(std::clamp(std::trunc(value), -1e15, 1e15));
}

} // namespace

const ExpressionFunctionInfo* findExpressionFunction(std::string_view name) {
    for (const auto& info : functions)
        if (equalNoCase(info.name, name))
            return &info;
    return nullptr;
}

std::size_t characterCount(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return !isContinuation(c); }));
}

std::size_t characterOffset(std::string_view text, std::size_t index) {
    std::size_t offset = 0;
    for (std::size_t seen = 0; offset < text.size(); ++offset) {
        if (!isContinuation(text[offset]) && seen++ == index)
            return offset;
    }
    return text.size();
}

std::string_view subText(std::string_view text, double position, double length) {
    long long count = static_cast<long long>(characterCount(text));
    long long first = whole(position);
    if (first < 0)
        first += count + 1;
    long long last = first + whole(length) - 1; // inclusive
    first = std::max(first, 1LL);
    last = std::min(last, count);
    if (first > last)
        return {};
    std::size_t begin = characterOffset(text, static_cast<std::size_t>(first - 1));
    std::size_t end = characterOffset(text, static_cast<std::size_t>(last));
    return text.substr(begin, end - begin);
}

double findText(std::string_view needle, std::string_view text, double step, double start) {
    long long stride = whole(step);
    if (needle.empty() || stride == 0)
        return 0;
    long long count = static_cast<long long>(characterCount(text));
    long long lastStart = count - static_cast<long long>(characterCount(needle)) + 1;
    long long at = whole(start);
    auto matchesAt = [&](long long position) {
        return text.compare(characterOffset(text, static_cast<std::size_t>(position - 1)), needle.size(), needle) == 0;
    };
    if (stride > 0) {
        at = std::max(at, 1LL);
        if (stride == 1 && at <= lastStart) {
            std::size_t found = text.find(needle, characterOffset(text, static_cast<std::size_t>(at - 1)));
            return found == std::string_view::npos ? 0 : static_cast<double>(characterCount(text.substr(0, found)) + 1);
        }
        for (; at <= lastStart; at += stride)
            if (matchesAt(at))
                return static_cast<double>((at - 1) / stride + 1);
    } else {
        at = std::min(at, lastStart);
        for (; at >= 1; at += stride)
            if (matchesAt(at))
                return static_cast<double>((at - 1) / -stride + 1);
    }
    return 0;
}

std::string_view leftText(std::string_view text, double width, std::string& scratch) {
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    if (width < 0)
        return text;
    std::size_t wanted = static_cast<std::size_t>(whole(width));
    std::size_t have = characterCount(text);
    if (have >= wanted)
        return text.substr(0, characterOffset(text, wanted));
    // The text may already lie in scratch (a number written there): keep it in place then.
    const char* begin = scratch.data();
    if (std::less_equal<const char*>()(begin, text.data()) &&
        std::less_equal<const char*>()(text.data(), begin + scratch.size())) {
        std::size_t offset = static_cast<std::size_t>(text.data() - begin);
        std::size_t size = text.size();
        scratch.erase(0, offset);
        scratch.resize(size);
    } else {
        scratch.assign(text);
    }
    scratch.append(wanted - have, ' ');
    return scratch;
}

bool ageText(std::int32_t birth, std::int32_t base, std::string& out) {
    if (!isValidDay(birth) || !isValidDay(base) || birth > base)
        return false;
    auto write = [&](int count, const std::string& unit) {
        out = std::to_string(count);
        out += unit;
    };
    if (base - birth <= ageDaysUpTo) {
        write(base - birth, ageDays);
        return true;
    }
    CivilDate from = civilDate(birth);
    CivilDate to = civilDate(base);
    int months = (to.year - from.year) * 12 + (to.month - from.month) - (to.day < from.day ? 1 : 0);
    if (months < ageMonthsBelow)
        write(months, ageMonths);
    else
        write(months / 12, ageYears);
    return true;
}

} // namespace runtime

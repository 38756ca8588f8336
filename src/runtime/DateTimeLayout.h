#pragma once
// The layout of a date or time picture, compiled once from a strftime-style pattern and then used to write and to
// read back texts. Directives: %d %e %m %y %Y %b %h %B %a %A %H %k %I %l %M %S %p %P %% and the shorthands %D %F %T
// %R %r; flags "-" (no padding), "_" (blank padding), "0" (zero padding) and "^" (upper case). Anything else in the
// pattern is literal text.
//
// Reading back is lenient about separators: digits and words are taken in the layout's order and everything else
// between them is skipped, so "3/1/2000", "3-1-2000" and "3 1 2000" all fit "%m/%d/%Y". Fields written without a
// separator between them ("%y%m%d") are read from one run of digits by their widths. A text that does not fit gives
// false, never a partial value.

#include "runtime/Date.h"
#include "runtime/Time.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace runtime {

struct DateTimeNames {
    std::array<std::string, 12> months;
    std::array<std::string, 12> monthAbbrs;
    std::array<std::string, 7> weekdays; // Sunday first
    std::array<std::string, 7> weekdayAbbrs;
    std::string am;
    std::string pm;

    static const DateTimeNames& english();
};

// What a text read back through a layout holds; a field the layout lacks stays 0 (a month-and-year layout gives
// day 0, for example). Years are as typed: two-digit years are widened by the caller.
struct DateTimeFields {
    int year = 0;
    bool twoDigitYear = false;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

class DateTimeLayout {
public:
    static std::optional<DateTimeLayout> compile(std::string_view pattern);

    bool hasDateFields() const;
    bool hasTimeFields() const;

    // Appends the text of date (and of time, for the time fields) to out.
    void format(const CivilDate& date, const ClockTime& time, const DateTimeNames& names, std::string& out) const;
    bool parse(std::string_view text, const DateTimeNames& names, DateTimeFields& fields) const;
    // The longest text format can give (in bytes).
    std::size_t maxWidth(const DateTimeNames& names) const;

private:
    enum class Kind : std::uint8_t {
        Literal,
        Day,
        Month,
        Year2,
        Year4,
        MonthAbbr,
        MonthName,
        WeekdayAbbr,
        WeekdayName,
        Hour24,
        Hour12,
        Minute,
        Second,
        AmPm,
    };
    enum class Pad : std::uint8_t { Zero, Blank, None };
    struct Item {
        Kind kind = Kind::Literal;
        Pad pad = Pad::Zero;
        bool upper = false;
        bool glued = false;      // a number written straight after the number before it, with no text between
        std::uint8_t offset = 0; // literal text: where in text_
        std::uint8_t length = 0;
    };
    static constexpr std::size_t kMaxItems = 24;
    static constexpr std::size_t kMaxText = 64;

    bool add(Item item);
    bool addLiteral(std::string_view text);
    bool compileInto(std::string_view pattern, int depth);
    static bool isNumber(Kind kind);
    std::string_view literal(const Item& item) const { return {text_.data() + item.offset, item.length}; }

    std::array<Item, kMaxItems> items_{};
    std::array<char, kMaxText> text_{};
    std::uint8_t count_ = 0;
    std::uint8_t textUsed_ = 0;
};

} // namespace runtime

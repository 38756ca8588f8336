/*
 * Turns a strftime-style pattern into a short list of items, then walks that list in order to
 * write a date and time, to read one back, or to find the widest text it can give. compile drives
 * compileInto, which stores its results through add and addLiteral; both fill fixed arrays, and a
 * pattern that does not fit them fails as a whole instead of being cut short. format emits item
 * after item, while parse first cuts the text into digit and letter tokens and then matches those
 * against the same items.
 */
#include "runtime/DateTimeLayout.h"

#include "runtime/FixedText.h"

#include <algorithm>
#include <charconv>

namespace runtime {

namespace {

bool isDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}
// Letters of words: ASCII letters and every byte of a multi-byte UTF-8 character (month names of other languages).
bool isLetter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80;
}

// text is a view into the string that was cut up, so a token is usable only as long as that string
// is.
struct Token {
    std::string_view text;
    bool digits = false;
};

constexpr std::size_t kMaxTokens = 32;

// Runs of digits and runs of letters; everything else separates them. False when the text holds too many.
bool tokenize(std::string_view text, std::array<Token, kMaxTokens>& tokens, std::size_t& count) {
    count = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const bool digit = isDigit(c);
        if (!digit && !isLetter(c)) {
            ++i;
            continue;
        }
        // A run ends where digits turn into letters or the reverse, not just at a separator: "9pm"
        // gives "9" and "pm", and "3/1/2000" gives "3", "1" and "2000".
        std::size_t end = i + 1;
        while (end < text.size() && (digit ? isDigit(static_cast<unsigned char>(text[end]))
                                           : isLetter(static_cast<unsigned char>(text[end]))))
            ++end;
        // Tested before the write, so a 33rd token is refused and the array is never overrun.
        if (count == kMaxTokens)
            return false;
        tokens[count++] = {text.substr(i, end - i), digit};
        i = end;
    }
    return true;
}

// Expects digits only. parse limits a field to four digits before calling this, so the value
// cannot overflow an int.
int toInt(std::string_view digits) {
    int value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

// Pads to two places at most: 7 comes out as "07", " 7" or "7", while 10 and above are written as
// they are. The buffer has room for any 32-bit int with its sign.
void appendNumber(std::string& out, int value, bool pad2, bool blankPad) {
    if (value < 10 && pad2)
        out += blankPad ? ' ' : '0';
    char buf[16];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
}

// The index (0-based) of the name that word names, full or abbreviated, in names or in English; -1 for none.
template <std::size_t N>
int findName(std::string_view word, const std::array<std::string, N>& full, const std::array<std::string, N>& abbrs,
             const std::array<std::string, N>& englishFull, const std::array<std::string, N>& englishAbbrs) {
    // The given names are tried before the English ones, and full names before abbreviations. The
    // whole word has to match: "Mar" is found among the English abbreviations, "Marc" in neither
    // English list. The lists must share one order, because the index is used without regard to
    // which list it came from.
    for (const auto* list : {&full, &abbrs, &englishFull, &englishAbbrs})
        for (std::size_t i = 0; i < N; ++i)
            if (!(*list)[i].empty() && (*list)[i].size() == word.size() && equalNoCase((*list)[i], word))
                return static_cast<int>(i);
    return -1;
}

bool sameWord(std::string_view a, std::string_view b) {
    return a.size() == b.size() && equalNoCase(a, b);
}

} // namespace

// Built on the first call and kept until the program ends, so the reference can be held. parse
// also uses these names as a second vocabulary beside the ones it is given.
const DateTimeNames& DateTimeNames::english() {
    static const DateTimeNames names{
        {"January", "February", "March", "April", "May", "June", "July", "August", "September", "October", "November",
         "December"},
        {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
        {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"},
        {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"},
        "AM",
        "PM",
    };
    return names;
}

// Lists the kinds that are written as digits. add uses it to mark glued numbers, and parse to
// decide which fields may be left off the end of a text, so a new numeric kind has to be added
// here too.
bool DateTimeLayout::isNumber(Kind kind) {
    switch (kind) {
    case Kind::Day:
    case Kind::Month:
    case Kind::Year2:
    case Kind::Year4:
    case Kind::Hour24:
    case Kind::Hour12:
    case Kind::Minute:
    case Kind::Second:
        return true;
    default:
        return false;
    }
}

bool DateTimeLayout::add(Item item) {
    if (count_ == kMaxItems)
        return false;
    // Literal text is an item of its own, so in "%H:%M" the minute follows a literal and is not
    // glued, while in "%H%M" it is. parse depends on this mark to know which numbers share one run
    // of digits.
    item.glued = isNumber(item.kind) && count_ > 0 && isNumber(items_[count_ - 1].kind);
    items_[count_++] = item;
    return true;
}

// Copies the characters into text_ and refers to them by offset and length, not by pointer, so a
// copied layout stays valid. "a%%b" arrives as three pieces and ends up as one item of three
// characters, which saves room in items_.
bool DateTimeLayout::addLiteral(std::string_view text) {
    if (text.empty())
        return true;
    // Literal text written straight after literal text joins it.
    if (count_ > 0 && items_[count_ - 1].kind == Kind::Literal &&
        items_[count_ - 1].offset + items_[count_ - 1].length == textUsed_) {
        if (textUsed_ + text.size() > kMaxText)
            return false;
        std::copy(text.begin(), text.end(), text_.begin() + textUsed_);
        textUsed_ = static_cast<std::uint8_t>(textUsed_ + text.size());
        items_[count_ - 1].length = static_cast<std::uint8_t>(items_[count_ - 1].length + text.size());
        return true;
    }
    if (textUsed_ + text.size() > kMaxText)
        return false;
    std::copy(text.begin(), text.end(), text_.begin() + textUsed_);
    // A new Item is already of Kind::Literal, so only its place in text_ has to be filled in.
    Item item;
    item.offset = textUsed_;
    item.length = static_cast<std::uint8_t>(text.size());
    textUsed_ = static_cast<std::uint8_t>(textUsed_ + text.size());
    return add(item);
}

// Each pass takes either the literal text up to the next percent sign or one directive with its
// flags. depth is 0 for the caller's pattern and 1 inside a shorthand. On false the items added so
// far remain, and compile drops the whole layout.
bool DateTimeLayout::compileInto(std::string_view pattern, int depth) {
    std::size_t i = 0;
    while (i < pattern.size()) {
        const std::size_t percent = pattern.find('%', i);
        // With no percent sign left, find gives npos, which also differs from i, and the rest of
        // the pattern becomes literal text.
        if (percent != i) {
            const std::size_t end = percent == std::string_view::npos ? pattern.size() : percent;
            if (!addLiteral(pattern.substr(i, end - i)))
                return false;
            i = end;
            continue;
        }
        ++i;
        // Stays empty unless a flag sets it, so that a directive's own padding, such as the blank
        // of %e, survives. Flags can be combined and the last padding flag wins: "%-0d" pads with
        // a zero.
        std::optional<Pad> pad;
        bool upper = false;
        while (i < pattern.size() && std::string_view("-_0^").find(pattern[i]) != std::string_view::npos) {
            switch (pattern[i]) {
            case '-':
                pad = Pad::None;
                break;
            case '_':
                pad = Pad::Blank;
                break;
            case '0':
                pad = Pad::Zero;
                break;
            default:
                upper = true;
            }
            ++i;
        }
        // A percent sign with no directive behind it, as at the end of "%d%" or in "%-", makes the
        // pattern invalid.
        if (i == pattern.size())
            return false;
        const char directive = pattern[i++];
        Item item;
        item.upper = upper;
        std::string_view shorthand;
        switch (directive) {
        case 'd':
            item.kind = Kind::Day;
            break;
        case 'e':
            item.kind = Kind::Day;
            item.pad = Pad::Blank;
            break;
        case 'm':
            item.kind = Kind::Month;
            break;
        case 'y':
            item.kind = Kind::Year2;
            break;
        case 'Y':
            item.kind = Kind::Year4;
            break;
        case 'b':
        case 'h':
            item.kind = Kind::MonthAbbr;
            break;
        case 'B':
            item.kind = Kind::MonthName;
            break;
        case 'a':
            item.kind = Kind::WeekdayAbbr;
            break;
        case 'A':
            item.kind = Kind::WeekdayName;
            break;
        case 'H':
            item.kind = Kind::Hour24;
            break;
        case 'k':
            item.kind = Kind::Hour24;
            item.pad = Pad::Blank;
            break;
        case 'I':
            item.kind = Kind::Hour12;
            break;
        case 'l':
            item.kind = Kind::Hour12;
            item.pad = Pad::Blank;
            break;
        case 'M':
            item.kind = Kind::Minute;
            break;
        case 'S':
            item.kind = Kind::Second;
            break;
        case 'p':
            item.kind = Kind::AmPm;
            item.upper = true;
            break;
        case 'P':
            item.kind = Kind::AmPm;
            item.pad = Pad::None; // lower case
            break;
        case '%':
            if (!addLiteral("%"))
                return false;
            // Goes on with the next pass of the while loop: the text is already stored, and
            // falling through would add an empty literal item.
            continue;
        case 'n':
            if (!addLiteral("\n"))
                return false;
            continue;
        case 't':
            if (!addLiteral("\t"))
                return false;
            continue;
        case 'D':
            shorthand = "%m/%d/%y";
            break;
        case 'F':
            shorthand = "%Y-%m-%d";
            break;
        case 'T':
            shorthand = "%H:%M:%S";
            break;
        case 'R':
            shorthand = "%H:%M";
            break;
        case 'r':
            shorthand = "%I:%M:%S %p";
            break;
        default:
            return false;
        }
        // Expands the shorthand in place, so its fields and separators become ordinary items. The
        // inner call sees only the shorthand's own text, so flags written before %D or %T do not
        // reach its fields. The depth test holds the nesting to one level.
        if (!shorthand.empty()) {
            if (depth > 0 || !compileInto(shorthand, depth + 1))
                return false;
            continue;
        }
        // AM/PM items are left out because their pad tells %P from %p: with the flag applied,
        // "%-p" would turn to lower case.
        if (pad && item.kind != Kind::AmPm)
            item.pad = *pad;
        if (!add(item))
            return false;
    }
    return true;
}

std::optional<DateTimeLayout> DateTimeLayout::compile(std::string_view pattern) {
    DateTimeLayout layout;
    if (!layout.compileInto(pattern, 0))
        return std::nullopt;
    return layout;
}

// Depends on the order of Kind: the date kinds must stay together from Day to WeekdayName, and the
// time kinds from Hour24 to AmPm for hasTimeFields.
bool DateTimeLayout::hasDateFields() const {
    return std::any_of(items_.begin(), items_.begin() + count_,
                       [](const Item& item) { return item.kind >= Kind::Day && item.kind <= Kind::WeekdayName; });
}

bool DateTimeLayout::hasTimeFields() const {
    return std::any_of(items_.begin(), items_.begin() + count_,
                       [](const Item& item) { return item.kind >= Kind::Hour24 && item.kind <= Kind::AmPm; });
}

void DateTimeLayout::format(const CivilDate& date, const ClockTime& time, const DateTimeNames& names,
                            std::string& out) const {
    for (std::size_t i = 0; i < count_; ++i) {
        const Item& item = items_[i];
        const bool pad2 = item.pad != Pad::None;
        const bool blank = item.pad == Pad::Blank;
        const std::string* name = nullptr;
        switch (item.kind) {
        case Kind::Literal:
            out += literal(item);
            break;
        case Kind::Day:
            appendNumber(out, date.day, pad2, blank);
            break;
        case Kind::Month:
            appendNumber(out, date.month, pad2, blank);
            break;
        case Kind::Year2:
            appendNumber(out, date.year % 100, pad2, blank);
            break;
        case Kind::Year4:
            // Written without padding whatever the flags say.
            appendNumber(out, date.year, false, false);
            break;
        case Kind::MonthAbbr:
            // Adding 11 instead of subtracting 1 keeps the index in range for month 0 of an empty
            // date: 1 gives 0, 12 gives 11, and 0 gives 11 as well.
            name = &names.monthAbbrs[(date.month + 11) % 12];
            break;
        case Kind::MonthName:
            name = &names.months[(date.month + 11) % 12];
            break;
        case Kind::WeekdayAbbr:
            // The weekday comes from the day number, not from the caller: 22 March 2000 is day
            // 72768, and 72768 % 7 is 3, Wednesday. A date outside the accepted range becomes day
            // 0 and so reads as Sunday.
            name = &names.weekdayAbbrs[weekday(makeDate(date.month, date.day, date.year))];
            break;
        case Kind::WeekdayName:
            name = &names.weekdays[weekday(makeDate(date.month, date.day, date.year))];
            break;
        case Kind::Hour24:
            appendNumber(out, time.hour, pad2, blank);
            break;
        case Kind::Hour12:
            // Midnight and noon both show as 12: hour 0 gives 12, 12 gives 12, 13 gives 1.
            appendNumber(out, time.hour % 12 == 0 ? 12 : time.hour % 12, pad2, blank);
            break;
        case Kind::Minute:
            appendNumber(out, time.minute, pad2, blank);
            break;
        case Kind::Second:
            appendNumber(out, time.second, pad2, blank);
            break;
        case Kind::AmPm:
            if (item.pad == Pad::None)
                out += lower(time.hour < 12 ? names.am : names.pm);
            else
                out += time.hour < 12 ? names.am : names.pm;
            break;
        }
        if (name)
            out += item.upper ? upper(*name) : *name;
    }
}

// Keeps one position, pos, in the tokens while it walks the items; the text fits only if every
// token has been used up at the end. Widths are checked but ranges are not, so month 13 comes back
// as 13 for the caller to judge. fields is cleared first and filled along the way, so its contents
// count only when the result is true.
bool DateTimeLayout::parse(std::string_view text, const DateTimeNames& names, DateTimeFields& fields) const {
    fields = {};
    std::array<Token, kMaxTokens> tokens;
    std::size_t count = 0;
    if (!tokenize(text, tokens, count))
        return false;

    // An AM or PM marker may stand anywhere in a time; it is taken out before the numbers are matched.
    int marker = 0; // 1 AM, 2 PM
    // Done only for layouts with time fields; in a pure date layout such a word stays among the
    // tokens and has to match an item like any other.
    if (hasTimeFields()) {
        const DateTimeNames& en = DateTimeNames::english();
        std::size_t kept = 0;
        for (std::size_t t = 0; t < count; ++t) {
            const std::string_view word = tokens[t].text;
            int found = 0;
            if (!tokens[t].digits) {
                if ((!names.am.empty() && sameWord(word, names.am)) || sameWord(word, en.am))
                    found = 1;
                else if ((!names.pm.empty() && sameWord(word, names.pm)) || sameWord(word, en.pm))
                    found = 2;
            }
            if (found) {
                // A second marker makes the text invalid, even when it repeats the first.
                if (marker)
                    return false;
                marker = found;
            } else {
                // Closes the gap the marker leaves. kept never runs ahead of t, so no token is
                // overwritten before it has been looked at.
                tokens[kept++] = tokens[t];
            }
        }
        count = kept;
    }

    const DateTimeNames& en = DateTimeNames::english();
    bool hasDay = false;
    std::size_t pos = 0;
    for (std::size_t i = 0; i < count_; ++i) {
        const Item& item = items_[i];
        switch (item.kind) {
        case Kind::Literal: {
            // Words of the layout's own text ("de" in "3 de marzo") are passed over when the text has them.
            std::array<Token, kMaxTokens> words;
            std::size_t wordCount = 0;
            tokenize(literal(item), words, wordCount);
            for (std::size_t w = 0; w < wordCount; ++w)
                if (!words[w].digits && pos < count && !tokens[pos].digits && sameWord(tokens[pos].text, words[w].text))
                    ++pos;
            continue;
        }
        // The marker was taken out above, so there is nothing to match here.
        case Kind::AmPm:
            continue;
        case Kind::WeekdayAbbr:
        case Kind::WeekdayName:
            // A weekday is optional and is not compared with the date: a known name is skipped,
            // and any other word is left for the next item to accept or refuse.
            if (pos < count && !tokens[pos].digits &&
                findName(tokens[pos].text, names.weekdays, names.weekdayAbbrs, en.weekdays, en.weekdayAbbrs) >= 0)
                ++pos;
            continue;
        case Kind::MonthAbbr:
        case Kind::MonthName: {
            // Unlike a weekday, a month name is required, since nothing else supplies the month.
            if (pos >= count || tokens[pos].digits)
                return false;
            const int m = findName(tokens[pos].text, names.months, names.monthAbbrs, en.months, en.monthAbbrs);
            if (m < 0)
                return false;
            fields.month = m + 1;
            ++pos;
            continue;
        }
        default:
            break;
        }

        // A number, or a run of numbers written without separators: one run of digits, split by widths.
        std::size_t last = i;
        // Extends the run over the glued numbers that follow: for "%y%m%d" it covers all three
        // items.
        while (last + 1 < count_ && items_[last + 1].glued)
            ++last;
        if (pos >= count) {
            // Minutes and seconds may be left off the end of a time ("9" is 9:00, "9:30" under hh:mm:ss is 9:30:00).
            for (std::size_t k = i; k < count_; ++k)
                if (isNumber(items_[k].kind) && items_[k].kind != Kind::Minute && items_[k].kind != Kind::Second)
                    return false;
            // Leaves the loop over the items; the minute and second not given keep their 0.
            break;
        }
        if (!tokens[pos].digits)
            return false;
        const std::string_view digits = tokens[pos++].text;
        // All numbers but the first have a fixed width, and the first takes what is left. Under
        // "%y%m%d", "000322" has 6 digits and 4 are fixed, so the year gets "00", the month "03"
        // and the day "22"; "10322" leaves one digit for the year. At least one digit must remain
        // for the first number.
        std::size_t fixed = 0;
        for (std::size_t k = i + 1; k <= last; ++k)
            fixed += items_[k].kind == Kind::Year4 ? 4 : 2;
        if (digits.size() <= fixed)
            return false;
        const std::size_t firstWidth = digits.size() - fixed;
        std::size_t at = 0;
        for (std::size_t k = i; k <= last; ++k) {
            const Kind kind = items_[k].kind;
            const std::size_t width = k == i ? firstWidth : (kind == Kind::Year4 ? 4 : 2);
            const bool yearField = kind == Kind::Year2 || kind == Kind::Year4;
            // Years come as two digits or as four; every other field has one or two.
            if (yearField ? (width != 1 && width != 2 && width != 4) : width > 2)
                return false;
            const int value = toInt(digits.substr(at, width));
            at += width;
            switch (kind) {
            case Kind::Day:
                fields.day = value;
                hasDay = true;
                break;
            case Kind::Month:
                fields.month = value;
                break;
            case Kind::Year2:
            case Kind::Year4:
                fields.year = value;
                // Judged by the digits typed, not by the directive: "00" under %Y is still marked
                // as a two-digit year.
                fields.twoDigitYear = width <= 2;
                break;
            case Kind::Hour24:
            case Kind::Hour12:
                fields.hour = value;
                break;
            case Kind::Minute:
                fields.minute = value;
                break;
            default:
                fields.second = value;
            }
        }
        // Skips the glued items just read; the loop's own increment then moves past the last of
        // them.
        i = last;
    }
    // Tokens left over mean the text says more than the layout holds, as "3/1/2000 5" does under
    // "%m/%d/%Y".
    if (pos != count)
        return false;
    // With a marker the hour must be 1 to 12, whether the layout uses %H or %I. 12 AM becomes 0,
    // 12 PM stays 12 and 9 PM becomes 21.
    if (marker) {
        if (fields.hour < 1 || fields.hour > 12)
            return false;
        fields.hour = fields.hour % 12 + (marker == 2 ? 12 : 0);
    }
    // A layout with date fields but no day gives the first of the month: "3/2000" under "%m/%Y"
    // reads as month 3, day 1.
    if (!hasDay && hasDateFields())
        fields.day = 1;
    return true;
}

// Adds up the widest form of each item, in bytes, so the result depends on the names passed in.
std::size_t DateTimeLayout::maxWidth(const DateTimeNames& names) const {
    auto longest = [](const auto& list) {
        std::size_t n = 0;
        for (const auto& s : list)
            n = std::max(n, s.size());
        return n;
    };
    std::size_t width = 0;
    for (std::size_t i = 0; i < count_; ++i) {
        switch (items_[i].kind) {
        case Kind::Literal:
            width += items_[i].length;
            break;
        case Kind::Year4:
            width += 4;
            break;
        case Kind::MonthAbbr:
            width += longest(names.monthAbbrs);
            break;
        case Kind::MonthName:
            width += longest(names.months);
            break;
        case Kind::WeekdayAbbr:
            width += longest(names.weekdayAbbrs);
            break;
        case Kind::WeekdayName:
            width += longest(names.weekdays);
            break;
        case Kind::AmPm:
            width += std::max(names.am.size(), names.pm.size());
            break;
        default:
            // The remaining kinds are numbers of at most two digits.
            width += 2;
        }
    }
    return width;
}

} // namespace runtime

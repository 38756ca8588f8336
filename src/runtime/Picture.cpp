/*
 * Compiles picture text into a small value and uses it to turn numbers into text and back. Dates
 * and times go through a layout, taken either from the settings or from tables of fixed layouts
 * built on first use. Numbers are rounded on their decimal digits rather than in binary, and the
 * same digit routine serves both padded pictures and plain text. Nothing here reports an error: a
 * bad picture becomes the invalid kind, and unreadable text becomes 0 or an empty text.
 */
#include "runtime/Picture.h"

#include "runtime/FixedText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace runtime {

namespace {

constexpr int kFixedDates = 16;
constexpr int kFixedTimes = 6;

// The leading number is written without padding ("%-"); the zero form of a picture drops that flag.
constexpr std::array<std::string_view, kFixedDates> kDatePatterns = {
    "%-m/%d/%y", "%-m/%d/%Y", "%^b %-d,%Y", "%B %-d, %Y", "%-d/%m/%y", "%-d/%m/%Y", "%-d %^b %y", "%-d %^b %Y",
    "%y/%m/%d",  "%Y/%m/%d",  "%y%m%d",     "%Y%m%d",     "%-m/%y",    "%-m/%Y",    "%y/%m",      "%Y/%m",
};
constexpr std::array<std::string_view, kFixedTimes> kTimePatterns = {
    "%-H:%M", "%-H%M", "%-I:%M%p", "%-H:%M:%S", "%-H%M%S", "%-I:%M:%S%p",
};

// The compile result is dereferenced unchecked, so every pattern in the two tables, in each of its
// forms, must be one that DateTimeLayout::compile accepts.
DateTimeLayout compileFixed(std::string_view pattern, bool zero, bool hyphen) {
    std::string p(pattern);
    for (std::size_t at = p.find("%-"); zero && at != std::string::npos; at = p.find("%-", at))
        p.erase(at + 1, 1);
    for (char& c : p)
        if (hyphen && c == '/')
            c = '-';
    return *DateTimeLayout::compile(p);
}

// Takes n from 1 to 16 only; 17 and 18 come from the settings. Each date has four neighbouring
// slots, bit 0 of the slot for the zero form and bit 1 for hyphens, so "@d10-" lands on (10 - 1) *
// 4 + 2 = 38. The index here must match the one used to fill the table.
const DateTimeLayout& fixedDate(int n, bool zero, bool hyphen) {
    static const auto table = [] {
        std::array<DateTimeLayout, kFixedDates * 4> t;
        for (int i = 0; i < kFixedDates; ++i)
            for (int form = 0; form < 4; ++form)
                t[i * 4 + form] = compileFixed(kDatePatterns[i], form & 1, form & 2);
        return t;
    }();
    return table[(n - 1) * 4 + (zero ? 1 : 0) + (hyphen ? 2 : 0)];
}

// Two slots for each time, plain then zero form: "@t05" lands on (5 - 1) * 2 + 1 = 9. n must be 1
// to 6.
const DateTimeLayout& fixedTime(int n, bool zero) {
    static const auto table = [] {
        std::array<DateTimeLayout, kFixedTimes * 2> t;
        for (int i = 0; i < kFixedTimes; ++i)
            for (int form = 0; form < 2; ++form)
                t[i * 2 + form] = compileFixed(kTimePatterns[i], form, false);
        return t;
    }();
    return table[(n - 1) * 2 + (zero ? 1 : 0)];
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Up to maxDigits digits at pos; false when there are none or more.
bool readUnsigned(std::string_view text, std::size_t& pos, int maxDigits, std::uint32_t& value) {
    const std::size_t start = pos;
    value = 0;
    while (pos < text.size() && isDigit(text[pos])) {
        // Checked before a further digit is taken, so "@d123" fails at its third digit instead of
        // leaving it behind. The limit also keeps value far from overflow.
        if (static_cast<int>(pos - start) == maxDigits)
            return false;
        value = value * 10 + static_cast<std::uint32_t>(text[pos++] - '0');
    }
    return pos > start;
}

// A leading 0 that stands before further digits.
bool readZeroFlag(std::string_view text, std::size_t& pos) {
    // The digit after the 0 is required, so a lone "0" is left for readUnsigned and then fails the
    // caller's range check. In "n010" the flag takes the first 0 and the size reads as 10.
    if (pos + 1 < text.size() && text[pos] == '0' && isDigit(text[pos + 1])) {
        ++pos;
        return true;
    }
    return false;
}

// pos moves only on a match, so an absent flag leaves the character for the next reader or for
// parse's final check. A letter flag is passed in upper case and matches its lower case too.
bool readFlag(std::string_view text, std::size_t& pos, char flag) {
    if (pos < text.size() && (text[pos] == flag || text[pos] == flag + ('a' - 'A'))) {
        ++pos;
        return true;
    }
    return false;
}

// The decimal digits of a >= 0 rounded half away from zero to places decimals: integer part and places decimals.
// Whole numbers below 2^53 are exact; others are taken to 15 significant digits, so 2.675 rounds as written.
void decimalDigits(double a, int places, std::string& whole, std::string& fraction) {
    // Below 2^53 a double holds every whole number exactly, so no rounding is needed. Zero also
    // ends here.
    if (a == std::floor(a) && a < 9007199254740992.0) {
        char buf[24];
        auto res = std::to_chars(buf, buf + sizeof buf, static_cast<std::uint64_t>(a));
        whole.assign(buf, res.ptr);
        fraction.assign(static_cast<std::size_t>(places), '0');
        return;
    }
    char buf[32];
    // Needs a finite value, since the offsets below rely on this exact shape. Fifteen digits hide
    // the binary error: 2.675 is stored slightly low but prints as 2.67500000000000e+00, so at two
    // places the digit after "267" is a 5 and the result is 2.68.
    std::snprintf(buf, sizeof buf, "%.14e", a); // d.dddddddddddddde+XX
    std::string digits;
    digits += buf[0];
    digits.append(buf + 2, 14);
    int point = std::atoi(buf + 17) + 1; // digits before the decimal point
    // Too small to reach the last place even after rounding. Leaving early also avoids padding
    // with hundreds of zeros for values near the bottom of the double range.
    if (point < -places - 1) {
        whole = "0";
        fraction.assign(static_cast<std::size_t>(places), '0');
        return;
    }
    // Pads so that one digit stands before the point: 0.05 has exponent -2 and point -1, gains two
    // zeros and becomes "005...", read as 0.05.
    if (point < 1) {
        digits.insert(0, static_cast<std::size_t>(1 - point), '0');
        point = 1;
    }
    const std::size_t keep = static_cast<std::size_t>(point + places);
    // More places, or a longer integer part, than the 15 digits cover are filled with zeros.
    if (digits.size() < keep)
        digits.append(keep - digits.size(), '0');
    if (digits.size() > keep) {
        const bool up = digits[keep] >= '5';
        digits.resize(keep);
        std::size_t i = keep;
        // Carries through trailing nines. For 9.996 at two places "999" turns into "000", a 1 goes
        // in front and point moves to 2, giving "10" and "00".
        while (up && i > 0) {
            if (digits[--i] != '9') {
                ++digits[i];
                break;
            }
            digits[i] = '0';
            if (i == 0) {
                digits.insert(0, 1, '1');
                ++point;
            }
        }
    }
    std::size_t lead = 0;
    while (lead + 1 < static_cast<std::size_t>(point) && digits[lead] == '0')
        ++lead;
    whole = digits.substr(lead, static_cast<std::size_t>(point) - lead);
    fraction = digits.substr(static_cast<std::size_t>(point));
}

// True for an empty text as well, which formatNumber relies on when a picture has no decimals.
bool allZero(std::string_view digits) {
    return digits.find_first_not_of('0') == std::string_view::npos;
}

} // namespace

// Each reader advances pos past what it accepts, so the order of the calls is the grammar:
// "@n-010.2b" gives the sign flag, the zero flag, size 10, 2 places and the blank flag.
Picture Picture::parse(std::string_view text) {
    text = trimBlanks(text);
    if (!text.empty() && text.front() == '@')
        text.remove_prefix(1);
    if (text.empty())
        return {};
    Picture p;
    std::size_t pos = 1;
    std::uint32_t n = 0;
    switch (text.front()) {
    case 'd':
    case 'D':
        p.zero_ = readZeroFlag(text, pos);
        if (!readUnsigned(text, pos, 2, n) || n < 1 || n > 18)
            return {};
        p.hyphen_ = readFlag(text, pos, '-');
        p.kind_ = PictureKind::Date;
        break;
    case 't':
    case 'T':
        p.zero_ = readZeroFlag(text, pos);
        if (!readUnsigned(text, pos, 1, n) || n < 1 || n > 8)
            return {};
        p.kind_ = PictureKind::Time;
        break;
    case 'n':
    case 'N': {
        p.sign_ = readFlag(text, pos, '-');
        p.zero_ = readZeroFlag(text, pos);
        if (!readUnsigned(text, pos, 2, p.size_) || p.size_ < 1 || p.size_ > kMaxNumberSize)
            return {};
        if (pos < text.size() && text[pos] == '.') {
            ++pos;
            std::uint32_t places = 0;
            // The places must be fewer than the size, so "@n2.2" is not valid.
            if (!readUnsigned(text, pos, 2, places) || places > kMaxPlaces || places >= p.size_)
                return {};
            p.places_ = static_cast<std::uint8_t>(places);
        }
        p.kind_ = PictureKind::Number;
        break;
    }
    case 's':
    case 'S':
        if (!readUnsigned(text, pos, 5, p.size_) || p.size_ < 1 || p.size_ > kMaxStringSize)
            return {};
        p.kind_ = PictureKind::String;
        break;
    default:
        return {};
    }
    if (p.kind_ != PictureKind::String)
        p.blank_ = readFlag(text, pos, 'B');
    // Leftover characters make the whole picture invalid. That includes a "b" after a text
    // picture, which does not take the flag.
    if (pos != text.size())
        return {};
    p.number_ = static_cast<std::uint8_t>(n);
    return p;
}

// Null for the kinds that have no layout; callers dereference the result only after checking for a
// date or time.
const DateTimeLayout* Picture::layout(const PictureSettings& settings) const {
    if (kind_ == PictureKind::Date) {
        if (number_ == 17)
            return &settings.shortDate();
        if (number_ == 18)
            return &settings.longDate();
        return &fixedDate(number_, zero_, hyphen_);
    }
    if (kind_ == PictureKind::Time) {
        if (number_ == 7)
            return &settings.shortTime();
        if (number_ == 8)
            return &settings.longTime();
        return &fixedTime(number_, zero_);
    }
    return nullptr;
}

std::size_t Picture::width(const PictureSettings& settings) const {
    switch (kind_) {
    case PictureKind::Date:
    case PictureKind::Time: {
        // The pictures that take their layout from the settings take their names from there too.
        // The others stay English whatever the locale.
        const bool locale = kind_ == PictureKind::Date ? number_ >= 17 : number_ >= 7;
        return layout(settings)->maxWidth(locale ? settings.forms().names : DateTimeNames::english());
    }
    case PictureKind::Number:
    case PictureKind::String:
        return size_;
    default:
        return 0;
    }
}

std::string Picture::format(double value, const PictureSettings& settings) const {
    std::string out;
    switch (kind_) {
    case PictureKind::Date:
    case PictureKind::Time: {
        // Anything that is not a valid date or time (0, negative, too large, not a number) shows blank.
        if (!(value >= INT32_MIN && value <= INT32_MAX))
            return out;
        // The range test above must come first, because casting a double that does not fit is
        // undefined; it is written negated so that NaN fails it too. A fraction is dropped, so 0.9
        // counts as 0.
        const auto v = static_cast<std::int32_t>(value);
        const bool locale = kind_ == PictureKind::Date ? number_ >= 17 : number_ >= 7;
        const DateTimeNames& names = locale ? settings.forms().names : DateTimeNames::english();
        if (kind_ == PictureKind::Date) {
            const CivilDate date = civilDate(v);
            if (date.year != 0)
                layout(settings)->format(date, {}, names, out);
        } else if (const auto time = clockTime(v)) {
            layout(settings)->format({}, *time, names, out);
        }
        return out;
    }
    case PictureKind::Number:
        return formatNumber(value);
    case PictureKind::String:
        return std::string(fitUtf8(plainNumber(value), size_));
    default:
        return out;
    }
}

std::string Picture::format(std::string_view text, const PictureSettings& settings) const {
    if (kind_ == PictureKind::String)
        return std::string(fitUtf8(text, size_));
    // Text that is no number reads as 0, so "abc" shows blank under a date picture and as 0
    // right-aligned under "@n5".
    return format(readNumber(text), settings);
}

std::string Picture::formatNumber(double value) const {
    const std::string hashes(size_, '#');
    // A value of 1e64 has 65 digits and the largest size is 64, so it could never fit.
    if (!std::isfinite(value) || std::fabs(value) >= 1e64)
        return hashes;
    std::string whole;
    std::string fraction;
    decimalDigits(std::fabs(value), places_, whole, fraction);
    // Decided after rounding: -0.004 at two places counts as zero, so it shows no minus sign and
    // is blank under the "b" flag.
    const bool zero = allZero(whole) && allZero(fraction);
    if (blank_ && zero)
        return {};
    std::string body;
    if (value < 0 && !zero)
        body += '-';
    const std::size_t signWidth = body.size();
    for (std::size_t i = 0; i < whole.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: 1234567 gets one at i = 1
        // and one at i = 4.
        if (!zero_ && i > 0 && (whole.size() - i) % 3 == 0)
            body += ',';
        body += whole[i];
    }
    if (places_ > 0) {
        body += '.';
        body += fraction;
    }
    // The sign, commas and point count towards the size: -1234.5 under "@n-7.1" needs eight
    // characters, so it shows as seven "#".
    if (body.size() > size_)
        return hashes;
    // Zeros go after the sign, blanks before it: -5 under "@n04" gives "-005".
    if (zero_)
        body.insert(signWidth, size_ - body.size(), '0');
    else
        body.insert(0, size_ - body.size(), ' ');
    return body;
}

double Picture::deformat(std::string_view text, const PictureSettings& settings) const {
    switch (kind_) {
    case PictureKind::Date: {
        const bool locale = number_ >= 17;
        DateTimeFields f;
        if (!layout(settings)->parse(text, locale ? settings.forms().names : DateTimeNames::english(), f))
            return 0;
        const int year = f.twoDigitYear ? settings.widenYear(f.year) : f.year;
        // The month is tested before daysInMonth is called with it, and the whole date before
        // makeDate, so 31 February reads as 0.
        if (year < kFirstYear || year > kLastYear || f.month < 1 || f.month > 12 || f.day < 1 ||
            f.day > daysInMonth(f.month, year))
            return 0;
        return makeDate(f.month, f.day, year);
    }
    case PictureKind::Time: {
        DateTimeFields f;
        const DateTimeNames& names = number_ >= 7 ? settings.forms().names : DateTimeNames::english();
        if (!layout(settings)->parse(text, names, f)) {
            // A time given with its seconds is read by a picture that shows none ("17:00:00" under h:mm).
            const DateTimeLayout* withSeconds = number_ == 1   ? &fixedTime(4, zero_)
                                                : number_ == 3 ? &fixedTime(6, zero_)
                                                : number_ == 7 ? &settings.longTime()
                                                               : nullptr;
            // Null for @t2 and for the pictures that already show seconds, so their first failure
            // is final.
            if (!withSeconds || !withSeconds->parse(text, names, f))
                return 0;
        }
        return makeTime(f.hour, f.minute, f.second);
    }
    case PictureKind::Number:
    case PictureKind::String:
        return readNumber(text);
    default:
        return 0;
    }
}

std::string Picture::deformatText(std::string_view text, const PictureSettings& settings) const {
    if (kind_ == PictureKind::String)
        return std::string(fitUtf8(text, size_));
    if (kind_ == PictureKind::Invalid)
        return {};
    // Text that does not fit a date, time or number picture gives "0" here, not an empty text.
    return plainNumber(deformat(text, settings));
}

std::string plainNumber(double value) {
    if (!std::isfinite(value))
        return "0";
    const double a = std::fabs(value);
    int places = 0;
    if (a != std::floor(a)) {
        const int exponent = static_cast<int>(std::floor(std::log10(a)));
        // Asks for as many places as make 15 significant digits: 12.5 has exponent 1 and gets 13,
        // 0.1 gets 15. Whole numbers skip this, which keeps 0 away from log10.
        places = std::clamp(14 - exponent, 0, Picture::kMaxPlaces);
    }
    std::string whole;
    std::string fraction;
    decimalDigits(a, places, whole, fraction);
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    std::string out;
    // A tiny negative that rounds away entirely, such as -1e-40, gives "0" rather than "-0".
    if (value < 0 && !(allZero(whole) && fraction.empty()))
        out += '-';
    out += whole;
    if (!fraction.empty())
        out += '.' + fraction;
    return out;
}

double readNumber(std::string_view text) {
    text = trimBlanks(text);
    bool negative = false;
    if (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
        negative = true;
        text = trimBlanks(text.substr(1, text.size() - 2));
    }
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        // Signs combine, so "(5)" is -5 and "(-5)" is 5. A trailing minus is looked for only when
        // no sign leads, so "-5-" fails in the loop below and reads as 0.
        negative = negative != (text.front() == '-');
        text = trimBlanks(text.substr(1));
    } else if (!text.empty() && text.back() == '-') {
        negative = !negative;
        text = trimBlanks(text.substr(0, text.size() - 1));
    }
    char buf[128];
    std::size_t n = 0;
    bool point = false;
    bool digit = false;
    for (char c : text) {
        if (isDigit(c)) {
            // Rejects texts such as "." that pass the loop without holding a number.
            digit = true;
        } else if (c == ',' && !point) {
            continue; // thousands grouping
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return 0;
        }
        if (n == sizeof buf)
            return 0;
        buf[n++] = c;
    }
    if (!digit)
        return 0;
    double value = 0;
    // from_chars expects "." as the decimal point in every locale, which matches what the loop let
    // through.
    if (std::from_chars(buf, buf + n, value).ec != std::errc())
        return 0;
    return negative ? -value : value;
}

// Parses the picture on every call; a caller showing many values can keep a Picture instead. An
// invalid picture gives an empty text.
std::string formatPicture(double value, std::string_view picture) {
    return Picture::parse(picture).format(value);
}

std::string formatPicture(std::string_view text, std::string_view picture) {
    return Picture::parse(picture).format(text);
}

double deformatPicture(std::string_view text, std::string_view picture) {
    return Picture::parse(picture).deformat(text);
}

} // namespace runtime

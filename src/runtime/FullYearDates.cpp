/*
 * Rewrites date pictures and locale patterns so that years come out in four digits, then formats
 * with them. Numbered pictures are changed in their text by FullYearPicture, while the locale's
 * own forms have no twin number and are widened in FullYearSettings. FormatFullYears changes only
 * the picture, so its caller must pass settings already widened.
 */
#include "runtime/FullYearDates.h"

#include "runtime/Picture.h"

#include <cctype>

namespace runtime {

namespace {

// The numbered date pictures with a two-digit year, and their twins with four.
int fullYearTwin(int number) {
    switch (number) {
    case 1:  // m/dd/yy
    case 5:  // d/mm/yy
    case 7:  // d MMM yy
    case 9:  // yy/mm/dd
    case 11: // yymmdd
    case 13: // m/yy
    case 15: // yy/mm
        return number + 1;
    default:
        return number;
    }
}

std::string widened(std::string pattern) {
    // Moving on by two skips each pair whole, so in "%%y" the y after the escaped percent stays
    // literal.
    for (std::size_t at = 0; (at = pattern.find('%', at)) != std::string::npos; at += 2) {
        if (at + 1 >= pattern.size())
            break;
        if (pattern[at + 1] == 'y')
            pattern[at + 1] = 'Y';
        else if (pattern[at + 1] == 'D')
            pattern.replace(at, 2, "%m/%d/%Y");
    }
    return pattern;
}

} // namespace

std::string FullYearPicture(std::string_view picture) {
    const Picture read = Picture::parse(picture);
    if (read.kind() != PictureKind::Date || fullYearTwin(read.number()) == read.number())
        return std::string(picture);
    // The number follows the "d" (and the 0 that asks for leading zeros): it alone changes.
    std::string text(picture);
    std::size_t at = text.find_first_of("dD");
    if (at == std::string::npos)
        return text;
    ++at;
    // A zero followed by a digit is kept as a flag, not as part of the number: "@d09" becomes
    // "@d010".
    if (at + 1 < text.size() && text[at] == '0' && std::isdigit(static_cast<unsigned char>(text[at + 1])))
        ++at;
    std::size_t end = at;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
        ++end;
    return text.replace(at, end - at, std::to_string(fullYearTwin(read.number())));
}

// The century window is carried over unchanged; only the two date forms differ from the given
// settings.
PictureSettings FullYearSettings(const PictureSettings& settings) {
    LocaleForms forms = settings.forms();
    forms.shortDate = widened(forms.shortDate);
    forms.longDate = widened(forms.longDate);
    return PictureSettings(std::move(forms), settings.centuryStart());
}

std::string FormatFullYears(double value, std::string_view picture, const PictureSettings& fullYears) {
    return Picture::parse(FullYearPicture(picture)).format(value, fullYears);
}

std::string FormatFullYears(std::string_view text, std::string_view picture, const PictureSettings& fullYears) {
    return Picture::parse(FullYearPicture(picture)).format(text, fullYears);
}

} // namespace runtime

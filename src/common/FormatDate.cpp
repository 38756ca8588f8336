/*
 * Shows a day number in the user's date picture. FormatDate and ShowsWholeDate both test for the
 * year-only choice first, then let DatePicture reduce the setting to one of the known pictures.
 */
#include "common/FormatDate.h"

#include "runtime/Date.h"
#include "runtime/FixedText.h"
#include "runtime/Picture.h"

#include <cmath>

namespace engine {

namespace {

bool isYearOnly(std::string_view dateFormat) {
    return runtime::upper(runtime::clip(dateFormat)) == runtime::upper(YearOnlyFormat);
}

} // namespace

std::string DatePicture(std::string_view dateFormat) {
    // Skips the first character and reads two more, so "d17" gives 17. The min keeps substr from
    // throwing on an empty text.
    const double n = runtime::readNumber(dateFormat.substr(std::min<std::size_t>(1, dateFormat.size()), 2));
    if (n >= FirstDatePicture && n <= LastDatePicture && n == std::floor(n))
        return "d" + std::to_string(static_cast<int>(n));
    return std::string(FallbackDatePicture);
}

bool ShowsWholeDate(std::string_view dateFormat) {
    if (isYearOnly(dateFormat))
        return false;
    const std::string picture = DatePicture(dateFormat);
    // Plain comparison is enough, because DatePicture returns one spelling for each picture.
    return picture != "d13" && picture != "d14" && picture != "d15" && picture != "d16";
}

std::string FormatDate(std::int32_t date, std::string_view dateFormat, const runtime::PictureSettings& settings) {
    // Comes before the year-only case, so that no date stays empty there too.
    if (date == 0)
        return {};
    // "n4b" would print the day's number, never a year.
    if (isYearOnly(dateFormat))
        return std::to_string(runtime::yearOf(date));
    return runtime::Picture::parse(DatePicture(dateFormat)).format(static_cast<double>(date), settings);
}

} // namespace engine

/*
 * Turns a setting's date format into a picture name and formats dates with it, or writes them as
 * plain digits.
 */
#include "engine/FormatDate.h"

#include "runtime/Date.h"
#include "runtime/Picture.h"

#include <cmath>
#include <cstdio>

namespace engine {

// Skips the first character and reads the next two: D17 gives 17, then d17 if in range. The
// std::min keeps substr from throwing on an empty text.
std::string DatePicture(std::string_view dateFormat) {
    const double n = runtime::readNumber(dateFormat.substr(std::min<std::size_t>(1, dateFormat.size()), 2));
    if (n >= FirstDatePicture && n <= LastDatePicture && n == std::floor(n))
        return "d" + std::to_string(static_cast<int>(n));
    return std::string(FallbackDatePicture);
}

std::string FormatDate(std::int32_t date, std::string_view dateFormat, const runtime::PictureSettings& settings) {
    // Zero stands for no date.
    if (date == 0)
        return {};
    return runtime::Picture::parse(DatePicture(dateFormat)).format(static_cast<double>(date), settings);
}

std::string DateToYYYYMMDD(std::int32_t date) {
    const runtime::CivilDate c = runtime::civilDate(date);
    char digits[40];
    std::snprintf(digits, sizeof digits, "%d%02d%02d", c.year, c.month, c.day);
    return digits;
}

} // namespace engine

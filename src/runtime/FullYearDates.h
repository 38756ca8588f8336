#pragma once
// Dates written to be read back later, perhaps in another century: in the date picture's own form, but with every
// year in its four digits ("@d1" gives 10/31/1959, "@d11" 19591031, "@d17" of the C locale 10/31/1959). Read back,
// a two-digit year would be placed in the settings' hundred-year window and could land a century away. Other
// pictures write as they always do.

#include "runtime/PictureSettings.h"

#include <string>
#include <string_view>

namespace runtime {

// The picture's text with its date form widened to four-digit years ("@d01-b" gives "@d02-b"); the text as it is
// for a picture that shows no two-digit year (or no date), and for the locale's forms (@d17, @d18), whose widening
// is in their settings.
std::string FullYearPicture(std::string_view picture);
// The locale's forms with their two-digit years (%y, and the %D shorthand) written in four digits.
PictureSettings FullYearSettings(const PictureSettings& settings = PictureSettings::current());

// The value as the picture shows it, a date with its four-digit year. fullYears: settings made by FullYearSettings
// (made once for many values).
std::string FormatFullYears(double value, std::string_view picture, const PictureSettings& fullYears);
std::string FormatFullYears(std::string_view text, std::string_view picture, const PictureSettings& fullYears);

} // namespace runtime

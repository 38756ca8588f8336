#pragma once
// Dates as the user reads them everywhere: in the date picture the user chose ("d1" to "d18").

#include "runtime/PictureSettings.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// The user's "Year Only" choice: a date shows as its year alone.
inline constexpr std::string_view YearOnlyFormat = "n4b";
// The picture every date falls back on.
inline constexpr std::string_view FallbackDatePicture = "d3";
inline constexpr int FirstDatePicture = 1;
inline constexpr int LastDatePicture = 18;

// The picture dateFormat names: the number in its second and third characters picks "d1" to "d18"; anything else
// is "d3".
std::string DatePicture(std::string_view dateFormat);

// True when the user's picture shows day, month and year; "Year Only" and the month pictures ("d13" to "d16") leave
// the day out.
bool ShowsWholeDate(std::string_view dateFormat);

// date in the user's picture (GLO:DateFormat), or its year for "Year Only"; an empty text for date 0.
std::string FormatDate(std::int32_t date, std::string_view dateFormat,
                       const runtime::PictureSettings& settings = runtime::PictureSettings::current());

} // namespace engine

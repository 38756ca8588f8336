#pragma once
// A task's repeat rule in one line of words, for the "Schedule Type" column of the schedule lists and the reports:
// "Days: Mon, Wed, Fri", "Days: 1st, 3rd: Mon", "Days: Month End", "Every 15 minute(s) (exceptions exist)",
// "Twice Monthly (3)".

#include "data/QvRecords.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace tasks {

inline constexpr std::size_t DescriptionSize = 80;

inline constexpr std::string_view DescribeDays = "Days: ";
inline constexpr std::string_view DescribeMonthEnd = "Month End";
inline constexpr std::string_view DescribeTwiceMonthly = "Twice Monthly";
inline constexpr std::string_view DescribeEvery = "Every ";
inline constexpr std::string_view DescribeExceptions = " (exceptions exist)";

// At most DescriptionSize characters, left-justified, without trailing blanks.
std::string DescribeSchedule(const data::SCHEDULE& sch);

} // namespace tasks

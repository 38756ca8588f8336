#pragma once
// A date as eight digits: the year, then the month and the day with two digits each (9 December 2026 gives
// "20261209"). A day number outside the program's dates (0 included) gives eight zeros.

#include <cstdint>
#include <string>

namespace engine {

std::string DateToYYYYMMDD(std::int32_t date);

} // namespace engine

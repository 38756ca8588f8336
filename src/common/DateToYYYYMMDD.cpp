/*
 * Builds the eight digits from the parts of a day number, checking first that it is a valid day.
 */
#include "common/DateToYYYYMMDD.h"

#include "runtime/Date.h"
#include "runtime/Picture.h"

namespace engine {

namespace {

// Pads with a zero, so March gives "03" and later digits keep their places.
constexpr std::string_view kTwoDigits = "@n02";
constexpr std::string_view kNoDate = "00000000";

} // namespace

std::string DateToYYYYMMDD(std::int32_t date) {
    if (!runtime::isValidDay(date))
        return std::string(kNoDate);
    return std::to_string(runtime::yearOf(date)) + runtime::formatPicture(runtime::monthOf(date), kTwoDigits) +
           runtime::formatPicture(runtime::dayOf(date), kTwoDigits);
}

} // namespace engine

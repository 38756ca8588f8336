#pragma once
// The first date a holiday gets when the user turns it into an Easter holiday: Easter Sunday of the coming Easter
// (this year's, up to and on the day itself; next year's once it has passed), moved by the holiday's name: Palm
// Sunday a week before, Good Friday two days before, Easter Monday a day after. A holiday of another name moves to
// Easter Sunday only when its date lies more than 30 days before it; nearer, the user's date stays.

#include <cstdint>
#include <string_view>

namespace tasks {

class EasterQuickPick {
public:
    // Easter Sunday of today's year, or of the next year when that day is already past.
    static std::int32_t ComingEaster(std::int32_t today);
    // The date for a holiday of this description and date.
    static std::int32_t DateFor(std::string_view description, std::int32_t date, std::int32_t today);
};

} // namespace tasks

#pragma once
// Status zone 3 of the main frame: the day and date, or while the service companion runs, what it last reported
// through QVNT.INI. The file is looked at no more than once a minute; a companion whose RemoteTime lags the clock
// by more than that is taken as not running.

#include "runtime/Clock.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::string_view ServiceCompanionIni = "QVNT.INI";
inline constexpr std::string_view ServiceCompanionSection = "Main";
inline constexpr std::string_view RemoteTimeKey = "RemoteTime";
inline constexpr std::string_view RemoteDateAndTimeKey = "RemoteDateAndTime";

// The English day name of a date ("Sunday" for a day number divisible by 7).
std::string_view DayName(std::int32_t date);
// "Friday, OCT 31,1959": the day name and the date in picture D3.
std::string StatusDateText(std::int32_t date);

class RemoteStatus {
public:
    static constexpr std::int32_t LookInterval = 6001; // hundredths of a second

    RemoteStatus(std::filesystem::path qvntIni, const runtime::Clock& clock);

    // Takes a look at the companion's file when the last one is more than a minute away from now.
    void ShowRemoteTime();
    // What status zone 3 shows now.
    std::string DateZone() const;
    const std::string& Text() const { return text_; }

private:
    std::string remoteNowText() const;

    std::filesystem::path ini_;
    const runtime::Clock& clock_;
    std::string text_;
    std::int32_t lastLook_ = 0;
};

} // namespace engine

/*
 * Chooses between the companion's last report and the local day and date. ShowRemoteTime reads the
 * INI file and keeps or drops the report in text_; DateZone reads no file and decides from text_
 * and the clock alone.
 */
#include "app/RemoteStatus.h"

#include "runtime/FixedText.h"
#include "runtime/IniFile.h"
#include "runtime/Picture.h"

#include <cstdlib>

namespace engine {

namespace {
constexpr std::string_view DayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr std::string_view RemotePrefix = "Remote:  ";
constexpr std::size_t StatusTextSize = 127; // CSTRING(128)
} // namespace

std::string_view DayName(std::int32_t date) {
    // The second +7 and % keep the index in range for negative dates: -1 gives -1, then 6,
    // "Saturday".
    return DayNames[((date % 7) + 7) % 7];
}

std::string StatusDateText(std::int32_t date) {
    return std::string(DayName(date)) + ", " + runtime::Picture::parse("@d3").format(double(date));
}

RemoteStatus::RemoteStatus(std::filesystem::path qvntIni, const runtime::Clock& clock)
    : ini_(std::move(qvntIni)), clock_(clock) {}

std::string RemoteStatus::remoteNowText() const {
    const runtime::Moment now = clock_.now();
    const std::string text = std::string(RemotePrefix) + runtime::Picture::parse("@d17").format(double(now.date)) +
                             " " + runtime::Picture::parse("@t7").format(double(now.time));
    return std::string(runtime::clip(text));
}

void RemoteStatus::ShowRemoteTime() {
    const std::int32_t now = clock_.timeOfDay();
    // The absolute difference also lets a look through after midnight, when the time of day falls
    // back: from 8639000 to 100 is far more than 6001.
    if (std::abs(now - lastLook_) <= LookInterval)
        return;
    runtime::IniFile file(ini_);
    const long remote = file.getLong(ServiceCompanionSection, RemoteTimeKey, 0);
    if (std::abs(remote - long(now)) > LookInterval) {
        text_.clear(); // the companion is not running
    } else {
        const std::string reported = file.get(ServiceCompanionSection, RemoteDateAndTimeKey);
        if (!reported.empty()) {
            text_ = std::string(runtime::fitUtf8(reported, StatusTextSize));
            // The report is blanked once taken, so a later look that finds nothing new leaves
            // text_ as it was.
            file.put(ServiceCompanionSection, RemoteDateAndTimeKey, "");
        }
        if (text_ == remoteNowText())
            text_.clear();
    }
    lastLook_ = now;
}

std::string RemoteStatus::DateZone() const {
    // Compared again here because the clock moves on between looks.
    if (!text_.empty() && text_ != remoteNowText())
        return text_;
    return StatusDateText(clock_.today());
}

} // namespace engine

#include "common/DamageNotice.h"

namespace engine {

std::string DamageNotice::text(const runtime::FileErrorState& error) {
    std::string said = error.driverMessage.empty() ? error.file + " is damaged" : error.driverMessage;
    if (!said.ends_with('.'))
        said += '.';
    return said;
}

void DamageNotice::damaged(const runtime::FileErrorState& error, bool callerShows) {
    const std::string said = text(error);
    log_.WriteLog(said, kDamagedFileLabel);
    if (!callerShows)
        messages_.show(said, kDamagedFileTitle);
}

} // namespace engine

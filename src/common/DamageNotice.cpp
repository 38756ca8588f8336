#include "common/DamageNotice.h"

namespace engine {

std::string DamageNotice::text(const runtime::FileErrorState& error) {
    std::string said = error.driverMessage.empty() ? error.file + " is damaged" : error.driverMessage;
    if (!said.ends_with('.'))
        said += '.';
    return said;
}

void DamageNotice::writeDown(const runtime::FileErrorState& error) {
    if (!log_.writing()) {
        unwritten_.insert(error.file);
        return;
    }
    unwritten_.erase(error.file);
    log_.WriteLog(text(error), kDamagedFileLabel);
}

void DamageNotice::damaged(const runtime::FileErrorState& error, bool callerShows) {
    writeDown(error);
    if (!callerShows)
        messages_.show(text(error), kDamagedFileTitle);
}

void DamageNotice::metAgain(const runtime::FileErrorState& error) {
    if (unwritten_.count(error.file))
        writeDown(error);
}

} // namespace engine

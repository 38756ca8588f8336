#include "common/DamageNotice.h"

#include "common/EventLog.h"

namespace engine {

std::string DamageNotice::text(const runtime::FileErrorState& error) {
    std::string said = error.driverMessage.empty() ? error.file + " is damaged" : error.driverMessage;
    if (!said.ends_with('.'))
        said += '.';
    return said;
}

void DamageNotice::writeDown(const runtime::FileErrorState& error) {
    if (!log_.writing()) {
        unwritten_.try_emplace(error.file, error);
        return;
    }
    unwritten_.erase(error.file);
    for (const std::string& line : LogLinesOf(text(error)))
        log_.WriteLog(line, kDamagedFileLabel);
}

void DamageNotice::writeWaiting() {
    const std::map<std::string, runtime::FileErrorState> waiting = unwritten_;
    for (const auto& [file, error] : waiting)
        writeDown(error);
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

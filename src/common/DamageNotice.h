#pragma once
// How the program tells of a damaged data file, once per file whichever window or tick met it
// (runtime/DamagedFiles.h): a line in the event log, and a box through the message sink unless the window that met
// it shows a message of its own. The box says which file, that nothing more was changed, and what to do.

#include "common/EventLogSink.h"
#include "common/MessageSink.h"
#include "runtime/DamagedFiles.h"

#include <set>
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::string_view kDamagedFileTitle = "Damaged Data File";
inline constexpr std::string_view kDamagedFileLabel = "File Damaged";

class DamageNotice final : public runtime::DamageListener {
public:
    DamageNotice(EventLogSink& log, MessageSink& messages) : log_(log), messages_(messages) {}
    void damaged(const runtime::FileErrorState& error, bool callerShows) override;
    void metAgain(const runtime::FileErrorState& error) override;

    // What the box says.
    static std::string text(const runtime::FileErrorState& error);

private:
    // Writes the line down, or keeps it until the log is on (damage met before the settings were read).
    void writeDown(const runtime::FileErrorState& error);

    EventLogSink& log_;
    MessageSink& messages_;
    std::set<std::string> unwritten_; // the files whose line waits for the log
};

} // namespace engine

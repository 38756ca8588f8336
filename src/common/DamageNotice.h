#pragma once
// How the program tells of a damaged data file, once per file whichever window or tick met it
// (runtime/DamagedFiles.h): in the event log (over as many lines as the text needs, none of them cutting a folder
// short), and in a box through the message sink unless the window that met it shows a message of its own. The box
// says which file, what was or was not changed, and what to do.

#include "common/EventLogSink.h"
#include "common/MessageSink.h"
#include "runtime/DamagedFiles.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

inline constexpr std::string_view kDamagedFileTitle = "Damaged Data File";
inline constexpr std::string_view kDamagedFileLabel = "File Damaged";

// A text too long for one line of the log as the lines that hold it whole: each sentence, and what follows a colon
// (the command to run), begins a line, words go
// whole onto the lines (a quoted text counts as one word), and a word longer than a line (a long folder) is broken
// after a slash where it can be.
std::vector<std::string> LogLinesOf(std::string_view text);

class DamageNotice final : public runtime::DamageListener {
public:
    DamageNotice(EventLogSink& log, MessageSink& messages) : log_(log), messages_(messages) {}
    void damaged(const runtime::FileErrorState& error, bool callerShows) override;
    void metAgain(const runtime::FileErrorState& error) override;

    // What the box says.
    static std::string text(const runtime::FileErrorState& error);

    // Writes what waited for the log, when the log writes now (the start ended before the settings were read).
    void writeWaiting();

private:
    // Writes the line down, or keeps it until the log is on (damage met before the settings were read).
    void writeDown(const runtime::FileErrorState& error);

    EventLogSink& log_;
    MessageSink& messages_;
    std::map<std::string, runtime::FileErrorState> unwritten_; // by file: the damage whose lines wait for the log
};

} // namespace engine

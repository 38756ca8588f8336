/*
 * Builds the chores over one shared ChoreFiles and forwards the tick's calls to the chore that
 * does the work.
 */
#include "schedule/DailyChores.h"

namespace engine {

// Members are built in declaration order: store_ comes first because the others are handed it, and
// holidays_ precedes history_, which keeps a reference to it.
DailyChores::DailyChores(const ChoreServices& s)
    : store_(s.files, s.configuration), holidays_(store_, s.clock),
      history_(store_, holidays_, s.log, s.messages, s.clock, s.files.globals()),
      warnings_(store_, s.log, s.translator, s.messages, s.viewer, s.clock, s.files.globals()),
      clipboard_(store_, s.clipboard, s.windows, s.clock, s.files.globals()) {}

void DailyChores::CaptureClipboard() {
    if (clipboard_.MonitoringClipboard())
        clipboard_.CaptureClipboard();
}

void DailyChores::CheckAdvancedWarnings(runtime::Moment& nextCheck) {
    warnings_.CheckAdvancedWarnings(nextCheck);
}

bool DailyChores::RemoveHistory() {
    return history_.RemoveHistory();
}

} // namespace engine

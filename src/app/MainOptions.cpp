/*
 * Keeps one program-wide set of frame options, made on first use, and copies loaded settings into
 * it and the user lock.
 */
#include "app/MainOptions.h"

#include "app/LoadSettings.h"
#include "app/UserLock.h"

namespace engine {

MainOptions& mainOptions() {
    static MainOptions options;
    return options;
}

void KeepOwnSettings(const ProgramSettings& settings) {
    userLock().LockOn = settings.SysLock;
    userLock().LockPassword = settings.SysPwd;
    mainOptions().AltFmt = settings.AltFmt;
}

} // namespace engine

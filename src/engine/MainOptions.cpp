/*
 * Hands loaded settings to two program-wide objects: the lock switch and password to userLock(),
 * AltFmt to mainOptions().
 */
#include "engine/MainOptions.h"

#include "engine/LoadSettings.h"
#include "engine/UserLock.h"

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

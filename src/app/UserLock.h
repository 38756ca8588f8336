#pragma once
// The user lock: when the settings switch it on (SysLock), windows that change or reveal protected data ask for
// the lock password (SysPwd) first. A right answer may unlock the program for the rest of the run; minimising the
// main frame locks it again. LockOn and LockPassword come from the settings (KeepOwnSettings).

#include <string>

namespace engine {

struct UserLock {
    static constexpr std::size_t PasswordSize = 32; // SysPwd: STRING(32)

    bool LockOn = false;
    std::string LockPassword;
    bool UnlockedForRun = false;
};

// The program's one lock.
UserLock& userLock();

} // namespace engine

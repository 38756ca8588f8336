#pragma once
// The user lock: when the settings switch it on (SysLock), windows that change or reveal protected data ask for
// the lock password (SysPwd) first. A right answer may unlock the program for the rest of the run; minimising the
// main frame locks it again. LockOn and LockPassword come from the settings (KeepOwnSettings). The password is kept
// as its hash (common/PasswordHash.h); a folder from an older version may still hold it as typed.

#include <string>
#include <string_view>

namespace engine {

class ConfigurationStore;

struct UserLock {
    static constexpr std::size_t PasswordSize = 32; // SysPwd: STRING(32)

    bool LockOn = false;
    std::string LockPassword;
    bool UnlockedForRun = false;
};

// The program's one lock.
UserLock& userLock();

// What the lock keeps of the stored password: a password kept as typed is replaced, in the store too, by its hash.
// Either way the typed text, when known, is kept out of the event log in any letter case.
std::string KeepLockPasswordHashed(std::string_view stored, ConfigurationStore* store);

} // namespace engine

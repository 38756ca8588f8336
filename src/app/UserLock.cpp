/*
 * Holds the one lock object, created at first use, and converts a stored password to its hash.
 */
#include "app/UserLock.h"

#include "common/ConfigurationStore.h"
#include "common/EventLog.h"
#include "common/PasswordHash.h"
#include "common/SettingKeys.h"

namespace engine {

UserLock& userLock() {
    static UserLock lock;
    return lock;
}

std::string KeepLockPasswordHashed(std::string_view stored, ConfigurationStore* store) {
    if (stored.empty() || IsPasswordHash(stored))
        return std::string(stored);
    // Registered before hashing, since the typed text cannot be had back from the hash.
    KeepOutOfEventLog(LockPasswordText(stored, UserLock::PasswordSize), SecretCase::Any);
    std::string hash = HashLockPassword(stored);
    if (store)
        store->PutConfiguration(setting::SysPwd, hash);
    return hash;
}

} // namespace engine

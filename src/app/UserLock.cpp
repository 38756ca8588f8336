#include "app/UserLock.h"

namespace engine {

UserLock& userLock() {
    static UserLock lock;
    return lock;
}

} // namespace engine

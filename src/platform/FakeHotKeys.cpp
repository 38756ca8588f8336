/*
 * Keeps one key per id and hands a press to the handler under the first id that holds the key.
 */
#include "platform/FakeHotKeys.h"

namespace platform {

bool FakeHotKeys::registerHotKey(int id, unsigned modifiers, int virtualKey) {
    // The id loses its earlier key even when the new one is refused.
    registered_.erase(id);
    if (refused_.contains({modifiers, virtualKey}))
        return false;
    registered_[id] = {modifiers, virtualKey};
    return true;
}

bool FakeHotKeys::press(unsigned modifiers, int virtualKey) {
    for (const auto& [id, key] : registered_)
        if (key == std::pair(modifiers, virtualKey)) {
            if (handler_)
                handler_({id, modifiers, virtualKey});
            return true;
        }
    return false;
}

} // namespace platform

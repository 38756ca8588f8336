#pragma once
// Hot keys for tests: registrations are kept in a table, keys can be made to refuse (as if another program held
// them), and press() delivers a press as the desktop would.

#include "platform/HotKeySystem.h"

#include <map>
#include <set>
#include <utility>

namespace platform {

class FakeHotKeys final : public HotKeySystem {
public:
    bool registerHotKey(int id, unsigned modifiers, int virtualKey) override;
    void unregisterHotKey(int id) override { registered_.erase(id); }
    void setHandler(Handler handler) override { handler_ = std::move(handler); }

    // Every registration of this key is refused from now on.
    void refuse(unsigned modifiers, int virtualKey) { refused_.insert({modifiers, virtualKey}); }
    // The registered keys by id: (modifiers, virtual key).
    const std::map<int, std::pair<unsigned, int>>& registered() const { return registered_; }
    // Presses the key registered under modifiers + virtualKey; false when none is.
    bool press(unsigned modifiers, int virtualKey);

private:
    std::map<int, std::pair<unsigned, int>> registered_;
    std::set<std::pair<unsigned, int>> refused_;
    Handler handler_;
};

} // namespace platform

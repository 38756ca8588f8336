#pragma once
// System-wide hot keys for the program: key texts such as "Ctrl-Shift-F5" are turned into hot-key codes (virtual
// key plus 256 Alt, 512 Ctrl, 1024 Shift, 2048 Windows key), kept in KeyQ ordered by code, and registered with the
// desktop while the object is active; each key's id is its position in KeyQ (from 1). A press lands in PressedKeyQ
// and the owner gets EVENT:HotKeyPressed. A key the desktop refuses is listed in FailedKeyQ.

#include "platform/HotKeySystem.h"
#include "platform/KeyNames.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

namespace EVENT {
inline constexpr int HotKeyPressed = 1810;
} // namespace EVENT

struct HotKeyEntry {
    long ID = 0;     // the hot-key code
    std::string KEY; // the key text as it was given, at most 32 bytes
    bool operator==(const HotKeyEntry&) const = default;
};

class SysHotKeyClass {
public:
    using PostEvent = std::function<void(int event)>;

    virtual ~SysHotKeyClass();

    // Loads the key names and takes the presses of the hot-key service; post delivers EVENT:HotKeyPressed to the
    // owner.
    void Init(platform::HotKeySystem& hotKeys, PostEvent post);
    // Unregisters everything, empties the queues and lets go of the service.
    void Kill();

    // Adds a key by its text (registering it when active); a text that names no key goes to TakeInvalidKey.
    void AddKey(std::string_view text);
    void RemoveKey(std::string_view text);
    void Activate();
    void Unactivate();

    int TrnKeyName(std::string_view text) const;
    std::string TrnVirtKey(int code) const;

    virtual void AddTrn(std::span<const platform::KeyName> names);
    // Every press, before the event is posted.
    virtual void TakeKey(int id, const std::string& text);
    // A text that names no key.
    virtual void TakeInvalidKey(const std::string& text);

    // A press of the key registered under id (its position in KeyQ); keyParameter stands in for the key when the
    // position no longer exists.
    void HotKeyMessage(int id, long keyParameter);

    bool Active = false;
    bool KeysRegistered = false;
    std::vector<HotKeyEntry> KeyQ;
    std::vector<HotKeyEntry> FailedKeyQ;
    std::vector<HotKeyEntry> PressedKeyQ;
    std::vector<platform::KeyName> TrnQ;

private:
    platform::KeyTextSyntax syntax() const;
    void registerAll();
    void unregisterAll();

    platform::HotKeySystem* hotKeys_ = nullptr;
    PostEvent post_;
    int registeredIds_ = 0;
};

} // namespace desktop

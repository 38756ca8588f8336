/*
 * Keeps a list of system-wide hot keys and registers them with the platform while Active is set. A
 * key's registration id is its position in KeyQ plus one, and HotKeyMessage uses the id to find
 * the entry again, so AddKey and RemoveKey unregister everything, change the list and register it
 * anew. Init must come first, since it supplies the hot-key system and the name table. A press is
 * stored in PressedKeyQ, handed to TakeKey and then announced through the post callback.
 */
#include "desktop/SysHotKeyClass.h"

#include "desktop/DesktopKeyNames.h"
#include "platform/VirtualKeys.h"
#include "runtime/FixedText.h"

#include <algorithm>

namespace desktop {

namespace {

constexpr std::size_t KeyTextSize = 32;

} // namespace

SysHotKeyClass::~SysHotKeyClass() {
    if (hotKeys_)
        Kill();
}

void SysHotKeyClass::Init(platform::HotKeySystem& hotKeys, PostEvent post) {
    hotKeys_ = &hotKeys;
    post_ = std::move(post);
    KeyQ.clear();
    FailedKeyQ.clear();
    PressedKeyQ.clear();
    TrnQ.clear();
    AddTrn(HotKeyNames());
    hotKeys_->setHandler([this](const platform::HotKeyPress& press) {
        // The key as a hot-key message carries it: modifier flags in the low word, the virtual key in the high.
        HotKeyMessage(press.id, static_cast<long>(press.modifiers) | (static_cast<long>(press.virtualKey) << 16));
    });
}

void SysHotKeyClass::Kill() {
    if (!hotKeys_)
        return;
    // Needs hotKeys_ still set, and KeyQ still filled, to release the registrations.
    Unactivate();
    KeyQ.clear();
    FailedKeyQ.clear();
    PressedKeyQ.clear();
    TrnQ.clear();
    // The handler captures this object, so it must be gone before the object is.
    hotKeys_->setHandler({});
    hotKeys_ = nullptr;
}

platform::KeyTextSyntax SysHotKeyClass::syntax() const {
    namespace code = platform::hotkeycode;
    return {TrnQ, code::Shift, code::Ctrl, code::Alt, code::Win, true};
}

int SysHotKeyClass::TrnKeyName(std::string_view text) const {
    return platform::ParseKeyText(text, syntax());
}

std::string SysHotKeyClass::TrnVirtKey(int code) const {
    return std::string(runtime::fitUtf8(platform::KeyCodeText(code, syntax()), KeyTextSize));
}

void SysHotKeyClass::AddTrn(std::span<const platform::KeyName> names) {
    TrnQ.insert(TrnQ.end(), names.begin(), names.end());
}

void SysHotKeyClass::TakeKey(int, const std::string&) {}

void SysHotKeyClass::TakeInvalidKey(const std::string&) {}

void SysHotKeyClass::AddKey(std::string_view text) {
    const int code = TrnKeyName(text);
    // Modifiers without a key would grab every key pressed with them.
    if ((code & platform::hotkeycode::KeyMask) == 0) {
        TakeInvalidKey(std::string(text));
        return;
    }
    unregisterAll();
    // KeyQ stays sorted by code. Two spellings of one key give the same code, so the second is not
    // added and the first text stays.
    const auto at = std::lower_bound(KeyQ.begin(), KeyQ.end(), code,
                                     [](const HotKeyEntry& entry, int wanted) { return entry.ID < wanted; });
    if (at == KeyQ.end() || at->ID != code)
        KeyQ.insert(at, HotKeyEntry{code, std::string(runtime::fitUtf8(text, KeyTextSize))});
    registerAll();
}

void SysHotKeyClass::RemoveKey(std::string_view text) {
    const int code = TrnKeyName(text);
    if ((code & platform::hotkeycode::KeyMask) == 0) {
        TakeInvalidKey(std::string(text));
        return;
    }
    unregisterAll();
    // Matched by code, so any spelling of the key removes it.
    std::erase_if(KeyQ, [code](const HotKeyEntry& entry) { return entry.ID == code; });
    registerAll();
}

void SysHotKeyClass::Activate() {
    Active = true;
    registerAll();
}

void SysHotKeyClass::Unactivate() {
    unregisterAll();
    Active = false;
}

void SysHotKeyClass::registerAll() {
    if (KeyQ.empty() || !Active || !hotKeys_)
        return;
    FailedKeyQ.clear();
    for (std::size_t i = 0; i < KeyQ.size(); ++i) {
        const auto code = static_cast<unsigned>(KeyQ[i].ID);
        // The code holds the modifiers in its second byte and the key below them: 0x0241 gives
        // modifiers 0x02 and key 0x41.
        const unsigned modifiers = (code >> 8) & 0xFF;
        const int key = static_cast<int>(code & platform::hotkeycode::KeyMask);
        // A refused key is noted in FailedKeyQ but keeps its place in KeyQ, so the ids of the keys
        // after it still match their positions.
        if (!hotKeys_->registerHotKey(static_cast<int>(i + 1), modifiers, key))
            FailedKeyQ.push_back(KeyQ[i]);
    }
    registeredIds_ = static_cast<int>(KeyQ.size());
    KeysRegistered = true;
}

void SysHotKeyClass::unregisterAll() {
    if (!hotKeys_)
        return;
    // The ids handed out last time, even when KeyQ has been changed from outside since.
    const int count = std::max(registeredIds_, static_cast<int>(KeyQ.size()));
    if (KeysRegistered)
        for (int id = 1; id <= count; ++id)
            hotKeys_->unregisterHotKey(id);
    registeredIds_ = 0;
    KeysRegistered = false;
}

void SysHotKeyClass::HotKeyMessage(int id, long keyParameter) {
    // An id outside the list is recorded with ID 0 and the key parameter as its text; modifiers 2
    // with key 0x41 arrive as 0x00410002 and give "4259842".
    if (id >= 1 && static_cast<std::size_t>(id) <= KeyQ.size())
        PressedKeyQ.push_back(KeyQ[static_cast<std::size_t>(id - 1)]);
    else
        PressedKeyQ.push_back(HotKeyEntry{0, std::to_string(keyParameter)});
    // The press is already in PressedKeyQ when TakeKey runs and the event is posted, so whoever
    // handles the event can read it from there.
    TakeKey(id, PressedKeyQ.back().KEY);
    if (post_)
        post_(EVENT::HotKeyPressed);
}

} // namespace desktop

#pragma once
// The hot keys the frame registers: the built-in Windows-key W, then every active SYSHOTKEYS row by its key text,
// in file order. The frame calls it between unactivating and activating its hot-key object.

#include <string_view>

namespace data {
class QvFileSet;
}

namespace desktop {
class SysHotKeyClass;
}

namespace engine {

inline constexpr std::string_view BuiltInHotKey = "WinW";

void LoadHotKeys(desktop::SysHotKeyClass& hotKeys, data::QvFileSet& files);

} // namespace engine

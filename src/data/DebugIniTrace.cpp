/*
 * Each write finds DEBUG.INI in the current folder, ignoring letter case, and puts one key.
 */
#include "data/DebugIniTrace.h"

#include "runtime/FileNames.h"
#include "runtime/IniFile.h"

namespace data {

void DebugIniTrace::write(std::string_view section, std::string_view key, std::string_view value) {
    runtime::IniFile(runtime::resolveNoCase(".", DebugIniName)).put(section, key, value);
}

} // namespace data

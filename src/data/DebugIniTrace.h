#pragma once
// The trace of the relation manager's delete: each step leaves its number in DEBUG.INI of the current (data)
// folder, so that after a crash the file shows the last step reached. Only a trace: nothing reads it back.

#include "runtime/RelationManager.h"

#include <string_view>

namespace data {

inline constexpr std::string_view DebugIniName = "DEBUG.INI";

class DebugIniTrace final : public runtime::DeleteTrace {
public:
    // A write that fails is let go: the delete goes on.
    void write(std::string_view section, std::string_view key, std::string_view value) override;
};

} // namespace data

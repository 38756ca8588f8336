#pragma once
// Readable names of the Win32 error codes, for the event log's "Error "<name>" starting" lines and for scripts: the
// name of the system error constant without its "ERROR_" prefix, underscores written as blanks, letter case as the
// constant has it ("FILE NOT FOUND", "ITERATED DATA EXCEEDS 64k"). Linux errors reach here already mapped to the
// nearest Win32 code (platform/WindowsErrorCode.h).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The name of a code; "ERROR CODE " and the code in decimal for a code the table does not hold (0 included).
std::string WindowsErrorText(std::uint32_t code);

// The name alone, when the table holds the code.
std::optional<std::string_view> WindowsErrorName(std::uint32_t code);

// How many codes the table names.
std::size_t WindowsErrorNameCount();

} // namespace engine

#pragma once
// Where a file's physical name leads: "QV97\!s" is table s of the container QV97.TPS, "MSGLINK" a container of
// its own (MSGLINK.TPS) holding one table, "Export.txt" a text file. Names are matched against the folder without
// regard to case, so "Qv97.TPS", "qv97" and "QV97" reach one file.

#include "runtime/FileDeclaration.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace runtime {

struct PhysicalName {
    std::filesystem::path file; // the container or text file, resolved against what exists
    std::string table;          // the table inside a container (empty for text files)
};

// The separator between a container and a table.
inline constexpr std::string_view TableSeparator = "\\!";
// Added to a container name that has no extension.
inline constexpr std::string_view ContainerExtension = ".TPS";

PhysicalName resolvePhysicalName(std::string_view name, const FileDeclaration& decl);

// Each part of path that does not exist as spelled is replaced by the folder's entry of that name in any case;
// parts with no such entry are kept as given (the file is then created under that spelling).
std::filesystem::path resolveNoCase(const std::filesystem::path& path);

} // namespace runtime

#pragma once
// Copying and moving a file or a whole folder tree the way the shell does: files are overwritten, folders are
// merged into folders of the same name, a copy keeps the time of the last change and the permissions, links
// inside a folder are copied as links, and a move across file systems becomes a copy and a delete.

#include <filesystem>
#include <system_error>

namespace platform {

// Copies from (a file or a folder with everything in it) to the name to. Stops at the first failure.
std::error_code CopyTree(const std::filesystem::path& from, const std::filesystem::path& to);

// Moves from to the name to. The source is removed only after the whole copy succeeded.
std::error_code MoveTree(const std::filesystem::path& from, const std::filesystem::path& to);

// True when inner is outer or lies inside it (both absolute and normalised).
bool IsWithin(const std::filesystem::path& inner, const std::filesystem::path& outer);

} // namespace platform

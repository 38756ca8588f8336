#pragma once
// Files the program creates are readable and writable by their owner only: they hold the user's tasks, settings,
// log and exports. A file that already exists keeps its mode.

#include <sys/types.h>

#include <cstdio>
#include <filesystem>

namespace runtime {

inline constexpr mode_t NewFileMode = 0600;

// The file opened for writing from its start, as fopen(path, "wb") does, but created with NewFileMode.
std::FILE* openForWriting(const std::filesystem::path& path);

} // namespace runtime

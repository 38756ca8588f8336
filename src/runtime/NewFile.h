#pragma once
// Files the program creates are readable and writable by their owner only: they hold the user's tasks, settings,
// log and exports. A file that already exists keeps its mode.

#include <sys/types.h>

#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string_view>

namespace runtime {

inline constexpr mode_t NewFileMode = 0600;

// The file opened for writing from its start, as fopen(path, "wb") does, but created with NewFileMode.
std::FILE* openForWriting(const std::filesystem::path& path);

// Takes access by group and others from the data containers in folder, however they came there (an older version, a
// copy, a restore): every "*.TPS" with the files beside it that carry its name on (its log and shared-memory index,
// a damaged copy kept aside), and the files named besides (any letter case: the event log). They hold the user's
// tasks, the lock password's hash and what the tasks did.
void KeepDataFilesOwnOnly(const std::filesystem::path& folder, std::initializer_list<std::string_view> alsoNamed = {});

} // namespace runtime

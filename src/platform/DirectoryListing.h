#pragma once
// What a file name stands for on disk, as the shell and the runtime's directory listing read it: a plain name is
// the one entry it names, a name whose last part holds "*" or "?" is every matching entry of its folder. Only those
// two characters are special, and only in the last part; "*.*" matches every name, with or without a dot.

#include "runtime/Moment.h"

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct DirectoryEntry {
    std::filesystem::path path; // the folder of the name joined with the entry's name
    bool isFolder = false;
    std::uintmax_t size = 0;
    runtime::Moment modified; // local date and time of the last change
};

bool HasWildcard(std::string_view name);
// Windows wildcard matching: "*" any run of characters, "?" one character; a pattern ending in ".*" also matches
// the names that have no dot where it stands.
bool MatchWildcard(std::string_view pattern, std::string_view name);

// The entries a name stands for, folders included; a wildcard's matches in name order. Empty when nothing matches
// or the name's folder cannot be read.
std::vector<DirectoryEntry> ListDirectory(const std::filesystem::path& name);

// A file time of the system clock as the local day number and time of day.
runtime::Moment LocalMomentOf(const std::timespec& time);

} // namespace platform
